/*
 * Stores what content files may name: types, enums and layers, each added once and then looked up
 * under a shared lock. Finished builders hand their records to Publish, which takes the lock
 * exclusively, owns the record and indexes it by raw pointer. Records are not removed or changed
 * here afterwards, so pointers returned by the lookups stay valid without the lock for as long as
 * the registry lives.
 */
#include "platform/resources/TypeRegistry.h"

#include <mutex>

#include "platform/core/Log.h"

namespace sf {

const FieldInfo* TypeInfo::FindOwnField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field)
            return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindOwnMethod(std::string_view method) const {
    for (const MethodInfo& m : methods)
        if (m.name == method)
            return &m;
    return nullptr;
}

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Publish(std::unique_ptr<TypeInfo> info) {
    std::unique_lock lock(mutex_);
    // The first registration wins. The same name for the same type is ignored quietly; the same
    // name for another type, or a second name for a known type, is logged and the new record
    // dropped.
    if (auto it = byName_.find(info->name); it != byName_.end()) {
        if (it->second->type != info->type)
            Log::Error("TypeRegistry: the type name '" + info->name +
                       "' is already registered for another type");
        return;  // the same type again: registration ran twice
    }
    if (byType_.count(info->type)) {
        Log::Error("TypeRegistry: '" + info->name + "' names a type already registered as '" +
                   byType_[info->type]->name + "'");
        return;
    }
    // The raw pointer is taken before the move empties info. It stays good when types_ grows,
    // because only the unique_ptr moves, not the TypeInfo.
    const TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    byName_.emplace(raw->name, raw);
    byType_.emplace(raw->type, raw);
}

void TypeRegistry::Publish(std::unique_ptr<EnumInfo> info) {
    std::unique_lock lock(mutex_);
    if (enumsByType_.count(info->type))
        return;
    const EnumInfo* raw = info.get();
    enums_.push_back(std::move(info));
    enumsByType_.emplace(raw->type, raw);
}

void TypeRegistry::Layer(std::string name, int index) {
    if (index < 0 || index > 31) {
        Log::Error("TypeRegistry: layer '" + name + "' needs an index from 0 to 31");
        return;
    }
    std::unique_lock lock(mutex_);
    for (auto& [n, i] : layers_) {
        if (n == name) {
            // Repeating a layer with its old index changes nothing; a different index is logged
            // and the first one stays.
            if (i != index)
                Log::Error("TypeRegistry: layer '" + name + "' registered twice");
            return;
        }
    }
    layers_.emplace_back(std::move(name), index);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    std::shared_lock lock(mutex_);
    // The map is keyed by std::string and has no lookup by view, so a temporary string is built.
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::Types() const {
    std::shared_lock lock(mutex_);
    std::vector<const TypeInfo*> types;
    for (const auto& info : types_)
        types.push_back(info.get());
    return types;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    std::shared_lock lock(mutex_);
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    std::shared_lock lock(mutex_);
    auto it = enumsByType_.find(type);
    return it == enumsByType_.end() ? nullptr : it->second;
}

int TypeRegistry::LayerIndex(std::string_view name) const {
    std::shared_lock lock(mutex_);
    for (const auto& [n, i] : layers_)
        if (n == name)
            return i;
    return -1;
}

void RegisterCoreTypes(TypeRegistry& /*registry*/) {
    // Node properties (name, tag, layer, transform, children) are part of the node format
    // itself; the core has no component types of its own yet.
}

}  // namespace sf
