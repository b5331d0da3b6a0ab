#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/scene/AsyncOperation.h"

namespace sf {

class Engine;
class Scene;
class SceneReadJob;

enum class LoadSceneMode {
    Single,    ///< replaces every loaded scene (not the persistent one) and becomes active
    Additive,  ///< is added to the loaded scenes
};

/// An asynchronous scene load. A worker thread reads and parses the files (progress rises
/// to 0.9); the operation then waits at 0.9 while activation is held back, and activates on
/// the main thread at the end of a frame (nodes built, Awake and OnEnable run), after which
/// progress is 1, it is done and `completed` is raised. It never activates in the frame it
/// was started in, so a caller may still hold activation back in the next frame.
///
/// In a deterministic engine the outcome never depends on how fast the worker reads: progress
/// reads 0 until the end of the frame after the start, where the operation waits for the
/// worker and then shows 0.9 (or activates, when allowed), so a scene appears on the same
/// frame in every run.
class SceneLoadOperation final : public AsyncOperation {
public:
    SceneLoadOperation(Engine& engine, std::string path, std::string sceneName, LoadSceneMode mode,
                       std::shared_ptr<SceneReadJob> job);
    ~SceneLoadOperation() override;

    const std::string& path() const { return path_; }
    const std::string& sceneName() const { return sceneName_; }
    LoadSceneMode mode() const { return mode_; }

    float progress() const override;
    /// On by default; while off the operation holds at 0.9 once the data is read.
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }

    /// The loaded scene once done, while it stays loaded; null otherwise.
    Scene* scene() const;
    /// Done without a scene: the files could not be read or built (the error is logged).
    bool failed() const { return failed_; }

    /// Blocks until the worker has read and parsed the files, at most `timeout` (tools and
    /// tests; the game polls `progress` once per frame instead).
    bool WaitForData(std::chrono::milliseconds timeout) const;

private:
    void Advance(SceneManager& manager) override;
    void Join();

    Engine& engine_;
    std::string path_;
    std::string sceneName_;
    LoadSceneMode mode_;
    std::shared_ptr<SceneReadJob> job_;
    std::thread worker_;
    bool allowSceneActivation_ = true;
    bool failed_ = false;
    /// What progress() shows in a deterministic engine (set at frame ends only).
    float shownProgress_ = 0.0f;
    int sceneHandle_ = 0;
};

/// An asynchronous unload of one scene: done at the end of a later frame.
class SceneUnloadOperation final : public AsyncOperation {
public:
    SceneUnloadOperation(Engine& engine, int sceneHandle, std::string sceneName)
        : engine_(engine), sceneHandle_(sceneHandle), sceneName_(std::move(sceneName)) {}

    const std::string& sceneName() const { return sceneName_; }
    int sceneHandle() const { return sceneHandle_; }

private:
    void Advance(SceneManager& manager) override;

    Engine& engine_;
    int sceneHandle_;
    std::string sceneName_;
};

}  // namespace sf
