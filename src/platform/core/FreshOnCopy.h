#pragma once
#include <type_traits>
#include <utility>

namespace sf {

/// Holds run-time state of a component that a copy must not inherit: copying (as cloning a
/// template does) gives a default-constructed value, moving keeps the value. Assigning a T
/// sets the value as usual, so one member (an event, a reference) can be wrapped on its own.
template <class T>
struct FreshOnCopy : T {
    FreshOnCopy() = default;
    // The one copy that copies nothing: what every component's default copy relies on.
    FreshOnCopy(const FreshOnCopy&) : T() {}
    FreshOnCopy& operator=(const FreshOnCopy&) {
        static_cast<T&>(*this) = T();
        return *this;
    }
    FreshOnCopy(FreshOnCopy&&) = default;
    FreshOnCopy& operator=(FreshOnCopy&&) = default;

    template <class U>
        requires(!std::is_same_v<std::remove_cvref_t<U>, FreshOnCopy>)
    FreshOnCopy& operator=(U&& value) {
        static_cast<T&>(*this) = std::forward<U>(value);
        return *this;
    }
};

}  // namespace sf
