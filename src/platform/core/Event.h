#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/FreshOnCopy.h"

namespace sf {

/// Identifies one listener of one event, for removal.
using ListenerId = uint64_t;

/// A typed multicast event. Listeners run synchronously in the order they were added. A
/// listener may add or remove listeners while the event is raised: removed ones are skipped at
/// once, added ones first run on the next raise.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    ListenerId AddListener(Callback callback) {
        const ListenerId id = nextId_++;
        listeners_.push_back({id, std::move(callback), true});
        return id;
    }
    ListenerId operator+=(Callback callback) { return AddListener(std::move(callback)); }

    /// Returns whether a listener with that id was registered.
    bool RemoveListener(ListenerId id) {
        for (Listener& l : listeners_) {
            if (l.id == id && l.alive) {
                l.alive = false;
                dirty_ = true;
                if (raising_.depth == 0)
                    Compact();
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners() {
        for (Listener& l : listeners_)
            l.alive = false;
        dirty_ = true;
        if (raising_.depth == 0)
            Compact();
    }

    size_t ListenerCount() const {
        size_t n = 0;
        for (const Listener& l : listeners_)
            n += l.alive;
        return n;
    }

    void Invoke(Args... args) {
        const size_t count = listeners_.size();
        ++raising_.depth;
        for (size_t i = 0; i < count; ++i) {
            // A deque keeps the running callback in place when a listener adds listeners, and
            // removal during a raise only marks the entry.
            if (listeners_[i].alive)
                listeners_[i].callback(args...);
        }
        if (--raising_.depth == 0 && dirty_)
            Compact();
    }
    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

private:
    struct Listener {
        ListenerId id;
        Callback callback;
        bool alive;
    };
    void Compact() {
        std::erase_if(listeners_, [](const Listener& l) { return !l.alive; });
        dirty_ = false;
    }

    struct Raising {
        int depth = 0;  ///< raises in progress (a listener may raise the event again)
    };

    std::deque<Listener> listeners_;
    ListenerId nextId_ = 1;
    /// Removed listeners wait in the list while it is raised (a copy made meanwhile drops them
    /// at its first raise).
    bool dirty_ = false;
    FreshOnCopy<Raising> raising_;
};

}  // namespace sf
