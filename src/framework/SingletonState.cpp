#include "framework/SingletonState.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"

namespace Brindle::detail {
namespace {

constexpr const char* kRegistryName = "[Singletons]";

// The per-engine table. It hangs on a node of the engine's never-loaded holding scene, so it
// lives exactly as long as the engine, never runs, and is not found by scene searches.
class SingletonRegistry final : public sf::Component {
public:
    std::string_view TypeName() const override { return "SingletonRegistry"; }
    std::unordered_map<std::type_index, std::unique_ptr<SingletonState>> states;
};

// The last registry used on this thread. The weak reference reads null once its engine is
// gone, so an engine built later at the same address never sees the old table.
struct RegistryCache {
    const sf::Engine* engine = nullptr;
    sf::Ref<SingletonRegistry> registry;
};
thread_local RegistryCache cache;

SingletonRegistry& RegistryOf(sf::Engine& engine) {
    if (cache.engine == &engine && cache.registry)
        return *cache.registry;
    SingletonRegistry* found = nullptr;
    for (const auto& root : engine.holdingScene().roots())
        if (root->name() == kRegistryName)
            if ((found = root->GetComponent<SingletonRegistry>()))
                break;
    if (!found) {
        sf::Node* node = engine.CreateNodeIn(engine.holdingScene(), kRegistryName);
        found = node->AddComponent<SingletonRegistry>();
    }
    cache.engine = &engine;
    cache.registry = found;
    return *found;
}

}  // namespace

SingletonState& SingletonStateOf(sf::Engine& engine, std::type_index type) {
    auto& slot = RegistryOf(engine).states[type];
    if (!slot)
        slot = std::make_unique<SingletonState>();
    return *slot;
}

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const std::string_view full = status == 0 && demangled ? demangled : type.name();
    // Copied part by part rather than replaced in place, which GCC 12 takes for an
    // overlapping copy (a false -Wrestrict).
    std::string name;
    name.reserve(full.size());
    for (size_t from = 0;;) {
        const size_t at = full.find("::", from);
        name.append(full.substr(from, at - from));
        if (at == std::string_view::npos)
            break;
        name += '.';
        from = at + 2;
    }
    std::free(demangled);
    return name;
}

}  // namespace Brindle::detail
