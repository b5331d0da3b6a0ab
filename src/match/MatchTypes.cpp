/*
 * Teaches the type registry how content files fill the match's data: enum names, stage records,
 * the model table, the match component and its start grid. Each chain ties a text key to a member
 * and adds the limits a value must keep. Where a rule spans more than one value, a check looks at
 * the whole object and answers with an error text, or an empty string to accept it. It holds no
 * state of its own; everything goes into the registry passed in.
 */
#include "match/MatchTypes.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "match/CourseTypes.h"
#include "match/Dragon.h"
#include "match/DragonTypes.h"
#include "match/EnemyManager.h"
#include "match/GameDifficultyData.h"
#include "match/Goal.h"
#include "match/Ingame.h"
#include "match/ModelVariantsData.h"
#include "match/StartLine.h"
#include "platform/audio/AudioSource.h"
#include "platform/resources/TypeRegistry.h"
#include "runners/Player.h"
#include "toolkit/VTXGrid.h"
#include "ui/UIGame.h"

namespace {
/// Rows and columns of a start grid; more would only make an enormous empty field.
constexpr int kMaxGridSide = 32;
/// Side of a start grid cell, units.
constexpr float kMaxCellSize = 100.0f;

/// The field a stage asks for beyond its limit, or an empty string.
std::string FieldTooLarge(const GameDifficultyData& stage) {
    // Summed in 64 bits so that a long list of large counts cannot overflow. Counts of 3, -2 and 4
    // give 1 + 3 + 0 + 4 = 8.
    int64_t runners = 1;  // the player
    // A negative count adds nothing, so it cannot offset another entry and hide a field that is
    // too large.
    for (const auto& entry : stage.enemySpawnDatas)
        runners += std::max(entry.count, 0);
    // The limit is inclusive: exactly MAX_RUNNERS, player counted, is accepted.
    if (runners <= GameDifficultyData::MAX_RUNNERS)
        return {};
    return std::to_string(runners) + " runners with the player; a stage has at most " +
           std::to_string(GameDifficultyData::MAX_RUNNERS);
}
}  // namespace

// Limits belong to the field named just before them, so a new field must not be put between a
// field and its limits.
void RegisterMatchTypes(sf::TypeRegistry& registry) {
    using ET = EnemyManager::EnemyType;
    // Content files refer to a kind by these strings, so renaming one breaks the files that use
    // it. A new kind needs its own line here before content can name it.
    registry.Enum<ET>("EnemyType")
        .Value("Common1", ET::Common1)
        .Value("Common2", ET::Common2)
        .Value("Common3", ET::Common3)
        .Value("Thrower1", ET::Thrower1)
        .Value("Thrower2", ET::Thrower2)
        .Value("Thrower3", ET::Thrower3)
        .Value("Tank1", ET::Tank1)
        .Value("Tank2", ET::Tank2)
        .Value("Tank3", ET::Tank3)
        .Value("Runner1", ET::Runner1)
        .Value("Runner2", ET::Runner2)
        .Value("Runner3", ET::Runner3)
        .Value("Swordman1", ET::Swordman1)
        .Value("Swordman2", ET::Swordman2)
        .Value("Swordman3", ET::Swordman3);

    using Stage = GameDifficultyData;
    // The maximum bounds one entry only. Several entries can each keep it and still overfill the
    // course together, which is why the stage has a check on the total.
    registry.Struct<Stage::EnemySpawnData>("EnemySpawnData")
        .Field("type", &Stage::EnemySpawnData::type)
        .Field("count", &Stage::EnemySpawnData::count)
        .Max(Stage::MAX_SPAWN_COUNT);
    registry.Asset<Stage>("GameDifficultyData")
        .Field("index", &Stage::index)
        .Min(1)
        .Field("displayName", &Stage::displayName)
        .Field("sceneName", &Stage::sceneName)
        .Field("reward", &Stage::reward)
        .Field("gameTime", &Stage::gameTime)
        .Above(0)
        .Max(Stage::MAX_GAME_TIME)
        .Field("aggresion", &Stage::aggresion)
        .Field("reactionDelayMult", &Stage::reactionDelayMult)
        .Field("persistence", &Stage::persistence)
        .Field("forceFollowPlayerChance", &Stage::forceFollowPlayerChance)
        .Field("enemySpawnDatas", &Stage::enemySpawnDatas)
        .Check(FieldTooLarge);

    registry.Struct<ModelVariantsData::ModelVariants>("ModelVariants")
        .Field("enemyType", &ModelVariantsData::ModelVariants::enemyType)
        .Field("modelType", &ModelVariantsData::ModelVariants::modelType);
    // Neither duplicates nor gaps are rejected here, because the lookup settles both; the order of
    // the entries therefore matters.
    registry.Asset<ModelVariantsData>("ModelVariantsData")
        .Field("modelVariantsArray", &ModelVariantsData::modelVariantsArray);

    // The match cannot run without these; the danger song alone may be left out (silence).
    registry.Component<Ingame>("Ingame")
        .Field("startGrid", &Ingame::startGrid)
        .Required()
        .Check([](const Ingame& match) -> std::string {
            // Follows startGrid without a null test, so it relies on the reference being required
            // and already resolved. The StartLine has no field of its own in Ingame, so this is
            // where its absence is reported.
            if (match.startGrid->node()->GetComponent<StartLine>())
                return {};
            return "the start grid's node has no StartLine";
        })
        .Field("goal", &Ingame::goal)
        .Required()
        .Field("dangerSong", &Ingame::dangerSong)
        .Field("dragon", &Ingame::dragon)
        .Required()
        .Field("uiGame", &Ingame::uiGame)
        .Required()
        .Field("player", &Ingame::player)
        .Required();
    // Course and dragon types are registered from here, so a caller needs only this one function
    // for them.
    RegisterCourseTypes(registry);
    RegisterDragonTypes(registry);

    // The start grid's settings; its default group is scene data as well.
    registry.Component<Veltrix::VTXGrid>("VTXGrid")
        .Field("row", &Veltrix::VTXGrid::row)
        .Min(1)
        .Max(kMaxGridSide)
        .Field("column", &Veltrix::VTXGrid::column)
        .Min(1)
        .Max(kMaxGridSide)
        .Field("cellWidth", &Veltrix::VTXGrid::cellWidth)
        .Above(0)
        .Max(kMaxCellSize)
        .Field("cellHeight", &Veltrix::VTXGrid::cellHeight)
        .Above(0)
        .Max(kMaxCellSize)
        .FieldWith(
            "defaultGroupName",
            [](Veltrix::VTXGrid& grid, const sf::Json& value, sf::ContentReader& reader) {
                // Read into a local first, because the name has to go through the grid's setter
                // instead of straight into a member like the other settings.
                std::string name;
                sf::ReadValue(name, value, reader);
                grid.SetDefaultGroupName(std::move(name));
            },
            &Veltrix::VTXGrid::defaultGroupName);
}
