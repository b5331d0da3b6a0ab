#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/Singleton.h"
#include "platform/core/Event.h"
#include "platform/core/FreshOnCopy.h"
#include "platform/core/Routine.h"
#include "platform/scene/SceneLoadOperation.h"

namespace sf {
class Scene;
}

namespace Brindle {

/// Loads scenes by name, single or on top of the loaded ones, in the background, reports
/// progress, activates additive scenes on request or at once, and unloads them. It keeps the
/// running operation per scene name, so one scene is never loaded or unloaded twice at once;
/// refused requests are log lines beginning with "[SceneController]".
///
/// Every operation is static and reaches the instance of the calling thread's engine (a
/// persistent singleton, made on first use). The three notifications are per instance too, so
/// each world of a multi-threaded simulation hears only its own scenes.
class SceneController : public Singleton<SceneController> {
public:
    SF_COMPONENT(SceneController)

    using SceneControllerDelegate = std::function<void(sf::Scene&)>;
    using SceneEvent = sf::Event<sf::Scene&>;
    using Callback = std::function<void()>;
    using ProgressCallback = std::function<void(float)>;

    /// A single-mode load has finished.
    static SceneEvent& onSingleLoad();
    /// Any load has finished (after onSingleLoad; an additive scene is active by then).
    static SceneEvent& onSceneLoaded();
    /// A scene has been unloaded; read its name, do not keep it.
    static SceneEvent& onSceneUnloaded();
    /// The same events of this instance (for listeners that must let go at shutdown, when the
    /// static accessors may find no instance).
    SceneEvent& singleLoadEvent() { return books.onSingleLoad; }
    SceneEvent& sceneLoadedEvent() { return books.onSceneLoaded; }
    SceneEvent& sceneUnloadedEvent() { return books.onSceneUnloaded; }

    /// Forgets every handle and active scene, then loads `sceneName` alone.
    static void SingleLoad(const std::string& sceneName);
    /// Replaces every loaded scene by `sceneName`. Progress is a percentage, 0 to 100.
    static void SingleLoadAsynchronously(const std::string& sceneName, Callback onStart,
                                         ProgressCallback onProgress, Callback onComplete);
    /// Loads `sceneName` on top of the loaded scenes, held back until activated (at once with
    /// `autoActivate`). A name that already has a handle is ignored.
    static void AdditiveLoad(const std::string& sceneName, bool autoActivate, Callback onStart,
                             ProgressCallback onProgress, Callback onComplete);
    /// Lets a loaded, held-back additive scene activate.
    static void ActivateAdditiveScene(const std::string& sceneName);
    /// Unloads a scene this controller loaded; a name without a handle is ignored and never
    /// called back.
    static void Unload(const std::string& sceneName, Callback onStart, Callback onComplete);

    /// The percentage a load at `progress` (0 to 0.9 while its data loads) reports.
    static float ProgressPercent(float progress);

    void Awake() override;
    void OnDestroy() override;

    // Bookkeeping, for tests and tools.
    bool HasHandle(const std::string& sceneName) const;
    const std::vector<std::string>& ActiveScenes() const { return books.activeScenes; }
    bool IsLoading(const std::string& sceneName) const;
    bool IsUnloading(const std::string& sceneName) const;

private:
    struct Books {
        /// One entry per accepted load not yet unloaded through here: the duplicate guard.
        std::map<std::string, sf::RoutineHandle> handles;
        /// Additive scenes activated through here and not yet unloaded.
        std::vector<std::string> activeScenes;
        /// Additive loads that are loaded but not yet activated.
        std::map<std::string, std::shared_ptr<sf::SceneLoadOperation>> loadingOperations;
        /// Unloads in progress.
        std::map<std::string, std::shared_ptr<sf::SceneUnloadOperation>> unloadingOperations;
        SceneEvent onSingleLoad;
        SceneEvent onSceneLoaded;
        SceneEvent onSceneUnloaded;
        sf::ListenerId loadedListener = 0;
        sf::ListenerId unloadedListener = 0;
    };

    void DoSingleLoad(const std::string& sceneName);
    void DoSingleLoadAsynchronously(const std::string& sceneName, Callback onStart,
                                    ProgressCallback onProgress, Callback onComplete);
    void DoAdditiveLoad(const std::string& sceneName, bool autoActivate, Callback onStart,
                        ProgressCallback onProgress, Callback onComplete);
    void DoActivateAdditiveScene(const std::string& sceneName);
    void DoUnload(const std::string& sceneName, Callback onStart, Callback onComplete);

    sf::Routine SingleLoading(std::string sceneName, Callback onStart, ProgressCallback onProgress,
                              Callback onComplete);
    sf::Routine AdditiveLoading(std::string sceneName, bool autoActivate, Callback onStart,
                                ProgressCallback onProgress, Callback onComplete);
    sf::Routine Unloading(std::string sceneName, Callback onStart, Callback onComplete);

    void OnPlatformLoaded(sf::Scene& scene, sf::LoadSceneMode mode);
    void OnPlatformUnloaded(sf::Scene& scene);

    sf::FreshOnCopy<Books> books;
};

}  // namespace Brindle
