// The ghost of a recorded clear: the track it follows, that it is drawn only (the match plays
// the same with it, runners go through it), and the gap the HUD shows at the goal.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "app/GameManager.h"
#include "app/HeadlessMatch.h"
#include "app/replay/GhostTrack.h"
#include "app/replay/Replay.h"
#include "app/replay/ReplayRecorder.h"
#include "match/Ingame.h"
#include "platform/core/Engine.h"
#include "platform/core/Hash.h"
#include "platform/core/Node.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "presentation/GhostRunner.h"
#include "runners/Model.h"
#include "runners/Player.h"
#include "runners/player/Heading.h"
#include "ui/UIGame.h"

namespace {

std::shared_ptr<const Replay> TrackOf(std::vector<ReplayPose> poses, float raceTime) {
    auto replay = std::make_shared<Replay>();
    replay->outcome = ReplayOutcome::Won;
    replay->raceTime = raceTime;
    replay->track = std::move(poses);
    return replay;
}

TEST(GhostTrack, BetweenKeptPosesTheGhostGoesStraightAndTurnsTheShortWay) {
    const GhostTrack track(TrackOf({{0.0f, 0, 0, 0, 170.0f},
                                    {2.0f, 4, 0, 2, -170.0f},
                                    {2.0f, 4, 1, 2, -170.0f},  // a jump within one moment
                                    {3.0f, 4, 1, 6, -90.0f}},
                                   3.0f));
    struct Case {
        float at;
        ReplayPose expected;
    };
    const Case cases[] = {
        {-1.0f, {-1.0f, 0, 0, 0, 170.0f}},  // before the start: where it started
        {0.0f, {0.0f, 0, 0, 0, 170.0f}},
        {1.0f, {1.0f, 2, 0, 1, 180.0f}},  // half of the 20 degrees across the back
        {1.5f, {1.5f, 3, 0, 1.5f, -175.0f}},
        {2.0f, {2.0f, 4, 1, 2, -170.0f}},  // the later of two poses at one moment
        {2.5f, {2.5f, 4, 1, 4, -130.0f}},
        {3.0f, {3.0f, 4, 1, 6, -90.0f}},
        {9.0f, {9.0f, 4, 1, 6, -90.0f}},  // after the end: where it ended
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        const ReplayPose p = track.At(c.at);
        EXPECT_FLOAT_EQ(p.time, c.expected.time);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
        EXPECT_NEAR(std::remainder(p.heading - c.expected.heading, 360.0f), 0.0f, 1e-3f);
        EXPECT_LE(std::abs(p.heading), 180.0f);
    }
    EXPECT_FLOAT_EQ(track.endTime(), 3.0f);
    EXPECT_TRUE(GhostTrack().empty());
}

/// Where the player's runner stood at the end of a frame of the race.
struct Sample {
    float time;
    glm::vec3 place;
    float heading;
};

/// A bot-played match of stage 1 recorded, with the runner's pose after every frame of its
/// race; the first seed from `seed` on that the bot wins.
struct RecordedClear {
    std::shared_ptr<const Replay> replay;
    std::vector<Sample> samples;
    uint64_t seed = 0;
};

RecordedClear RecordClear(uint64_t seed) {
    for (uint64_t s = seed; s < seed + 8; ++s) {
        HeadlessMatch::Settings settings;
        settings.stage = 1;
        settings.seed = s;
        HeadlessMatch match(settings);
        ReplayRecorder recorder(match.engine(), *match.gameManager(), 60.0f);
        std::string error;
        if (!match.Load(error)) {
            ADD_FAILURE() << error;
            return {};
        }
        recorder.EndFrame();  // the frame the course came in, played inside Load
        RecordedClear out;
        out.seed = s;
        const Ingame& ingame = *match.ingame();
        bool over = false;
        for (uint64_t frame = 0; frame < match.frameBound() && !recorder.done(); ++frame) {
            match.engine().Frame();
            recorder.EndFrame();
            if (!ingame.IsRaceStarted() || over)
                continue;
            over = ingame.IsState(Ingame::GameState::GameClear) ||
                   ingame.IsState(Ingame::GameState::GameOver);
            const sf::Node& body = *ingame.GetPlayer()->GetModel()->node();
            out.samples.push_back(
                {static_cast<float>(ingame.GetRaceTime()), body.position(), HeadingOf(body)});
        }
        out.replay = std::make_shared<const Replay>(recorder.Finish());
        if (out.replay->outcome == ReplayOutcome::Won)
            return out;
    }
    ADD_FAILURE() << "the bot won none of stage 1's matches from seed " << seed;
    return {};
}

TEST(Ghost, AtEachMomentOfTheRaceItStandsWhereTheRecordedRunnerStood) {
    const RecordedClear clear = RecordClear(3);
    ASSERT_TRUE(clear.replay);
    const Replay& replay = *clear.replay;
    ASSERT_GT(clear.samples.size(), 600u);
    // Standing still costs nothing: fewer poses are kept than frames were raced.
    EXPECT_LT(replay.track.size(), clear.samples.size());
    EXPECT_EQ(replay.track.back().time, replay.raceTime);
    EXPECT_EQ(clear.samples.back().time, replay.raceTime);

    const GhostTrack track(clear.replay);
    for (const Sample& s : clear.samples) {
        const ReplayPose p = track.At(s.time);
        ASSERT_EQ(glm::vec3(p.x, p.y, p.z), s.place) << "at " << s.time << " s";
        ASSERT_EQ(p.heading, s.heading) << "at " << s.time << " s";
    }
}

/// Every collider and body in the tree.
size_t PhysicsParts(const sf::Node& node) {
    size_t n =
        (node.GetComponent<sf::Collider>() ? 1 : 0) + (node.GetComponent<sf::Rigidbody>() ? 1 : 0);
    for (const auto& child : node.children())
        n += PhysicsParts(*child);
    return n;
}

size_t Meshes(const sf::Node& node) {
    size_t n = node.GetComponent<sf::MeshRenderer>() ? 1 : 0;
    for (const auto& child : node.children())
        n += Meshes(*child);
    return n;
}

TEST(Ghost, ItIsDrawnOnlyTheMatchPlaysTheSameWithItAndTheRunnerGoesThroughIt) {
    const RecordedClear clear = RecordClear(3);
    ASSERT_TRUE(clear.replay);
    // A ghost that stands all race long where the player's runner passes in the middle of it,
    // wearing the tank's model (whose template brings a body, colliders and a shield).
    const Sample& middle = clear.samples[clear.samples.size() / 2];
    const float ghostTime = clear.replay->raceTime + 0.4f;
    const auto standing =
        TrackOf({{0.0f, middle.place.x, middle.place.y, middle.place.z, 90.0f}}, ghostTime);

    HeadlessMatch::Settings settings;
    settings.stage = 1;
    settings.seed = clear.seed;
    std::string error;
    MatchResult without;
    {
        HeadlessMatch plain(settings);
        ASSERT_TRUE(plain.Load(error)) << error;
        without = plain.Run();
    }
    HeadlessMatch haunted(settings);
    ASSERT_TRUE(haunted.Load(error)) << error;
    Ingame& match = *haunted.ingame();
    const sf::PhysicsWorld& physics = *haunted.engine().GetSystem<sf::PhysicsWorld>();
    const size_t colliders = physics.colliderCount();
    const size_t bodies = physics.bodyCount();
    const Model& tank = *haunted.gameManager()->GetModel(ModelDatabase::ModelType::Tank1);
    ASSERT_GT(PhysicsParts(*tank.node()), 2u);
    GhostRunner* ghost = GhostRunner::Create(match, tank, standing);
    ASSERT_TRUE(ghost);
    EXPECT_EQ(PhysicsParts(*ghost->node()), 0u);
    EXPECT_GT(Meshes(*ghost->node()), 10u);
    EXPECT_EQ(physics.colliderCount(), colliders);
    EXPECT_EQ(physics.bodyCount(), bodies);
    EXPECT_FALSE(ghost->look()->activeSelf());  // until the runners are placed

    const MatchResult with = haunted.Run();
    EXPECT_TRUE(with.won);
    EXPECT_EQ(sf::HashText(with.stateHash), sf::HashText(without.stateHash));
    EXPECT_EQ(with.frames, without.frames);
    // It showed where it stands, see-through, and the runner went through that spot.
    ASSERT_TRUE(ghost->look()->activeSelf());
    EXPECT_EQ(ghost->node()->position(), middle.place);
    const auto* mesh = ghost->look()->GetComponentInChildren<sf::MeshRenderer>();
    ASSERT_TRUE(mesh);
    EXPECT_FLOAT_EQ(mesh->color.a, GhostRunner::kOpacity);
    EXPECT_FALSE(mesh->castShadows);

    // At the goal the HUD shows the gap to the ghost's time.
    const UIGame& hud = *match.GetUIGame();
    ASSERT_TRUE(hud.ghostGap);
    EXPECT_TRUE(hud.ghostGap->activeSelf());
    EXPECT_EQ(hud.textGhostGap->text, UIGame::GapText(match.GetRaceTime() - ghostTime));
    EXPECT_EQ(hud.textGhostGap->text.front(), '-');
}

TEST(Ghost, TheHudWritesTheGapInHundredthsWithItsSign) {
    const std::pair<double, const char*> cases[] = {
        {-1.234, "-1.23 s"}, {0.4, "+0.40 s"},     {0.0, "+0.00 s"},    {-0.004, "+0.00 s"},
        {-0.006, "-0.01 s"}, {12.999, "+13.00 s"}, {-75.5, "-75.50 s"},
    };
    for (const auto& [gap, text] : cases)
        EXPECT_EQ(UIGame::GapText(gap), text) << gap;
}

}  // namespace
