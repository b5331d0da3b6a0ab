#pragma once
#include <vector>

#include "platform/core/Node.h"

namespace sftest {

/// Calls `visit` for `root` and every node below it, shown or not.
template <class F>
void ForEachNode(const sf::Node& root, F&& visit) {
    std::vector<const sf::Node*> open{&root};
    while (!open.empty()) {
        const sf::Node* n = open.back();
        open.pop_back();
        for (const auto& child : n->children())
            open.push_back(child.get());
        visit(*n);
    }
}

}  // namespace sftest
