/*
 * Writes small JSON files into a temporary data folder and checks what comes back through
 * Resources, from field conversion and caching to error texts. Further tests cover the type
 * registry that maps names in content to C++ types, and DataFolder, which picks the content root
 * and judges resource paths. Tests built on the fixture share its folder, registry and captured
 * log. The DataFolder tests that change STILLFIRE_DATA alter state of the whole process, so they
 * save the variable first and put it back at the end.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ContentFixture.h"
#include "platform/resources/DataFolder.h"

namespace sftest {
namespace {

using DataAssetTest = ContentTest;

TEST_F(DataAssetTest, LoadsEveryFieldKindOnceAndShares) {
    data.Write("Stages/Stage2", R"({"type": "Stage", "reward": 7})");
    data.Write("Stages/Stage1", R"({
        // comments are allowed in content files
        "type": "Stage",
        "sceneName": "Course1",
        "time": 45.5,
        "hard": true,
        "ratio": 0.25,
        "flags": ["Red", "Blue"],
        "offset": [1, 2, 3],
        "turn": [0, 90, 0],
        "spawns": [{"kind": "Tank", "count": 3}, {"kind": 2}],
        "lanes": [4, 5],
        "next": "Stages/Stage2"
    })");

    auto stage = resources->Load<Stage>("Stages/Stage1");
    ASSERT_NE(stage, nullptr) << Errors();
    EXPECT_EQ(stage->sceneName, "Course1");
    EXPECT_FLOAT_EQ(stage->time, 45.5f);
    EXPECT_EQ(stage->reward, 100);  // missing: the C++ default stays
    EXPECT_TRUE(stage->hard);
    EXPECT_DOUBLE_EQ(stage->ratio, 0.25);
    // The listed names are combined into one flag value, here 5, rather than kept as a list.
    EXPECT_EQ(stage->flags, static_cast<Flags>(5));
    EXPECT_EQ(stage->offset, glm::vec3(1, 2, 3));
    // Three numbers are Euler angles in degrees. Turning 90 about y takes +z to +x, and the
    // tolerance absorbs float rounding.
    const glm::vec3 forward = stage->turn * glm::vec3(0, 0, 1);  // heading 90 faces +x
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    ASSERT_EQ(stage->spawns.size(), 2u);
    EXPECT_EQ(stage->spawns[0].kind, Kind::Tank);
    EXPECT_EQ(stage->spawns[0].count, 3);
    // An enum may be given by number as well as by name: this entry says 2, the one before it
    // "Tank".
    EXPECT_EQ(stage->spawns[1].kind, Kind::Runner);
    EXPECT_EQ(stage->lanes, (std::vector<int>{4, 5}));
    ASSERT_NE(stage->next, nullptr);
    EXPECT_EQ(stage->next->reward, 7);

    // Parsed once: later loads share the same record, as do references to it.
    EXPECT_EQ(resources->Load<Stage>("Stages/Stage1"), stage);
    EXPECT_EQ(resources->Load<Stage>("Stages/Stage2"), stage->next);
    EXPECT_TRUE(Errors().empty()) << Errors();
}

TEST_F(DataAssetTest, LoadAllTakesThisTypeDirectlyUnderTheFolderInFileNameOrder) {
    data.Write("Stages/b", R"({"type": "Stage", "reward": 2})");
    data.Write("Stages/a", R"({"type": "Stage", "reward": 1})");
    data.Write("Stages/c", R"({"type": "Stage", "reward": 3})");
    data.Write("Stages/Other", R"({"name": "NotAStage", "components": []})");  // a template
    data.Write("Stages/Deeper/d", R"({"type": "Stage", "reward": 4})");
    data.Write("Stages/broken", R"({"type": "Stage", "reward": "lots"})");
    data.Write("Stages/typo", R"({"type": "Stgae", "reward": 5})");

    auto all = resources->LoadAll<Stage>("Stages");
    // Seven files were written and three count: Other is no Stage, Deeper/d lies one folder down,
    // broken has text where a number belongs, and typo names an unknown type. One bad file does
    // not stop the rest from loading.
    ASSERT_EQ(all.size(), 3u);
    // The files were written as b, a, c, so rewards of 1, 2, 3 show sorting by name and not by
    // creation.
    EXPECT_EQ(all[0]->reward, 1);
    EXPECT_EQ(all[1]->reward, 2);
    EXPECT_EQ(all[2]->reward, 3);
    EXPECT_EQ(all[0], resources->Load<Stage>("Stages/a"));  // cached like single loads
    // The broken record is skipped, and said so.
    EXPECT_NE(Errors().find("Stages/broken.json: reward: expected a whole number"),
              std::string::npos)
        << Errors();
    // A misspelt type is reported instead of being passed over as some other kind of asset, so a
    // typing error in content does not go unnoticed.
    EXPECT_NE(Errors().find("Stages/typo.json: type: not a registered type"), std::string::npos)
        << Errors();

    EXPECT_TRUE(resources->LoadAll<Stage>("Missing").empty());
}

TEST_F(DataAssetTest, UnusedAssetsAreDroppedOnlyWhenNobodyHoldsThem) {
    data.Write("A", R"({"type": "Stage", "reward": 1})");
    data.Write("B", R"({"type": "Stage", "reward": 2})");
    auto held = resources->Load<Stage>("A");
    // The result is discarded at once, leaving the cache as the only holder of B. A is still held
    // by the test, so the unload drops exactly one.
    resources->Load<Stage>("B");
    EXPECT_EQ(resources->UnloadUnusedAssets(), 1u);
    EXPECT_EQ(resources->cachedAssetCount(), 1u);
    EXPECT_EQ(resources->Load<Stage>("A"), held);
}

TEST_F(DataAssetTest, LoadsFromStringWithoutCaching) {
    auto stage = resources->LoadFromString<Stage>(R"({"type": "Stage", "time": 3})", "inline");
    ASSERT_NE(stage, nullptr) << Errors();
    EXPECT_FLOAT_EQ(stage->time, 3.0f);
    EXPECT_EQ(resources->cachedAssetCount(), 0u);

    // A rotation may also be written as a quaternion [x, y, z, w]; it is normalised.
    auto turned = resources->LoadFromString<Stage>(R"({"type": "Stage", "turn": [0, 2, 0, 2]})");
    // Four numbers select the quaternion form. [0, 2, 0, 2] scales to about [0, 0.707, 0, 0.707],
    // a 90 degree turn about y, so forward again becomes +x.
    ASSERT_NE(turned, nullptr) << Errors();
    EXPECT_NEAR((turned->turn * glm::vec3(0, 0, 1)).x, 1.0f, 1e-5f);
}

TEST_F(DataAssetTest, SeveralEnginesLoadAtOnceOnTheirOwnThreads) {
    data.Write("Stages/Stage1", R"({"type": "Stage", "spawns": [{"kind": "Tank", "count": 2}]})");
    std::vector<std::thread> threads;
    // Atomic because four threads add to it. They count successes and leave the check to the main
    // thread after the joins.
    std::atomic<int> good{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            // Engine and Resources are created inside the thread, so each thread has a cache of
            // its own, while the registry and the folder on disk are the same for all four.
            sf::Engine e(Deterministic());
            auto& r = e.AddSystem<sf::Resources>(e, sf::DataFolder(data.root()), registry);
            for (int i = 0; i < 20; ++i) {
                auto s = r.Load<Stage>("Stages/Stage1");
                if (s && s->spawns.size() == 1 && s->spawns[0].kind == Kind::Tank)
                    ++good;
                // Here s still holds the record, so this runs the unload against an asset in use;
                // the next round loads it again.
                r.UnloadUnusedAssets();
            }
        });
    }
    for (auto& t : threads)
        t.join();
    // 4 threads times 20 loads; a single failed or half-read record would make it less.
    EXPECT_EQ(good.load(), 80);
}

TEST(TypeRegistry, RegisteringAgainIsHarmlessAndAClashingNameIsRefused) {
    sf::LogCapture log;
    sf::TypeRegistry r;
    RegisterTestTypes(r);
    RegisterTestTypes(r);  // e.g. two engines each running the registration
    EXPECT_EQ(log.Count(sf::LogLevel::Error), 0u);
    ASSERT_NE(r.Find("Mover"), nullptr);
    // Lookup by C++ type and by name must lead to the same entry.
    EXPECT_EQ(r.Find<Mover>(), r.Find("Mover"));
    EXPECT_EQ(r.Find("Mover")->fields.size(), 7u);

    r.Component<Spinner>("Mover");  // another type under a taken name
    EXPECT_TRUE(log.Contains("'Mover' is already registered", sf::LogLevel::Error));
    // The first registration wins: after the clash the name still stands for Mover.
    EXPECT_EQ(r.Find("Mover")->type, std::type_index(typeid(Mover)));
    EXPECT_EQ(r.LayerIndex("Obstacle"), 8);
    EXPECT_EQ(r.LayerIndex("Default"), 0);
    // An unknown layer gives -1, which cannot be mistaken for Default at 0.
    EXPECT_EQ(r.LayerIndex("Nope"), -1);
}

// ---- The data folder --------------------------------------------------------------------------

TEST(DataFolder, CommandLineBeatsEnvironmentWhichBeatsTheExecutableFolder) {
    const char* saved = std::getenv("STILLFIRE_DATA");
    // The text is copied because changing the environment may invalidate the pointer from getenv.
    // Afterwards saved only tells whether the variable was set at all.
    const std::string restore = saved ? saved : "";
    ::setenv("STILLFIRE_DATA", "/from/env", 1);

    auto root = [](std::optional<std::filesystem::path> given) {
        return sf::DataFolder::Locate(given, "game").folder.root();
    };
    EXPECT_EQ(root("/from/args"), "/from/args");
    EXPECT_EQ(root(std::nullopt), "/from/env");

    ::unsetenv("STILLFIRE_DATA");
    // Without either: the source tree's data folder, found above the test executable.
    const auto found = root(std::nullopt);
    // Both sides are brought to canonical form, as the same folder may be reached by differently
    // spelt paths.
    EXPECT_EQ(std::filesystem::weakly_canonical(found),
              std::filesystem::weakly_canonical(STILLFIRE_DATA_DIR));

    if (saved)
        ::setenv("STILLFIRE_DATA", restore.c_str(), 1);
}

TEST(DataFolder, NearTheProgramBesideItThenInTheInstallPrefixThenAboveIt) {
    const char* saved = std::getenv("STILLFIRE_DATA");
    const std::string restore = saved ? saved : "";
    ::unsetenv("STILLFIRE_DATA");
    using Origin = sf::DataFolder::Location::Origin;
    TempDataFolder temp;
    // Deep enough that the few levels searched above the program stay inside the folder.
    const std::filesystem::path top = temp.root() / "a" / "b" / "c" / "d";
    auto locate = [&](const std::filesystem::path& program) {
        return sf::DataFolder::Locate(std::nullopt, top / program);
    };

    // Nothing has been created yet, so the search ends empty. The message must fit on one line and
    // name both ways to supply a folder.
    const auto none = locate("prefix/bin");
    EXPECT_EQ(none.origin, Origin::None);
    EXPECT_FALSE(none.exists);
    const std::string line = none.Problem();
    EXPECT_NE(line.find("no content folder"), std::string::npos) << line;
    EXPECT_NE(line.find("--data"), std::string::npos) << line;
    EXPECT_NE(line.find("STILLFIRE_DATA"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);

    std::filesystem::create_directories(top / "prefix/share/stillfire/data");
    const auto installed = locate("prefix/bin");
    EXPECT_EQ(installed.origin, Origin::Program);
    // From prefix/bin the search goes up to the prefix and down into share/stillfire/data.
    EXPECT_EQ(installed.folder.root(), top / "prefix/share/stillfire/data");
    EXPECT_EQ(installed.Problem(), "");

    std::filesystem::create_directories(top / "prefix/bin/data");
    // The installed folder from the step above still exists, so this shows that the one beside the
    // program is preferred.
    EXPECT_EQ(locate("prefix/bin").folder.root(), top / "prefix/bin/data");

    std::filesystem::create_directories(top / "build/data");  // a build folder's link
    // There is no data folder in build/src and no share folder under build, so the one in the
    // parent is found.
    EXPECT_EQ(locate("build/src").folder.root(), top / "build/data");

    if (saved)
        ::setenv("STILLFIRE_DATA", restore.c_str(), 1);
}

TEST(DataFolder, AGivenFolderThatIsNotThereIsOneLineNamingHowItWasGiven) {
    const char* saved = std::getenv("STILLFIRE_DATA");
    const std::string restore = saved ? saved : "";
    TempDataFolder temp;
    const std::string missing = (temp.root() / "missing").string();

    // A folder given explicitly remains the choice even when it is missing; the result says so
    // instead of falling back to another place.
    const auto given = sf::DataFolder::Locate(std::filesystem::path(missing), temp.root());
    EXPECT_FALSE(given.exists);
    EXPECT_NE(given.Problem().find("--data"), std::string::npos) << given.Problem();
    EXPECT_NE(given.Problem().find(missing), std::string::npos) << given.Problem();

    ::setenv("STILLFIRE_DATA", missing.c_str(), 1);
    const auto fromEnv = sf::DataFolder::Locate(std::nullopt, temp.root());
    EXPECT_EQ(fromEnv.origin, sf::DataFolder::Location::Origin::Environment);
    EXPECT_NE(fromEnv.Problem().find("STILLFIRE_DATA"), std::string::npos) << fromEnv.Problem();
    ::setenv("STILLFIRE_DATA", temp.root().c_str(), 1);
    EXPECT_EQ(sf::DataFolder::Locate(std::nullopt, temp.root()).Problem(), "");

    // The variable now points at this test's own folder, so it has to be removed if it was not set
    // before.
    if (saved)
        ::setenv("STILLFIRE_DATA", restore.c_str(), 1);
    else
        ::unsetenv("STILLFIRE_DATA");
}

TEST(DataFolder, ResourcePathsStayInsideTheFolder) {
    // A dot within a name, as in b.c, is fine; only whole segments of one or two dots are refused.
    for (const char* good : {"Stage1", "GameDifficultyDatas/Stage1", "a/b.c/d"})
        EXPECT_TRUE(sf::DataFolder::IsSafeResourcePath(good)) << good;
    // The path is judged by its text, not by where it would lead: a/./b would stay inside and is
    // still refused. Empty segments, backslashes and drive letters are rejected too.
    for (const char* bad : {"", "/etc/passwd", "../secret", "a/../../b", "a/..", "./a", "a//b",
                            "a/", "a\\..\\b", "C:/x", "a/./b"})
        EXPECT_FALSE(sf::DataFolder::IsSafeResourcePath(bad)) << bad;
}

TEST_F(DataAssetTest, EscapingPathsAreRefusedAndNamed) {
    // A real file just outside the data folder, which an escape would reach.
    const std::string outside = "../" + data.root().filename().string() + "-outside";
    data.Write(outside, R"({"type": "Stage"})");
    for (const std::string& path : {outside, std::string("/etc/passwd"), "Stages/../" + outside}) {
        // Cleared each round so that the message found below belongs to this path and not to an
        // earlier one.
        log.Clear();
        EXPECT_EQ(resources->Load<Stage>(path), nullptr);
        EXPECT_EQ(resources->LoadTemplate(path), nullptr);
        EXPECT_NE(Errors().find("refused resource path '" + path + "'"), std::string::npos)
            << Errors();
    }
    EXPECT_TRUE(resources->LoadAll<Stage>("..").empty());
    EXPECT_TRUE(log.Contains("refused resource folder '..'", sf::LogLevel::Error));

    // A path written in content is refused the same way, and the field is named.
    data.Write("Sneaky", R"({"type": "Stage", "next": ")" + outside + R"("})");
    log.Clear();
    // A reference that cannot be loaded fails the whole record, so the caller gets null and not a
    // Stage with an empty next.
    EXPECT_EQ(resources->Load<Stage>("Sneaky"), nullptr);
    EXPECT_NE(Errors().find("Sneaky.json: next: cannot load Stage '" + outside + "'"),
              std::string::npos)
        << Errors();
    // The file lies beside the data folder, not in it, so the test removes it itself.
    std::filesystem::remove(data.root() / (outside + ".json"));
}

}  // namespace
}  // namespace sftest
