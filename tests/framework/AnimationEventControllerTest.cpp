/*
 * Checks how AnimationEventController turns the keyframes an Animator passes into callbacks: which
 * callback is chosen, in which frame it runs and when a registration is refused. The timing tests
 * register callbacks that write a line into one shared journal, play a state, step a deterministic
 * engine by whole frames and compare the journal with the expected lines. Every fixture builds its
 * own engine, so frame numbers start afresh and can be written out in the expectations. The first
 * tests use a small controller written for them, the later fixtures swap in the game's own clip
 * data, and the last test builds the components from JSON through Resources.
 */
#include "framework/AnimationEventController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationLoader.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"

namespace {

using Brindle::AnimationEventController;
using Strings = std::vector<std::string>;

// 8 frames per second: frame times are exact binary fractions, and so are the 0.125 s frames.
const char* const kController = R"({
  "clips": [
    {"name": "a", "length": 1.0, "frameRate": 8,
     "events": [{"id": "a_start", "frame": 0}, {"id": "hit", "frame": 2}, {"id": "a_last", "frame": 7}]},
    {"name": "b", "length": 1.0, "frameRate": 8, "events": [{"id": "hit", "frame": 2}]},
    {"name": "c", "length": 1.0, "frameRate": 8,
     "events": [{"id": "hit", "frame": 2}, {"id": "silent", "frame": 4}]},
    {"name": "odd", "length": 0.5, "frameRate": 25,
     "events": [{"id": "e11", "frame": 11}, {"id": "e12", "frame": 12}]}
  ],
  "states": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "odd"}]
})";

std::shared_ptr<const sf::AnimatorController> Parse(const char* text) {
    std::string error;
    // Checked with EXPECT rather than ASSERT, because gtest's fatal assertions work in functions
    // that return void.
    auto c = sf::ParseAnimatorController(text, "Test", error);
    EXPECT_TRUE(c) << error;
    return c;
}

// Global because LateMark, which AddComponent builds without arguments, and lambdas without
// captures write to it as well as the fixture. It outlives a single test, so the fixture's
// constructor empties it.
std::vector<std::string> journal;

// Marks the late-update point of each frame, to show callbacks come after it.
class LateMark : public sf::Component {
public:
    SF_COMPONENT(LateMark)
    void LateUpdate() override {
        // The count already includes the frame in progress: the first Frame() writes "late 1".
        journal.push_back("late " + std::to_string(engine().frameCount()));
    }
};

// A Runner root with a Model child that carries both the Animator and the controller under test.
// The controller's error messages name the root, and the cloning tests copy the root and find
// "Model" below it.
struct AecFixture : ::testing::Test {
    // With the default 0.125 s an engine frame moves an 8-per-second clip on by exactly one clip
    // frame, so an event on clip frame 2 is passed in the second engine frame after Play. Fixtures
    // on game data hand in their own controller and frame time.
    explicit AecFixture(
        std::shared_ptr<const sf::AnimatorController> controller = Parse(kController),
        float frame = 0.125f)
        : engine([frame] {
              sf::EngineSettings s;
              s.deterministic = true;
              s.deterministicDeltaTime = frame;
              return s;
          }()) {
        journal.clear();
        root = engine.CreateNode("Runner");
        model = engine.CreateNode("Model", root);
        animator = model->AddComponent<sf::Animator>(controller);
        aec = model->AddComponent<AnimationEventController>();
        // Built from the same controller the Animator plays, so the IDs the Animator raises are
        // found in the records.
        aec->animationEvents = AnimationEventController::BuildRecords(*controller);
    }
    // A callback that notes its name and the frame it ran in.
    AnimationEventController::Callback Note(std::string name) {
        // The frame number is read when the callback runs, not when it is registered. The name is
        // captured by value because the parameter is gone by then.
        return
            [this, name] { journal.push_back(name + " " + std::to_string(engine.frameCount())); };
    }
    // Returns what ran since the journal was last emptied and empties it again, so the next check
    // starts from nothing. Entries beginning with "late" are dropped as LateMark's, so a
    // callback's name must not begin with that word.
    Strings Take() {
        Strings out;
        for (const std::string& s : journal)
            if (s.rfind("late", 0) != 0)
                out.push_back(s);
        journal.clear();
        return out;
    }

    // Holds the nodes and components that the raw pointers below refer to; they are valid while it
    // lives.
    sf::Engine engine;
    sf::Node* root = nullptr;
    sf::Node* model = nullptr;
    sf::Animator* animator = nullptr;
    AnimationEventController* aec = nullptr;
};

// A static callback is keyed by the event name alone, filed under the stand-alone clip name
// s_static_event; a clip callback is keyed by clip and event together. Registering a taken key
// returns false, logs one error and leaves the earlier callback in place.
TEST_F(AecFixture, ASecondRegistrationUnderTheSameKeyIsRefusedAndLogged) {
    sf::LogCapture capture;
    EXPECT_TRUE(aec->RegisterEvent("hit", Note("first")));
    EXPECT_FALSE(aec->RegisterEvent("hit", Note("second")));
    ASSERT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.entries()[0].level, sf::LogLevel::Error);
    EXPECT_EQ(capture.entries()[0].message,
              "[AEC]The same event exists : Runner , ClipName - s_static_event, EventName - hit");

    // Clip keys are separate from the static one, and from each other.
    EXPECT_TRUE(aec->RegisterEvent("a", "hit", Note("a")));
    EXPECT_FALSE(aec->RegisterEvent("a", "hit", Note("a again")));
    EXPECT_TRUE(capture.Contains("ClipName - a, EventName - hit", sf::LogLevel::Error));

    animator->Play("c");
    engine.RunFrames(2);
    EXPECT_EQ(Take(), Strings{"first 2"});  // the first callback stays
}

// A clip-bound callback replaces the static one for that event instead of running beside it. Clips
// a and b have their own here; c has none and falls back to the static one.
TEST_F(AecFixture, TheFirstPlayingClipsCallbackRunsInsteadOfTheStaticOne) {
    aec->RegisterEvent("hit", Note("static"));
    aec->RegisterEvent("a", "hit", Note("clip a"));
    aec->RegisterEvent("b", "hit", Note("clip b"));
    struct Case {
        const char* state;
        const char* ran;
    };
    for (const Case c : {Case{"a", "clip a"}, Case{"b", "clip b"}, Case{"c", "static"}}) {
        SCOPED_TRACE(c.state);
        animator->Play(c.state);
        // The three cases run on one engine, so the expected frame is relative: start is 0, 4 and
        // 8, and the hits come in frames 2, 6 and 10.
        const uint64_t start = engine.frameCount();
        engine.RunFrames(4);
        EXPECT_EQ(Take(), Strings{std::string(c.ran) + " " + std::to_string(start + 2)});
    }

    // Delivered while another clip plays: the clip-bound callback is not found.
    animator->Play("a");
    // Raises the event by hand. It waits for the end of the frame, and the playing clip is looked
    // up at that point, not now: c plays by then, so "clip a" is passed over. After one frame c
    // stands at 0.125 s, short of its own hit at 0.25 s, so the single entry comes from this call.
    aec->StartAnimationKeyframeEvent("hit");
    animator->Play("c");
    engine.Frame();
    EXPECT_EQ(Take(), Strings{"static " + std::to_string(engine.frameCount())});
}

TEST_F(AecFixture, CallbacksRunAtTheEndOfTheFrameThatPassedTheKeyframe) {
    model->AddComponent<LateMark>();
    aec->RegisterStartEvent("a", Note("start"));
    aec->RegisterLastEvent("a", [this] {
        journal.push_back("last " + std::to_string(engine.frameCount()));
        animator->Play("b");  // takes effect from the next frame on
    });
    aec->RegisterEvent("b", "hit", Note("b hit"));

    animator->Play("a");
    EXPECT_TRUE(journal.empty());  // raised on Play, delivered later
    engine.Frame();
    EXPECT_EQ(journal, (Strings{"late 1", "start 1"}));
    journal.clear();
    engine.RunFrames(7);  // "a_last" sits on frame 7: passed in the 7th frame
    EXPECT_EQ(journal, (Strings{"late 2", "late 3", "late 4", "late 5", "late 6", "late 7",
                                "last 7", "late 8"}));
    EXPECT_TRUE(animator->IsInState("b"));
    journal.clear();
    // Frame 8 has already moved b to 0.125 s, so frame 9 is the one that reaches its hit at 0.25
    // s.
    engine.RunFrames(3);
    EXPECT_EQ(Take(), Strings{"b hit 9"});  // b started at the end of frame 7
}

TEST_F(AecFixture, StartEventsRaisedFromACallbackRunAFrameLater) {
    aec->RegisterLastEvent("a", [this] { animator->Play("a"); });  // loops by hand
    aec->RegisterStartEvent("a", Note("start"));
    animator->Play("a");
    // Nine frames take in the restart but stop short of the second round's last event, which would
    // come in frame 14 (7 + 7) and restart the clip once more.
    engine.RunFrames(9);
    // Started before frame 1, ended in frame 7 and restarted at its end; that start is
    // delivered at the end of frame 8.
    EXPECT_EQ(Take(), (Strings{"start 1", "start 8"}));
}

TEST_F(AecFixture, LastFrameRegistrationRoundsTheFrameCountHalfToEven) {
    sf::AnimationClip clip;
    struct Case {
        float length, rate;
        int last;
    };
    // The index is length times rate, rounded, minus one. 0.5 s at 25 is 12.5, which goes to the
    // even 12 and gives 11; 0.45 s at 30 is 13.5, which goes to the even 14 and gives 13. Rounding
    // halves up would turn the first into 12.
    for (const Case c : {Case{0.5f, 25, 11}, Case{1.0f, 30, 29}, Case{0.45f, 30, 13},
                         Case{0.3f, 25, 7}, Case{0.7f, 30, 20}, Case{1.0f, 8, 7}}) {
        clip.length = c.length;
        clip.frameRate = c.rate;
        EXPECT_EQ(AnimationEventController::LastFrameIndex(clip), c.last)
            << c.length << " s at " << c.rate;
    }

    // The same index picks the event: "odd" has 11 as its last frame, so e11 is taken although e12
    // sits on a later one. The callback is stored under the clip with that event's name, like any
    // clip-bound callback.
    EXPECT_TRUE(aec->RegisterLastEvent("odd", Note("odd last")));
    EXPECT_EQ(aec->temporaryEvents.at("odd").front().eventName, "e11");
}

// A start needs an event on frame 0 and a last one needs it exactly on LastFrameIndex; the nearest
// event is not taken instead. Unlike a duplicate key, a miss logs nothing and stores nothing, so
// the return value is the caller's one sign of it.
TEST_F(AecFixture, RegistrationsWithoutAMatchingKeyframeReturnFalseAndNeverRun) {
    sf::LogCapture capture;
    EXPECT_FALSE(aec->RegisterStartEvent("b", Note("b start")));  // no event on frame 0
    EXPECT_FALSE(aec->RegisterLastEvent("c", Note("c last")));    // last event on frame 4 of 8
    EXPECT_FALSE(aec->RegisterLastEvent("nope", Note("nope")));
    aec->Add("c");  // a record without clip is passed over
    EXPECT_FALSE(aec->RegisterStartEvent("c", Note("c start")));
    EXPECT_TRUE(capture.entries().empty());
    EXPECT_TRUE(aec->temporaryEvents.empty());

    // Twelve frames are 1.5 s, enough to carry c past both of its events, so a callback kept by
    // mistake would show up in the journal.
    animator->Play("c");
    engine.RunFrames(12);
    EXPECT_TRUE(Take().empty());
}

// The onKeyframe event of a record decides whether its ID runs anything at all. When it is
// present, its own listeners run and then the callback registered in code; when it is null, the
// registered callback is skipped too.
TEST_F(AecFixture, DataBoundListenersRunFirstAndAbsentEventsRunNothing) {
    // The records follow the controller's clip order, so [0] is a and [2] is c. Index 1 within
    // them is the second event: "hit" in a, "silent" in c.
    auto& records = aec->animationEvents.edit();
    ASSERT_EQ(records.size(), 4u);
    records[0].keyframeEvents[1].onKeyframe->AddListener([] { journal.push_back("data"); });
    records[2].keyframeEvents[1].onKeyframe.reset();  // "silent" has no event in the data
    aec->RegisterEvent("hit", Note("code"));
    aec->RegisterEvent("silent", Note("silent"));

    animator->Play("a");
    engine.RunFrames(2);
    EXPECT_EQ(Take(), (Strings{"data", "code 2"}));
    // The data-bound event is looked up by ID, so clip c's "hit" runs it too; "silent" passes
    // in frame 6 and runs nothing.
    animator->Play("c");
    engine.RunFrames(6);
    EXPECT_EQ(Take(), (Strings{"data", "code 4"}));
    aec->StartAnimationKeyframeEvent("no such id");
    engine.Frame();
    EXPECT_TRUE(Take().empty());
}

// Record names may repeat: Add accepts a second "extra", and Remove takes out one record per call,
// returning false once none is left.
TEST_F(AecFixture, RecordsAnswerContainsRemoveAndIsPlaying) {
    EXPECT_TRUE(aec->Contains("odd"));
    aec->Add("extra");
    aec->Add("extra");
    EXPECT_TRUE(aec->Remove("extra"));
    EXPECT_TRUE(aec->Contains("extra"));
    EXPECT_TRUE(aec->Remove("extra"));
    EXPECT_FALSE(aec->Remove("extra"));

    // No frame is run before the checks: IsPlaying answers for the new clip as soon as Play
    // returns. The index counts as well, so b playing on 0 is not playing on 1.
    aec->Play("b", 0);
    EXPECT_TRUE(aec->IsPlaying("b", 0));
    EXPECT_FALSE(aec->IsPlaying("a", 0));
    EXPECT_TRUE(aec->IsPlaying(animator->controller()->FindClip("b"), 0));
    EXPECT_FALSE(aec->IsPlaying("b", 1));
}

// A clone starts without registered callbacks and has to register its own. Its animator reference
// points at the Animator inside the clone, so playing the clone does not drive the original.
TEST_F(AecFixture, ACopyKeepsTheRecordsButNotTheCallbacks) {
    aec->RegisterEvent("hit", Note("original"));
    sf::Node* copy = engine.Clone(*root);
    auto* other = copy->Find("Model")->GetComponent<AnimationEventController>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->animationEvents.size(), aec->animationEvents.size());
    EXPECT_TRUE(other->temporaryEvents.empty());
    EXPECT_EQ(other->animator.get(), copy->Find("Model")->GetComponent<sf::Animator>());
}

// Tells two things apart: the record table, which clones share until one of them calls edit(), and
// the registered callbacks, which each clone holds for itself. Comparing the addresses of list()
// shows whether a table is shared.
TEST_F(AecFixture, CopiesShareOneTableAndEachRunsItsOwnCallbacks) {
    auto copy = [&](sf::Node& of) {
        sf::Node* node = engine.Clone(of);
        return node->Find("Model")->GetComponent<AnimationEventController>();
    };
    AnimationEventController* first = copy(*root);
    AnimationEventController* second = copy(*root);
    EXPECT_EQ(&first->animationEvents.list(), &aec->animationEvents.list());
    EXPECT_EQ(&second->animationEvents.list(), &aec->animationEvents.list());

    first->RegisterEvent("hit", Note("first"));
    second->RegisterEvent("b", "hit", Note("second on b"));
    first->Play("a", 0);
    second->Play("b", 0);
    engine.RunFrames(8);
    Strings ran = Take();
    // Sorted because the order in which two models deliver within one frame is not what this test
    // checks.
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ(ran, (Strings{"first 2", "second on b 2"}));

    // A listener added to one copy's records makes them its own; the others keep theirs, and
    // a copy of that copy gets a table of its own with the listener in it.
    first->animationEvents.edit()[0].keyframeEvents[1].onKeyframe->AddListener(
        [] { journal.push_back("data"); });
    EXPECT_NE(&first->animationEvents.list(), &aec->animationEvents.list());
    EXPECT_TRUE(second->animationEvents.shared());
    // The component sits on the Model node, while copy() looks for a "Model" below the node it
    // clones, so the climb to the root is needed.
    AnimationEventController* third = copy(*first->node()->root());
    EXPECT_FALSE(third->animationEvents.shared());
    EXPECT_EQ(third->animationEvents[0].keyframeEvents[1].onKeyframe->ListenerCount(), 1u);
    first->Play("a", 0);
    second->Play("a", 0);
    // These are frames 9 to 12. The first copy passes its hit in frame 10 and runs its private
    // data listener and its own callback. The second passes the same keyframe, but the shared
    // table has no listener and its callback is bound to b, so it adds nothing.
    engine.RunFrames(4);
    ran = Take();
    std::sort(ran.begin(), ran.end());
    EXPECT_EQ(ran, (Strings{"data", "first 10"}));

    // After edit() the first copy's table is private, so assigning it duplicates the records; the
    // second copy's table is still shared, so assigning it takes over the very same list.
    AnimationEventController::Records assigned;  // assignment follows the same rule
    assigned = first->animationEvents;
    EXPECT_NE(&assigned.list(), &first->animationEvents.list());
    assigned = second->animationEvents;
    EXPECT_EQ(&assigned.list(), &second->animationEvents.list());
}

// ---- The game's own clip data -------------------------------------------------------------

std::shared_ptr<const sf::AnimatorController> Load(const char* path) {
    auto c = sf::LoadAnimatorController(STILLFIRE_DATA_DIR, path);
    EXPECT_TRUE(c) << path;
    return c;
}

// Runs the fixture on a controller from the data folder, at 60 frames a second unless a derived
// fixture chooses otherwise. Tests at that default rate check the order of the entries rather than
// their frame numbers.
struct GameData : AecFixture {
    explicit GameData(const char* path, float frame = 1.0f / 60.0f)
        : AecFixture(Load(path), frame) {}
    // A static event must sit in the clip that raises it, under its own id.
    bool HasEvent(const char* clip, const char* id) const {
        // The clip has to exist in the controller, since the result of FindClip is dereferenced
        // directly.
        for (const auto& key : animator->controller()->FindClip(clip)->events)
            if (key.id == id)
                return true;
        return false;
    }
};

struct RunnerData : GameData {
    RunnerData() : GameData("Animations/Runner") {}
};

TEST_F(RunnerData, EveryEndOfClipAndStaticEventTheRunnersUseExists) {
    sf::LogCapture capture;
    // Registration succeeds if a clip has an event exactly on its last frame, so this loop fails
    // when a clip's length, frame rate and final keyframe stop agreeing in the data.
    for (const char* clip : {"fall", "standup", "attack", "landing", "block", "slide", "throw"})
        EXPECT_TRUE(aec->RegisterLastEvent(clip, [] {})) << clip;
    struct Static {
        const char* clip;
        const char* id;
    };
    for (const Static s :
         {Static{"fall", "fallVFX"}, Static{"run", "footR"}, Static{"run", "footL"},
          Static{"attack", "attackOn"}, Static{"attack", "attackOff"},
          Static{"landing", "landingVFX"}, Static{"slide", "slideOn"}, Static{"slide", "slideOff"},
          Static{"throw", "throw"}}) {
        EXPECT_TRUE(HasEvent(s.clip, s.id)) << s.id;
        EXPECT_TRUE(aec->RegisterEvent(s.id, [] {}));
        // A clip-bound callback would shadow a static one of the same name.
        if (const auto it = aec->temporaryEvents.find(s.clip); it != aec->temporaryEvents.end()) {
            // The loop above made one registration per clip, so front() is the whole list. "run"
            // got none, which is why the lookup can come back empty.
            EXPECT_NE(it->second.front().eventName, s.id) << s.clip;
        }
    }
    // A key registered twice would have logged an error, so the empty log also shows that the
    // static IDs differ from one another.
    EXPECT_TRUE(capture.entries().empty());
}

// The callbacks drive the sequence: the end of the fall plays the stand-up, whose own last event
// closes it. The test itself plays just the first clip and leaves 3 s for both.
TEST_F(RunnerData, AFallRaisesItsDustAndEndsInAStandUp) {
    aec->RegisterEvent("fallVFX", Note("dust"));
    aec->RegisterLastEvent("fall", [this] {
        journal.push_back("fall end");
        animator->Play("standup");
    });
    aec->RegisterLastEvent("standup", Note("up"));
    // Set before Play so that the whole fall moves the model; the z check at the end adds up the
    // motion of both clips.
    animator->applyRootMotion = true;
    animator->Play("fall");
    engine.RunFor(3.0f);
    const Strings got = Take();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].rfind("dust", 0), 0u);
    EXPECT_EQ(got[1], "fall end");
    EXPECT_EQ(got[2].rfind("up", 0), 0u);
    EXPECT_NEAR(model->position().z, 1.75f, 1e-3f);  // 1.6 falling, 0.15 getting up
}

struct CoverData : GameData {
    // Long frames too: the close can end inside the frame that passes its last event.
    CoverData() : GameData("Animations/SceneTransition", 1.0f / 3.0f) {}
};

TEST_F(CoverData, CloseAndOpenCallBackOnTheirFirstAndLastFrames) {
    EXPECT_TRUE(aec->RegisterStartEvent("idle_to_transition", Note("cover sound")));
    EXPECT_TRUE(aec->RegisterLastEvent("idle_to_transition", Note("covered")));
    // The callback is empty because just the return value matters here: the clip must have an
    // event on frame 0.
    EXPECT_TRUE(aec->RegisterStartEvent("transition_idle", [] {}));
    EXPECT_TRUE(aec->RegisterStartEvent("transition_idle_to_finish", Note("uncover sound")));
    EXPECT_TRUE(aec->RegisterLastEvent("transition_idle_to_finish", Note("uncovered")));
    aec->Play("idle", 0);
    engine.Frame();
    aec->Play("idle_to_transition", 0);
    engine.RunFrames(3);
    // With steps of 1/3 s, the start event raised by Play is delivered in frame 2, and the last
    // event is passed in the second step, no later than 2/3 s into the clip, and delivered in
    // frame 3.
    EXPECT_EQ(Take(), (Strings{"cover sound 2", "covered 3"}));
    // The test does not play this state: the controller's own data moves on from the finished
    // close, just as it goes back to "idle" after the opening below.
    EXPECT_TRUE(animator->IsInState("transition_idle"));
    aec->Play("transition_idle_to_finish", 0);
    engine.RunFrames(3);
    EXPECT_EQ(Take(), (Strings{"uncover sound 5", "uncovered 6"}));
    EXPECT_TRUE(animator->IsInState("idle"));
}

struct BoxData : GameData {
    BoxData() : GameData("Animations/RewardBox") {}
};

// Each clip starts the next from its last event, so one Play carries the box through drop, hover
// and opening. If a clip had no event on its last frame, the chain would stop there and "opened"
// would be missing.
TEST_F(BoxData, TheBoxDropsHoversAndOpens) {
    EXPECT_TRUE(aec->RegisterStartEvent("open", [] { journal.push_back("open sound"); }));
    EXPECT_TRUE(aec->RegisterLastEvent("open", [] { journal.push_back("opened"); }));
    EXPECT_TRUE(aec->RegisterLastEvent("idle_to_spawn", [this] { aec->Play("spawn_idle", 0); }));
    EXPECT_TRUE(aec->RegisterLastEvent("spawn_idle", [this] { aec->Play("open", 0); }));
    EXPECT_TRUE(aec->RegisterEvent("idle_to_spawn22", [] { journal.push_back("drop sound"); }));
    aec->Play("idle_to_spawn", 0);
    engine.RunFor(4.0f);
    EXPECT_EQ(journal, (Strings{"drop sound", "open sound", "opened"}));
}

struct DragonData : GameData {
    DragonData() : GameData("Animations/Dragon") {}
};

// The wind-up leads into the middle part by callback, but the middle part has none registered, so
// the test itself has to play the wind-down. "fire" and "done" must each appear once over the 4 s.
TEST_F(DragonData, TheBreathEndsItsWindUpAndWindDown) {
    EXPECT_TRUE(aec->RegisterLastEvent("FlyFireBreathAttack-Start", [this] {
        journal.push_back("fire");
        aec->Play("FlyFireBreathAttack-Middle", 0);
    }));
    EXPECT_TRUE(aec->RegisterLastEvent("FlyFireBreathAttack-End", [this] {
        journal.push_back("done");
        aec->Play("FlyIdle", 0);
    }));
    aec->Play("FlyFireBreathAttack-Start", 0);
    engine.RunFor(2.0f);
    aec->Play("FlyFireBreathAttack-End", 0);
    engine.RunFor(2.0f);
    EXPECT_EQ(journal, (Strings{"fire", "done"}));
    EXPECT_TRUE(animator->IsInState("FlyIdle"));
}

// ---- Content files --------------------------------------------------------------------------

class Counter : public sf::Component {
public:
    SF_COMPONENT(Counter)
    void Bump() { ++count; }
    // Counted per component, so a clone's calls can be told apart from those of the node it was
    // cloned from.
    int count = 0;
};

// Content can give animationEvents in two forms: a controller path, which yields records for its
// clips, or a list of records that name their clip, keyframes and listeners one by one.
TEST(AnimationEventControllerContent, RecordsComeFromAControllerOrAreListed) {
    sf::Engine engine([] {
        sf::EngineSettings s;
        s.deterministic = true;
        s.deterministicDeltaTime = 1.0f / 30.0f;
        return s;
    }());
    sf::TypeRegistry registry;
    // Types are registered before a template that names them is loaded. Bump is registered by name
    // because the onKeyframe entry below binds to it that way.
    sf::RegisterAnimationTypes(registry);
    Brindle::RegisterAnimationEventControllerType(registry);
    registry.Component<Counter>("Counter").Method("Bump", &Counter::Bump);
    auto& resources =
        engine.AddSystem<sf::Resources>(engine, sf::DataFolder(STILLFIRE_DATA_DIR), registry);

    sf::Node* whole = resources.LoadTemplateFromString(R"({"components": [
        {"type": "Animator", "id": "anim", "controller": "Animations/Runner"},
        {"type": "AnimationEventController", "animator": "anim",
         "animationEvents": "Animations/Runner", "metaFile": {"current": {}}}]})");
    ASSERT_NE(whole, nullptr);
    const auto* all = whole->GetComponent<AnimationEventController>();
    EXPECT_EQ(all->animator.get(), whole->GetComponent<sf::Animator>());
    EXPECT_EQ(all->animationEvents.size(), 8u);  // the runner clips that carry events

    // Only "fallVFX" lists an onKeyframe, so "fall_end" gets a record without an event, which the
    // check on fell further down depends on.
    sf::Node* listed = resources.LoadTemplateFromString(R"({"components": [
        {"type": "Counter", "id": "counter"},
        {"type": "Animator", "controller": "Animations/Runner"},
        {"type": "AnimationEventController", "animationEvents": [
          {"clipName": "fall", "controller": "Animations/Runner", "keyframeEvents": [
            {"ID": "fallVFX", "eventKeyframe": 12,
             "onKeyframe": [{"target": "counter", "method": "Bump"}]},
            {"ID": "fall_end", "eventKeyframe": 35}]}]}]})");
    ASSERT_NE(listed, nullptr);
    // The clone is what plays, so the listener bound to "counter" has to follow from the
    // template's Counter to the clone's.
    sf::Node* model = engine.Clone(*listed);
    auto* aec = model->GetComponent<AnimationEventController>();
    ASSERT_EQ(aec->animationEvents.size(), 1u);
    const auto& events = aec->animationEvents[0].keyframeEvents;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].HasEvent());
    EXPECT_FALSE(events[1].HasEvent());
    EXPECT_EQ(aec->animationEvents[0].clip->name, "fall");

    int fell = 0;
    // True says that a keyframe matches, not that the callback will run: 35 is the last frame
    // index of "fall" (a rounded count of 36), yet delivery passes over an ID whose record has no
    // event.
    EXPECT_TRUE(aec->RegisterLastEvent("fall", [&] { ++fell; }));
    aec->Play("fall", 0);
    engine.RunFor(2.0f);
    EXPECT_EQ(model->GetComponent<Counter>()->count, 1);  // the copy's own counter
    EXPECT_EQ(fell, 0);  // the last event has no data-bound event, so nothing runs

    // Captures from here on, so the message found belongs to this load. One unknown clip name
    // fails the whole template: null comes back and the log names the clip.
    sf::LogCapture capture;
    EXPECT_EQ(resources.LoadTemplateFromString(R"({"components": [
        {"type": "AnimationEventController", "animationEvents": [
          {"clipName": "nope", "controller": "Animations/Runner"}]}]})",
                                               "bad"),
              nullptr);
    EXPECT_TRUE(capture.Contains("the controller has no clip 'nope'"));
}

}  // namespace
