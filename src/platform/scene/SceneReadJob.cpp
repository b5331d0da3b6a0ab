#include "platform/scene/SceneReadJob.h"

#include <algorithm>

#include "platform/resources/NodeFile.h"

namespace sf {

SceneReadJob::SceneReadJob(DataFolder folder, std::string path,
                           std::vector<std::string> knownTemplates)
    : folder_(std::move(folder)),
      path_(std::move(path)),
      known_(knownTemplates.begin(), knownTemplates.end()) {}

void SceneReadJob::Run() {
    scene_ = ReadContentFile(folder_, path_);
    if (scene_.ok()) {
        // Templates are discovered while reading, so progress is the share of files read of
        // those known so far; it only ever rises.
        std::vector<std::string> queue;
        CollectTemplatePaths(*scene_.document, queue);
        size_t read = 1;
        float shown = 0.0f;
        for (size_t next = 0; next < queue.size(); ++next) {
            const std::string path = queue[next];
            if (!known_.insert(path).second || !DataFolder::IsSafeResourcePath(path))
                continue;
            const float share =
                0.9f * static_cast<float>(read) / static_cast<float>(read + queue.size() - next);
            shown = std::max(shown, share);
            progress_.store(shown, std::memory_order_relaxed);
            ContentFile file = ReadContentFile(folder_, path);
            ++read;
            // A file that fails is left for the main thread, which reads it again and
            // reports the error where the template is used.
            if (!file.ok())
                continue;
            CollectTemplatePaths(*file.document, queue);
            templates_.emplace_back(path, std::move(file.document));
        }
    }
    progress_.store(0.9f, std::memory_order_relaxed);
    {
        std::lock_guard lock(mutex_);
        finished_.store(true, std::memory_order_release);
    }
    done_.notify_all();
}

bool SceneReadJob::WaitFor(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return done_.wait_for(lock, timeout, [this] { return finished(); });
}

}  // namespace sf
