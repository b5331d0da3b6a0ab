#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace sf::ui {
namespace {

/// A nested canvas that draws in its own place of the sort order, not in its parent's.
bool SortsApart(const Node& node) {
    const Canvas* canvas = node.GetComponent<Canvas>();
    return canvas && canvas->overrideSorting && canvas->enabled();
}

/// Visits a node and its active descendants in drawing order with their frames and groups,
/// leaving out the canvases that sort apart.
template <class F>
void Walk(const Node& node, const LayoutFrame& frame, const GroupState& group, F& visit) {
    visit(node, frame, group);
    for (const auto& child : node.children())
        if (child->activeInHierarchy() && !SortsApart(*child))
            Walk(*child, LayOut(*child, frame), ApplyGroups(group, *child), visit);
}

template <class F>
void WalkCanvas(const Canvas& canvas, glm::vec2 screen, F& visit) {
    const Node& root = *canvas.node();
    // A nested canvas keeps the place its parents lay it out in.
    Walk(root, canvas.IsRootCanvas() ? canvas.RootFrame(screen) : FrameOf(root),
         InheritedGroupState(root), visit);
}

/// The enabled graphics of a node, in component order.
template <class F>
void ForEachGraphic(const Node& node, F&& call) {
    for (const auto& c : node.components())
        if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled())
            call(*g);
}

}  // namespace

UISystem::UISystem(Engine& engine) : engine_(engine) {}

UISystem& UISystem::Of(Engine& engine) {
    if (UISystem* ui = engine.GetSystem<UISystem>())
        return *ui;
    return engine.AddSystem<UISystem>(engine);
}

UISystem* UISystem::Find(const Engine& engine) {
    return engine.GetSystem<UISystem>();
}

glm::vec2 UISystem::screenSize() const {
    if (const Input* input = engine_.GetSystem<Input>())
        if (input->screenWidth() > 0 && input->screenHeight() > 0)
            return {input->screenWidth(), input->screenHeight()};
    return fallbackScreen_;
}

void UISystem::Add(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.push_back(canvas);
}

void UISystem::Remove(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

void UISystem::Sort() const {
    // Insertion sort: stable, allocation-free, and the list is short and nearly sorted.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j - 1]->sortOrder > canvases_[j]->sortOrder; --j)
            std::swap(canvases_[j - 1], canvases_[j]);
}

const std::vector<Canvas*>& UISystem::canvases() const {
    Sort();
    return canvases_;
}

Graphic* UISystem::Raycast(glm::vec2 point) const {
    Sort();
    const glm::vec2 screen = screenSize();
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        const Canvas& canvas = **it;
        if (!canvas.isActiveAndEnabled() || !canvas.IsSortingRoot())
            continue;
        // The last hit in drawing order is the one on top.
        const Graphic* top = nullptr;
        auto visit = [&](const Node& node, const LayoutFrame& frame, const GroupState& group) {
            if (group.blocksRaycasts)
                ForEachGraphic(node, [&](const Graphic& g) {
                    if (g.raycastTarget && g.HitTest(point, frame))
                        top = &g;
                });
        };
        WalkCanvas(canvas, screen, visit);
        if (top)
            return const_cast<Graphic*>(top);
    }
    return nullptr;
}

void UISystem::LookChanged(Selectable* selectable) {
    changedLooks_.push_back(selectable);
}

void UISystem::ApplyChangedLooks() const {
    // Showing a look changes no other widget's, so the list only shrinks here.
    size_t kept = 0;
    for (Selectable* s : changedLooks_) {
        if (s->isActiveAndEnabled()) {
            s->look_.stale = false;
            s->ApplyLook();
        } else {
            changedLooks_[kept++] = s;
        }
    }
    changedLooks_.resize(kept);
}

void UISystem::SelectableAwake() {
    ++selectables_;
    if (changedLooks_.capacity() < selectables_)
        changedLooks_.reserve(2 * selectables_);
}

void UISystem::SelectableGone(Selectable* selectable, bool joined, bool asked) {
    if (joined)
        --selectables_;
    if (asked)
        std::erase(changedLooks_, selectable);
}

void UISystem::Draw(UIPainter& painter, glm::vec2 screen) const {
    ApplyChangedLooks();
    Sort();
    for (const Canvas* canvas : canvases_) {
        if (!canvas->isActiveAndEnabled() || !canvas->IsSortingRoot())
            continue;
        auto visit = [&](const Node& node, const LayoutFrame& frame, const GroupState& group) {
            if (group.alpha > 0.0f)
                ForEachGraphic(node,
                               [&](const Graphic& g) { g.Paint(painter, frame, group.alpha); });
            return true;
        };
        WalkCanvas(*canvas, screen, visit);
    }
}

}  // namespace sf::ui
