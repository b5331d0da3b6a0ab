/*
 * Loads and unloads scenes for static calls, which are passed to the instance and dropped when
 * there is none. Loads and unloads run as routines that poll the platform's operation once a frame
 * and share the state in books: handles marks names as taken, loadingOperations holds additive
 * scenes that await activation, and activeScenes lists those activated. An additive scene is
 * loaded, activated and unloaded in that order. The scene events come separately, from listeners
 * on the platform's SceneManager.
 */
#include "framework/SceneController.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

namespace Brindle {
namespace {

/// Listeners added while there is no instance (the application is quitting) go nowhere.
SceneController::SceneEvent& Nowhere() {
    // Gives the accessors something to return a reference to when there is no instance.
    thread_local SceneController::SceneEvent nowhere;
    return nowhere;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

SceneController::SceneEvent& SceneController::onSingleLoad() {
    SceneController* c = Instance();
    return c ? c->books.onSingleLoad : Nowhere();
}

SceneController::SceneEvent& SceneController::onSceneLoaded() {
    SceneController* c = Instance();
    return c ? c->books.onSceneLoaded : Nowhere();
}

SceneController::SceneEvent& SceneController::onSceneUnloaded() {
    SceneController* c = Instance();
    return c ? c->books.onSceneUnloaded : Nowhere();
}

void SceneController::SingleLoad(const std::string& sceneName) {
    if (SceneController* c = Instance())
        c->DoSingleLoad(sceneName);
}

void SceneController::SingleLoadAsynchronously(const std::string& sceneName, Callback onStart,
                                               ProgressCallback onProgress, Callback onComplete) {
    if (SceneController* c = Instance())
        c->DoSingleLoadAsynchronously(sceneName, std::move(onStart), std::move(onProgress),
                                      std::move(onComplete));
}

void SceneController::AdditiveLoad(const std::string& sceneName, bool autoActivate,
                                   Callback onStart, ProgressCallback onProgress,
                                   Callback onComplete) {
    if (SceneController* c = Instance())
        c->DoAdditiveLoad(sceneName, autoActivate, std::move(onStart), std::move(onProgress),
                          std::move(onComplete));
}

void SceneController::ActivateAdditiveScene(const std::string& sceneName) {
    if (SceneController* c = Instance())
        c->DoActivateAdditiveScene(sceneName);
}

void SceneController::Unload(const std::string& sceneName, Callback onStart, Callback onComplete) {
    if (SceneController* c = Instance())
        c->DoUnload(sceneName, std::move(onStart), std::move(onComplete));
}

float SceneController::ProgressPercent(float progress) {
    // A progress of 0.9 counts as fully loaded: 0.45 gives 50, 0.9 gives 100, and 0.95 is clamped
    // to 100 as well.
    return std::clamp(progress / 0.9f, 0.0f, 1.0f) * 100.0f;
}

// ---- Platform notifications -------------------------------------------------------------------

void SceneController::Awake() {
    sf::SceneManager& scenes = sf::SceneManager::Of(engine());
    // The listeners capture this, so their handles are kept for OnDestroy to remove them before
    // the controller is gone.
    books.loadedListener = scenes.sceneLoaded.AddListener(
        [this](sf::Scene& scene, sf::LoadSceneMode mode) { OnPlatformLoaded(scene, mode); });
    books.unloadedListener =
        scenes.sceneUnloaded.AddListener([this](sf::Scene& scene) { OnPlatformUnloaded(scene); });
}

void SceneController::OnDestroy() {
    // Looked up with a null check because the scene manager may already be gone when the
    // controller is destroyed.
    if (sf::SceneManager* scenes = engine().GetSystem<sf::SceneManager>()) {
        scenes->sceneLoaded.RemoveListener(books.loadedListener);
        scenes->sceneUnloaded.RemoveListener(books.unloadedListener);
    }
    Singleton<SceneController>::OnDestroy();
}

void SceneController::OnPlatformLoaded(sf::Scene& scene, sf::LoadSceneMode mode) {
    // Each branch runs before onSceneLoaded, so listeners of that event which create objects after
    // an additive load already do so in the new active scene.
    if (mode == sf::LoadSceneMode::Single) {
        books.onSingleLoad.Invoke(scene);
    } else {
        // Objects made from now on (runners, effects, pools) belong to the new scene and go
        // with it.
        engine().SetActiveScene(scene);
    }
    books.onSceneLoaded.Invoke(scene);
}

void SceneController::OnPlatformUnloaded(sf::Scene& scene) {
    books.onSceneUnloaded.Invoke(scene);
}

// ---- Loading ----------------------------------------------------------------------------------

void SceneController::DoSingleLoad(const std::string& sceneName) {
    // With the handles cleared, the check in the call below passes even for a name that was taken.
    // The additive scenes are forgotten because a single load replaces them.
    books.handles.clear();
    books.activeScenes.clear();
    DoSingleLoadAsynchronously(sceneName, nullptr, nullptr, nullptr);
}

void SceneController::DoSingleLoadAsynchronously(const std::string& sceneName, Callback onStart,
                                                 ProgressCallback onProgress, Callback onComplete) {
    if (books.handles.contains(sceneName))
        return;
    const sf::RoutineHandle handle = StartRoutine(
        SingleLoading(sceneName, std::move(onStart), std::move(onProgress), std::move(onComplete)));
    // A load that finished in its first step has already tried to erase its handle. Storing it now
    // would leave the name taken and block later loads of that scene.
    if (IsRoutineRunning(handle))
        books.handles[sceneName] = handle;
}

// The name is taken by value because the routine goes on over later frames, when the caller's
// string may no longer exist.
sf::Routine SceneController::SingleLoading(std::string sceneName, Callback onStart,
                                           ProgressCallback onProgress, Callback onComplete) {
    std::shared_ptr<sf::SceneLoadOperation> op =
        sf::SceneManager::Of(engine()).LoadSceneAsync(sceneName, sf::LoadSceneMode::Single);
    if (onStart)
        onStart();
    while (true) {
        if (op->isDone()) {
            if (onComplete)
                onComplete();
            books.handles.erase(sceneName);
            co_return;
        }
        if (onProgress)
            onProgress(ProgressPercent(op->progress()));
        co_await sf::NextFrame{};
    }
}

void SceneController::DoAdditiveLoad(const std::string& sceneName, bool autoActivate,
                                     Callback onStart, ProgressCallback onProgress,
                                     Callback onComplete) {
    // The handle outlives the loading routine and stays until an unload or DoSingleLoad clears it,
    // so a repeated request for a loaded scene ends here without calling its callbacks.
    if (books.handles.contains(sceneName))
        return;
    // The routine's first step runs before the handle is stored; a routine that ended there
    // (already active) still leaves its handle.
    books.handles[sceneName] = StartRoutine(AdditiveLoading(
        sceneName, autoActivate, std::move(onStart), std::move(onProgress), std::move(onComplete)));
}

sf::Routine SceneController::AdditiveLoading(std::string sceneName, bool autoActivate,
                                             Callback onStart, ProgressCallback onProgress,
                                             Callback onComplete) {
    if (Contains(books.activeScenes, sceneName)) {
        sf::Log::Warning("[SceneController] Already Loaded : " + sceneName);
        co_return;
    }
    // Puts off onStart by a frame, so it does not run inside the caller's own request.
    co_await sf::NextFrame{};
    if (onStart)
        onStart();
    if (books.loadingOperations.contains(sceneName)) {
        sf::Log::Warning("[SceneController] [" + sceneName +
                         "] Scene Already Loading. Use Activate");
        co_return;
    }
    sf::SceneManager& scenes = sf::SceneManager::Of(engine());
    std::shared_ptr<sf::SceneLoadOperation> op =
        scenes.LoadSceneAsync(sceneName, sf::LoadSceneMode::Additive);
    co_await sf::NextFrame{};
    // A null operation is requested again each frame, so the steps below can use it unchecked.
    while (!op) {
        op = scenes.LoadSceneAsync(sceneName, sf::LoadSceneMode::Additive);
        co_await sf::NextFrame{};
    }
    // Holds the scene back until DoActivateAdditiveScene releases it.
    op->SetAllowSceneActivation(false);
    // From here on the scene can be activated, even while it is still loading. Activation removes
    // the map entry, but the routine's own shared pointer keeps the operation alive for the loop
    // below.
    books.loadingOperations[sceneName] = op;
    while (op->progress() < 0.9f) {
        if (onProgress)
            onProgress(ProgressPercent(op->progress()));
        co_await sf::NextFrame{};
    }
    if (autoActivate)
        DoActivateAdditiveScene(sceneName);
    // Tells that loading reached 0.9, not that the scene is active. Without autoActivate, the
    // scene still waits for ActivateAdditiveScene.
    if (onComplete)
        onComplete();
}

void SceneController::DoActivateAdditiveScene(const std::string& sceneName) {
    auto it = books.loadingOperations.find(sceneName);
    if (it == books.loadingOperations.end()) {
        sf::Log::Warning("[SceneController] Not Found Loading Scene " + sceneName);
        return;
    }
    if (it->second->allowSceneActivation()) {
        sf::Log::Warning("[SceneController] Already Auto Activation : " + sceneName);
        return;
    }
    // The name moves from loading to active when activation is allowed, which can be before the
    // platform reports the scene as loaded.
    it->second->SetAllowSceneActivation(true);
    books.loadingOperations.erase(it);
    books.activeScenes.push_back(sceneName);
}

// ---- Unloading --------------------------------------------------------------------------------

void SceneController::DoUnload(const std::string& sceneName, Callback onStart,
                               Callback onComplete) {
    // A name without a handle is ignored, and neither callback runs.
    if (!books.handles.contains(sceneName))
        return;
    const sf::Ref<SceneController> self(this);
    Callback completion = [self, sceneName, onComplete = std::move(onComplete)] {
        // The handle goes before onComplete runs, so that callback can request the same scene
        // again.
        if (SceneController* c = self.get())
            c->books.handles.erase(sceneName);
        if (onComplete)
            onComplete();
    };
    StartRoutine(Unloading(sceneName, std::move(onStart), std::move(completion)));
}

sf::Routine SceneController::Unloading(std::string sceneName, Callback onStart,
                                       Callback onComplete) {
    // A second unload of the same name ends without running its callbacks and leaves the handle
    // for the first one to erase.
    if (books.unloadingOperations.contains(sceneName)) {
        sf::Log::Warning("[SceneController] Already Unloading Scene : " + sceneName);
        co_return;
    }
    if (onStart)
        onStart();
    // Null when the scene is not there (its load failed, or a single load replaced it): there
    // is nothing left to unload, so the unload is done rather than waited for forever.
    std::shared_ptr<sf::SceneUnloadOperation> op =
        sf::SceneManager::Of(engine()).UnloadSceneAsync(sceneName);
    // The key alone marks the unload, so a null operation is stored too. The loop is then skipped
    // and the entry is removed in the same step.
    books.unloadingOperations[sceneName] = op;
    while (op && !op->isDone())
        co_await sf::NextFrame{};
    books.unloadingOperations.erase(sceneName);
    // Must precede the completion, or a reload started from there would find the name still active
    // and stop with a warning.
    std::erase(books.activeScenes, sceneName);
    onComplete();
}

// ---- Bookkeeping ------------------------------------------------------------------------------

bool SceneController::HasHandle(const std::string& sceneName) const {
    // For an additive scene this holds from the request until its unload completes; for a single
    // load, just while its routine runs.
    return books.handles.contains(sceneName);
}

bool SceneController::IsLoading(const std::string& sceneName) const {
    // Also true for a scene that is loaded but waits for activation. Single loads are not counted,
    // nor are the first frames of an additive load, before its operation is stored.
    return books.loadingOperations.contains(sceneName);
}

bool SceneController::IsUnloading(const std::string& sceneName) const {
    return books.unloadingOperations.contains(sceneName);
}

}  // namespace Brindle
