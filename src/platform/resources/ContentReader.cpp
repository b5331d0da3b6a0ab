/*
 * Turns parsed JSON into C++ objects through the type descriptions in the TypeRegistry. ReadFields
 * matches a document's keys to fields and hands this reader to each field's own read function,
 * which can call back into the other Read methods. path_ follows the place being read, so Fail can
 * name file and field in the ContentError it throws. Work that has to wait is queued: references
 * by id in pending_, and finished objects in checked_ until RunChecks goes through them.
 */
#include "platform/resources/ContentReader.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/resources/ContentError.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"

namespace sf {
namespace {

std::string_view JsonTypeName(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unsupported value";
    }
}

std::string Expected(std::string_view what, const Json& got) {
    return "expected " + std::string(what) + ", found " + std::string(JsonTypeName(got));
}

std::string NumberText(double v) {
    char buffer[32];
    // Below 1e15 a whole number has at most 15 digits and fits the buffer with its sign. Other
    // values keep nine significant digits: 1e20 prints as 1e+20, and infinity takes that path too.
    if (std::trunc(v) == v && std::abs(v) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%.0f", v);  // whole numbers in full
    else
        std::snprintf(buffer, sizeof buffer, "%.9g", v);
    return buffer;
}

/// The bounds of a field, or an empty string when `v` lies within them.
std::string OutOfBounds(const FieldInfo& field, double v) {
    // The comparisons are negated so that NaN, for which they are false, counts as out of bounds.
    // With an exclusive minimum of 0, the value 0 is refused and 0.001 passes.
    if (field.minExclusive ? !(v > field.min) : !(v >= field.min))
        return NumberText(v) + " is out of range: it must be " +
               (field.minExclusive ? "above " : "at least ") + NumberText(field.min);
    if (!(v <= field.max))
        return NumberText(v) + " is out of range: it must be at most " + NumberText(field.max);
    return {};
}

/// A number that fits a float. Numbers too large for a double arrive as infinity.
float ReadFloatOrFail(const ContentReader& reader, const Json& value, std::string_view what) {
    if (!value.is_number())
        reader.Fail("expected " + std::string(what));
    const double d = value.get<double>();
    // Checked while still a double, because converting a value beyond the float range is
    // undefined: 1e39 has to fail here.
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
        reader.Fail(NumberText(d) + " is out of range for a 32-bit float");
    return static_cast<float>(d);
}

bool HasChecks(const TypeRegistry& registry, const TypeInfo* info) {
    // Goes up the chain of bases, since a derived object also has to meet their checks. An
    // unregistered base ends the walk.
    for (; info; info = info->hasBase() ? registry.Find(info->base) : nullptr) {
        if (!info->checks.empty())
            return true;
        for (const FieldInfo& f : info->fields)
            if (f.required || !f.checks.empty())
                return true;
    }
    return false;
}

}  // namespace

namespace detail {
std::string RefTypeError(std::type_index expected) {
    int status = 0;
    // The demangler allocates the name with malloc, hence the free below once the text is copied.
    // On failure the pointer is null, which free accepts.
    char* name = abi::__cxa_demangle(expected.name(), nullptr, nullptr, &status);
    std::string text =
        "does not name a " + std::string(status == 0 && name ? name : expected.name());
    std::free(name);
    return text;
}
}  // namespace detail

ContentReader::ContentReader(const TypeRegistry& registry, Resources* resources, std::string file)
    : registry_(registry), resources_(resources), file_(std::move(file)) {}

ContentReader::~ContentReader() = default;

std::string ContentReader::FieldPath() const {
    std::string out;
    for (const std::string& segment : path_) {
        // Index segments attach without a dot: "components", "[0]" and "speed" become
        // components[0].speed.
        if (!out.empty() && segment.front() != '[')
            out += '.';
        out += segment;
    }
    return out;
}

// Always throws, and callers rely on it: the code after their tests runs for valid input only. The
// path is put together before the throw, while the Scopes on the stack still hold their segments.
void ContentReader::Fail(std::string_view message) const {
    std::string text = file_ + ": ";
    const std::string path = FieldPath();
    if (!path.empty())
        text += path + ": ";
    text += message;
    throw ContentError(text);
}

// Adds a segment to the path for as long as the Scope lives. The destructor removes the last
// segment, so Scopes must end in reverse order of creation, as local variables do even when an
// exception passes through.
ContentReader::Scope::Scope(ContentReader& reader, std::string_view key) : reader_(reader) {
    reader_.path_.emplace_back(key);
}

ContentReader::Scope::Scope(ContentReader& reader, size_t index) : reader_(reader) {
    // Built in place: GCC 12 warns falsely about `"[" + std::to_string(index)` (-Wrestrict).
    std::string segment = std::to_string(index);
    segment.insert(segment.begin(), '[');
    segment.push_back(']');
    reader_.path_.push_back(std::move(segment));
}

ContentReader::Scope::~Scope() {
    reader_.path_.pop_back();
}

bool ContentReader::ReadBool(const Json& value) const {
    if (!value.is_boolean())
        Fail(Expected("true or false", value));
    return value.get<bool>();
}

int64_t ContentReader::ReadInteger(const Json& value, int64_t min, int64_t max) const {
    int64_t v = 0;
    // nlohmann::json parses whole numbers without a minus sign as unsigned. Comparing with max
    // before the cast keeps values beyond int64_t from wrapping to negative.
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(max))
            Fail(std::to_string(u) + " is out of range");
        v = static_cast<int64_t>(u);
    } else if (value.is_number_integer()) {
        v = value.get<int64_t>();
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        // 3.0 is accepted as 3 and 3.5 is refused. The limit lies just under 2^53, about 9.007e15,
        // up to which a double holds every whole number exactly.
        if (std::trunc(d) != d || std::abs(d) > 9.0e15)
            Fail("expected a whole number");
        v = static_cast<int64_t>(d);
    } else {
        Fail(Expected("a whole number", value));
    }
    if (v < min || v > max)
        Fail(std::to_string(v) + " is out of range");
    return v;
}

double ContentReader::ReadNumber(const Json& value) const {
    if (!value.is_number())
        Fail(Expected("a number", value));
    const double d = value.get<double>();
    // The parser turns numbers too large for a double (1e400) into infinity.
    if (!std::isfinite(d))
        Fail("expected a finite number");
    return d;
}

float ContentReader::ReadFloat(const Json& value) const {
    if (!value.is_number())
        Fail(Expected("a number", value));
    return ReadFloatOrFail(*this, value, "a number");
}

std::string ContentReader::ReadString(const Json& value) const {
    if (!value.is_string())
        Fail(Expected("a string", value));
    return value.get<std::string>();
}

void ContentReader::ReadFloats(const Json& value, float* out, size_t count) const {
    // Every vector of every file comes through here: the message is made only when it fails.
    const auto fail = [&] { Fail("expected an array of " + std::to_string(count) + " numbers"); };
    if (!value.is_array() || value.size() != count)
        fail();
    // Elements are stored as they are read, so a failure at index 2 leaves the first two already
    // written.
    for (size_t i = 0; i < count; ++i) {
        if (!value[i].is_number())
            fail();
        out[i] = ReadFloatOrFail(*this, value[i], "a number");
    }
}

glm::quat ContentReader::ReadRotation(const Json& value) const {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4))
        Fail("expected Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w]");
    float v[4] = {0, 0, 0, 1};
    ReadFloats(value, v, value.size());
    if (value.size() == 4) {
        // The file gives x, y, z, w, while this constructor takes w first.
        const glm::quat q(v[3], v[0], v[1], v[2]);
        if (glm::length(q) < 1e-6f)
            Fail("a rotation quaternion cannot be zero");
        return glm::normalize(q);
    }
    // The same convention as Node::SetLocalEulerAngles: Z, then X, then Y.
    const glm::vec3 r = glm::radians(glm::vec3(v[0], v[1], v[2]));
    // The rightmost factor acts first. As an example, [0, 90, 0] turns +Z to +X.
    return glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                          glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                          glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

int64_t ContentReader::ReadEnum(const Json& value, std::type_index type, int64_t min,
                                int64_t max) const {
    const EnumInfo* info = registry_.FindEnum(type);
    auto byName = [&](const Json& name) -> int64_t {
        if (!info)
            Fail("expected a number (this enum has no value names)");
        const std::string text = name.get<std::string>();
        for (const auto& [n, v] : info->values)
            if (n == text)
                return v;
        Fail("'" + text + "' is not a value of " + info->name);
    };
    if (value.is_string())
        return byName(value);
    if (value.is_array()) {
        if (!info || !info->flags)
            Fail(Expected("a value name or number", value));
        // Names are combined by OR: values 1 and 4 give 5, a repeated name changes nothing, and an
        // empty array gives 0.
        int64_t bits = 0;
        for (const Json& e : value) {
            if (!e.is_string())
                Fail("expected an array of value names");
            bits |= byName(e);
        }
        return bits;
    }
    if (!value.is_number())
        Fail(Expected("a value name or number", value));
    const int64_t v = ReadInteger(value, min, max);
    // A plain enum with names must hit a listed value. Flag enums skip this, since a combination
    // such as 5 need not be listed itself.
    if (info && !info->flags && !info->values.empty()) {
        for (const auto& entry : info->values)
            if (entry.second == v)
                return v;
        Fail(std::to_string(v) + " is not a value of " + info->name);
    }
    return v;
}

bool ContentReader::IsNull(const Json& value) const {
    return value.is_null();
}

size_t ContentReader::ArraySize(const Json& value) const {
    if (!value.is_array())
        Fail(Expected("an array", value));
    return value.size();
}

// Does no bounds check: `index` must be below what ArraySize returned for the same array.
const Json& ContentReader::Element(const Json& array, size_t index) const {
    return array[index];
}

// Walks the keys of the document, not the fields of the type. That way an unknown key is an error,
// and a field the document leaves out keeps the value `target` came with. Keys in `reserved` are
// passed over.
void ContentReader::ReadFields(const Json& object, void* target, const TypeInfo& type,
                               std::initializer_list<std::string_view> reserved) {
    if (!object.is_object())
        Fail(Expected("an object", object));
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        bool skip = false;
        for (std::string_view r : reserved)
            skip = skip || r == key;
        if (skip)
            continue;
        Scope scope(*this, key);
        const TypeInfo* info = &type;
        void* obj = target;
        const FieldInfo* field = nullptr;
        // The type's own fields are searched before those of its bases, so a derived field hides a
        // base field of the same name. `obj` moves along with `info`, because a base part may lie
        // at another address and field->read needs a pointer to the type that declares the field.
        while (info && !(field = info->FindOwnField(key))) {
            if (!info->hasBase())
                break;
            const TypeInfo* base = registry_.Find(info->base);
            if (!base)
                Fail("the base type of " + info->name + " is not registered");
            obj = info->toBase(obj);
            info = base;
        }
        if (!field)
            Fail("unknown field of " + type.name);
        // Numbers are compared with the bounds before the field is written; other kinds of value
        // go straight to the field's own reader.
        if (field->HasBounds() && it.value().is_number()) {
            const std::string error = OutOfBounds(*field, it.value().get<double>());
            if (!error.empty())
                Fail(error);
        }
        field->read(obj, it.value(), *this);
    }
    for (const auto& complete : type.completions)
        if (std::string error = complete(target); !error.empty())
            Fail(error);
    // Keeps a bare pointer, so `target` must not move or die before RunChecks. The path is stored
    // too, as path_ will have changed by then.
    if (HasChecks(registry_, &type))
        checked_.push_back({FieldPath(), target, &type});
}

void ContentReader::RunChecks() {
    // Works from the recorded path instead of path_: "components[0]" and "speed" give
    // components[0].speed, and an empty path gives just speed.
    auto fail = [this](const std::string& path, std::string_view field, const std::string& what) {
        std::string at = path;
        if (!field.empty())
            at += (at.empty() ? "" : ".") + std::string(field);
        throw ContentError(file_ + ": " + (at.empty() ? "" : at + ": ") + what);
    };
    for (const Checked& c : checked_) {
        void* object = const_cast<void*>(c.object);
        // Goes from the most derived type to its bases, converting the pointer at each step. The
        // first error throws, so later objects go unchecked and checked_ is not cleared.
        for (const TypeInfo* info = c.type; info;) {
            for (const FieldInfo& f : info->fields) {
                if (f.required && f.isSet && !f.isSet(object))
                    fail(c.fieldPath, f.name, "required, but null or not given");
                for (const ContentCheck& check : f.checks)
                    if (std::string error = check(object); !error.empty())
                        fail(c.fieldPath, f.name, error);
            }
            for (const ContentCheck& check : info->checks)
                if (std::string error = check(object); !error.empty())
                    fail(c.fieldPath, {}, error);
            if (!info->hasBase())
                break;
            object = info->toBase(object);
            info = registry_.Find(info->base);
        }
    }
    checked_.clear();
}

void ContentReader::ReadStruct(const Json& object, void* target, std::type_index type) {
    const TypeInfo* info = registry_.Find(type);
    if (!info || info->kind == TypeKind::Component)
        Fail("this field's type is not registered as a struct");
    ReadFields(object, target, *info);
}

void ContentReader::DeferReference(const Json& value, Assign assign) {
    // Null is accepted ahead of the other tests: nothing is queued and the field keeps its value,
    // even where references are not allowed.
    if (value.is_null())
        return;
    if (!referencesAllowed_)
        Fail("references by id belong in template and scene files");
    if (!value.is_string())
        Fail(Expected("an id", value));
    // The path is saved with the id because the enclosing Scopes will have removed their segments
    // by the time the callback runs.
    pending_.push_back({value.get<std::string>(), FieldPath(), std::move(assign)});
}

// A string is loaded through Resources, an object is read on the spot into a new asset, and null
// gives an empty pointer. The in-place form itself needs no resources_.
std::shared_ptr<const void> ContentReader::ReadAsset(const Json& value, std::type_index type) {
    if (value.is_null())
        return nullptr;
    const TypeInfo* info = registry_.Find(type);
    if (!info || info->kind != TypeKind::Asset)
        Fail("this field's asset type is not registered");
    if (value.is_object()) {
        // Written in place: an asset of its own, owned by the field.
        std::shared_ptr<void> asset = info->createObject();
        ReadFields(value, asset.get(), *info, {"type"});
        return asset;
    }
    if (!value.is_string())
        Fail(Expected("a resource path", value));
    const std::string path = value.get<std::string>();
    if (!resources_)
        Fail("cannot load '" + path + "' here");
    auto asset = resources_->LoadAsset(type, path);
    if (!asset)
        Fail("cannot load " + info->name + " '" + path + "'");
    return asset;
}

TemplateRef ContentReader::ReadTemplate(const Json& value) {
    if (value.is_null())
        return {};
    if (!value.is_string())
        Fail(Expected("a resource path", value));
    const std::string path = value.get<std::string>();
    if (!resources_)
        Fail("cannot load '" + path + "' here");
    Node* root = resources_->LoadTemplate(path);
    if (!root)
        Fail("cannot load template '" + path + "'");
    return TemplateRef(root, path);
}

// Works in two stages. The shape of each binding is checked now, while path and JSON are at hand.
// Once the target is resolved, the callback finds the method and passes `add` a function that
// makes the call. A null target is dropped by DeferReference, so it adds no handler.
void ContentReader::DeferEventBindings(const Json& value,
                                       std::function<void(std::function<void()>)> add) {
    if (value.is_null())
        return;
    const size_t n = ArraySize(value);
    for (size_t i = 0; i < n; ++i) {
        Scope scope(*this, i);
        const Json& binding = value[i];
        if (!binding.is_object())
            Fail(Expected("an object {\"target\", \"method\"}", binding));
        std::string method;
        // Optional, so that an empty string given as argument differs from none at all.
        std::optional<std::string> argument;
        const Json* target = nullptr;
        for (auto it = binding.begin(); it != binding.end(); ++it) {
            Scope key(*this, it.key());
            if (it.key() == "target")
                target = &it.value();
            else if (it.key() == "method")
                method = ReadString(it.value());
            else if (it.key() == "argument")
                argument = ReadString(it.value());
            else
                Fail("unknown key of an event binding");
        }
        if (!target || method.empty())
            Fail("an event binding needs a target and a method");
        // Lets the path saved by DeferReference end in [0].target, for example, and not just in
        // [0].
        Scope key(*this, "target");
        const TypeRegistry& registry = registry_;
        // Method, argument and `add` are copied because the locals are gone when this runs; the
        // registry is captured by reference and has to outlive it. The returned text is the error,
        // empty on success.
        DeferReference(*target, [&registry, method, argument, add](Object* o) -> std::string {
            // The component to call: the target itself, or the first on the target node
            // whose type has the method.
            std::vector<Component*> candidates;
            if (auto* c = dynamic_cast<Component*>(o))
                candidates.push_back(c);
            else if (auto* n = dynamic_cast<Node*>(o))
                for (const auto& c : n->components())
                    candidates.push_back(c.get());
            // The first component with the method decides: if the argument does not fit it, the
            // others are not tried.
            for (Component* c : candidates) {
                const TypeInfo* info = registry.Find(std::type_index(typeid(*c)));
                // Collects the conversions from the component's own type up to the base that
                // declares the method; two bases up means two entries.
                std::vector<void* (*)(void*)> upcasts;
                while (info) {
                    if (const MethodInfo* m = info->FindOwnMethod(method)) {
                        if (m->callWithText && !argument)
                            return "has method '" + method + "', which needs an \"argument\"";
                        if (!m->callWithText && argument)
                            return "has method '" + method + "', which takes no argument";
                        // Taken from the component's own type, since `info` may be one of its
                        // bases by now and the upcasts start from the derived object.
                        auto toObject = registry.Find(std::type_index(typeid(*c)))->componentObject;
                        // The Ref lets the handler notice that the component is gone and do
                        // nothing. `m` points into the registry, whose entries must stay in place
                        // for as long as the handler can be called.
                        add([ref = Ref<Component>(c), toObject, upcasts, m,
                             text = argument.value_or(std::string())]() {
                            Component* live = ref.get();
                            if (!live)
                                return;
                            void* object = toObject(live);
                            for (auto up : upcasts)
                                object = up(object);
                            if (m->callWithText)
                                m->callWithText(object, text);
                            else
                                m->call(object);
                        });
                        return {};
                    }
                    if (!info->hasBase())
                        break;
                    upcasts.push_back(info->toBase);
                    info = registry.Find(info->base);
                }
            }
            return "has no method '" + method + "'";
        });
    }
}

}  // namespace sf
