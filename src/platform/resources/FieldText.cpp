/*
 * Turns values into short text for display: places in the node tree, numbers, addresses and
 * registered structs. StructText relies on the text function stored with each field and hands it
 * the registry.
 */
#include "platform/resources/FieldText.h"

#include <cstdio>

#include "platform/core/Component.h"
#include "platform/core/Node.h"
#include "platform/resources/TypeRegistry.h"

namespace sf::detail {
namespace {

// Builds the path from the top node down by recursion. The index is added only when a sibling
// shares the name, and it counts all children: with Wheel, Body, Wheel under Car, the last is
// "Car/Wheel[2]".
std::string NodePath(const Node& node) {
    std::string name = node.name();
    if (const Node* parent = node.parent()) {
        size_t index = 0;
        bool repeated = false;
        for (const auto& child : parent->children()) {
            if (child.get() == &node)
                index = &child - parent->children().data();
            else if (child->name() == node.name())
                repeated = true;
        }
        if (repeated) {
            name += '[';
            name += std::to_string(index);
            name += ']';
        }
        std::string path = NodePath(*parent);
        path += '/';
        path += name;
        return path;
    }
    return name;
}

}  // namespace

std::string PlaceText(const Object* target) {
    if (!target)
        return "none";
    if (const auto* node = dynamic_cast<const Node*>(target))
        return NodePath(*node);
    if (const auto* component = dynamic_cast<const Component*>(target))
        return (component->node() ? NodePath(*component->node()) : std::string("(detached)")) +
               ":" + std::string(component->TypeName());
    return "(object)";
}

// Nine significant digits are enough to tell any two floats apart; 0.1f shows as 0.100000001.
std::string NumberText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return buffer;
}

std::string AddressText(const void* address) {
    if (!address)
        return "none";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "@%p", address);
    return buffer;
}

std::string StructText(const void* object, std::type_index type, const TypeRegistry& registry) {
    const TypeInfo* info = registry.Find(type);
    if (!info)
        return "(unregistered)";
    std::string text = "{";
    for (; info; info = info->hasBase() ? registry.Find(info->base) : nullptr) {
        for (const FieldInfo& field : info->fields)
            if (field.text)
                text += field.name + ": " + field.text(object, registry) + "; ";
        // Field functions expect a pointer to the type that declares them, so the pointer is
        // converted while `info` still describes the derived type; the loop header then moves
        // `info` to the base.
        if (info->hasBase())
            object = info->toBase(const_cast<void*>(object));
    }
    return text + "}";
}

}  // namespace sf::detail
