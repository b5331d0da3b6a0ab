/*
 * Turns settings JSON into a ServiceSettings and lays environment overrides over it. Load and
 * Parse differ only in where the text comes from; both end in ReadSettings, which walks the object
 * through nested ReadObject calls and turns a ContentError into an error text. Settings are built
 * in a local and handed over only when the whole document passes. ApplyEnvironment is a separate
 * step that must follow loading, because a later load replaces the whole object, overrides
 * included.
 */
#include "platform/services/ServiceSettings.h"

#include <charconv>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/resources/ContentError.h"
#include "platform/resources/ContentFile.h"
#include "platform/resources/ContentReader.h"
#include "platform/resources/TypeRegistry.h"

namespace sf {
namespace {

/// Calls `read(key, value)` for each member, inside its scope; fails on an unknown key.
template <class F>
void ReadObject(ContentReader& reader, const Json& object,
                std::initializer_list<std::string_view> keys, F&& read) {
    if (!object.is_object())
        reader.Fail("expected an object");
    for (const auto& [key, value] : object.items()) {
        // The scope covers the key check as well as the read, so a complaint about an unknown key
        // is made at that key.
        ContentReader::Scope scope(reader, key);
        bool known = false;
        for (std::string_view k : keys)
            known = known || k == key;
        // Since unlisted keys stop here, the callbacks below let their last else stand for the one
        // key left over. A key added to a list therefore needs its own branch too, or its value is
        // read as that last setting.
        if (!known)
            reader.Fail("unknown setting");
        read(std::string_view(key), value);
    }
}

float ReadSeconds(ContentReader& reader, const Json& value) {
    const double seconds = reader.ReadNumber(value);
    // Both ends are allowed: 0 means no wait and 3600 is one hour. The range is tested on the
    // double, before narrowing to float.
    if (seconds < 0.0 || seconds > 3600.0)
        reader.Fail("expected seconds from 0 to 3600");
    return static_cast<float>(seconds);
}

float ReadShare(ContentReader& reader, const Json& value) {
    const double share = reader.ReadNumber(value);
    if (share < 0.0 || share > 1.0)
        reader.Fail("expected a number from 0 to 1");
    return static_cast<float>(share);
}

std::string ReadId(ContentReader& reader, const Json& value) {
    std::string id = reader.ReadString(value);
    // Refusing empty text here lets a caller treat an empty id as one that was never given.
    if (id.empty())
        reader.Fail("expected an identifier, found an empty text");
    return id;
}

void ReadAdvertising(ContentReader& r, const Json& object, AdvertisingSettings& out) {
    // A key absent from the object leaves its field alone, so the defaults of AdvertisingSettings
    // hold for whatever the file omits.
    ReadObject(r, object, {"fillRate", "readyDelay", "closeAfter", "alwaysFails", "placements"},
               [&](std::string_view key, const Json& value) {
                   if (key == "fillRate") {
                       out.fillRate = ReadShare(r, value);
                   } else if (key == "readyDelay") {
                       out.readyDelay = ReadSeconds(r, value);
                   } else if (key == "closeAfter") {
                       out.closeAfter = ReadSeconds(r, value);
                   } else if (key == "alwaysFails") {
                       out.alwaysFails = r.ReadBool(value);
                   } else {
                       // The list in the file replaces what was there and is not added to it.
                       // Entries keep the order of the file, and two with the same id are both
                       // kept.
                       out.placements.clear();
                       const size_t n = r.ArraySize(value);
                       for (size_t i = 0; i < n; ++i) {
                           ContentReader::Scope scope(r, i);
                           // A fresh placement for each element, so a length left out is 15
                           // seconds and not the length of the element before.
                           AdPlacementSettings placement;
                           ReadObject(r, r.Element(value, i), {"id", "length"},
                                      [&](std::string_view k, const Json& v) {
                                          if (k == "id")
                                              placement.id = ReadId(r, v);
                                          else
                                              placement.length = ReadSeconds(r, v);
                                      });
                           // Checked only after the whole element is read, because the members may
                           // come in either order. ReadId never returns empty text, so an empty id
                           // here means the member is absent.
                           if (placement.id.empty())
                               r.Fail("missing id");
                           out.placements.push_back(std::move(placement));
                       }
                   }
               });
}

void ReadGameServices(ContentReader& r, const Json& object, GameServicesSettings& out) {
    ReadObject(r, object, {"alwaysFails", "playerName", "responseDelay", "titles"},
               [&](std::string_view key, const Json& value) {
                   if (key == "alwaysFails") {
                       out.alwaysFails = r.ReadBool(value);
                   } else if (key == "playerName") {
                       out.playerName = ReadId(r, value);
                   } else if (key == "responseDelay") {
                       out.responseDelay = ReadSeconds(r, value);
                   } else {
                       // The keys of titles are free identifiers, not a fixed list, so ReadObject
                       // cannot serve here and the object test and the scope are repeated by hand.
                       if (!value.is_object())
                           r.Fail("expected an object of titles by identifier");
                       out.titles.clear();
                       for (const auto& [id, title] : value.items()) {
                           ContentReader::Scope scope(r, id);
                           out.titles[id] = r.ReadString(title);
                       }
                   }
               });
}

// Splits the list at commas and switches on the failure flag of each named service. It only ever
// sets flags, so it cannot turn off a failure the settings file asks for. Names must match
// exactly: in "ads, games" the second name starts with a space and is refused.
bool EnvironmentFailure(std::string_view list, ServiceSettings& s, std::string& error) {
    size_t start = 0;
    // The test is <= so that the piece after the last comma is seen even when empty. "ads,review"
    // has 10 characters: the pieces start at 0 and 4, then start becomes 11 and the loop ends.
    // "ads," yields an empty second name, which is an error.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string_view::npos)
            end = list.size();
        const std::string_view name = list.substr(start, end - start);
        if (name == "ads" || name == "all")
            s.advertising.alwaysFails = true;
        if (name == "games" || name == "all")
            s.gameServices.alwaysFails = true;
        if (name == "review" || name == "all")
            s.review.alwaysFails = true;
        if (name != "ads" && name != "games" && name != "review" && name != "all") {
            // Flags set by names earlier in the list stay set when a later one is refused, so on
            // false the settings may be partly changed.
            error = std::string(ServiceSettings::kFailVariable) + ": unknown service '" +
                    std::string(name) + "' (ads, games, review or all)";
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool ReadSettings(const ContentFile& file, ServiceSettings& out, std::string& error) {
    // Covers a file that could not be read or parsed; the document is touched only after this
    // test.
    if (!file.ok()) {
        error = file.error;
        return false;
    }
    // Filled in place of `out`, so a caller's settings are unchanged when reading fails halfway.
    ServiceSettings settings;
    ContentReader r(TypeRegistry::Global(), nullptr, file.label);
    try {
        // Marks which of the three required identifiers were seen. The positions must match those
        // in `names` below; the other members are optional and fall back to their defaults.
        bool ids[3] = {false, false, false};
        ReadObject(r, *file.document,
                   {"gameID", "leaderboard_stagetable", "achievement_welcome", "advertising",
                    "gameServices", "review"},
                   [&](std::string_view key, const Json& value) {
                       if (key == "gameID") {
                           settings.gameID = ReadId(r, value);
                           ids[0] = true;
                       } else if (key == "leaderboard_stagetable") {
                           settings.leaderboard_stagetable = ReadId(r, value);
                           ids[1] = true;
                       } else if (key == "achievement_welcome") {
                           settings.achievement_welcome = ReadId(r, value);
                           ids[2] = true;
                       } else if (key == "advertising") {
                           ReadAdvertising(r, value, settings.advertising);
                       } else if (key == "gameServices") {
                           ReadGameServices(r, value, settings.gameServices);
                       } else {
                           ReadObject(r, value, {"alwaysFails"},
                                      [&](std::string_view, const Json& v) {
                                          settings.review.alwaysFails = r.ReadBool(v);
                                      });
                       }
                   });
        const char* names[3] = {"gameID", "leaderboard_stagetable", "achievement_welcome"};
        // Looks in the fixed order of `names`, so when several identifiers are missing the first
        // of them is the one reported.
        for (int i = 0; i < 3; ++i) {
            if (!ids[i]) {
                // Opens a scope for a member that does not exist, so the message can still point
                // at its name.
                ContentReader::Scope scope(r, names[i]);
                r.Fail("missing");
            }
        }
    } catch (const ContentError& e) {
        // The readers above have no error returns of their own; a ContentError thrown at any depth
        // ends the read here and becomes the error text.
        error = e.what();
        return false;
    }
    out = std::move(settings);
    return true;
}

}  // namespace

bool ServiceSettings::Parse(std::string_view text, const std::string& label, ServiceSettings& out,
                            std::string& error) {
    return ReadSettings(ParseContent(text, label), out, error);
}

bool ServiceSettings::Load(const DataFolder& folder, ServiceSettings& out, std::string& error) {
    return ReadSettings(ReadContentFile(folder, kResourcePath), out, error);
}

bool ServiceSettings::ApplyEnvironment(std::string& error) {
    // A variable that is set but empty counts as not set.
    if (const char* rate = std::getenv(kFillRateVariable); rate && *rate) {
        const std::string_view text(rate);
        float value = -1.0f;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be a number: "0.5x" parses as 0.5 but leaves `end` short of the
        // text's end. Writing !(value >= 0) instead of value < 0 also refuses "nan", which
        // from_chars accepts and which fails every comparison.
        if (ec != std::errc() || end != text.data() + text.size() || !(value >= 0.0f) ||
            value > 1.0f) {
            error = std::string(kFillRateVariable) + ": expected a number from 0 to 1, found '" +
                    std::string(text) + "'";
            return false;
        }
        advertising.fillRate = value;
    }
    // The empty list must be kept out here, since EnvironmentFailure would take it for one empty
    // name and refuse it. The fill rate has already been applied by now, and it stays even if this
    // list is wrong.
    if (const char* list = std::getenv(kFailVariable); list && *list)
        return EnvironmentFailure(list, *this, error);
    return true;
}

}  // namespace sf
