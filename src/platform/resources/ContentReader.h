#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Event.h"
#include "platform/core/Node.h"
#include "platform/core/Object.h"
#include "platform/resources/TemplateRef.h"

namespace sf {

using Json = nlohmann::json;

class Resources;
class TypeRegistry;
struct TypeInfo;

/// A shared, read-only data asset loaded by resource path (see Resources::Load).
template <class T>
using AssetRef = std::shared_ptr<const T>;

/// Reads values of one content file into C++ objects. It knows the file and the field path of
/// the value being read, so every failure names both ("Model/Tank1.json: components[2].speed:
/// expected a number"). Failures throw internally; Resources and the scene loader catch them at
/// their boundary, log them and return none.
class ContentReader {
public:
    /// `resources` may be null when nothing the file says can load other assets.
    ContentReader(const TypeRegistry& registry, Resources* resources, std::string file);
    ~ContentReader();
    ContentReader(const ContentReader&) = delete;
    ContentReader& operator=(const ContentReader&) = delete;

    const TypeRegistry& registry() const { return registry_; }
    Resources* resources() const { return resources_; }
    const std::string& file() const { return file_; }
    /// "components[2].speed" for the value being read.
    std::string FieldPath() const;

    /// Throws a content error for the value being read.
    [[noreturn]] void Fail(std::string_view message) const;

    /// Names the value being read while alive: a key of an object or an index of an array.
    class Scope {
    public:
        Scope(ContentReader& reader, std::string_view key);
        Scope(ContentReader& reader, size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ContentReader& reader_;
    };

    // Plain values; each fails with "expected ..." on the wrong JSON type.
    bool ReadBool(const Json& value) const;
    int64_t ReadInteger(const Json& value, int64_t min, int64_t max) const;
    /// A finite number.
    double ReadNumber(const Json& value) const;
    /// A finite number that fits a float.
    float ReadFloat(const Json& value) const;
    std::string ReadString(const Json& value) const;
    /// An array of exactly `count` numbers.
    void ReadFloats(const Json& value, float* out, size_t count) const;
    /// Euler angles in degrees ([x, y, z], applied like Node::SetLocalEulerAngles) or a
    /// quaternion [x, y, z, w].
    glm::quat ReadRotation(const Json& value) const;
    /// An integer in [min, max], a registered value name, or an array of names or-ed
    /// together (flags).
    int64_t ReadEnum(const Json& value, std::type_index type, int64_t min, int64_t max) const;

    bool IsNull(const Json& value) const;
    /// Fails unless the value is an array.
    size_t ArraySize(const Json& value) const;
    const Json& Element(const Json& array, size_t index) const;

    /// Reads an object's keys into the fields of a registered type (its bases included).
    /// Unknown keys fail, except those listed as reserved.
    void ReadFields(const Json& object, void* target, const TypeInfo& type,
                    std::initializer_list<std::string_view> reserved = {});
    /// ReadFields for a type registered as a struct, found by its C++ type.
    void ReadStruct(const Json& object, void* target, std::type_index type);
    /// Runs the registered checks (required references, Check, CheckObject) of every object
    /// ReadFields read so far, once the file is whole; fails with the first error.
    void RunChecks();

    /// A reference by id to a node or component of the same file, resolved once the whole
    /// file is built. `assign` gets the object with that id and returns an error text, or an
    /// empty string when it took the object. A null value leaves the reference empty.
    using Assign = std::function<std::string(Object*)>;
    void DeferReference(const Json& value, Assign assign);
    /// A data asset by resource path (or written inline as an object), through the cache.
    std::shared_ptr<const void> ReadAsset(const Json& value, std::type_index type);
    /// A template by resource path, through the cache.
    TemplateRef ReadTemplate(const Json& value);
    /// Adds one listener per binding ({"target": "<id>", "method": "<Name>"}) once the file's
    /// references are resolved; `add` receives the method call to run.
    void DeferEventBindings(const Json& value, std::function<void(std::function<void()> call)> add);

    // Used by the node builder.
    struct Pending {
        std::string id;
        std::string fieldPath;
        Assign assign;
    };
    /// Whether references by id are allowed (node files only; data assets have no ids).
    void SetReferencesAllowed(bool allowed) { referencesAllowed_ = allowed; }
    std::vector<Pending>& pending() { return pending_; }

private:
    const TypeRegistry& registry_;
    Resources* resources_;
    std::string file_;
    std::vector<std::string> path_;
    std::vector<Pending> pending_;
    bool referencesAllowed_ = false;
    struct Checked {
        std::string fieldPath;
        const void* object;
        const TypeInfo* type;
    };
    std::vector<Checked> checked_;
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<std::shared_ptr<const T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<Event<A...>> : std::true_type {};
template <class T>
struct IsFloatVec : std::false_type {};
template <glm::length_t N, glm::qualifier Q>
struct IsFloatVec<glm::vec<N, float, Q>> : std::true_type {
    static constexpr size_t size = N;
};

/// Fills an event with bound method calls; the arguments of the event are not passed on.
template <class... A>
void BindEvent(Event<A...>& event, std::function<void()> call) {
    event.AddListener([call = std::move(call)](A...) { call(); });
}

std::string RefTypeError(std::type_index expected);
}  // namespace detail

/// Reads one JSON value into a C++ value of a supported kind: bool, integers, float, double,
/// std::string, enums, glm vectors and quaternions, std::vector of any of these, Ref<Node>,
/// Ref<SomeComponent>, AssetRef<SomeAsset>, TemplateRef, Event<...> (method bindings) and
/// structs registered with TypeRegistry::Struct.
template <class T>
void ReadValue(T& out, const Json& value, ContentReader& reader) {
    if constexpr (std::is_same_v<T, bool>) {
        out = reader.ReadBool(value);
    } else if constexpr (std::is_integral_v<T>) {
        static_assert(sizeof(T) < 8 || std::is_signed_v<T>, "unsigned 64-bit fields not read");
        out = static_cast<T>(reader.ReadInteger(value, std::numeric_limits<T>::min(),
                                                std::numeric_limits<T>::max()));
    } else if constexpr (std::is_same_v<T, float>) {
        out = reader.ReadFloat(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(reader.ReadNumber(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = reader.ReadString(value);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        static_assert(sizeof(U) < 8 || std::is_signed_v<U>);
        out = static_cast<T>(reader.ReadEnum(value, std::type_index(typeid(T)),
                                             std::numeric_limits<U>::min(),
                                             std::numeric_limits<U>::max()));
    } else if constexpr (detail::IsFloatVec<T>::value) {
        reader.ReadFloats(value, &out[0], detail::IsFloatVec<T>::size);
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        out = reader.ReadRotation(value);
    } else if constexpr (detail::IsVector<T>::value) {
        const size_t n = reader.ArraySize(value);
        out.clear();
        out.resize(n);  // in place: deferred references keep pointing at the elements
        for (size_t i = 0; i < n; ++i) {
            ContentReader::Scope scope(reader, i);
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                bool b = false;
                ReadValue(b, reader.Element(value, i), reader);
                out[i] = b;
            } else {
                ReadValue(out[i], reader.Element(value, i), reader);
            }
        }
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        static_assert(std::is_same_v<Target, Node> || std::is_base_of_v<Component, Target>,
                      "references point at nodes or components");
        out.Reset();
        reader.DeferReference(value, [&out](Object* o) -> std::string {
            if constexpr (std::is_same_v<Target, Node>) {
                if (auto* n = dynamic_cast<Node*>(o)) {
                    out = n;
                    return {};
                }
                if (auto* c = dynamic_cast<Component*>(o)) {
                    out = c->node();
                    return {};
                }
            } else {
                Target* t = dynamic_cast<Target*>(o);
                if (!t)
                    if (auto* n = dynamic_cast<Node*>(o))
                        t = n->GetComponent<Target>();
                if (t) {
                    out = t;
                    return {};
                }
            }
            return detail::RefTypeError(std::type_index(typeid(Target)));
        });
    } else if constexpr (detail::IsAssetRef<T>::value) {
        using Target = typename detail::IsAssetRef<T>::Target;
        out = std::static_pointer_cast<const Target>(
            reader.ReadAsset(value, std::type_index(typeid(Target))));
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        out = reader.ReadTemplate(value);
    } else if constexpr (detail::IsEvent<T>::value) {
        reader.DeferEventBindings(
            value, [&out](std::function<void()> call) { detail::BindEvent(out, std::move(call)); });
    } else if constexpr (std::is_class_v<T>) {
        reader.ReadStruct(value, &out, std::type_index(typeid(T)));
    } else {
        static_assert(sizeof(T) == 0, "field type not supported by content files");
    }
}

}  // namespace sf
