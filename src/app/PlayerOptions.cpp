/*
 * Writes the control options as one compact JSON object and reads them back member by member, so a
 * missing or mistyped member costs only its own value. ToText and FromText must use the same
 * member names, or a value falls back to its default.
 */
#include "app/PlayerOptions.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {

template <class T>
void Read(const nlohmann::json& object, const char* name, T& field) {
    const auto it = object.find(name);
    if (it == object.end())
        return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean())
            field = it->get<bool>();
    } else if (it->is_number()) {
        const float value = it->get<float>();
        // clamp would let a NaN through, hence the test before it. A stored 9 becomes 1.5.
        if (std::isfinite(value))
            field = std::clamp(value, PlayerOptions::MIN_SIZE, PlayerOptions::MAX_SIZE);
    }
}

}  // namespace

std::string PlayerOptions::ToText() const {
    const nlohmann::ordered_json json = {
        {"leftHanded", leftHanded},       {"joystickFixed", joystickFixed},
        {"joystickSize", joystickSize},   {"buttonSize", buttonSize},
        {"reducedMotion", reducedMotion}, {"vibration", vibration},
    };
    return json.dump();
}

PlayerOptions PlayerOptions::FromText(std::string_view text, std::string* error) {
    PlayerOptions options;
    if (text.empty())
        return options;
    // The `false` turns exceptions off: broken text gives a discarded value, which is_object()
    // refuses.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        if (error)
            *error = "the stored control options are not a JSON object";
        return options;
    }
    Read(json, "leftHanded", options.leftHanded);
    Read(json, "joystickFixed", options.joystickFixed);
    Read(json, "joystickSize", options.joystickSize);
    Read(json, "buttonSize", options.buttonSize);
    Read(json, "reducedMotion", options.reducedMotion);
    Read(json, "vibration", options.vibration);
    return options;
}
