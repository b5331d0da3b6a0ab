#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/resources/ContentReader.h"
#include "platform/resources/FieldText.h"

namespace sf {

/// What a registered type is used as in content files.
enum class TypeKind {
    Component,  ///< attached to nodes ("components": [{"type": "Name", ...}])
    Asset,      ///< a data asset file ({"type": "Name", ...}), shared read-only once loaded
    Struct,     ///< a plain record nested in a field of another type
};

/// A check of a loaded object: an error text, or empty when the object passes.
using ContentCheck = std::function<std::string(const void* object)>;

struct FieldInfo {
    std::string name;
    /// Reads the JSON value into the field of `object` (a pointer to the registered type).
    std::function<void(void* object, const Json& value, ContentReader& reader)> read;
    /// Whether the field points at something (references, assets, templates); empty for
    /// fields of other kinds.
    std::function<bool(const void* object)> isSet;
    /// The field's value as text (FieldText), so that two objects can be compared field by
    /// field; empty for a field read by custom code without a getter.
    std::function<std::string(const void* object, const TypeRegistry& registry)> text;
    /// Content must point this field at something: null, missing and dangling all fail.
    bool required = false;
    /// Bounds of a number field, checked as it is read.
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    bool minExclusive = false;
    /// Run on the object once the whole file is built and its references resolved.
    std::vector<ContentCheck> checks;

    bool HasBounds() const {
        return min > -std::numeric_limits<double>::infinity() ||
               max < std::numeric_limits<double>::infinity();
    }
};

/// A method that data can bind events to: without arguments (`call`), or taking the binding's
/// text argument (`callWithText`).
struct MethodInfo {
    std::string name;
    std::function<void(void* object)> call;
    std::function<void(void* object, const std::string& argument)> callWithText;
};

/// Everything content loading knows about one registered C++ type. Immutable once published.
struct TypeInfo {
    std::string name;
    TypeKind kind = TypeKind::Struct;
    std::type_index type = std::type_index(typeid(void));
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    /// Checks of the whole object, run like FieldInfo::checks; errors name the object.
    std::vector<ContentCheck> checks;
    /// Steps that finish the object once all its keys are read (resolving names read in several
    /// fields); each returns an error text, or empty.
    std::vector<std::function<std::string(void* object)>> completions;
    /// A registered base whose fields and methods this type has too.
    std::type_index base = std::type_index(typeid(void));
    void* (*toBase)(void* object) = nullptr;
    /// Components: a default-constructed instance, and the object inside a Component pointer.
    std::unique_ptr<Component> (*createComponent)() = nullptr;
    void* (*componentObject)(Component* component) = nullptr;
    /// Assets and structs: a default-constructed instance.
    std::shared_ptr<void> (*createObject)() = nullptr;

    bool hasBase() const { return base != std::type_index(typeid(void)); }
    /// The type's own field of that name (bases not searched), or null.
    const FieldInfo* FindOwnField(std::string_view field) const;
    const MethodInfo* FindOwnMethod(std::string_view method) const;
};

/// Names of an enum's values for content files.
struct EnumInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::vector<std::pair<std::string, int64_t>> values;
    /// Bit flags: any integer is accepted, and an array of names is or-ed together.
    bool flags = false;
};

class TypeRegistry;

/// Collects a type's fields; the type is published when the builder goes out of scope (at the
/// end of the registration statement), so readers never see a half-registered type.
template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, std::unique_ptr<TypeInfo> info)
        : registry_(registry), info_(std::move(info)) {}
    ~TypeBuilder();
    TypeBuilder(const TypeBuilder&) = delete;
    TypeBuilder& operator=(const TypeBuilder&) = delete;

    /// A field read from the JSON key `name`. The member may belong to a base class of T.
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to T or a base of T");
        FieldInfo field;
        field.name = std::move(name);
        field.read = [member](void* object, const Json& value, ContentReader& reader) {
            ReadValue(static_cast<T*>(object)->*member, value, reader);
        };
        if constexpr (detail::IsRef<M>::value || detail::IsAssetRef<M>::value ||
                      std::is_same_v<M, TemplateRef>)
            field.isSet = [member](const void* object) {
                return static_cast<bool>(static_cast<const T*>(object)->*member);
            };
        field.text = [member](const void* object, const TypeRegistry& registry) {
            return FieldText(static_cast<const T*>(object)->*member, registry);
        };
        info_->fields.push_back(std::move(field));
        return *this;
    }
    /// A field read by custom code (for members behind setters).
    template <class F>
    TypeBuilder& FieldWith(std::string name, F read) {
        FieldInfo field;
        field.name = std::move(name);
        field.read = [read = std::move(read)](void* object, const Json& value,
                                              ContentReader& reader) {
            read(*static_cast<T*>(object), value, reader);
        };
        info_->fields.push_back(std::move(field));
        return *this;
    }
    /// A field read by custom code whose value `get(object)` gives (a getter of a member
    /// behind a setter).
    template <class F, class G>
    TypeBuilder& FieldWith(std::string name, F read, G get) {
        FieldWith(std::move(name), std::move(read));
        LastField().text = [get = std::move(get)](const void* object,
                                                  const TypeRegistry& registry) {
            return FieldText(std::invoke(get, *static_cast<const T*>(object)), registry);
        };
        return *this;
    }
    // Rules for the field added last. They are part of the content format: every load checks
    // them and fails naming the file and the field.

    /// The reference (node, component, asset or template) must be given and must resolve.
    TypeBuilder& Required() {
        FieldInfo& field = LastField();
        if (!field.isSet)
            Log::Error("TypeRegistry: " + info_->name + "." + field.name +
                       " is not a reference and cannot be required");
        field.required = true;
        return *this;
    }
    /// The number must be at least `min`.
    TypeBuilder& Min(double min) {
        LastField().min = min;
        LastField().minExclusive = false;
        return *this;
    }
    /// The number must be greater than `min`.
    TypeBuilder& Above(double min) {
        LastField().min = min;
        LastField().minExclusive = true;
        return *this;
    }
    /// The number must be at most `max`.
    TypeBuilder& Max(double max) {
        LastField().max = max;
        return *this;
    }
    /// A check of the last field, run once the file is built and its references resolved
    /// (required references are already known to be set): `check(object)` returns an error
    /// text, or an empty string.
    template <class F>
    TypeBuilder& Check(F check) {
        LastField().checks.push_back(Wrap(std::move(check)));
        return *this;
    }
    /// A check of the whole object, run like Check; its errors name the object.
    template <class F>
    TypeBuilder& CheckObject(F check) {
        info_->checks.push_back(Wrap(std::move(check)));
        return *this;
    }
    /// A step that finishes the object once all its keys are read (its references are resolved
    /// later, with the file): `complete(object)` may change it and returns an error text, or
    /// an empty string.
    template <class F>
    TypeBuilder& Complete(F complete) {
        info_->completions.push_back([complete = std::move(complete)](void* object) {
            return std::string(complete(*static_cast<T*>(object)));
        });
        return *this;
    }

    /// Fields and methods of a registered base class B (registered before or after T).
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        info_->base = std::type_index(typeid(B));
        info_->toBase = [](void* object) -> void* {
            return static_cast<B*>(static_cast<T*>(object));
        };
        return *this;
    }
    /// A method event bindings in data may call ({"target": "id", "method": "name"}).
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_->methods.push_back({std::move(name),
                                  [method](void* object) { (static_cast<T*>(object)->*method)(); },
                                  nullptr});
        return *this;
    }
    /// A method taking the binding's text ({"target", "method", "argument": "text"}).
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)(const std::string&)) {
        static_assert(std::is_base_of_v<C, T>);
        info_->methods.push_back(
            {std::move(name), nullptr, [method](void* object, const std::string& argument) {
                 (static_cast<T*>(object)->*method)(argument);
             }});
        return *this;
    }

private:
    FieldInfo& LastField() {
        if (info_->fields.empty()) {
            Log::Error("TypeRegistry: a rule of " + info_->name + " comes before any field");
            info_->fields.emplace_back();
        }
        return info_->fields.back();
    }
    template <class F>
    static ContentCheck Wrap(F check) {
        return [check = std::move(check)](const void* object) -> std::string {
            return check(*static_cast<const T*>(object));
        };
    }

    TypeRegistry& registry_;
    std::unique_ptr<TypeInfo> info_;
};

template <class E>
class EnumBuilder {
public:
    EnumBuilder(TypeRegistry& registry, std::unique_ptr<EnumInfo> info)
        : registry_(registry), info_(std::move(info)) {}
    ~EnumBuilder();
    EnumBuilder(const EnumBuilder&) = delete;
    EnumBuilder& operator=(const EnumBuilder&) = delete;

    EnumBuilder& Value(std::string name, E value) {
        info_->values.emplace_back(std::move(name), static_cast<int64_t>(value));
        return *this;
    }
    EnumBuilder& Flags() {
        info_->flags = true;
        return *this;
    }

private:
    TypeRegistry& registry_;
    std::unique_ptr<EnumInfo> info_;
};

/// Maps type names used in content files to C++ types: factories and field lists of
/// components, data assets and nested structs, enum value names and layer names.
///
///     registry.Component<Mover>("Mover").Field("speed", &Mover::speed).Min(0).Max(50);
///     registry.Component<Match>("Match").Field("goal", &Match::goal).Required();
///     registry.Asset<StageData>("StageData").Field("time", &StageData::time).Above(0);
///     registry.Enum<Kind>("Kind").Value("Fast", Kind::Fast);
///
/// Register everything at start-up; a registry must outlive the engines that load with it
/// (bound events call its methods). Lookups take a shared lock, so several engines on several
/// threads may load content at once. Registering the same name for the same C++ type again is
/// ignored, so registration functions may run more than once.
class TypeRegistry {
public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    /// The process-wide registry that engines use unless told otherwise.
    static TypeRegistry& Global();

    template <class T>
    TypeBuilder<T> Component(std::string name) {
        static_assert(std::is_base_of_v<sf::Component, T>, "components derive from sf::Component");
        static_assert(std::is_default_constructible_v<T>);
        auto info = MakeInfo<T>(std::move(name), TypeKind::Component);
        info->createComponent = []() -> std::unique_ptr<sf::Component> {
            return std::make_unique<T>();
        };
        info->componentObject = [](sf::Component* c) -> void* { return static_cast<T*>(c); };
        return TypeBuilder<T>(*this, std::move(info));
    }
    template <class T>
    TypeBuilder<T> Asset(std::string name) {
        return TypeBuilder<T>(*this, MakeObjectInfo<T>(std::move(name), TypeKind::Asset));
    }
    template <class T>
    TypeBuilder<T> Struct(std::string name) {
        return TypeBuilder<T>(*this, MakeObjectInfo<T>(std::move(name), TypeKind::Struct));
    }
    template <class E>
    EnumBuilder<E> Enum(std::string name) {
        static_assert(std::is_enum_v<E>);
        auto info = std::make_unique<EnumInfo>();
        info->name = std::move(name);
        info->type = std::type_index(typeid(E));
        return EnumBuilder<E>(*this, std::move(info));
    }
    /// A layer name usable in node files ("layer": "Obstacle"); index 0 to 31. "Default" is 0.
    void Layer(std::string name, int index);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    /// Every registered type, in the order they were registered.
    std::vector<const TypeInfo*> Types() const;
    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    const EnumInfo* FindEnum(std::type_index type) const;
    /// The registered name of an enum value (the number when it has none), for messages.
    template <class E>
    std::string EnumName(E value) const {
        const auto v = static_cast<int64_t>(value);
        if (const EnumInfo* info = FindEnum(std::type_index(typeid(E))))
            for (const auto& [name, n] : info->values)
                if (n == v)
                    return name;
        return std::to_string(v);
    }
    /// The layer's index, or -1 when the name is unknown.
    int LayerIndex(std::string_view name) const;

    // Builders publish through these.
    void Publish(std::unique_ptr<TypeInfo> info);
    void Publish(std::unique_ptr<EnumInfo> info);

private:
    template <class T>
    static std::unique_ptr<TypeInfo> MakeInfo(std::string name, TypeKind kind) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->kind = kind;
        info->type = std::type_index(typeid(T));
        return info;
    }
    template <class T>
    static std::unique_ptr<TypeInfo> MakeObjectInfo(std::string name, TypeKind kind) {
        static_assert(std::is_default_constructible_v<T>);
        auto info = MakeInfo<T>(std::move(name), kind);
        info->createObject = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
        return info;
    }

    mutable std::shared_mutex mutex_;
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::vector<std::unique_ptr<EnumInfo>> enums_;
    std::unordered_map<std::string, const TypeInfo*> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
    std::unordered_map<std::type_index, const EnumInfo*> enumsByType_;
    std::vector<std::pair<std::string, int>> layers_{{"Default", 0}};
};

template <class T>
TypeBuilder<T>::~TypeBuilder() {
    registry_.Publish(std::move(info_));
}
template <class E>
EnumBuilder<E>::~EnumBuilder() {
    registry_.Publish(std::move(info_));
}

/// Registers what the engine core itself needs in content files (node properties are built
/// into the format, so this is only the place future core types go). Each library offers its
/// own `RegisterXxxTypes(sf::TypeRegistry&)` in the same way.
void RegisterCoreTypes(TypeRegistry& registry);

}  // namespace sf
