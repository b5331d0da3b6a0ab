/*
 * Records panel sets for back navigation and silently refuses one that overlaps the stack. The
 * first Push with a set creates the stack, so Pop and Clear also accept its absence.
 */
#include "ui/framework/UIFlowStack.h"

#include "platform/core/Log.h"

namespace Brindle::UI {

void UIFlowStack::Push(const Panels* objs) const {
    if (!objs) {
        sf::Log::Error("Null param !!");
        return;
    }
    if (!flowStack_)
        flowStack_.emplace();
    if (Equals(*objs))
        return;
    flowStack_->push_back(UIContainer{*objs});
}

std::optional<UIFlowStack::Panels> UIFlowStack::Pop() const {
    if (!flowStack_ || flowStack_->empty())
        return std::nullopt;
    Panels top = std::move(flowStack_->back().panels);
    flowStack_->pop_back();
    return top;
}

void UIFlowStack::Clear() const {
    if (flowStack_)
        flowStack_->clear();
}

// Needs an existing stack, which Push ensures. Empty references never match, so they do not block
// a push.
bool UIFlowStack::Equals(const Panels& objs) const {
    for (const UIContainer& set : *flowStack_)
        for (const sf::Ref<UIBase>& panel : set.panels)
            for (const sf::Ref<UIBase>& candidate : objs)
                if (panel && panel.get() == candidate.get())
                    return true;
    return false;
}

}  // namespace Brindle::UI
