#include "platform/input/InputBindings.h"

#include <nlohmann/json.hpp>

namespace sf {

InputBindings DefaultInputBindings() {
    InputBindings b;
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
    b.buttons.push_back({"Submit", {Key::Enter, Key::KeypadEnter}, {GamepadButton::South}});
    // Not the pad's East: that is the skill, and Cancel pauses a match.
    b.buttons.push_back({"Cancel",
                         {Key::Escape, Key::Backspace, Key::Back},
                         {GamepadButton::Back, GamepadButton::Start}});
    return b;
}

namespace {

bool ReadKeys(const nlohmann::json& owner, const char* field, std::vector<Key>& out,
              std::string& error) {
    auto it = owner.find(field);
    if (it == owner.end())
        return true;
    if (!it->is_array()) {
        error = std::string("'") + field + "' must be a list of key names";
        return false;
    }
    out.clear();
    for (const auto& v : *it) {
        const auto key = v.is_string() ? KeyFromName(v.get<std::string>()) : std::nullopt;
        if (!key) {
            error = "unknown key " + v.dump();
            return false;
        }
        out.push_back(*key);
    }
    return true;
}

bool ReadNumber(const nlohmann::json& owner, const char* field, float& out, std::string& error) {
    auto it = owner.find(field);
    if (it == owner.end())
        return true;
    if (!it->is_number()) {
        error = std::string("'") + field + "' must be a number";
        return false;
    }
    out = it->get<float>();
    return true;
}

bool ReadBool(const nlohmann::json& owner, const char* field, bool& out, std::string& error) {
    auto it = owner.find(field);
    if (it == owner.end())
        return true;
    if (!it->is_boolean()) {
        error = std::string("'") + field + "' must be true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool ReadName(const nlohmann::json& entry, std::string& out, std::string& error) {
    auto it = entry.find("name");
    if (it == entry.end() || !it->is_string() || it->get<std::string>().empty()) {
        error = "every axis and button needs a name";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadAxis(const nlohmann::json& j, AxisBinding& a, std::string& error) {
    if (!j.is_object()) {
        error = "an axis must be an object";
        return false;
    }
    if (!ReadName(j, a.name, error) || !ReadKeys(j, "negative", a.negativeKeys, error) ||
        !ReadKeys(j, "positive", a.positiveKeys, error) ||
        !ReadNumber(j, "sensitivity", a.sensitivity, error) ||
        !ReadNumber(j, "gravity", a.gravity, error) || !ReadBool(j, "snap", a.snap, error))
        return false;
    if (auto it = j.find("gamepadAxis"); it != j.end()) {
        const auto axis =
            it->is_string() ? GamepadAxisFromName(it->get<std::string>()) : std::nullopt;
        if (!axis) {
            error = "unknown gamepad axis " + it->dump();
            return false;
        }
        a.gamepadAxis = axis;
    }
    return true;
}

bool ReadButton(const nlohmann::json& j, ButtonBinding& b, std::string& error) {
    if (!j.is_object()) {
        error = "a button must be an object";
        return false;
    }
    if (!ReadName(j, b.name, error) || !ReadKeys(j, "keys", b.keys, error))
        return false;
    if (auto it = j.find("gamepad"); it != j.end()) {
        if (!it->is_array()) {
            error = "'gamepad' must be a list of gamepad button names";
            return false;
        }
        for (const auto& v : *it) {
            const auto button =
                v.is_string() ? GamepadButtonFromName(v.get<std::string>()) : std::nullopt;
            if (!button) {
                error = "unknown gamepad button " + v.dump();
                return false;
            }
            b.gamepadButtons.push_back(*button);
        }
    }
    return true;
}

bool ReadList(const nlohmann::json& owner, const char* field, const nlohmann::json*& out,
              std::string& error) {
    auto it = owner.find(field);
    if (it == owner.end())
        return true;
    if (!it->is_array()) {
        error = std::string("'") + field + "' must be a list";
        return false;
    }
    out = &*it;
    return true;
}

}  // namespace

std::optional<InputBindings> ReadInputBindings(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = "input bindings must be an object";
        return std::nullopt;
    }
    InputBindings out;
    if (!ReadNumber(json, "gamepadDeadZone", out.gamepadDeadZone, error))
        return std::nullopt;
    if (!(out.gamepadDeadZone >= 0.0f && out.gamepadDeadZone < 1.0f)) {
        error = "'gamepadDeadZone' must be at least 0 and below 1";
        return std::nullopt;
    }
    const nlohmann::json* axes = nullptr;
    const nlohmann::json* buttons = nullptr;
    if (!ReadList(json, "axes", axes, error) || !ReadList(json, "buttons", buttons, error))
        return std::nullopt;
    if (axes)
        for (const auto& entry : *axes)
            if (!ReadAxis(entry, out.axes.emplace_back(), error))
                return std::nullopt;
    if (buttons)
        for (const auto& entry : *buttons)
            if (!ReadButton(entry, out.buttons.emplace_back(), error))
                return std::nullopt;
    return out;
}

}  // namespace sf
