/*
 * Advances a simulation one Step at a time and owns what it runs on: systems, scenes of nodes, and
 * flat lists of live components. Components enter live_ and the per-hook lists through MakeLive
 * and leave through MakeDead, which only nulls their slots, so a pass in progress keeps its
 * indices; CompactLive closes the gaps when the step ends. Destroy marks and queues, and the flush
 * late in the step tears down through DestroyImmediate. Created and cloned nodes go through Place,
 * which attaches them before working out whether they are active.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace sf {
namespace {
// One per thread, so engines running on different threads do not see each other here.
thread_local Engine* current = nullptr;
}

Engine::Engine(EngineSettings settings)
    : settings_(settings),
      random_(settings.seed),
      clock_(std::make_unique<Clock>()),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1, true)),
      holding_(std::make_unique<Scene>(*this, "Templates", -2, false)),
      lastFrame_(std::chrono::steady_clock::now()),
      previousCurrent_(current) {
    // previousCurrent_ took the old value in the initialiser list, so an engine made while another
    // is current can hand the place back when it goes.
    current = this;
}

Engine::~Engine() {
    // Teardown runs component hooks, and one that asks for Current() must get this engine even if
    // another was stepped last.
    MakeCurrent();
    shuttingDown_ = true;
    // Scenes go first (their components may still use systems), then systems.
    while (!scenes_.empty())
        UnloadSceneImmediate(*scenes_.back());
    while (!persistent_->roots_.empty())
        DestroyImmediate(persistent_->roots_.back().get());
    while (!holding_->roots_.empty())
        DestroyImmediate(holding_->roots_.back().get());
    systems_.clear();
    // The null case keeps current from naming the engine that is going away.
    current = previousCurrent_ == this ? nullptr : previousCurrent_;
}

Engine* Engine::Current() {
    return current;
}
void Engine::MakeCurrent() {
    current = this;
}

// ---- Frames -----------------------------------------------------------------------------------

void Engine::Frame() {
    float dt = settings_.deterministicDeltaTime;
    if (!settings_.deterministic) {
        // Real time is measured from the previous Frame, or from construction for the first one;
        // the deterministic mode never reads the clock.
        const auto now = std::chrono::steady_clock::now();
        dt = std::chrono::duration<float>(now - lastFrame_).count();
        lastFrame_ = now;
    }
    Step(dt);
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i)
        Step(settings_.deterministicDeltaTime);
}

void Engine::RunFor(float seconds) {
    // Measured on unscaled time, so a time scale of 0 does not hold the loop up. The small slack
    // absorbs rounding in the sum: 0.5 s in steps of 0.125 s is 4 steps, not a fifth for a missing
    // fraction.
    const double end = unscaledTime_ + seconds - 1e-6;
    while (unscaledTime_ < end)
        Step(settings_.deterministicDeltaTime);
}

void Engine::SetClockReading(const ClockReading& reading) {
    // Must come before the assignments below, as both shifts are differences from the old reading:
    // going from frame 10 to frame 250 moves the routines by 240.
    routines_.Rebase(static_cast<int64_t>(reading.frame - frameCount_), reading.time - time_);
    time_ = reading.time;
    unscaledTime_ = reading.unscaledTime;
    frameCount_ = reading.frame;
    routines_.SetTime(frameCount_, time_);
}

void Engine::Step(float unscaledDeltaTime) {
    MakeCurrent();
    ++frameCount_;

    // 1. Input.
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->PollInput();

    // 2. Frame time.
    unscaledDeltaTime_ = std::clamp(unscaledDeltaTime, 0.0f, settings_.maximumDeltaTime);
    // With a time scale of 0, time_ and the fixed steps stand still while unscaledTime_ goes on.
    // The clamp above keeps a long stall from causing a burst of fixed steps.
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    routines_.SetTime(frameCount_, time_);

    // 3. Fixed steps.
    accumulator_ += deltaTime_;
    const double step = settings_.fixedDeltaTime;
    // What is left over carries to the next frame. With a fixed step of 0.02 and frames of 0.05,
    // the first frame runs 2 steps and keeps 0.01, the next has 0.06 and runs 3. The slack lets a
    // sum that rounding left just short still count as a whole step.
    while (accumulator_ + 1e-7 >= step) {
        accumulator_ -= step;
        inFixedStep_ = true;
        // Starts come after this loop, so a component that has not started yet gets its first
        // FixedUpdate in the next frame at the earliest.
        RunHook<&Component::FixedUpdate>(Hook::FixedUpdate);
        routines_.ResumeFixedStepWaits();
        // Walked by index because a call may add a system, as AudioSystem::Of does on first use,
        // and an index outlasts the growth.
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i].system->FixedStep(settings_.fixedDeltaTime);
        inFixedStep_ = false;
    }

    // 4. Start hooks.
    RunStarts();

    // 5. Updates.
    RunHook<&Component::Update>(Hook::Update);

    // 6. Routines waiting for a frame or a time.
    routines_.ResumeFrameWaits();

    // 7. Animation.
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->Animate(deltaTime_);

    // 8. Late updates.
    RunHook<&Component::LateUpdate>(Hook::LateUpdate);

    // 9. Drawing.
    if (!settings_.headless)
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i].system->Draw();

    // 10. End of frame.
    routines_.ResumeEndOfFrameWaits();

    // 11. Deferred destruction, then scene operations.
    FlushDestroyQueue();
    // Comes after the flush, so what systems hand on here, such as the audio voices, no longer
    // counts what was destroyed this frame.
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->EndFrame();
    // Moves components to new indices, so it has to stay outside every pass over the lists.
    CompactLive();
}

void Engine::RunStarts() {
    // What waits for its Start stands in the update list from startFrom_ on, in the order it
    // was enabled: one disabled or destroyed before its turn left a null behind, one enabled
    // again went to the back. Index loop: a Start may enable components that then start in
    // this same pass.
    for (size_t i = startFrom_; i < live_.size(); ++i) {
        Component* c = live_[i];
        // A component that started earlier and was enabled again also stands in this range; it
        // must not start twice.
        if (!c || c->started_)
            continue;
        // Set before the call: a Start that disables and enables its own component puts it at the
        // back of the list, where this pass meets it again and has to skip it.
        c->started_ = true;
        c->Start();
    }
    startFrom_ = live_.size();
}

template <auto Call>
void Engine::RunHook(Hook hook) {
    // What joins the list during the pass waits for the next one; what leaves it leaves a null.
    const std::vector<Component*>& list = hooked_[static_cast<int>(hook)];
    // The size is fixed here but each slot is read afresh through the vector, so a hook may enable
    // components and make the list reallocate. A component disabled and enabled again during the
    // pass lands beyond n and is not called from there until the next one.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = list[i]; c && c->started_)
            (c->*Call)();
}

// A snapshot in call order without the holes; it includes components still waiting for their
// Start.
std::vector<const Component*> Engine::HookedComponents(Hook hook) const {
    std::vector<const Component*> out;
    for (const Component* c : hooked_[static_cast<int>(hook)])
        if (c)
            out.push_back(c);
    return out;
}

void Engine::MakeLive(Component* c) {
    c->live_ = true;
    // The remembered position lets MakeDead find the slot without a search.
    c->listIndex_ = static_cast<uint32_t>(live_.size());
    live_.push_back(c);
    ++liveCount_;
    // A hook's list is never longer than live_ (holes are made and closed in both at once):
    // with as much room, it grows only when live_ does.
    if (live_.capacity() != hookRoom_) {
        hookRoom_ = live_.capacity();
        for (std::vector<Component*>& list : hooked_)
            list.reserve(hookRoom_);
    }
    // Kept on the component so that MakeDead clears the same lists that are filled here. A class
    // overriding Update and LateUpdate gives 2 + 4 = 6 and joins lists 1 and 2, but not list 0.
    c->hooks_ = c->ImplementedHooks();
    for (int h = 0; h < kHookCount; ++h)
        if (c->hooks_ & HookBit(static_cast<Hook>(h))) {
            c->hookIndex_[h] = static_cast<uint32_t>(hooked_[h].size());
            hooked_[h].push_back(c);
        }
}

// Expects a component that is live, since the count drops on each call. Slots are nulled rather
// than erased: erasing would shift the components behind them under a running pass and make their
// stored positions wrong.
void Engine::MakeDead(Component* c) {
    c->live_ = false;
    if (c->listIndex_ < live_.size() && live_[c->listIndex_] == c)
        live_[c->listIndex_] = nullptr;
    for (int h = 0; h < kHookCount; ++h) {
        std::vector<Component*>& list = hooked_[h];
        if ((c->hooks_ & HookBit(static_cast<Hook>(h))) && c->hookIndex_[h] < list.size() &&
            list[c->hookIndex_[h]] == c)
            list[c->hookIndex_[h]] = nullptr;
    }
    liveHoles_ = true;
    --liveCount_;
}

void Engine::CompactLive() {
    if (!liveHoles_)
        return;
    size_t w = 0;
    size_t startFrom = 0;
    // Slides the survivors down in order and carries the start boundary along. For A, null, B,
    // null, C with startFrom_ 4, A and B land at 0 and 1, the boundary becomes 2 and C lands
    // there, still waiting. The boundary is tested before the null check because it may fall on a
    // hole.
    for (size_t r = 0; r < live_.size(); ++r) {
        if (r == startFrom_)
            startFrom = w;
        if (Component* c = live_[r]) {
            c->listIndex_ = static_cast<uint32_t>(w);
            live_[w++] = c;
        }
    }
    // Nothing was waiting, so the loop never met the boundary; it belongs at the new end.
    if (startFrom_ >= live_.size())
        startFrom = w;
    startFrom_ = startFrom;
    // Shrinking keeps the capacity, so hookRoom_ still matches live_.
    live_.resize(w);
    for (int h = 0; h < kHookCount; ++h) {
        std::vector<Component*>& list = hooked_[h];
        size_t kept = 0;
        for (Component* c : list)
            if (c) {
                c->hookIndex_[h] = static_cast<uint32_t>(kept);
                list[kept++] = c;
            }
        list.resize(kept);
    }
    liveHoles_ = false;
}

// ---- Application ----------------------------------------------------------------------------

void Engine::SendApplicationPause(bool paused) {
    // Components enabled by one of these calls are not told. Unlike the frame hooks, this also
    // reaches components that have not started.
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = live_[i])
            c->OnApplicationPause(paused);
}

void Engine::SendApplicationQuit() {
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = live_[i])
            c->OnApplicationQuit();
}

// ---- Scenes -----------------------------------------------------------------------------------

Scene& Engine::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), nextSceneHandle_++, true));
    Scene& s = *scenes_.back();
    if (!activeScene_)
        activeScene_ = &s;
    return s;
}

// Accepts just the scenes in scenes_; the persistent and holding scenes are kept apart and give
// false.
bool Engine::SetActiveScene(Scene& scene) {
    for (auto& s : scenes_)
        if (s.get() == &scene) {
            activeScene_ = &scene;
            return true;
        }
    return false;
}

Scene* Engine::GetSceneByName(std::string_view name) const {
    // With equal names the scene created first wins.
    for (const auto& s : scenes_)
        if (s->name() == name)
            return s.get();
    return nullptr;
}

void Engine::UnloadSceneImmediate(Scene& scene) {
    // The roots go while the scene is still listed, so their hooks can still look it up.
    while (!scene.roots_.empty())
        DestroyImmediate(scene.roots_.back().get());
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const auto& p) { return p.get() == &scene; });
    // The persistent and holding scenes are not in the list; for them the call ends with the roots
    // gone.
    if (it == scenes_.end())
        return;
    // Held until the function returns, so the scene object dies only after the list and
    // activeScene_ have stopped referring to it.
    std::unique_ptr<Scene> gone = std::move(*it);
    scenes_.erase(it);
    if (activeScene_ == gone.get())
        activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

void Engine::MoveNodeToScene(Node& node, Scene& scene) {
    // A scene lists only its roots, so a child has to become one before it can be moved.
    if (node.parent_)
        node.SetParent(nullptr, true);
    if (node.scene_ == &scene)
        return;
    std::unique_ptr<Node> self = node.DetachFromOwner();
    self->SetSceneRecursive(&scene);
    Node::Append(scene.roots_, std::move(self));
    node.RefreshActive();
}

void Engine::MoveNodesToScene(std::span<Node* const> nodes, Scene& scene) {
    // Taken out last first: roots made one after another stand at the end of their scene, so
    // each goes from the end and no sibling moves.
    std::vector<std::unique_ptr<Node>> moved(nodes.size());
    // Given A, B, C, they are taken out as C, B, A and appended below as A, B, C, so the given
    // order holds. A node already in the scene leaves its entry null and is skipped.
    for (size_t i = nodes.size(); i-- > 0;) {
        Node& node = *nodes[i];
        if (node.parent_)
            node.SetParent(nullptr, true);
        if (node.scene_ != &scene)
            moved[i] = node.DetachFromOwner();
    }
    for (std::unique_ptr<Node>& node : moved) {
        if (!node)
            continue;
        Node* raw = node.get();
        raw->SetSceneRecursive(&scene);
        Node::Append(scene.roots_, std::move(node));
        raw->RefreshActive();
    }
}

// ---- Nodes ------------------------------------------------------------------------------------

void Engine::Place(std::unique_ptr<Node> node, Node* parent, Scene* scene) {
    // A parent takes precedence over a scene; with neither, the node becomes a root of the active
    // scene.
    Node* raw = node.get();
    if (parent) {
        parent->AdoptChild(std::move(node));
    } else {
        if (!scene) {
            // CreateScene makes its scene the active one when there is none, so activeScene_ is
            // set afterwards.
            if (!activeScene_)
                CreateScene("Untitled");
            scene = activeScene_;
        }
        raw->SetSceneRecursive(scene);
        Node::Append(scene->roots_, std::move(node));
    }
    // Last, so that hooks run by becoming active find the node already in its place.
    raw->RefreshActive();
}

Node* Engine::CreateNode(std::string name, Node* parent) {
    std::unique_ptr<Node> n(new Node(*this, std::move(name)));
    Node* raw = n.get();
    Place(std::move(n), parent, nullptr);
    return raw;
}

Node* Engine::CreateNodeIn(Scene& scene, std::string name) {
    std::unique_ptr<Node> n(new Node(*this, std::move(name)));
    Node* raw = n.get();
    Place(std::move(n), nullptr, &scene);
    return raw;
}

std::unique_ptr<Node> Engine::CloneTree(const Node& original, CloneContext& ctx) {
    std::unique_ptr<Node> copy(new Node(*this, original.name_));
    // Pairs each original with its copy; the callers resolve the context once the whole tree is
    // built.
    ctx.Map(&original, copy.get());
    copy->tag_ = original.tag_;
    copy->layer_ = original.layer_;
    // Only the node's own switch is copied. No hook runs while the tree is being built; activity
    // is worked out when Place puts the copy in.
    copy->activeSelf_ = original.activeSelf_;
    copy->localPosition_ = original.localPosition_;
    copy->localRotation_ = original.localRotation_;
    copy->localScale_ = original.localScale_;
    for (const auto& c : original.components_) {
        // What is queued for destruction is left out, or the copy would outlive the request.
        if (c->destroyPending_)
            continue;
        std::unique_ptr<Component> cc = c->Clone();
        if (!cc)
            continue;
        ctx.Map(c.get(), cc.get());
        // Set by hand because a component's copy constructor leaves the attachment out.
        cc->node_ = copy.get();
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& ch : original.children_) {
        if (ch->destroyPending_)
            continue;
        std::unique_ptr<Node> cch = CloneTree(*ch, ctx);
        cch->parent_ = copy.get();
        Node::Append(copy->children_, std::move(cch));
    }
    return copy;
}

Node* Engine::Clone(const Node& original, Node* parent) {
    std::unique_ptr<Node> copy;
    {
        // The context is resolved and gone before Place, so hooks woken there see a finished copy
        // and may clone trees of their own.
        CloneContext ctx;
        copy = CloneTree(original, ctx);
        ctx.Resolve();
    }
    Node* raw = copy.get();
    Place(std::move(copy), parent, nullptr);
    return raw;
}

Node* Engine::CloneInto(const Node& original, Scene& scene) {
    std::unique_ptr<Node> copy;
    {
        CloneContext ctx;
        copy = CloneTree(original, ctx);
        ctx.Resolve();
    }
    Node* raw = copy.get();
    Place(std::move(copy), nullptr, &scene);
    return raw;
}

Node* Engine::FindNode(std::string_view name) const {
    Node* found = nullptr;
    VisitActiveNodes([&](Node& n) {
        if (n.name() == name)
            found = &n;
        return found != nullptr;
    });
    return found;
}

void Engine::Destroy(Node* node) {
    if (!node || node->destroyPending_)
        return;
    // The mark makes a second request do nothing; the node itself stays in place until the queue
    // is flushed.
    node->destroyPending_ = true;
    destroyNodes_.emplace_back(node);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyPending_)
        return;
    component->destroyPending_ = true;
    destroyComponents_.emplace_back(component);
}

void Engine::FlushDestroyQueue() {
    // Destroying may queue more (OnDestroy hooks); loop until nothing is left.
    while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Component>> comps;
        // Hooks may queue more while this batch is worked through, so it is moved out of the
        // member that they append to.
        comps.swap(destroyComponents_);
        for (auto& r : comps)
            if (Component* c = r.get())
                DestroyImmediate(c);
        std::vector<Ref<Node>> nodes;
        nodes.swap(destroyNodes_);
        // An entry reads as null when its node already went, for instance with a parent queued
        // before it.
        for (auto& r : nodes)
            if (Node* n = r.get())
                DestroyImmediate(n);
        // Swapped back only when no hook queued anything; otherwise the new requests would be
        // thrown away with the old vectors.
        if (destroyNodes_.empty() && destroyComponents_.empty()) {
            // Give the vectors their capacity back for the next frame.
            nodes.clear();
            comps.clear();
            destroyNodes_.swap(nodes);
            destroyComponents_.swap(comps);
        }
    }
}

void Engine::DestroyTree(Node* node) {
    // OnDisable for what was running, then OnDestroy for everything that woke up.
    if (node->activeInHierarchy_)
        node->Deactivate();
    for (auto& c : node->components_)
        if (c->awoken_) {
            // Cleared first, so destruction reached again from inside OnDestroy does not call it
            // twice.
            c->awoken_ = false;
            c->OnDestroy();
        }
    for (auto& ch : node->children_)
        DestroyTree(ch.get());
}

void Engine::DestroyImmediate(Node* node) {
    if (!node)
        return;
    // The hooks run while the node is still attached to its owner; it is detached and freed only
    // afterwards.
    DestroyTree(node);
    std::unique_ptr<Node> gone = node->DetachFromOwner();
    gone.reset();
}

void Engine::DestroyImmediate(Component* component) {
    if (!component || !component->node_)
        return;
    Node* n = component->node_;
    if (component->live_) {
        // Out of the lists before OnDisable runs, so the hook already finds the component no
        // longer live.
        MakeDead(component);
        component->OnDisable();
    }
    component->StopAllRoutines();
    if (component->awoken_) {
        component->awoken_ = false;
        component->OnDestroy();
    }
    auto& list = n->components_;
    // Searched for only now, as the hooks above may have changed the node's component list.
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; });
    if (it != list.end()) {
        // Moved out before the erase, so the component's destructor runs when the list is whole
        // again.
        std::unique_ptr<Component> c = std::move(*it);
        list.erase(it);
    }
}

}  // namespace sf
