#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/resources/ContentFile.h"
#include "platform/resources/TypeRegistry.h"

namespace sf {

/// Reads a content file that holds one record of a type registered as a struct (a settings
/// file, or a record that systems load outside the asset cache): every key with the
/// registry's rules and limits, then the type's checks. False when the file could not be read
/// or is broken, with one line in `error` naming the file and the field. Keys in `reserved`
/// (a "type" tag) are passed over.
bool ReadContentRecord(const ContentFile& file, void* out, std::type_index type, std::string& error,
                       std::initializer_list<std::string_view> reserved = {},
                       const TypeRegistry& registry = TypeRegistry::Global());

template <class T>
bool ReadContentRecord(const ContentFile& file, T& out, std::string& error,
                       std::initializer_list<std::string_view> reserved = {},
                       const TypeRegistry& registry = TypeRegistry::Global()) {
    return ReadContentRecord(file, &out, std::type_index(typeid(T)), error, reserved, registry);
}

}  // namespace sf
