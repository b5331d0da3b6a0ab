#include "match/MatchTypes.h"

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

void RegisterMatchTypes(sf::TypeRegistry& registry) {
    using ET = EnemyManager::EnemyType;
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
    registry.Struct<Stage::EnemySpawnData>("EnemySpawnData")
        .Field("type", &Stage::EnemySpawnData::type)
        .Field("count", &Stage::EnemySpawnData::count);
    registry.Asset<Stage>("GameDifficultyData")
        .Field("index", &Stage::index)
        .Field("displayName", &Stage::displayName)
        .Field("sceneName", &Stage::sceneName)
        .Field("reward", &Stage::reward)
        .Field("gameTime", &Stage::gameTime)
        .Field("aggresion", &Stage::aggresion)
        .Field("reactionDelayMult", &Stage::reactionDelayMult)
        .Field("persistence", &Stage::persistence)
        .Field("forceFollowPlayerChance", &Stage::forceFollowPlayerChance)
        .Field("enemySpawnDatas", &Stage::enemySpawnDatas);

    registry.Struct<ModelVariantsData::ModelVariants>("ModelVariants")
        .Field("enemyType", &ModelVariantsData::ModelVariants::enemyType)
        .Field("modelType", &ModelVariantsData::ModelVariants::modelType);
    registry.Asset<ModelVariantsData>("ModelVariantsData")
        .Field("modelVariantsArray", &ModelVariantsData::modelVariantsArray);

    registry.Component<Ingame>("Ingame")
        .Field("startGrid", &Ingame::startGrid)
        .Field("goal", &Ingame::goal)
        .Field("dangerSong", &Ingame::dangerSong)
        .Field("dragon", &Ingame::dragon)
        .Field("uiGame", &Ingame::uiGame)
        .Field("player", &Ingame::player);
    RegisterCourseTypes(registry);
    RegisterDragonTypes(registry);

    // The start grid's settings; its default group is scene data as well.
    registry.Component<Veltrix::VTXGrid>("VTXGrid")
        .Field("row", &Veltrix::VTXGrid::row)
        .Field("column", &Veltrix::VTXGrid::column)
        .Field("cellWidth", &Veltrix::VTXGrid::cellWidth)
        .Field("cellHeight", &Veltrix::VTXGrid::cellHeight)
        .FieldWith("defaultGroupName",
                   [](Veltrix::VTXGrid& grid, const sf::Json& value, sf::ContentReader& reader) {
                       std::string name;
                       sf::ReadValue(name, value, reader);
                       grid.SetDefaultGroupName(std::move(name));
                   });
}
