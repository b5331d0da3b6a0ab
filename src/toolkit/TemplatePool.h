#pragma once
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"

namespace Veltrix {

namespace detail {
inline sf::Node* NodeOf(const sf::Node* n) {
    return const_cast<sf::Node*>(n);
}
inline sf::Node* NodeOf(const sf::Component* c) {
    return c ? c->node() : nullptr;
}
}  // namespace detail

/// The pool shared by Pooler<T> (components) and SceneObjectPooler (nodes). Per template it
/// keeps every copy ever made, in creation order, under a holder node named "<template> Pool".
/// A copy is free while its node is inactive: users free a copy by deactivating it.
template <class Item>
class TemplatePool {
    static_assert(std::is_same_v<Item, sf::Node> || std::is_base_of_v<sf::Component, Item>,
                  "pooled items are nodes or components");

public:
    using Copies = std::vector<sf::Ref<Item>>;

    /// A copy of `origin`, active and under its holder: the first free one in creation order,
    /// else a new clone. Reused copies are not reset. Null for a null template.
    Item* Get(const Item* origin);
    /// Makes sure the template has at least `preloadCount` copies (new ones start free).
    void AddPool(const Item* origin, int preloadCount);
    /// The same; the holder is then moved into the loaded scene named `sceneName`.
    void AddPool(const Item* origin, int preloadCount, std::string_view sceneName);
    /// Deactivates every active copy of the template.
    void Pool(const Item* origin);
    /// Pool() for every template, in the order the templates were first seen.
    void PoolAll();

    /// Every copy made from the template in creation order (empty when unknown). A copy that
    /// was destroyed outside the pool reads null until the pool next touches the list.
    const Copies& CopiesOf(const Item* origin) const;
    /// The template's holder node, or null when unknown or destroyed.
    sf::Node* HolderOf(const Item* origin) const;

protected:
    TemplatePool() = default;
    TemplatePool(int preloadCount, std::optional<std::string_view> sceneName,
                 std::span<const Item* const> origins) {
        for (const Item* o : origins)
            AddPoolIn(o, preloadCount, sceneName);
    }

private:
    struct Entry {
        sf::Ref<Item> origin;
        Copies copies;
        sf::Ref<sf::Node> holder;
    };

    void AddPoolIn(const Item* origin, int preloadCount, std::optional<std::string_view> scene);
    size_t Find(const Item* origin) const;
    size_t Initialize(const Item* origin, int preloadCount, std::optional<std::string_view> scene);
    void Add(size_t entry, int preloadCount, std::optional<std::string_view> scene);
    Item* Instantiate(size_t entry);
    sf::Node* CreatePoolParent(const Item* origin, std::optional<std::string_view> scene);
    static void SetScene(sf::Node& node, std::string_view sceneName);
    void Prune(Entry& e);
    void Deactivate(Entry& e);

    static constexpr size_t kNone = static_cast<size_t>(-1);
    std::vector<Entry> entries_;  // insertion order; a handful of templates, so a linear find
};

// ---- Implementation ---------------------------------------------------------------------------

template <class Item>
size_t TemplatePool<Item>::Find(const Item* origin) const {
    // Matching through the live reference: a dead template never matches a new object that
    // happens to reuse its address.
    if (!origin)
        return kNone;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].origin.get() == origin)
            return i;
    return kNone;
}

template <class Item>
void TemplatePool<Item>::Prune(Entry& e) {
    std::erase_if(e.copies, [](const sf::Ref<Item>& r) { return !r; });
}

template <class Item>
Item* TemplatePool<Item>::Get(const Item* origin) {
    if (!origin)
        return nullptr;
    size_t i = Find(origin);
    if (i == kNone)
        i = Initialize(origin, 1, std::nullopt);
    if (!entries_[i].holder)
        entries_[i].holder = CreatePoolParent(origin, std::nullopt);
    Prune(entries_[i]);

    const sf::Ref<sf::Node> holder = entries_[i].holder;
    for (const sf::Ref<Item>& copy : entries_[i].copies) {
        sf::Node* node = detail::NodeOf(copy.get());
        if (node->activeSelf())
            continue;
        Item* item = copy.get();
        // Hooks run from here on may use the pool again: touch nothing of the entry after.
        node->SetActive(true);
        if (holder)
            node->SetParent(holder.get(), true);
        return item;
    }

    Item* item = Instantiate(i);
    if (!item)
        return nullptr;
    entries_[i].copies.emplace_back(item);
    detail::NodeOf(item)->SetActive(true);  // a clone of an inactive template must still be in use
    return item;
}

template <class Item>
void TemplatePool<Item>::AddPool(const Item* origin, int preloadCount) {
    AddPoolIn(origin, preloadCount, std::nullopt);
}

template <class Item>
void TemplatePool<Item>::AddPool(const Item* origin, int preloadCount, std::string_view sceneName) {
    AddPoolIn(origin, preloadCount, sceneName);
}

template <class Item>
void TemplatePool<Item>::AddPoolIn(const Item* origin, int preloadCount,
                                   std::optional<std::string_view> scene) {
    if (!origin)
        return;
    const size_t i = Find(origin);
    if (i == kNone)
        Initialize(origin, preloadCount, scene);
    else
        Add(i, preloadCount, scene);
}

template <class Item>
size_t TemplatePool<Item>::Initialize(const Item* origin, int preloadCount,
                                      std::optional<std::string_view> scene) {
    entries_.push_back(Entry{sf::Ref<Item>(origin), {}, {}});
    const size_t i = entries_.size() - 1;
    entries_[i].holder = CreatePoolParent(origin, scene);
    for (int n = 0; n < preloadCount; ++n) {
        Item* item = Instantiate(i);
        if (!item)
            break;
        detail::NodeOf(item)->SetActive(false);
        entries_[i].copies.emplace_back(item);
    }
    return i;
}

template <class Item>
void TemplatePool<Item>::Add(size_t i, int preloadCount, std::optional<std::string_view> scene) {
    Prune(entries_[i]);
    if (static_cast<int>(entries_[i].copies.size()) >= preloadCount)
        return;
    if (!entries_[i].holder)
        entries_[i].holder = CreatePoolParent(entries_[i].origin.get(), {});
    while (static_cast<int>(entries_[i].copies.size()) < preloadCount) {
        Item* item = Instantiate(i);
        if (!item)
            break;
        detail::NodeOf(item)->SetActive(false);
        entries_[i].copies.emplace_back(item);
    }
    if (scene)
        SetScene(*entries_[i].holder, *scene);
}

template <class Item>
Item* TemplatePool<Item>::Instantiate(size_t i) {
    const Item* origin = entries_[i].origin.get();
    const sf::Node* source = detail::NodeOf(origin);
    sf::Node* copy = source->engine().Clone(*source, entries_[i].holder.get());
    if constexpr (std::is_same_v<Item, sf::Node>) {
        return copy;
    } else {
        // The copy's component that stands where the template stands on its node.
        size_t ordinal = 0;
        for (const auto& c : source->components()) {
            if (c.get() == origin)
                break;
            if (dynamic_cast<const Item*>(c.get()))
                ++ordinal;
        }
        for (const auto& c : copy->components()) {
            auto* item = dynamic_cast<Item*>(c.get());
            if (!item)
                continue;
            if (ordinal == 0)
                return item;
            --ordinal;
        }
        copy->engine().DestroyImmediate(copy);  // the component type could not be cloned
        return nullptr;
    }
}

template <class Item>
sf::Node* TemplatePool<Item>::CreatePoolParent(const Item* origin,
                                               std::optional<std::string_view> scene) {
    const sf::Node* source = detail::NodeOf(origin);
    sf::Node* holder = source->engine().CreateNode(source->name() + " Pool");
    if (scene)
        SetScene(*holder, *scene);
    return holder;
}

template <class Item>
void TemplatePool<Item>::SetScene(sf::Node& node, std::string_view sceneName) {
    sf::Engine& engine = node.engine();
    for (const auto& scene : engine.scenes())
        if (scene->name() == sceneName)
            engine.MoveNodeToScene(node, *scene);
}

template <class Item>
void TemplatePool<Item>::Deactivate(Entry& e) {
    Prune(e);
    // Index loop: OnDisable hooks may use the pool.
    for (size_t k = 0; k < e.copies.size(); ++k)
        if (Item* item = e.copies[k].get()) {
            sf::Node* node = detail::NodeOf(item);
            if (node->activeSelf())
                node->SetActive(false);
        }
}

template <class Item>
void TemplatePool<Item>::Pool(const Item* origin) {
    const size_t i = Find(origin);
    if (i != kNone)
        Deactivate(entries_[i]);
}

template <class Item>
void TemplatePool<Item>::PoolAll() {
    for (size_t i = 0; i < entries_.size(); ++i)
        Deactivate(entries_[i]);
}

template <class Item>
const typename TemplatePool<Item>::Copies& TemplatePool<Item>::CopiesOf(const Item* origin) const {
    static const Copies none;
    const size_t i = Find(origin);
    return i == kNone ? none : entries_[i].copies;
}

template <class Item>
sf::Node* TemplatePool<Item>::HolderOf(const Item* origin) const {
    const size_t i = Find(origin);
    return i == kNone ? nullptr : entries_[i].holder.get();
}

}  // namespace Veltrix
