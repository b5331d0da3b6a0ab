/*
 * Carries a scene load from a worker thread's read to activation on the main thread, and carries
 * out delayed unloads. The constructor starts the read, and Advance looks at the job each frame
 * until it can hand the result to the scene manager. Scenes are remembered by handle, not pointer,
 * since they may be gone by the time they are looked up.
 */
#include "platform/scene/SceneLoadOperation.h"

#include <system_error>

#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneReadJob.h"

namespace sf {

SceneLoadOperation::SceneLoadOperation(Engine& engine, std::string path, std::string sceneName,
                                       LoadSceneMode mode, std::shared_ptr<SceneReadJob> job)
    : engine_(engine),
      path_(std::move(path)),
      sceneName_(std::move(sceneName)),
      mode_(mode),
      job_(std::move(job)) {
    try {
        // The lambda holds its own reference to the job, so the job lives as long as the thread
        // uses it.
        worker_ = std::thread([job = job_] { job->Run(); });
    } catch (const std::system_error&) {
        // Run has then finished before the constructor returns, and worker_ stays unjoinable, so
        // Join does nothing.
        job_->Run();  // no thread to be had: read here instead
    }
}

SceneLoadOperation::~SceneLoadOperation() {
    // Destroying a std::thread that is still joinable ends the program, so this blocks until the
    // read is over.
    Join();
}

void SceneLoadOperation::Join() {
    if (worker_.joinable())
        worker_.join();
}

float SceneLoadOperation::progress() const {
    if (isDone())
        return 1.0f;
    return engine_.settings().deterministic ? shownProgress_ : job_->progress();
}

Scene* SceneLoadOperation::scene() const {
    if (!isDone() || failed_)
        return nullptr;
    for (const auto& s : engine_.scenes())
        if (s->handle() == sceneHandle_)
            return s.get();
    return nullptr;
}

bool SceneLoadOperation::WaitForData(std::chrono::milliseconds timeout) const {
    return job_->WaitFor(timeout);
}

void SceneLoadOperation::Advance(SceneManager& manager) {
    if (engine_.settings().deterministic) {
        // Waits without limit, one second at a time, so the frame of activation doesn't depend on
        // disk speed.
        while (!job_->WaitFor(std::chrono::seconds(1))) {
        }
        shownProgress_ = job_->progress();
    }
    if (!job_->finished())
        return;
    Join();  // the worker has finished its work; this returns at once
    const ContentFile& file = job_->scene();
    // Only a good file is held back; a failed read goes on and ends the operation even while
    // activation is off.
    if (file.ok() && !allowSceneActivation_)
        return;  // held at 0.9
    Scene* scene = manager.Activate(file, job_.get(), sceneName_, path_, mode_);
    failed_ = scene == nullptr;
    sceneHandle_ = scene ? scene->handle() : 0;
    // The caller may keep this operation for long, so the parsed templates are let go here.
    job_->templates().clear();
    Finish();
}

void SceneUnloadOperation::Advance(SceneManager& manager) {
    for (const auto& s : engine_.scenes()) {
        if (s->handle() == sceneHandle_) {
            manager.UnloadNow(*s);
            break;
        }
    }
    Finish();  // a scene already gone (replaced by a single load) counts as unloaded
}

}  // namespace sf
