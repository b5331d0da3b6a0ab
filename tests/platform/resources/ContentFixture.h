/*
 * Shared ground for the content tests: a temporary data folder, a set of test types and a fixture
 * that ties them to an engine. A test writes JSON with data.Write and loads it through resources,
 * which looks in that folder and knows the types from RegisterTestTypes. Mover records its hooks
 * and method calls in counters, and LogCapture holds the messages, so a test can check both what
 * was built and what was reported.
 */
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TypeRegistry.h"

namespace sftest {

/// A data folder of its own under the system's temporary folder, removed afterwards.
class TempDataFolder {
public:
    // The process id separates test programs running at the same time, and the counter separates
    // folders within one program. Ids are reused, so anything left under the same name is removed
    // first.
    TempDataFolder() {
        static std::atomic<int> counter{0};
        root_ =
            std::filesystem::temp_directory_path() /
            ("stillfire-content-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempDataFolder() {
        std::error_code ec;
        // The overload with an error code does not throw on a file system error, which inside a
        // destructor would end the program.
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    /// Writes `<root>/<resourcePath>.json`.
    void Write(const std::string& resourcePath, std::string_view text) const {
        // The path may contain folders: "Stages/One" becomes Stages/One.json under the root, and
        // the parent folder is created first.
        const auto file = root_ / (resourcePath + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the text is in the
        // file when Write returns.
        std::ofstream(file) << text;
    }

private:
    std::filesystem::path root_;
};

// ---- Types used by the content tests ----------------------------------------------------------

enum class Kind { Common = 0, Tank = 1, Runner = 2 };
// The values are separate bits and can be combined: Red and Blue together are 5.
enum class Flags : int { None = 0, Red = 1, Green = 2, Blue = 4 };

struct Spawn {
    Kind kind = Kind::Common;
    int count = 0;
};

struct Stage {
    std::string sceneName;
    float time = 60;
    int reward = 100;
    bool hard = false;
    double ratio = 0.5;
    Flags flags = Flags::None;
    glm::vec3 offset{0};
    glm::quat turn{1, 0, 0, 0};
    std::vector<Spawn> spawns;
    std::vector<int> lanes;
    // Points to another asset of the same type, so stages can form a chain.
    sf::AssetRef<Stage> next;
};

/// Counts its hooks; the fields cover references of every kind.
class Mover : public sf::Component {
public:
    SF_COMPONENT(Mover)
    float speed = 1;
    sf::Ref<sf::Node> target;
    sf::Ref<Mover> peer;
    std::vector<sf::Ref<sf::Node>> waypoints;
    sf::TemplateRef projectile;
    sf::AssetRef<Stage> stage;
    sf::Event<> onArrive;
    // The counters and heard are not registered in RegisterTestTypes, so content has no field name
    // for them. They change through the hooks and methods below.
    int awakeCount = 0;
    int destroyCount = 0;
    int pings = 0;
    std::vector<std::string> heard;

    void Awake() override { ++awakeCount; }
    void OnDestroy() override { ++destroyCount; }
    void Ping() { ++pings; }
    void Say(const std::string& text) { heard.push_back(text); }
};

class Spinner : public sf::Component {
public:
    SF_COMPONENT(Spinner)
    glm::vec3 axis{0, 1, 0};
};

/// A component whose fields partly live in a registered base.
class FastMover : public Mover {
public:
    SF_COMPONENT(FastMover)
    float boost = 2;
};

// The strings are the names that content uses, so renaming a member in C++ leaves the JSON valid
// as long as its string stays.
inline void RegisterTestTypes(sf::TypeRegistry& r) {
    r.Enum<Kind>("Kind")
        .Value("Common", Kind::Common)
        .Value("Tank", Kind::Tank)
        .Value("Runner", Kind::Runner);
    r.Enum<Flags>("Flags")
        .Flags()
        .Value("Red", Flags::Red)
        .Value("Green", Flags::Green)
        .Value("Blue", Flags::Blue);
    r.Struct<Spawn>("Spawn").Field("kind", &Spawn::kind).Field("count", &Spawn::count);
    r.Asset<Stage>("Stage")
        .Field("sceneName", &Stage::sceneName)
        .Field("time", &Stage::time)
        .Field("reward", &Stage::reward)
        .Field("hard", &Stage::hard)
        .Field("ratio", &Stage::ratio)
        .Field("flags", &Stage::flags)
        .Field("offset", &Stage::offset)
        .Field("turn", &Stage::turn)
        .Field("spawns", &Stage::spawns)
        .Field("lanes", &Stage::lanes)
        .Field("next", &Stage::next);
    r.Component<Mover>("Mover")
        .Field("speed", &Mover::speed)
        .Field("target", &Mover::target)
        .Field("peer", &Mover::peer)
        .Field("waypoints", &Mover::waypoints)
        .Field("projectile", &Mover::projectile)
        .Field("stage", &Mover::stage)
        .Field("onArrive", &Mover::onArrive)
        .Method("Ping", &Mover::Ping)
        .Method("Say", &Mover::Say);
    r.Component<Spinner>("Spinner").Field("axis", &Spinner::axis);
    // Registers just its own field; speed, target and the others come in through Base<Mover>.
    r.Component<FastMover>("FastMover").Base<Mover>().Field("boost", &FastMover::boost);
    r.Layer("Obstacle", 8);
}

inline sf::EngineSettings Deterministic() {
    sf::EngineSettings s;
    s.deterministic = true;
    return s;
}

/// An engine whose content comes from a temporary data folder, with the test types.
class ContentTest : public ::testing::Test {
protected:
    ContentTest() {
        // The types are registered before Resources receives the registry and before any test
        // loads content.
        RegisterTestTypes(registry);
        resources = &engine.AddSystem<sf::Resources>(engine, sf::DataFolder(data.root()), registry);
    }

    /// The errors logged, one text.
    std::string Errors() const {
        // Each message ends with a newline, and the text is empty when no error was logged.
        // Warnings are left out.
        std::string out;
        for (const auto& e : log.entries())
            if (e.level == sf::LogLevel::Error)
                out += e.message + "\n";
        return out;
    }

    // The order matters: members are destroyed in reverse, so the engine with its systems goes
    // first, while the log, the registry and the folder still exist.
    TempDataFolder data;
    sf::TypeRegistry registry;
    sf::LogCapture log;
    sf::Engine engine{Deterministic()};
    sf::Resources* resources = nullptr;
};

}  // namespace sftest
