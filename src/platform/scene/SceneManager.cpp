/*
 * Loads and unloads scenes, either at once or through operations that finish at the end of a later
 * frame. The immediate loads produce a ContentFile and pass it to Activate, which builds the
 * nodes, clears the old scenes if asked and wakes the new one. Asynchronous requests are queued by
 * Track and stay in `operations_` until EndFrame finds them done. This relies on the engine's
 * frame count moving on between EndFrame calls, since an operation is passed over in the frame it
 * was started in.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/ContentFile.h"
#include "platform/resources/NodeFile.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneReadJob.h"

namespace sf {
namespace {

// Puts the reclaim of unused assets into the same queue as the scene operations, so it runs at a
// frame's end rather than inside the caller's code. It finishes in its first Advance.
class ReclaimOperation final : public AsyncOperation {
public:
    explicit ReclaimOperation(Resources& resources) : resources_(resources) {}

private:
    void Advance(SceneManager&) override {
        resources_.UnloadUnusedAssets();
        Finish();
    }
    Resources& resources_;
};

}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine), resources_(Resources::Of(engine)) {}

SceneManager::~SceneManager() = default;  // operations join their workers

SceneManager& SceneManager::Of(Engine& engine) {
    if (auto* m = engine.GetSystem<SceneManager>())
        return *m;
    return engine.AddSystem<SceneManager>(engine);
}

// Returns a reference, so there is no null to hand back when the thread has no engine: it logs and
// aborts instead.
SceneManager& SceneManager::Current() {
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Error("SceneManager: no engine on this thread");
        std::abort();
    }
    return Of(*engine);
}

std::string SceneManager::ScenePath(std::string_view nameOrPath) {
    // A slash marks a full path, which is kept as given: "Levels/Cave" stays, while "Cave" becomes
    // "Scenes/Cave".
    if (nameOrPath.find('/') != std::string_view::npos)
        return std::string(nameOrPath);
    return "Scenes/" + std::string(nameOrPath);
}

std::string SceneManager::SceneName(std::string_view path) {
    const size_t slash = path.rfind('/');
    // Keeps what follows the last slash, so "Scenes/Cave" gives "Cave"; a path without a slash is
    // its own name.
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// ---- Loading ----------------------------------------------------------------------------------

Scene* SceneManager::LoadScene(std::string_view nameOrPath, LoadSceneMode mode) {
    const std::string path = ScenePath(nameOrPath);
    const ContentFile file = ReadContentFile(resources_.dataFolder(), path);
    return Activate(file, nullptr, SceneName(path), path, mode);
}

Scene* SceneManager::LoadSceneFromString(std::string_view json, std::string name,
                                         LoadSceneMode mode) {
    const ContentFile file = ParseContent(json, name);
    // A scene made from a string has no file, so its path is left empty and `name` also labels the
    // content in errors.
    return Activate(file, nullptr, name, "", mode);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(
    std::string_view nameOrPath, LoadSceneMode mode, std::function<void()> onCompleted) {
    std::string path = ScenePath(nameOrPath);
    auto job = std::make_shared<SceneReadJob>(resources_.dataFolder(), path,
                                              resources_.CachedTemplatePaths());
    // Has to be taken before `path` is moved into the operation below.
    std::string name = SceneName(path);
    auto op = std::make_shared<SceneLoadOperation>(engine_, std::move(path), std::move(name), mode,
                                                   std::move(job));
    Track(op, std::move(onCompleted));
    return op;
}

// Turns parsed content into a live scene, or returns null. The steps that can fail come first, so
// nothing loaded is touched until the new nodes exist. Null also comes back when a hook unloads
// the new scene while it wakes.
Scene* SceneManager::Activate(const ContentFile& file, SceneReadJob* prefetch, std::string name,
                              std::string path, LoadSceneMode mode) {
    if (!file.ok()) {
        resources_.ReportError(file.error);
        return nullptr;
    }
    if (prefetch)
        for (auto& [templatePath, doc] : prefetch->templates())
            resources_.AddPrefetched(templatePath, doc);
    std::vector<Node*> built;
    const bool ok = BuildSceneNodes(resources_, *file.document, file.label, built);
    // Runs whether the build succeeded or not, so prefetched templates never outlast this call.
    resources_.ClearPrefetched();
    if (!ok)
        return nullptr;  // the loaded scenes stay as they were

    if (mode == LoadSceneMode::Single) {
        // Ends only when the list is empty, so it counts on each UnloadNow taking its scene out of
        // the engine.
        while (!engine_.scenes().empty())
            UnloadNow(*engine_.scenes().back());
    }
    Scene& scene = engine_.CreateScene(std::move(name));
    scene.SetPath(std::move(path));
    // Set before any root wakes, so code run from Awake already finds the new scene active.
    if (mode == LoadSceneMode::Single)
        engine_.SetActiveScene(scene);

    // Every root is in the scene before the first one wakes, so Awake sees the whole scene.
    std::vector<Ref<Node>> roots;
    // Switching the roots off below overwrites their own flags, so each is noted first, at the
    // same index as in `roots`. A root that was built inactive then stays off.
    std::vector<char> activeSelf;
    roots.reserve(built.size());
    activeSelf.reserve(built.size());
    for (Node* n : built) {
        roots.emplace_back(n);
        activeSelf.push_back(n->activeSelf());
        n->SetActive(false);
    }
    engine_.MoveNodesToScene(built, scene);
    // Copied now because the hooks below may destroy the scene and leave `scene` dangling; the
    // handle can still be compared afterwards.
    const int handle = scene.handle();
    // Listeners see the scene with its roots in place but still switched off.
    sceneActivating.Invoke(scene);
    // Waking one root may destroy a later one. The Ref then yields null and that root is skipped,
    // where a raw pointer from `built` would dangle.
    for (size_t i = 0; i < roots.size(); ++i)
        if (Node* n = roots[i].get(); n && activeSelf[i])
            n->SetActive(true);

    // A hook may have unloaded the scene again.
    Scene* live = nullptr;
    for (const auto& s : engine_.scenes())
        if (s->handle() == handle)
            live = s.get();
    if (live) {
        live->KeepRoomForRoots();  // with everything its objects made as they woke
        sceneLoaded.Invoke(*live, mode);
    }
    return live;
}

// ---- Unloading --------------------------------------------------------------------------------

std::shared_ptr<SceneUnloadOperation> SceneManager::UnloadSceneAsync(
    Scene& scene, std::function<void()> onCompleted) {
    const bool loaded = std::any_of(engine_.scenes().begin(), engine_.scenes().end(),
                                    [&](const auto& s) { return s.get() == &scene; });
    if (!loaded) {
        Log::Error("SceneManager: cannot unload '" + scene.name() + "': not a loaded scene");
        return nullptr;
    }
    // A second request for a scene already being unloaded joins the pending operation, so the
    // scene is unloaded once and both callbacks hang on the same `completed`.
    for (const auto& op : operations_) {
        auto* unload = dynamic_cast<SceneUnloadOperation*>(op.get());
        if (unload && unload->sceneHandle() == scene.handle()) {
            auto same = std::static_pointer_cast<SceneUnloadOperation>(op);
            if (onCompleted)
                same->completed.AddListener(std::move(onCompleted));
            return same;
        }
    }
    auto op = std::make_shared<SceneUnloadOperation>(engine_, scene.handle(), scene.name());
    Track(op, std::move(onCompleted));
    return op;
}

std::shared_ptr<SceneUnloadOperation> SceneManager::UnloadSceneAsync(
    std::string_view name, std::function<void()> onCompleted) {
    Scene* scene = engine_.GetSceneByName(name);
    if (!scene) {
        Log::Error("SceneManager: cannot unload '" + std::string(name) + "': no such scene");
        return nullptr;
    }
    return UnloadSceneAsync(*scene, std::move(onCompleted));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadUnusedAssets(
    std::function<void()> onCompleted) {
    auto op = std::make_shared<ReclaimOperation>(resources_);
    Track(op, std::move(onCompleted));
    return op;
}

void SceneManager::UnloadNow(Scene& scene) {
    // Takes the last root afresh each time, since destroying one may change the list. The scene
    // object itself outlives its nodes here, so `sceneUnloaded` listeners can still read its name
    // and handle, but find no roots.
    while (!scene.roots().empty())
        engine_.DestroyImmediate(scene.roots().back().get());
    sceneUnloaded.Invoke(scene);
    engine_.UnloadSceneImmediate(scene);
}

// ---- Frames -----------------------------------------------------------------------------------

void SceneManager::Track(std::shared_ptr<AsyncOperation> operation,
                         std::function<void()> onCompleted) {
    // The start frame is what delays the first Advance: an operation tracked in frame 10 is
    // skipped at the end of frame 10, as 10 > 10 is false, and first advanced at the end of frame
    // 11.
    operation->startFrame_ = engine_.frameCount();
    if (onCompleted)
        operation->completed.AddListener(std::move(onCompleted));
    operations_.push_back(std::move(operation));
}

void SceneManager::EndFrame() {
    if (operations_.empty())
        return;
    const uint64_t frame = engine_.frameCount();
    // Index loop with a held copy: completion callbacks may start new operations.
    for (size_t i = 0; i < operations_.size(); ++i) {
        std::shared_ptr<AsyncOperation> op = operations_[i];
        if (!op->done_ && frame > op->startFrame_)
            op->Advance(*this);
    }
    // Done operations leave only after the loop, so indices stay valid while callbacks append. An
    // operation appended by a callback is still reached by the loop, but its start frame equals
    // `frame`, so it waits for a later one.
    std::erase_if(operations_, [](const auto& op) { return op->done_; });
}

}  // namespace sf
