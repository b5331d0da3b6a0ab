/*
 * Reads content files from a temporary folder and checks that each successful read is recorded,
 * per folder, as a relative name with the hash of the file's bytes. The expected hashes come from
 * the same text that was written, so the list and HashBytes must agree. A second test pins the
 * hash function itself to fixed values, so a change in its algorithm, byte order or field handling
 * shows up here.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "platform/core/Hash.h"
#include "platform/resources/ContentFile.h"
#include "platform/resources/ContentReadLog.h"

namespace {

TEST(ContentReadLog, NamesEveryFileReadOfAFolderWithTheHashOfItsBytes) {
    sftest::TempDataFolder data;
    const std::string stage = R"({"type": "Stage", "time": 30})";
    data.Write("Stages/First", stage);
    data.Write("Stages/Second", "{}");
    data.Write("Unread", "{}");
    const sf::DataFolder folder(data.root());
    EXPECT_TRUE(sf::ContentFilesRead(data.root()).empty());
    ASSERT_TRUE(sf::ReadContentFile(folder, "Stages/Second").ok());
    ASSERT_TRUE(sf::ReadContentFile(folder, "Stages/First").ok());
    ASSERT_TRUE(sf::ReadContentFile(folder, "Stages/First").ok());  // once in the list
    EXPECT_FALSE(sf::ReadContentFile(folder, "Missing").ok());

    // Second was read before First, yet the list is in path order. Unread was written but not
    // read, and Missing failed, so neither appears.
    const std::vector<sf::ContentFileHash> expected = {
        {"Stages/First.json", sf::HashBytes(stage)},
        {"Stages/Second.json", sf::HashBytes("{}")},
    };
    EXPECT_EQ(sf::ContentFilesRead(data.root()), expected);
    // The same folder named another way is the same folder.
    EXPECT_EQ(sf::ContentFilesRead(data.root() / "Stages" / ".."), expected);

    // A file as it is now: changed, missing, or a path that would leave the folder.
    EXPECT_EQ(sf::HashContentFile(data.root(), "Stages/First.json"), sf::HashBytes(stage));
    data.Write("Stages/First", R"({"type": "Stage", "time": 31})");
    EXPECT_NE(sf::HashContentFile(data.root(), "Stages/First.json"), sf::HashBytes(stage));
    EXPECT_FALSE(sf::HashContentFile(data.root(), "Stages/Third.json"));
    EXPECT_FALSE(sf::HashContentFile(data.root(), "../Stages/First.json"));
    EXPECT_FALSE(sf::HashContentFile(data.root(), "/etc/passwd"));
}

TEST(Hasher, IsTheStandardFnv1aAndCountsFloatsBitForBit) {
    // The published FNV-1a 64 values.
    EXPECT_EQ(sf::HashBytes(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(sf::HashBytes("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(sf::HashText(sf::HashBytes("foobar")), "85944171f73967e8");
    // The two zeros compare equal as floats but differ in the sign bit, so their hashes must
    // differ.
    EXPECT_NE(sf::Hasher().AddValue(0.0f).value(), sf::Hasher().AddValue(-0.0f).value());
    // An integer goes in lowest byte first: 0x01020304 becomes 04 03 02 01.
    EXPECT_EQ(sf::Hasher().AddValue(uint32_t{0x01020304}).value(),
              sf::Hasher().Add("\x04\x03\x02\x01").value());
    // Both sides join to "abc", so fields must be kept apart in the hash or these two would
    // collide.
    EXPECT_NE(sf::Hasher().AddField("ab").AddField("c").value(),
              sf::Hasher().AddField("a").AddField("bc").value());
}

}  // namespace
