#pragma once
#include <map>
#include <string>
#include <vector>

namespace sf {

class DataFolder;

/// One advertisement placement of the local advertising service.
struct AdPlacementSettings {
    std::string id;
    float length = 15.0f;  ///< seconds the advertisement runs
};

/// The local advertising service.
struct AdvertisingSettings {
    /// Chance, 0 to 1, that a placement fills each time it is due; 0: never ready.
    float fillRate = 1.0f;
    /// Seconds after initialisation, and after each show, until a placement is filled.
    float readyDelay = 1.0f;
    /// Seconds before the close button shows; closing earlier than the end skips.
    float closeAfter = 5.0f;
    /// Placements fill, but every show fails.
    bool alwaysFails = false;
    std::vector<AdPlacementSettings> placements;
};

/// The local game services (sign-in, leaderboards, achievements).
struct GameServicesSettings {
    /// Sign-in and every report fail.
    bool alwaysFails = false;
    /// The local player's name on the leaderboard.
    std::string playerName = "Player";
    /// Seconds until sign-in and reports answer.
    float responseDelay = 0.2f;
    /// Shown names of leaderboards and achievements by identifier.
    std::map<std::string, std::string> titles;
};

/// The local review service.
struct ReviewSettings {
    /// Every review request fails.
    bool alwaysFails = false;
};

/// Settings of the outside services, from "ServiceSettings.json" in the content folder. The
/// three identifiers belong to the product's accounts with the services.
struct ServiceSettings {
    static constexpr const char* kResourcePath = "ServiceSettings";
    /// Overrides for players and tests: STILLFIRE_ADS_FILL_RATE (0 to 1) and
    /// STILLFIRE_SERVICES_FAIL, a comma-separated list of "ads", "games", "review" or "all".
    static constexpr const char* kFillRateVariable = "STILLFIRE_ADS_FILL_RATE";
    static constexpr const char* kFailVariable = "STILLFIRE_SERVICES_FAIL";

    std::string gameID;                  ///< the advertising service's id of the game
    std::string leaderboard_stagetable;  ///< the stage leaderboard
    std::string achievement_welcome;     ///< the welcome achievement
    AdvertisingSettings advertising;
    GameServicesSettings gameServices;
    ReviewSettings review;

    /// Reads the settings file; false with `error` naming the file and field.
    static bool Load(const DataFolder& folder, ServiceSettings& out, std::string& error);
    /// Reads settings from JSON text standing for the file `label`.
    static bool Parse(std::string_view text, const std::string& label, ServiceSettings& out,
                      std::string& error);
    /// Applies the environment overrides; false with `error` naming the variable.
    bool ApplyEnvironment(std::string& error);
};

}  // namespace sf
