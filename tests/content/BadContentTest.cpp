// Broken content is an error, never a match: each case copies the shipped content folder,
// breaks one thing in it and runs the real executable on the copy.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "platform/core/Hash.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

/// A copy of the shipped data folder under the temporary folder, removed afterwards.
class ContentCopy {
public:
    // The process id keeps test programs running side by side apart, and the counter keeps copies
    // within one process apart: process 4242 makes names ending in -4242-0, then -4242-1.
    ContentCopy() {
        static std::atomic<int> counter{0};
        root_ = fs::temp_directory_path() / ("stillfire-bad-content-" + std::to_string(::getpid()) +
                                             "-" + std::to_string(counter++));
        // Process ids are reused, so a folder left by a run that was killed may already have this
        // name. Its files would otherwise mix with the fresh copy.
        fs::remove_all(root_);
        fs::copy(STILLFIRE_DATA_DIR, root_, fs::copy_options::recursive);
    }
    ~ContentCopy() {
        std::error_code ec;
        // The overload with an error code does not throw. An exception leaving a destructor would
        // end the whole test program.
        fs::remove_all(root_, ec);
    }
    // Two objects with the same root would both delete it, and the first one gone would take the
    // folder from the other.
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    const fs::path& root() const { return root_; }
    // A file that cannot be opened gives an empty string, which Read then turns into a parse
    // exception.
    std::string Text(const std::string& file) const {
        std::ifstream in(root_ / file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteText(const std::string& file, const std::string& text) const {
        std::ofstream(root_ / file) << text;
    }
    Json Read(const std::string& file) const {
        // Comments are accepted in the input but are not part of the parsed value, so a file that
        // goes through Edit comes back without them.
        return Json::parse(Text(file), nullptr, true, /*ignore_comments=*/true);
    }
    void Write(const std::string& file, const Json& json) const { WriteText(file, json.dump(1)); }
    /// Reads, changes and writes back one file.
    void Edit(const std::string& file, const std::function<void(Json&)>& change) const {
        Json json = Read(file);
        change(json);
        Write(file, json);
    }
    // Works for a single file and for a whole folder, and a path that does not exist is no error,
    // so a misspelt name goes unnoticed here.
    void Remove(const std::string& file) const { fs::remove_all(root_ / file); }

private:
    fs::path root_;
};

using GameRun = sftest::ProgramRun;

/// Runs the game's executable with `args` on the content folder `data`, after the shell
/// commands `before` (limits, variables).
GameRun RunGame(const fs::path& data, const std::string& args, const std::string& before = "") {
    // `before` is put directly in front of the quoted executable, so it must end in a way the
    // shell can continue from: a variable assignment with a space after it, or a command closed
    // with a semicolon.
    return sftest::RunProgram(
        before + "'" + STILLFIRE_EXECUTABLE + "' " + args + " --data '" + data.string() + "'",
        data);
}

/// Whether a line of `text` starts with `prefix` and goes on with `pattern`, where "..."
/// stands for any text.
bool HasLine(const std::string& text, const std::string& prefix, const std::string& pattern) {
    // The pattern is cut at each "..." into pieces that must occur in order. The first has to
    // stand right after the prefix, later ones may stand anywhere after the piece before. Nothing
    // ties the last piece to the line's end, so a pattern may stop early: "index: 0 is out of
    // range" also accepts a longer explanation.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(prefix))
            continue;
        size_t at = prefix.size();
        size_t from = 0;
        bool first = true;
        bool ok = true;
        // `from` equals the size when a pattern is empty or ends in "...". That last piece is
        // empty and matches at once, so either form is accepted.
        while (ok && from <= pattern.size()) {
            // Without a further "..." the find gives npos, and the minimum makes the piece run to
            // the pattern's end. In "nodes[31].children[0]...children[0]: nodes" the first gap is
            // at 21, so the next piece starts at 24.
            const size_t gap = std::min(pattern.find("...", from), pattern.size());
            const std::string piece = pattern.substr(from, gap - from);
            // `at` is within the line here, since the line starts with the prefix, so compare
            // cannot throw for its position.
            const size_t found =
                first ? (line.compare(at, piece.size(), piece) == 0 ? at : std::string::npos)
                      : line.find(piece, at);
            ok = found != std::string::npos;
            // After a miss this value is meaningless, but `ok` is false by then and the loop ends
            // before using it.
            at = found + piece.size();
            from = gap + 3;
            first = false;
        }
        if (ok)
            return true;
    }
    return false;
}

/// The node of a course scene that carries a component of that type, and the component.
Json& ComponentOf(Json& scene, const std::string& type) {
    // Looks at the top-level nodes and not at their children, and takes the first match. The
    // reference points into `scene`, so assigning through it changes the document that Edit writes
    // back.
    for (Json& node : scene["nodes"])
        for (Json& c : node["components"])
            if (c["type"] == type)
                return c;
    // Throwing makes a case fail loudly when the shipped scene no longer has the component, rather
    // than running the game on a copy that was not broken.
    throw std::runtime_error("no " + type);
}
Json& NodeNamed(Json& scene, const std::string& name) {
    for (Json& node : scene["nodes"])
        if (node["name"] == name)
            return node;
    throw std::runtime_error("no node " + name);
}
Json& ClipNamed(Json& controller, const std::string& name) {
    for (Json& clip : controller["clips"])
        if (clip["name"] == name)
            return clip;
    throw std::runtime_error("no clip " + name);
}

const std::string kCourse = "Scenes/Course1.json";
const std::string kStage = "GameDifficultyDatas/Stage1.json";
const std::string kDragonClips = "Animations/Dragon.json";

// The setters from here on do not touch a file themselves. They return the change as a function,
// with their arguments captured by value, because the table of cases is built long before a test
// applies it to its own copy. A nullptr passed as `value` is written as a JSON null.
std::function<void(const ContentCopy&)> SetInMatch(std::string field, Json value) {
    return [field, value](const ContentCopy& c) {
        c.Edit(kCourse, [&](Json& s) { ComponentOf(s, "Ingame")[field] = value; });
    };
}
std::function<void(const ContentCopy&)> SetInStage(std::string field, Json value) {
    return [field, value](const ContentCopy& c) {
        c.Edit(kStage, [&](Json& s) { s[field] = value; });
    };
}
// Changes the first spawn entry alone. The player is counted on top: 20 runners make 21, one more
// than the 20 cells of the start grid.
std::function<void(const ContentCopy&)> SetSpawnCount(Json count) {
    return [count](const ContentCopy& c) {
        c.Edit(kStage, [&](Json& s) { s["enemySpawnDatas"][0]["count"] = count; });
    };
}
std::function<void(const ContentCopy&)> SetGrid(Json rows, Json columns) {
    return [rows, columns](const ContentCopy& c) {
        c.Edit(kCourse, [&](Json& s) {
            Json& grid = ComponentOf(s, "VTXGrid");
            grid["row"] = rows;
            grid["column"] = columns;
        });
    };
}
/// Changes the JSON text of the wind-up clip's event, where numbers beyond a double's range
/// can be written.
std::function<void(const ContentCopy&)> SetInBreathClip(std::string field, std::string number) {
    return [field, number](const ContentCopy& c) {
        c.Edit(kDragonClips, [&](Json& a) {
            // The event's frame lies in the clip's first event, while the other fields lie on the
            // clip itself. The string "@" marks the place for the number.
            Json& clip = ClipNamed(a, "FlyFireBreathAttack-Start");
            (field == "frame" ? clip["events"][0] : clip)[field] = "@";
        });
        std::string text = c.Text(kDragonClips);
        // The three characters replaced are the mark with both its quotes, so the number stands in
        // the file as a bare JSON number, spelt exactly as given. Should the mark not be found,
        // replace throws and the test fails.
        text.replace(text.find("\"@\""), 3, number);
        c.WriteText(kDragonClips, text);
    };
}
/// A chain of nodes `depth` deep added to the course.
std::function<void(const ContentCopy&)> NestNodes(int depth) {
    // The chain is put together as text and spliced in, so this program does not build or dump a
    // tree that deep. A depth of 2 gives Link, Link, End: `depth` links and one closing node.
    return [depth](const ContentCopy& c) {
        std::string chain;
        for (int i = 0; i < depth; ++i)
            chain += R"({"name": "Link", "children": [)";
        chain += R"({"name": "End"})";
        for (int i = 0; i < depth; ++i)
            chain += "]}";
        Json scene = c.Read(kCourse);
        // The chain becomes the last top-level node of the course, so the index 31 in the expected
        // message depends on how many nodes the shipped course has.
        scene["nodes"].push_back("@");
        std::string text = scene.dump();
        text.replace(text.find("\"@\""), 3, chain);
        c.WriteText(kCourse, text);
    };
}

// One way to break the content and the error it must give. `change` gets a fresh copy for each
// case, so cases cannot affect one another.
struct BadContent {
    // Also the name of the generated test, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::function<void(const ContentCopy&)> change;
    std::string file;  ///< the file the error line names, relative to the content folder
    /// What follows "<file>: " in the error line; "..." stands for any text.
    std::string field;
    // Cases that leave this out play a headless match. A case that must fail in another mode as
    // well gives its own arguments.
    const char* args = "--headless --stage 1";
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter.
// Without it, the bytes of the struct would be printed.
void PrintTo(const BadContent& c, std::ostream* os) {
    *os << c.name;
}

// The table is built once, on the first call. A new case needs the change, the file to be blamed
// and the start of the message. The blamed file need not be the changed one: an enemy template
// that is removed is reported against the stage that asks for it.
const std::vector<BadContent>& Cases() {
    static const std::vector<BadContent> cases = {
        // Required references of the match, null or dangling.
        {"PlayerNull", SetInMatch("player", nullptr), kCourse, "nodes[0].components[0].player"},
        {"PlayerDangling", SetInMatch("player", "nobody"), kCourse,
         "nodes[0].components[0].player: no node or component has the id 'nobody'"},
        {"StartGridMissing",
         [](const ContentCopy& c) {
             // The key is removed here, where the null cases keep it with an empty value. Both
             // must be reported under the same field path.
             c.Edit(kCourse, [](Json& s) { ComponentOf(s, "Ingame").erase("startGrid"); });
         },
         kCourse, "nodes[0].components[0].startGrid"},
        {"StartLineMissing",
         [](const ContentCopy& c) {
             c.Edit(kCourse, [](Json& s) {
                 Json& components = NodeNamed(s, "StartGrid")["components"];
                 // Erased by position, so this relies on the StartLine being the second component
                 // of that node.
                 components.erase(components.begin() + 1);  // the StartLine
             });
         },
         kCourse, "nodes[0].components[0].startGrid: the start grid's node has no StartLine"},
        {"GoalNull", SetInMatch("goal", nullptr), kCourse, "nodes[0].components[0].goal"},
        {"DragonDangling", SetInMatch("dragon", "goal"), kCourse,
         "nodes[0].components[0].dragon: 'goal' does not name a Dragon"},
        {"HudNull", SetInMatch("uiGame", nullptr), kCourse, "nodes[0].components[0].uiGame"},
        {"HudWithoutItsClock",
         [](const ContentCopy& c) {
             c.Edit("UI/HUD.json", [](Json& h) { h["components"][1].erase("textGameTime"); });
         },
         "UI/HUD.json", "components[1].textGameTime"},
        // The lobby's screens, loaded with the main scene.
        {"ShopWithoutTheModelsTitle",
         [](const ContentCopy& c) {
             c.Edit("UI/ModelSelector.json",
                    [](Json& m) { m["components"][1].erase("textTitle"); });
         },
         "UI/ModelSelector.json", "components[1].textTitle"},
        // What the match cannot do without.
        {"NoCharacterModels",
         [](const ContentCopy& c) {
             // An empty folder takes the place of the removed one, so the error is about having no
             // templates and not about a folder that does not exist.
             c.Remove("Model");
             fs::create_directory(c.root() / "Model");
         },
         "Model", "no character model templates"},
        {"NoCharacterModelsSimulated",
         [](const ContentCopy& c) {
             // The same break under --simulate, which must refuse it just as a single match does.
             c.Remove("Model");
             fs::create_directory(c.root() / "Model");
         },
         "Model", "no character model templates", "--simulate --stage 1 --matches 2"},
        {"NoTemplateForAModelKind", [](const ContentCopy& c) { c.Remove("Model/Common1.json"); },
         "Model", "no character model template of the kind Common1 for 'EnemyCommon1'"},
        {"NoTemplateForAKind", [](const ContentCopy& c) { c.Remove("Enemy/Common1.json"); }, kStage,
         "enemySpawnDatas[0].type: no AI runner template of the kind Common1"},
        {"DragonClipWithoutItsEvent",
         [](const ContentCopy& c) {
             c.Edit(kDragonClips,
                    [](Json& a) { ClipNamed(a, "FlyFireBreathAttack-End").erase("events"); });
         },
         "Dragon/Dragon.json",
         "components[2]: the Animator's clip 'FlyFireBreathAttack-End' has no event"},
        {"DragonEventNotOnTheLastFrame",
         [](const ContentCopy& c) {
             // The event still exists but is moved to frame 10, so what is tested is its place in
             // the clip and not its presence.
             c.Edit("Dragon/Dragon.json", [](Json& d) {
                 d["components"][1]["animationEvents"][0]["keyframeEvents"][0]["eventKeyframe"] =
                     10;
             });
         },
         "Dragon/Dragon.json",
         "components[2]: the AnimationEventController has no event on the last frame of the "
         "clip 'FlyFireBreathAttack-Start'"},
        {"GridWithoutRows", SetGrid(0, 4), kCourse,
         "nodes[1].components[0].row: 0 is out of range"},
        {"GridWithoutColumns", SetGrid(5, 0), kCourse,
         "nodes[1].components[0].column: 0 is out of range"},
        {"MoreRunnersThanCells", SetSpawnCount(20), kStage,
         "enemySpawnDatas: 21 runners with the player, but the start grid of 'Course1' has 20 "
         "cells"},
        {"ModelTemplateDoesNotParse",
         [](const ContentCopy& c) { c.WriteText("Model/Tank1.json", R"({"name": "Tank1",)"); },
         "Model/Tank1.json", "invalid JSON"},
        // Stage records.
        {"StageRecordDoesNotParse",
         [](const ContentCopy& c) { c.WriteText(kStage, R"({"type": "GameDifficultyData")"); },
         kStage, "invalid JSON"},
        {"TwoRecordsOfOneIndex",
         [](const ContentCopy& c) {
             // Stage1.json already has the index 1. The file expected in the error is the second
             // one, and the pattern stops before the name of the other record.
             c.Edit("GameDifficultyDatas/Stage2.json", [](Json& s) { s["index"] = 1; });
         },
         "GameDifficultyDatas/Stage2.json", "index: stage 1 is also the index of "},
        {"IndexBelowOne", SetInStage("index", 0), kStage, "index: 0 is out of range"},
        // A stage file that is no record, or no file, is named rather than passed over.
        {"StageFileNull", [](const ContentCopy& c) { c.WriteText(kStage, "null"); }, kStage,
         "expected an object: a data asset with its \"type\", or a template"},
        {"StageFileAnArray", [](const ContentCopy& c) { c.WriteText(kStage, "[1, 2]"); }, kStage,
         "expected an object"},
        {"StageFileWithoutType",
         [](const ContentCopy& c) { c.Edit(kStage, [](Json& s) { s.erase("type"); }); }, kStage,
         "type: missing"},
        {"StageFileAFolder",
         [](const ContentCopy& c) {
             c.Remove(kStage);
             // The path now exists again but as a folder, which has to be told apart from a stage
             // file.
             fs::create_directory(c.root() / kStage);
         },
         kStage, "not a regular file (a folder)"},
        {"StageFileAFifo",
         [](const ContentCopy& c) {
             // mkfifo fails when the path exists, so the file goes first. Opening a FIFO for
             // reading normally blocks until something writes to it, so a game that opened it
             // before looking at its type would hang instead of reporting an error.
             c.Remove(kStage);
             ::mkfifo((c.root() / kStage).c_str(), 0600);
         },
         kStage, "not a regular file (a FIFO)"},
        {"StageFileALinkToAFifo",
         [](const ContentCopy& c) {
             // The FIFO lies in the content root, outside the stage folder, and the stage folder
             // gets just a link. The type must therefore be judged after following the link.
             c.Remove(kStage);
             ::mkfifo((c.root() / "fifo").c_str(), 0600);
             fs::create_symlink(c.root() / "fifo", c.root() / kStage);
         },
         kStage, "not a regular file (a FIFO)"},
        // Numbers out of their sense.
        {"GameTimeZero", SetInStage("gameTime", 0), kStage,
         "gameTime: 0 is out of range: it must be above 0"},
        {"GameTimeNegative", SetInStage("gameTime", -30), kStage, "gameTime: -30 is out of range"},
        {"GameTimeBeyondAFloat", SetInStage("gameTime", 1e39), kStage,
         "gameTime: 1e+39 is out of range"},
        {"GameTimeBeyondADouble",
         [](const ContentCopy& c) {
             std::string text = c.Text(kStage);
             // Edited as text because a Json number cannot hold 1e400, which is beyond a double,
             // so the parser itself refuses it. The 1e39 of the case above fits a double but not a
             // float, and is caught later by the range check.
             text.replace(text.find("70.5"), 4, "1e400");
             c.WriteText(kStage, text);
         },
         kStage, "invalid JSON"},
        {"ClipLengthHuge", SetInBreathClip("length", "1e30"), kDragonClips,
         "clips: clip 'FlyFireBreathAttack-Start': length must be a positive number"},
        {"ClipFrameRateHuge", SetInBreathClip("frameRate", "1e19"), kDragonClips,
         "clips: clip 'FlyFireBreathAttack-Start': frameRate must be positive"},
        {"ClipEventFrameHuge", SetInBreathClip("frame", "1e30"), kDragonClips,
         "clips: clip 'FlyFireBreathAttack-Start': event 'breath_windup_end': frame must lie"},
        {"ClipEventFrameNotWhole", SetInBreathClip("frame", "28.5"), kDragonClips,
         "clips: clip 'FlyFireBreathAttack-Start': event 'breath_windup_end': frame must be a "
         "whole number"},
        {"SpawnCountTenThousand", SetSpawnCount(10000), kStage,
         "enemySpawnDatas[0].count: 10000 is out of range: it must be at most 100"},
        {"SpawnCountLargestInt", SetSpawnCount(2147483647), kStage,
         "enemySpawnDatas[0].count: 2147483647 is out of range"},
        {"SpawnCountsAddUpTooHigh",
         [](const ContentCopy& c) {
             // Both added entries are at the limit of 100 for a single entry, so no count is wrong
             // by itself. The sum is: 200 added, the 4 shipped runners and the player make 205,
             // above 128.
             c.Edit(kStage, [](Json& s) {
                 for (int i = 0; i < 2; ++i)
                     s["enemySpawnDatas"].push_back({{"type", "Tank1"}, {"count", 100}});
             });
         },
         kStage, "enemySpawnDatas: 205 runners with the player; a stage has at most 128"},
        {"GridHuge", SetGrid(100000, 100000), kCourse,
         "nodes[1].components[0].column: 100000 is out of range"},
        {"NodesNestedTooDeep", NestNodes(70), kCourse,
         "nodes[31].children[0]...children[0]: nodes are nested deeper than 64 levels"},
        {"NodeChainFiveThousandDeep", NestNodes(5000), kCourse,
         "arrays and objects are nested deeper than 256 levels"},
    };
    return cases;
}

class BadContentTest : public ::testing::TestWithParam<BadContent> {};

TEST_P(BadContentTest, IsAnErrorNamingTheFileAndTheField) {
    const BadContent& c = GetParam();
    ContentCopy content;
    c.change(content);
    const GameRun run = RunGame(content.root(), c.args);
    // The status for an error. A match that was played ends with 0 or 1, as the last test in this
    // file accepts.
    EXPECT_EQ(run.status, 3) << run.err;
    // The last line says what is wrong: the file, then the field.
    const std::string prefix = "stillfire: " + (content.root() / c.file).string() + ": ";
    EXPECT_TRUE(HasLine(run.err, prefix, c.field))
        << "expected a line " << prefix << c.field << "\nstderr:\n"
        << run.err;
    // An error line is not enough: no result may have been printed either, which would mean that a
    // match ran on the broken content.
    EXPECT_EQ(run.out.find("won "), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("lost "), std::string::npos) << run.out;
}

// Names each test after its case instead of its index, so a failure can be found and run again by
// name.
INSTANTIATE_TEST_SUITE_P(Cases, BadContentTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ForgedReplay, WithinTheSizeLimitIsRefusedInLittleMemory) {
    // A recording's header and content list, then 63 million frames of 0 s at a byte each: a
    // file within the 64 MB a replay may have, whose frames would take over a gigabyte.
    ContentCopy content;
    // The recording lies beside the content copy, not in it. The copy's destructor does not remove
    // it, so the test does so at its end.
    const std::string recorded = content.root().string() + ".sfr";
    ASSERT_EQ(
        RunGame(content.root(), "--headless --stage 1 --seed 3 --record '" + recorded + "'").status,
        0);
    std::ifstream in(recorded, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Reads two bytes, low byte first: 0x02 then 0x01 gives 258. The casts to unsigned char keep
    // bytes from 0x80 up from turning negative where char is signed.
    const auto u16 = [&](size_t at) {
        return static_cast<size_t>(static_cast<unsigned char>(bytes[at]) |
                                   static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    size_t at = 54;  // magic, version, stage, seed, model, the clock, the content hash
    const size_t files = u16(at);
    at += 2;
    // Steps over the content list. An entry is a two-byte name length, the name and an eight-byte
    // hash, so a name of 18 characters takes 28 bytes.
    for (size_t i = 0; i < files; ++i)
        at += 2 + u16(at) + 8;
    constexpr uint32_t kFrames = 63'000'000;
    // Keeps the genuine start of the recording, up to the end of the content list, so that nothing
    // before the frame count gives the reader a reason to refuse.
    std::string forged = bytes.substr(0, at);
    // The count goes in low byte first: 63,000,000 is 0x03C14DC0, written as C0 4D C1 03.
    for (int i = 0; i < 4; ++i)
        forged.push_back(static_cast<char>((kFrames >> (8 * i)) & 0xff));
    forged.append(kFrames, '\0');
    forged.append(1 + 4 + 4 + 8, '\0');  // unfinished, no race time, no track, hash 0
    // The sum is taken over all the forged bytes and added in the same byte order, so the file
    // passes as undamaged. The refusal then has to come from the frame count itself.
    const uint64_t sum = sf::HashBytes(forged);
    for (int i = 0; i < 8; ++i)
        forged.push_back(static_cast<char>((sum >> (8 * i)) & 0xff));
    const std::string file = content.root().string() + "-forged.sfr";
    std::ofstream(file, std::ios::binary) << forged;
    forged = {};

#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own memory would not fit a limit of the address space.
    const std::string limit = "ASAN_OPTIONS=\"$ASAN_OPTIONS:hard_rss_limit_mb=512\" ";
#else
    // ulimit counts in units of 1024 bytes, so this allows 512 MB of address space. The decoded
    // frames would not fit, so the count must be refused before memory is set aside for them.
    const std::string limit = "ulimit -v 524288; ";
#endif
    const GameRun run = RunGame(content.root(), "--headless --replay '" + file + "'", limit);
    EXPECT_EQ(run.status, 3) << run.err;
    // The reason in brackets matters: running out of memory or a wrong checksum would also stop
    // the run, but with another message.
    EXPECT_TRUE(HasLine(run.err, "stillfire: " + file + ": ", "damaged replay (frame count"))
        << run.err;
    EXPECT_EQ(run.out, "");
    fs::remove(recorded);
    fs::remove(file);
}

// The counterpart to the broken cases: an unchanged copy must play, which shows that their errors
// come from the change and not from the copying.
TEST(ShippedContent, StillPlaysFromACopy) {
    ContentCopy content;
    const GameRun run = RunGame(content.root(), "--headless --stage 1");
    // Winning and losing are both fine, so a change of balance in stage 1 does not break this
    // test.
    EXPECT_TRUE(run.status == 0 || run.status == 1) << run.err;
    EXPECT_TRUE(run.out.find("won ") != std::string::npos ||
                run.out.find("lost ") != std::string::npos)
        << run.out;
    EXPECT_EQ(run.err.find("error:"), std::string::npos) << run.err;
}

}  // namespace
