#pragma once
#include "framework/SingletonBase.h"

namespace Brindle {

/// Base of a component reachable from everywhere through T::Instance() and kept across scene
/// loads: `class CameraManager : public Brindle::Singleton<CameraManager>`.
template <class T>
class Singleton : public detail::SingletonBase<T, true> {
protected:
    Singleton() = default;
    Singleton(const Singleton&) = default;
};

}  // namespace Brindle
