#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Event.h"
#include "platform/scene/AsyncOperation.h"
#include "platform/scene/SceneLoadOperation.h"

namespace sf {

class Engine;
class Node;
class Resources;
class Scene;
struct ContentFile;
class SceneReadJob;

/// Loads and unloads scene files of one engine. A scene is named by a resource path
/// ("Scenes/Course1") or by a bare name, which means "Scenes/<name>"; the scene takes the last
/// segment as its name. Asynchronous operations advance once per frame in the end-of-frame
/// hook, so scenes appear and go between frames; nothing runs off the main thread but reading
/// and parsing files.
///
/// Activation (building nodes, Awake, OnEnable) happens inside the end-of-frame hook: engine
/// systems must therefore be added at start-up, not lazily from component hooks.
class SceneManager final : public EngineSystem {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager() override;

    /// The engine's scene manager; adds one (and the engine's Resources) on first use.
    static SceneManager& Of(Engine& engine);
    /// Of() for the calling thread's current engine.
    static SceneManager& Current();

    /// Loads at once; null (logged) on failure, in which case the loaded scenes are kept. A
    /// single load destroys the other scenes' nodes immediately: call it outside component
    /// hooks (start-up, tools, tests), and LoadSceneAsync from game code.
    Scene* LoadScene(std::string_view nameOrPath, LoadSceneMode mode = LoadSceneMode::Single);
    /// A scene from JSON text named `name` (for tests and tools); like LoadScene.
    Scene* LoadSceneFromString(std::string_view json, std::string name,
                               LoadSceneMode mode = LoadSceneMode::Single);
    /// Starts loading in the background. Always returns an operation; a load that fails is
    /// done with failed() set.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view nameOrPath,
                                                       LoadSceneMode mode = LoadSceneMode::Single,
                                                       std::function<void()> onCompleted = {});
    /// Unloads at the end of a later frame. Null (logged) for a scene that is not loaded, or
    /// the persistent or holding scene; the running operation when one is already pending.
    std::shared_ptr<SceneUnloadOperation> UnloadSceneAsync(Scene& scene,
                                                           std::function<void()> onCompleted = {});
    /// The first loaded scene with that name.
    std::shared_ptr<SceneUnloadOperation> UnloadSceneAsync(std::string_view name,
                                                           std::function<void()> onCompleted = {});
    /// Reclaims memory after an unload: drops cached data assets nobody holds, at the end of
    /// the next frame.
    std::shared_ptr<AsyncOperation> UnloadUnusedAssets(std::function<void()> onCompleted = {});

    /// Raised when a scene's nodes are in it and about to wake (before any Awake or OnEnable).
    Event<Scene&> sceneActivating;
    /// Raised when a scene has been loaded and activated, with its load mode.
    Event<Scene&, LoadSceneMode> sceneLoaded;
    /// Raised when a scene's nodes have been destroyed, just before the engine forgets it.
    /// Read its name and path; do not keep the reference.
    Event<Scene&> sceneUnloaded;

    /// Operations started and not yet done.
    size_t pendingOperations() const { return operations_.size(); }

    static std::string ScenePath(std::string_view nameOrPath);
    static std::string SceneName(std::string_view path);

    void EndFrame() override;

private:
    friend class SceneLoadOperation;
    friend class SceneUnloadOperation;

    /// Builds a read scene and makes it live; null on failure (logged, nothing changed).
    Scene* Activate(const ContentFile& file, SceneReadJob* prefetch, std::string name,
                    std::string path, LoadSceneMode mode);
    /// Destroys a scene's nodes, raises sceneUnloaded and has the engine forget it.
    void UnloadNow(Scene& scene);
    void Track(std::shared_ptr<AsyncOperation> operation, std::function<void()> onCompleted);

    Engine& engine_;
    Resources& resources_;
    std::vector<std::shared_ptr<AsyncOperation>> operations_;
};

}  // namespace sf
