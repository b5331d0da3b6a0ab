#pragma once
#include "framework/SingletonBase.h"

namespace Brindle {

/// Base of a component reachable through T::Instance() that stays in its own scene and dies
/// with it; once it is gone, Instance() stays null for the rest of the run.
template <class T>
class LocalSingleton : public detail::SingletonBase<T, false> {
protected:
    LocalSingleton() = default;
    LocalSingleton(const LocalSingleton&) = default;
};

}  // namespace Brindle
