#pragma once
#include <map>
#include <string>
#include <string_view>

/// The player's fastest clear of each stage, race seconds by stage number, kept in the store
/// beside the profile and written at each new best.
class BestTimes {
public:
    /// The store key of the record.
    static constexpr const char* KEY = "stage_best";

    /// The best time of a stage, or a negative number when it was never cleared.
    float Get(int stage) const;
    /// Keeps `seconds` when the stage has no best yet or it beats it; true when it was kept.
    bool Offer(int stage, float seconds);

    /// The record's text: {"1": 42.5, "3": 61.25}.
    std::string ToText() const;
    /// Reads a record's text; members that are no stage number and a time above 0 are left
    /// out, and text that is no JSON object reads as no times, with the reason in `error`.
    static BestTimes FromText(std::string_view text, std::string* error = nullptr);

private:
    std::map<int, float> seconds_;
};
