#pragma once
#include <concepts>
#include <mutex>
#include <string>
#include <typeindex>

#include "framework/SingletonState.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"

namespace Brindle {

/// A singleton type may name itself with `static std::string SingletonTypeName()`; otherwise
/// its C++ name is used, namespaces joined by '.'.
template <class T>
concept NamesItsSingleton = requires {
    { T::SingletonTypeName() } -> std::convertible_to<std::string>;
};

namespace detail {

/// The shared body of Singleton<T> (Persistent) and LocalSingleton<T>. The state per T lives
/// in the current engine rather than in process-wide statics: every simulation thread runs its
/// own engine, and an engine made after another on the same thread (the next match, the next
/// test) must not inherit the old one's "shutting down".
template <class T, bool Persistent>
class SingletonBase : public sf::Component {
public:
    /// The instance of T in the current engine: the one known, else the first active T in
    /// the loaded scenes, else a new one on a node "<full type name> (Singleton)". Null, with a
    /// warning, once the instance has been destroyed or the application is quitting.
    static T* Instance() {
        sf::Engine* engine = sf::Engine::Current();
        if (!engine)
            return nullptr;
        SingletonState& s = State(*engine);
        // A known instance that is gone was destroyed, even if its OnDestroy was overridden
        // without calling ours.
        if (s.known && !s.m_Instance)
            s.m_ShuttingDown = true;
        if (s.m_ShuttingDown) {
            sf::Log::Warning("[Singleton] Instance '" + SingletonName() +
                             "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> lock(s.m_Lock);
        if (!s.m_Instance) {
            T* found = engine->FindComponent<T>();
            s.m_Instance = found;
            if (!found) {
                sf::Node* node = engine->CreateNode("");
                T* created = node->template AddComponent<T>();
                s.m_Instance = created;
                node->SetName(SingletonName() + " (Singleton)");
                if constexpr (Persistent)
                    engine->DontDestroyOnLoad(*node);
            } else if constexpr (Persistent) {
                engine->DontDestroyOnLoad(*found->node());
            }
            s.known = static_cast<bool>(s.m_Instance);
        }
        return static_cast<T*>(s.m_Instance.get());
    }

    /// The full type name used in the node name and the warning.
    static std::string SingletonName() {
        if constexpr (NamesItsSingleton<T>)
            return std::string(T::SingletonTypeName());
        else
            return FullTypeName(typeid(T));
    }

    /// Forgets the instance and the shutdown of T in the current engine. For tests that keep
    /// one engine across cases; a fresh engine starts clean anyway.
    static void ResetForTests() {
        if (sf::Engine* engine = sf::Engine::Current()) {
            SingletonState& s = State(*engine);
            std::lock_guard<std::recursive_mutex> lock(s.m_Lock);
            s.m_ShuttingDown = false;
            s.m_Instance.Reset();
            s.known = false;
        }
    }

    /// Both mark T as shutting down. A T overriding them must call these too.
    void OnDestroy() override { MarkShuttingDown(); }
    void OnApplicationQuit() override { MarkShuttingDown(); }

protected:
    SingletonBase() = default;
    SingletonBase(const SingletonBase&) = default;

private:
    static SingletonState& State(sf::Engine& engine) {
        return SingletonStateOf(engine, std::type_index(typeid(SingletonBase)));
    }
    void MarkShuttingDown() {
        if (node())
            State(engine()).m_ShuttingDown = true;
    }
};

}  // namespace detail
}  // namespace Brindle
