/*
 * Fills ServiceSettings from JSON and then lets two environment variables override parts of it.
 * Load and Parse differ only in where the content comes from: both go through ReadSettings, which
 * registers the field descriptions once and reads the record against them. ApplyEnvironment works
 * on settings that already exist, so it belongs after a load, which would replace what it set.
 */
#include "platform/services/ServiceSettings.h"

#include <charconv>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/resources/ContentFile.h"
#include "platform/resources/ContentReader.h"
#include "platform/resources/ContentRecord.h"
#include "platform/resources/TypeRegistry.h"

namespace sf {
namespace {

// One hour, the shared ceiling for placement length, readyDelay, closeAfter and responseDelay.
// Each is bounded by itself; closeAfter is not compared with a placement's length.
constexpr double kMaxSeconds = 3600.0;

// Returns the complaint for a Check, with an empty result meaning the identifier is accepted. Only
// emptiness is tested, not the form of the identifier.
std::string Identifier(const std::string& id) {
    return id.empty() ? "expected an identifier, found none or an empty text" : "";
}

/// Shown names by identifier: an object whose keys are the identifiers.
void ReadTitles(GameServicesSettings& out, const Json& value, ContentReader& reader) {
    // The keys are free identifiers rather than fixed field names, so this field needs its own
    // reader instead of a plain Field entry.
    if (!value.is_object())
        reader.Fail("expected an object of titles by identifier");
    // Titles already in the map are dropped, so the file's object replaces them rather than
    // merging with them.
    out.titles.clear();
    for (auto it = value.begin(); it != value.end(); ++it) {
        ContentReader::Scope scope(reader, it.key());
        out.titles[it.key()] = reader.ReadString(it.value());
    }
}

// Describes the JSON fields of each settings struct; the bounds and checks in a chain follow the
// field they apply to. A new setting needs an entry here to be read from the file.
void RegisterServiceSettingsTypes(TypeRegistry& registry) {
    using A = AdvertisingSettings;
    using P = AdPlacementSettings;
    using G = GameServicesSettings;
    using S = ServiceSettings;
    registry.Struct<P>("ServiceSettings.Placement")
        .Field("id", &P::id)
        .Check([](const P& p) { return Identifier(p.id); })
        .Field("length", &P::length)
        .Min(0)
        .Max(kMaxSeconds);
    registry.Struct<A>("ServiceSettings.Advertising")
        .Field("fillRate", &A::fillRate)
        .Min(0)
        .Max(1)
        .Field("readyDelay", &A::readyDelay)
        .Min(0)
        .Max(kMaxSeconds)
        .Field("closeAfter", &A::closeAfter)
        .Min(0)
        .Max(kMaxSeconds)
        .Field("alwaysFails", &A::alwaysFails)
        .Field("placements", &A::placements);
    registry.Struct<G>("ServiceSettings.GameServices")
        .Field("alwaysFails", &G::alwaysFails)
        .Field("playerName", &G::playerName)
        .Check([](const G& g) { return Identifier(g.playerName); })
        .Field("responseDelay", &G::responseDelay)
        .Min(0)
        .Max(kMaxSeconds)
        .FieldWith("titles", ReadTitles);
    registry.Struct<ReviewSettings>("ServiceSettings.Review")
        .Field("alwaysFails", &ReviewSettings::alwaysFails);
    registry.Struct<S>("ServiceSettings")
        .Field("gameID", &S::gameID)
        .Check([](const S& s) { return Identifier(s.gameID); })
        .Field("leaderboard_stagetable", &S::leaderboard_stagetable)
        .Check([](const S& s) { return Identifier(s.leaderboard_stagetable); })
        .Field("achievement_welcome", &S::achievement_welcome)
        .Check([](const S& s) { return Identifier(s.achievement_welcome); })
        .Field("advertising", &S::advertising)
        .Field("gameServices", &S::gameServices)
        .Field("review", &S::review);
}

// Sets alwaysFails for each service in the comma-separated list. Names must match exactly: "ads,
// games" is refused because the second name starts with a space. Flags set before an unknown name
// stay set.
bool EnvironmentFailure(std::string_view list, ServiceSettings& s, std::string& error) {
    size_t start = 0;
    // The bound includes list.size(), so a trailing comma counts as an empty last name: "ads,"
    // reaches start 4 with size 4 and is refused. "ads,review" has size 10; its second name ends
    // there, start becomes 11 and the loop ends.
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
            error = std::string(ServiceSettings::kFailVariable) + ": unknown service '" +
                    std::string(name) + "' (ads, games, review or all)";
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool ReadSettings(const ContentFile& file, ServiceSettings& out, std::string& error) {
    // A function-local static is initialised once, even with several threads, so the types are
    // registered before the first record is read and not again. The comma expression only supplies
    // a value to store.
    static const bool registered = (RegisterServiceSettingsTypes(TypeRegistry::Global()), true);
    (void)registered;
    // Reading into a local leaves `out` untouched on failure, so a caller that carries on after an
    // error, as Services::Of does, still has its defaults.
    ServiceSettings settings;
    if (!ReadContentRecord(file, settings, error))
        return false;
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
    // An unset variable and an empty one both leave the loaded rate alone.
    if (const char* rate = std::getenv(kFillRateVariable); rate && *rate) {
        const std::string_view text(rate);
        float value = -1.0f;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be the number: "0.5x" stops at the x and is refused. The negated
        // comparison also refuses "nan", for which value < 0 would be false.
        if (ec != std::errc() || end != text.data() + text.size() || !(value >= 0.0f) ||
            value > 1.0f) {
            error = std::string(kFillRateVariable) + ": expected a number from 0 to 1, found '" +
                    std::string(text) + "'";
            return false;
        }
        advertising.fillRate = value;
    }
    // The fill rate is already applied at this point, so a bad list returns false with the new
    // rate in place.
    if (const char* list = std::getenv(kFailVariable); list && *list)
        return EnvironmentFailure(list, *this, error);
    return true;
}

}  // namespace sf
