/*
 * Checks layer names, masks and ignored pairs, from the JSON file up to boxes falling in a
 * simulated world. The LayerTable tests write their own Layers.json into a temporary folder and
 * load it from there, while the first test reads the game's table through the fixture. LayerMask's
 * functions are static and work on a table shared by the whole process, so a test that has a world
 * load another folder must load the game's table again before it ends.
 */
#include <fstream>

#include <unistd.h>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"

namespace {
using sftest::PhysicsTest;

// A data folder of its own under the system's temporary folder, removed afterwards.
class DataFolder {
public:
    explicit DataFolder(const std::string& layersJson) {
        static int counter = 0;
        // The process id keeps test programs running side by side apart, the counter keeps folders
        // within one process apart.
        root_ =
            std::filesystem::temp_directory_path() /
            ("stillfire-layers-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // An earlier run with the same process id may have left a folder behind.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "Physics");
        // Empty text writes no file at all, which is how a test asks for a missing one. The stream
        // is a temporary, so the file is closed before the constructor returns.
        if (!layersJson.empty())
            std::ofstream(root_ / "Physics" / "Layers.json") << layersJson;
    }
    ~DataFolder() { std::filesystem::remove_all(root_); }
    const std::filesystem::path& path() const { return root_; }

private:
    std::filesystem::path root_;
};

TEST_F(PhysicsTest, GameLayersByName) {
    EXPECT_EQ(sf::LayerMask::NameToLayer("Default"), 0);
    const int obstacle = sf::LayerMask::NameToLayer("Obstacle");
    // An assertion that ends the test, because an unknown name gives -1 and the shifts below need
    // an index that is not negative.
    ASSERT_GT(obstacle, 0);
    EXPECT_EQ(sf::LayerMask::GetMask({"Obstacle"}), 1u << obstacle);
    for (const char* name : {"Ground", "Actor", "Trigger", "Attack"})
        EXPECT_GE(sf::LayerMask::NameToLayer(name), 0) << name;
    EXPECT_EQ(sf::LayerMask::GetMask({"Obstacle", "Actor"}),
              (1u << obstacle) | (1u << sf::LayerMask::NameToLayer("Actor")));
    EXPECT_EQ(sf::LayerMask::LayerToName(obstacle), "Obstacle");
    EXPECT_EQ(sf::LayerMask::NameToLayer("Nope"), -1);
    sf::LogCapture log;
    // An unknown name adds no bit to the mask and is logged as a warning.
    EXPECT_EQ(sf::LayerMask::GetMask({"Nope"}), 0u);
    EXPECT_TRUE(log.Contains("Nope", sf::LogLevel::Warning));
}

TEST(LayerTable, LoadsNamesAndIgnoredPairs) {
    DataFolder data(R"({
        "layers": {"Default": 0, "Floor": 1, "Ghost": 7},
        "ignoreCollisions": [["Ghost", "Floor"]]
    })");
    bool ok = false;
    const sf::LayerTable t = sf::LayerTable::Load(data.path(), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(t.IndexOf("Floor"), 1);
    EXPECT_EQ(t.IndexOf("Ghost"), 7);
    // The file lists the pair once, as Ghost and Floor, yet it holds in both orders.
    EXPECT_FALSE(t.Collide(7, 1));
    EXPECT_FALSE(t.Collide(1, 7));
    EXPECT_TRUE(t.Collide(1, 1));
    EXPECT_TRUE(t.Collide(0, 7));
}

TEST(LayerTable, MissingOrBrokenFileGivesOnlyDefaultAndOneLineNamingTheField) {
    struct Case {
        std::string content;
        const char* field;  ///< named in the error line
    };
    const Case cases[] = {
        {"", "Layers.json"},
        {"{not json", "Layers.json"},
        {R"({"layers": [1, 2]})", "layers: expected an object"},
        {R"({"layers": {"Floor": 1, "Huge": 40}})", "layers.Huge: "},
        {R"({"layers": {"Floor": 1, "Neg": -1}})", "layers.Neg: "},
        {R"({"layers": {"Floor": 1, "Text": "3"}})", "layers.Text: expected a"},
        {R"({"layers": {"Ghost": 7, "Twin": 7}})", "layers.Twin: index 7 is Ghost's already"},
        {R"({"layers": {"Floor": 1}, "ignoreCollisions": [["Floor", "Missing"]]})",
         "ignoreCollisions[0]: expected the names of two layers"},
        {R"({"layers": {"Floor": 1}, "ignoreCollisions": ["junk"]})", "ignoreCollisions[0]: "},
        {R"({"layers": {"Floor": 1}, "colours": {}})", "colours: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        DataFolder data(c.content);
        sf::LogCapture log;
        // Starts as true, so the false expected below has to come from Load.
        bool ok = true;
        const sf::LayerTable t = sf::LayerTable::Load(data.path(), &ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(t.IndexOf("Default"), 0);
        // One bad entry discards the whole table: Floor is valid beside "Huge": 40 and still must
        // not be there.
        EXPECT_EQ(t.IndexOf("Floor"), -1);
        EXPECT_TRUE(t.Collide(3, 9));
        EXPECT_EQ(log.Count(sf::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(c.field, sf::LogLevel::Error)) << c.field;
    }
}

TEST(LayerTable, IgnoredLayersPassThroughEachOther) {
    DataFolder data(R"({"layers": {"Default": 0, "Floor": 1, "Ghost": 2},
                        "ignoreCollisions": [["Ghost", "Floor"]]})");
    {
        // The block destroys the engine and its world before the table is replaced below.
        sf::EngineSettings s;
        s.deterministic = true;
        sf::Engine engine(s);
        engine.AddSystem<sf::PhysicsWorld>(data.path());
        sf::Node* floor = engine.CreateNode("Floor");
        floor->SetLayer(1);
        floor->AddComponent<sf::BoxCollider>()->SetSize({20, 1, 20});
        std::vector<sf::Node*> boxes;
        for (int layer : {0, 2}) {
            sf::Node* n = engine.CreateNode("Box");
            n->SetLayer(layer);
            // Layer 0 lands at x = 0 and layer 2 at x = 4, both over the floor, which reaches from
            // -10 to 10, and too far apart to touch.
            n->SetPosition({layer * 2.0f, 3, 0});
            n->AddComponent<sf::BoxCollider>();
            n->AddComponent<sf::Rigidbody>();
            boxes.push_back(n);
        }
        for (int i = 0; i < 100; ++i)
            engine.Step(0.02f);
        // The floor's top is at 0.5, so a box 1 high comes to rest with its centre at 1.
        EXPECT_NEAR(boxes[0]->position().y, 1.0f, 0.05f) << "Default rests on the floor";
        EXPECT_LT(boxes[1]->position().y, -5.0f) << "Ghost falls through";
    }
    sf::LayerMask::LoadTable(STILLFIRE_DATA_DIR);  // the game's table for the other tests
}

}  // namespace
