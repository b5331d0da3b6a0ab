#pragma once
#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/EngineSettings.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Node.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"

namespace sf {

/// One game world: its scenes and nodes, the frame loop, time, the shared random generator,
/// the clock, routines and the subsystems. Each thread has at most one current engine, which
/// global accessors (singletons, resources) use.
class Engine {
public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of the calling thread (the last one constructed or made current), or null.
    static Engine* Current();
    void MakeCurrent();

    // Frames.
    /// One frame: real elapsed time, or the fixed frame time in a deterministic run.
    void Frame();
    /// One frame with the given unscaled frame time (clamped like a real one).
    void Step(float unscaledDeltaTime);
    void RunFrames(int count);
    /// Runs deterministic frames until `seconds` of unscaled time have passed.
    void RunFor(float seconds);

    // Time.
    /// Scaled frame time; the fixed step length inside fixed-step code.
    float deltaTime() const { return inFixedStep_ ? settings_.fixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return settings_.fixedDeltaTime; }
    /// Scaled game time since start, seconds.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    /// Where the clock stands between frames.
    struct ClockReading {
        double time = 0;          ///< scaled game time, seconds
        double unscaledTime = 0;  ///< seconds
        uint64_t frame = 0;       ///< frames stepped
    };
    ClockReading clockReading() const { return {time_, unscaledTime_, frameCount_}; }
    /// Sets the clock to `reading` (a replay picking up where its recording started). Routines
    /// waiting for a time or a frame wait as long as they had left.
    void SetClockReading(const ClockReading& reading);
    /// Forgets the part of a fixed step that has built up, so the next fixed step comes after
    /// a whole step's time from now.
    void ResetFixedStepPhase() { accumulator_ = 0; }
    const EngineSettings& settings() const { return settings_; }
    bool headless() const { return settings_.headless; }
    /// See EngineSettings::presentation.
    bool presentation() const { return settings_.presentation; }

    // Services.
    Random& random() { return random_; }
    const Clock& clock() const { return *clock_; }
    void SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }
    RoutineScheduler& routines() { return routines_; }

    // Application.
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool keepAwake() const { return keepAwake_; }
    void SetKeepAwake(bool keep) { keepAwake_ = keep; }
    bool quitRequested() const { return quitRequested_; }
    void Quit() { quitRequested_ = true; }
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Scenes.
    Scene& CreateScene(std::string name);
    Scene* activeScene() const { return activeScene_; }
    bool SetActiveScene(Scene& scene);
    Scene* GetSceneByName(std::string_view name) const;
    /// The loaded scenes in load order (without the persistent and holding scenes).
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene& persistentScene() { return *persistent_; }
    Scene& holdingScene() { return *holding_; }
    /// Destroys every node of the scene at once and forgets the scene.
    void UnloadSceneImmediate(Scene& scene);
    /// Moves a node (made a root first) into the scene.
    void MoveNodeToScene(Node& node, Scene& scene);
    /// Moves nodes (each made a root first) into the scene, as roots in the order given; a
    /// scene's worth costs time in proportion to the nodes moved.
    void MoveNodesToScene(std::span<Node* const> nodes, Scene& scene);
    void DontDestroyOnLoad(Node& node) { MoveNodeToScene(*node.root(), *persistent_); }

    // Nodes.
    /// A new node under `parent`, or at the root of the active scene.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    Node* CreateNodeIn(Scene& scene, std::string name);
    /// Copies the tree under `parent` (or into the active scene). References inside the tree
    /// point into the copy. Local transform values are kept.
    Node* Clone(const Node& original, Node* parent = nullptr);
    Node* CloneInto(const Node& original, Scene& scene);
    /// Deferred to the end of the frame.
    void Destroy(Node* node);
    void Destroy(Component* component);
    void DestroyImmediate(Node* node);
    void DestroyImmediate(Component* component);

    /// The first active component of type T in the loaded scenes (persistent scene last).
    template <class T>
    T* FindComponent() const {
        T* found = nullptr;
        VisitActiveNodes([&](Node& n) {
            found = n.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    /// The first active node with that name in the loaded scenes.
    Node* FindNode(std::string_view name) const;

    // Systems.
    template <class T, class... A>
    T& AddSystem(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *s;
        systems_.push_back({std::type_index(typeid(T)), std::move(s)});
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems_)
            if (s.type == std::type_index(typeid(T)))
                return static_cast<T*>(s.system.get());
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.system.get()))
                return t;
        return nullptr;
    }

    // Systems may be added at any time, also from hooks that run inside the frame loop: the
    // loop walks the list by index, and a system added mid-frame joins from its next hook.

    /// Number of components in the update lists (for tests and benchmarks).
    size_t liveComponentCount() const { return liveCount_; }
    /// The components whose `hook` runs, in calling order (for tests and benchmarks).
    std::vector<const Component*> HookedComponents(Hook hook) const;

private:
    friend class Node;
    friend class Component;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };

    void MakeLive(Component* c);
    void MakeDead(Component* c);
    void RunStarts();
    /// Calls the hook on the started components of its list, as the list stood when it began.
    template <auto Call>
    void RunHook(Hook hook);
    void FlushDestroyQueue();
    void CompactLive();
    std::unique_ptr<Node> CloneTree(const Node& original, CloneContext& ctx);
    void DestroyTree(Node* node);
    void Place(std::unique_ptr<Node> node, Node* parent, Scene* scene);
    /// Calls `visit` for every active node of the loaded scenes until it returns true.
    template <class F>
    void VisitActiveNodes(F&& visit) const {
        for (const auto& s : scenes_)
            for (const auto& r : s->roots_)
                if (VisitActive(*r, visit))
                    return;
        for (const auto& r : persistent_->roots_)
            if (VisitActive(*r, visit))
                return;
    }
    template <class F>
    static bool VisitActive(Node& n, F& visit) {
        if (!n.activeInHierarchy())
            return false;
        if (visit(n))
            return true;
        for (const auto& c : n.children())
            if (VisitActive(*c, visit))
                return true;
        return false;
    }

    EngineSettings settings_;
    Random random_;
    std::unique_ptr<Clock> clock_;
    RoutineScheduler routines_;
    std::vector<SystemEntry> systems_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> holding_;
    Scene* activeScene_ = nullptr;
    int nextSceneHandle_ = 1;

    // Enabled components of active nodes in the order they were enabled; null = removed.
    std::vector<Component*> live_;
    size_t liveCount_ = 0;
    bool liveHoles_ = false;
    // The part of live_ that implements each per-frame hook, in the same order; null = removed.
    std::vector<Component*> hooked_[kHookCount];
    size_t hookRoom_ = 0;
    size_t startFrom_ = 0;  // every component of live_ before this index has started
    std::vector<Ref<Node>> destroyNodes_;
    std::vector<Ref<Component>> destroyComponents_;

    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double accumulator_ = 0;
    float timeScale_ = 1;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
    int targetFrameRate_ = -1;
    bool keepAwake_ = false;
    bool quitRequested_ = false;
    bool shuttingDown_ = false;
    std::chrono::steady_clock::time_point lastFrame_;
    Engine* previousCurrent_ = nullptr;
};

}  // namespace sf
