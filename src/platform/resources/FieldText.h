#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>

#include <glm/gtc/quaternion.hpp>

#include "platform/resources/ContentReader.h"
#include "platform/resources/TemplateRef.h"

namespace sf {

class Object;
class TypeRegistry;

namespace detail {
/// "none", or where the object stands in its tree: the node names from the root down (with the
/// child's index where a name repeats), then ":" and the component type for a component.
std::string PlaceText(const Object* target);
std::string NumberText(double value);
std::string AddressText(const void* address);
/// A registered struct, field by field.
std::string StructText(const void* object, std::type_index type, const TypeRegistry& registry);
}  // namespace detail

/// A field's value as text, of every kind content files read (see ReadValue). A copy of a tree
/// reads as its source does: a reference is written as the place of its target in its own
/// tree, which for a reference redirected into the copy is the same; assets and templates,
/// shared by every copy, by address; events by their number of listeners.
template <class T>
std::string FieldText(const T& value, const TypeRegistry& registry) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return std::to_string(static_cast<int64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return detail::NumberText(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return '"' + value + '"';
    } else if constexpr (detail::IsFloatVec<T>::value || std::is_same_v<T, glm::quat>) {
        std::string text = "(";
        for (int i = 0; i < T::length(); ++i) {
            if (i > 0)
                text += ' ';
            text += detail::NumberText(value[i]);
        }
        return text + ")";
    } else if constexpr (detail::IsVector<T>::value) {
        std::string text = "[";
        for (size_t i = 0; i < value.size(); ++i) {
            const typename T::value_type& element = value[i];
            if (i > 0)
                text += ", ";
            text += FieldText(element, registry);
        }
        return text + "]";
    } else if constexpr (detail::IsRef<T>::value) {
        return detail::PlaceText(value.object());
    } else if constexpr (detail::IsAssetRef<T>::value) {
        return detail::AddressText(value.get());
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        return detail::AddressText(value.get());
    } else if constexpr (detail::IsEvent<T>::value) {
        return std::to_string(value.ListenerCount()) + " listeners";
    } else if constexpr (std::is_class_v<T>) {
        return detail::StructText(&value, std::type_index(typeid(T)), registry);
    } else {
        static_assert(sizeof(T) == 0, "field type not supported by content files");
    }
}

}  // namespace sf
