#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/services/Overlay.h"

namespace sf {

/// A titled list over the game (the leaderboard, the achievements) with a close button.
class ListOverlay final : public Overlay {
public:
    struct Row {
        std::string left;
        std::string right;
        bool highlight = false;  ///< the local player's own row
    };

    ListOverlay(std::string title, std::vector<Row> rows, std::string emptyText,
                std::function<void()> onClosed = {});

    void Update(float dt, bool headless) override;
    void Tap(glm::vec2 press, glm::vec2 release, glm::vec2 screen) override;
    void Draw(Canvas2D& canvas) const override;
    void Closed() override;

    const std::string& title() const { return title_; }
    const std::vector<Row>& rows() const { return rows_; }

private:
    std::string title_;
    std::vector<Row> rows_;
    std::string emptyText_;
    std::function<void()> onClosed_;
    float elapsed_ = 0.0f;
};

}  // namespace sf
