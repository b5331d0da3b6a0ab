#pragma once
#include <cstdint>

#include "platform/core/Event.h"

namespace sf {

class SceneManager;

/// A scene or content operation that finishes at a later frame. The scene manager advances
/// it once per frame at the end of the frame; `completed` is raised once, on the main thread.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    /// 0 to 1; 1 once done.
    virtual float progress() const { return done_ ? 1.0f : 0.0f; }
    bool isDone() const { return done_; }
    Event<> completed;

protected:
    AsyncOperation() = default;
    /// Marks the operation done and raises `completed`.
    void Finish();

private:
    friend class SceneManager;
    /// Called at the end of each frame after the one the operation was started in.
    virtual void Advance(SceneManager& manager) = 0;

    bool done_ = false;
    uint64_t startFrame_ = 0;
};

}  // namespace sf
