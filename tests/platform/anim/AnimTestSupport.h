#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/AnimationLoader.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

namespace animtest {

/// A controller from JSON text; fails the test on bad data.
inline std::shared_ptr<const sf::AnimatorController> Controller(const std::string& text) {
    std::string error;
    auto c = sf::ParseAnimatorController(text, "Test", error);
    EXPECT_TRUE(c) << error;
    return c;
}

/// Records the events the node's animator raises.
class EventLog : public sf::Component, public sf::AnimationEventReceiver {
public:
    SF_COMPONENT(EventLog)
    void OnAnimationEvent(const std::string& id) override { ids.push_back(id); }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(ids);
        return out;
    }
    std::vector<std::string> ids;
};

using Ids = std::vector<std::string>;

}  // namespace animtest
