#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sf {

class Object;

namespace detail {
/// One liveness slot. A slot outlives the objects that use it; its generation changes when its
/// object dies, so every reference to the dead object reads "gone" instead of dangling.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
    uint32_t index = 0;
};
}  // namespace detail

/// Base of everything a reference can point at (nodes and components).
class Object {
public:
    Object();
    Object(const Object&);  // a copy is a new object with a slot of its own
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    detail::Slot* slot() const { return slot_; }
    uint32_t generation() const { return generation_; }

private:
    detail::Slot* slot_;
    uint32_t generation_;
};

class CloneContext;

/// Untyped weak reference; see Ref<T>.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o)
        : slot_(o ? o->slot() : nullptr), generation_(o ? o->generation() : 0) {}
    RefBase(const RefBase& other);  // noted while a tree is cloned, to point into the copy
    RefBase& operator=(const RefBase& other) = default;

    Object* object() const {
        return slot_ && slot_->generation == generation_ ? slot_->object : nullptr;
    }
    void Reset() {
        slot_ = nullptr;
        generation_ = 0;
    }

private:
    friend class CloneContext;
    detail::Slot* slot_ = nullptr;
    uint32_t generation_ = 0;
};

/// A weak reference to a node or component: reads null once the target has been destroyed.
/// When a node tree is cloned, references that point inside the tree are redirected to the
/// matching objects of the copy.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* target) : RefBase(target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : RefBase(other) {}

    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
};

/// A weak reference kept as plain data: trivially copyable, so a callback that captures one
/// fits inside std::function without an allocation. Unlike Ref, a clone of a tree does not
/// redirect it; use it for callbacks made at run time, not for authored references.
template <class T>
class WeakHandle {
public:
    WeakHandle() = default;
    explicit WeakHandle(const T* target)
        : slot_(target ? target->slot() : nullptr),
          generation_(target ? target->generation() : 0) {}

    T* get() const {
        return slot_ && slot_->generation == generation_ ? static_cast<T*>(slot_->object) : nullptr;
    }

private:
    detail::Slot* slot_ = nullptr;
    uint32_t generation_ = 0;
};

/// Active on a thread while a tree is being cloned: references copied during the clone are
/// noted, and afterwards those that pointed at an original are pointed at its copy.
class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static CloneContext* Active();
    void Track(RefBase* ref) { refs_.push_back(ref); }
    void Map(const Object* original, Object* copy) { map_[original] = copy; }
    /// Redirects the noted references; call once every object of the copy exists.
    void Resolve();

private:
    std::vector<RefBase*> refs_;
    std::unordered_map<const Object*, Object*> map_;
    CloneContext* previous_;
};

inline RefBase::RefBase(const RefBase& other) : slot_(other.slot_), generation_(other.generation_) {
    if (CloneContext* c = CloneContext::Active())
        c->Track(this);
}

}  // namespace sf
