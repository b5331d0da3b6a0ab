#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "app/HeadlessMatch.h"
#include "match/EnemyManager.h"
#include "match/Ingame.h"
#include "match/MatchStateHash.h"
#include "platform/core/Engine.h"
#include "runners/Enemy.h"
#include "runners/Model.h"
#include "runners/Player.h"

namespace {

TEST(MatchStateHash, TheSmallestChangeOfARunnerChangesItAndNothingElseDoes) {
    HeadlessMatch match(1, 3);
    std::string error;
    ASSERT_TRUE(match.Load(error)) << error;
    match.engine().RunFor(14.0f);  // a few seconds into the race
    const Ingame& ingame = *match.ingame();
    const uint64_t before = MatchStateHash(ingame);
    EXPECT_EQ(MatchStateHash(ingame), before);  // reading it changes nothing

    // One float step along x of the player's runner, then back.
    sf::Node& player = *ingame.GetPlayer()->GetModel()->node();
    const glm::vec3 at = player.position();
    player.SetPosition({std::nextafter(at.x, 1e9f), at.y, at.z});
    EXPECT_NE(MatchStateHash(ingame), before);
    player.SetPosition(at);
    EXPECT_EQ(MatchStateHash(ingame), before);

    // The last AI runner turned by a hair, then back.
    ASSERT_FALSE(ingame.GetEnemyManager()->GetEnemies().empty());
    sf::Node& enemy = *ingame.GetEnemyManager()->GetEnemies().back()->GetModel()->node();
    const glm::quat turn = enemy.rotation();
    enemy.SetRotation(glm::quat(std::nextafter(turn.w, 2.0f), turn.x, turn.y, turn.z));
    EXPECT_NE(MatchStateHash(ingame), before);
    enemy.SetRotation(turn);
    EXPECT_EQ(MatchStateHash(ingame), before);

    // One more frame: the clock alone has moved on.
    match.engine().Frame();
    EXPECT_NE(MatchStateHash(ingame), before);
}

}  // namespace
