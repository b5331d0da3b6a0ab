/*
 * Supplies the built-in input tables and reads replacement tables from a content file.
 * DefaultInputBindings builds its tables in code, while ReadInputBindings fills a separate
 * InputBindings through type descriptions held in the global TypeRegistry. Those descriptions are
 * registered by the first read, and their field readers turn key, pad button and stick names into
 * enum values. The two paths don't meet here: a caller picks one result or the other.
 */
#include "platform/input/InputBindings.h"

#include <nlohmann/json.hpp>

#include "platform/resources/ContentReader.h"
#include "platform/resources/ContentRecord.h"
#include "platform/resources/TypeRegistry.h"

namespace sf {

InputBindings DefaultInputBindings() {
    InputBindings b;
    // Members left out of these initializers, such as sensitivity and gravity, keep the defaults
    // of AxisBinding.
    b.axes.push_back({.name = "Horizontal",
                      .negativeKeys = {Key::Left, Key::A},
                      .positiveKeys = {Key::Right, Key::D},
                      .gamepadAxis = GamepadAxis::LeftX});
    b.axes.push_back({.name = "Vertical",
                      .negativeKeys = {Key::Down, Key::S},
                      .positiveKeys = {Key::Up, Key::W},
                      .gamepadAxis = GamepadAxis::LeftY});
    b.buttons.push_back({"Attack", {Key::J, Key::Space}, {GamepadButton::South}});
    b.buttons.push_back({"Skill", {Key::K, Key::E}, {GamepadButton::East}});
    // South is also bound to Attack, so one pad press feeds both names.
    b.buttons.push_back({"Submit", {Key::Enter, Key::KeypadEnter}, {GamepadButton::South}});
    // Not the pad's East: that is the skill, and Cancel pauses a match.
    b.buttons.push_back({"Cancel",
                         {Key::Escape, Key::Backspace, Key::Back},
                         {GamepadButton::Back, GamepadButton::Start}});
    return b;
}

namespace {

/// A list of names, each made a value by `fromName` (keys and pad buttons are named as the
/// devices name them, "q" or "Q", "1" for the digit).
template <class V, class FromName>
void ReadNames(std::vector<V>& out, const Json& value, ContentReader& reader, FromName fromName,
               const char* what) {
    // The file's list replaces whatever the binding held, so an empty list leaves it with no
    // entries.
    out.clear();
    for (size_t i = 0, n = reader.ArraySize(value); i < n; ++i) {
        ContentReader::Scope scope(reader, i);
        const Json& name = reader.Element(value, i);
        // Only strings are looked up: a bare 1 is refused even though "1" names a digit key. The
        // message uses dump(), which keeps the quotes and so shows the difference.
        const auto v = name.is_string() ? fromName(name.template get<std::string>()) : std::nullopt;
        if (!v)
            reader.Fail(std::string("unknown ") + what + " " + name.dump());
        // Dereferencing v relies on Fail not returning.
        out.push_back(*v);
    }
}

// Taking the member as a template argument gives each key list its own plain function, which
// FieldWith can take without a capturing lambda.
template <class T, std::vector<Key> T::*keys>
void ReadKeys(T& binding, const Json& value, ContentReader& reader) {
    ReadNames(binding.*keys, value, reader, KeyFromName, "key");
}

std::string NeedsName(const std::string& name) {
    return name.empty() ? "every axis and button needs a name" : "";
}

void RegisterInputBindingTypes(TypeRegistry& registry) {
    using A = AxisBinding;
    using B = ButtonBinding;
    registry.Struct<A>("InputBindings.Axis")
        .Field("name", &A::name)
        .Check([](const A& a) { return NeedsName(a.name); })
        .FieldWith("negative", ReadKeys<A, &A::negativeKeys>)
        .FieldWith("positive", ReadKeys<A, &A::positiveKeys>)
        .FieldWith("gamepadAxis",
                   [](A& a, const Json& value, ContentReader& reader) {
                       // Unlike the key lists, this takes a single name, not an array.
                       const auto axis = value.is_string()
                                             ? GamepadAxisFromName(value.get<std::string>())
                                             : std::nullopt;
                       if (!axis)
                           reader.Fail("unknown gamepad axis " + value.dump());
                       a.gamepadAxis = axis;
                   })
        .Field("sensitivity", &A::sensitivity)
        .Field("gravity", &A::gravity)
        .Field("snap", &A::snap);
    registry.Struct<B>("InputBindings.Button")
        .Field("name", &B::name)
        .Check([](const B& b) { return NeedsName(b.name); })
        .FieldWith("keys", ReadKeys<B, &B::keys>)
        .FieldWith("gamepad", [](B& b, const Json& value, ContentReader& reader) {
            ReadNames(b.gamepadButtons, value, reader, GamepadButtonFromName, "gamepad button");
        });
    registry.Struct<InputBindings>("InputBindings")
        .Field("gamepadDeadZone", &InputBindings::gamepadDeadZone)
        .Min(0)
        .Check([](const InputBindings& b) -> std::string {
            // Together with Min(0) this keeps the dead zone from 0 up to but not including 1: 0.99
            // passes, 1 is refused.
            return b.gamepadDeadZone < 1.0f ? "" : "must be below 1";
        })
        .Field("axes", &InputBindings::axes)
        .Field("buttons", &InputBindings::buttons);
}

}  // namespace

std::optional<InputBindings> ReadInputBindings(const ContentFile& file, std::string& error) {
    // The static's initializer runs the registration once, on the first call, even if several
    // threads arrive together. The comma expression only supplies a value to store.
    static const bool registered = (RegisterInputBindingTypes(TypeRegistry::Global()), true);
    (void)registered;
    // Starts from a plain InputBindings, not DefaultInputBindings(), so the built-in bindings
    // aren't merged into the file's.
    InputBindings out;
    // A failed read drops the partly filled record, so the caller gets either a complete result or
    // nullopt.
    if (!ReadContentRecord(file, out, error))
        return std::nullopt;
    return out;
}

}  // namespace sf
