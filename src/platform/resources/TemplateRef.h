#pragma once
#include <string>
#include <string_view>

#include "platform/core/Node.h"
#include "platform/core/Object.h"

namespace sf {

/// A template (a stored node tree kept in the engine's holding scene) named by resource path,
/// as a field of a component or data asset. Clone it with `engine.Clone(*ref.get(), parent)`.
class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(Node* root, std::string path) : root_(root), path_(std::move(path)) {}

    Node* get() const { return root_.get(); }
    Node* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// The resource path it was loaded from.
    const std::string& path() const { return path_; }
    /// A component of the template's root, or null.
    template <class T>
    T* GetComponent() const {
        Node* n = get();
        return n ? n->GetComponent<T>() : nullptr;
    }

private:
    Ref<Node> root_;
    std::string path_;
};

}  // namespace sf
