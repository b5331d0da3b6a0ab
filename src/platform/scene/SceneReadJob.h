#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/resources/ContentFile.h"
#include "platform/resources/DataFolder.h"

namespace sf {

/// The part of a scene load that may run off the main thread: reading and parsing the scene
/// file and the template files it instantiates. It touches no engine state.
class SceneReadJob {
public:
    SceneReadJob(DataFolder folder, std::string path, std::vector<std::string> knownTemplates);

    /// Reads everything; call once, on any thread.
    void Run();

    /// 0 to 0.9 while reading and parsing; 0.9 once finished.
    float progress() const { return progress_.load(std::memory_order_relaxed); }
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    /// Blocks until finished, at most `timeout`; returns finished().
    bool WaitFor(std::chrono::milliseconds timeout) const;

    // Results; read only once finished() is true.
    const ContentFile& scene() const { return scene_; }
    /// Template files read ahead, by resource path.
    std::vector<std::pair<std::string, std::shared_ptr<const Json>>>& templates() {
        return templates_;
    }

private:
    DataFolder folder_;
    std::string path_;
    std::unordered_set<std::string> known_;
    ContentFile scene_;
    std::vector<std::pair<std::string, std::shared_ptr<const Json>>> templates_;
    std::atomic<float> progress_{0.0f};
    std::atomic<bool> finished_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable done_;
};

}  // namespace sf
