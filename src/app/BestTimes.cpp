/*
 * Keeps the lowest race time per stage in an ordered map and turns it to and from JSON text. Times
 * read back go through Offer like fresh ones, so a stored zero or negative time is dropped on the
 * way in.
 */
#include "app/BestTimes.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

float BestTimes::Get(int stage) const {
    const auto it = seconds_.find(stage);
    return it == seconds_.end() ? -1.0f : it->second;
}

bool BestTimes::Offer(int stage, float seconds) {
    // The negated comparison also turns away NaN, for which a plain "seconds <= 0" would be false.
    if (!(seconds > 0.0f) || !std::isfinite(seconds))
        return false;
    const auto it = seconds_.find(stage);
    if (it != seconds_.end() && it->second <= seconds)
        return false;
    seconds_[stage] = seconds;
    return true;
}

std::string BestTimes::ToText() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [stage, seconds] : seconds_)
        json[std::to_string(stage)] = seconds;
    return json.dump();
}

BestTimes BestTimes::FromText(std::string_view text, std::string* error) {
    BestTimes times;
    if (text.empty())
        return times;
    // With exceptions off, malformed text parses to a discarded value, which the object test below
    // rejects.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        if (error)
            *error = "the stored best times are not a JSON object";
        return times;
    }
    for (const auto& [key, value] : json.items()) {
        int stage = 0;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), stage);
        // The number must fill the whole key: "3" is stage 3, while "3a" stops early and "0" is
        // below the first stage, so both are skipped.
        if (ec != std::errc() || end != key.data() + key.size() || stage < 1 || !value.is_number())
            continue;
        times.Offer(stage, value.get<float>());
    }
    return times;
}
