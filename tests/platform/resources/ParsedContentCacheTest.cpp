/*
 * Checks the cache of parsed JSON that stands behind ReadContentFile, mostly by asking whether two
 * reads return the same document pointer. An entry is looked up by the hash of the text together
 * with the text itself, so path and folder play no part and a changed file simply does not match.
 * The limit and the kept entries are static and outlive a single test, which is why a changed
 * limit has to be put back.
 */
#include "platform/resources/ParsedContentCache.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ContentFixture.h"
#include "platform/core/Hash.h"
#include "platform/resources/ContentFile.h"

namespace sftest {
namespace {

/// Sets the cache's limit for one test and puts the old one back.
class CacheLimit {
public:
    // The old limit is read in the initialiser, before the body overwrites it.
    explicit CacheLimit(size_t bytes) : old_(sf::ParsedContentCache::limit()) {
        sf::ParsedContentCache::SetLimit(bytes);
    }
    ~CacheLimit() { sf::ParsedContentCache::SetLimit(old_); }

private:
    size_t old_;
};

TEST(ParsedContentCache, TheSameBytesAreParsedOnceWhateverFileTheyComeFrom) {
    TempDataFolder one, two;
    const std::string text = R"({"type": "Stage", "time": 30, "lanes": [1, 2]})";
    one.Write("Stages/A", text);
    two.Write("Elsewhere/B", text);
    const sf::ContentFile first = sf::ReadContentFile(sf::DataFolder(one.root()), "Stages/A");
    const sf::ContentFile second = sf::ReadContentFile(sf::DataFolder(two.root()), "Elsewhere/B");
    ASSERT_TRUE(first.ok() && second.ok());
    // Equal pointers mean the second file was not parsed again. The label still belongs to the
    // read, so errors and messages name the right file even when the document is shared.
    EXPECT_EQ(first.document, second.document);
    EXPECT_EQ(second.label, (two.root() / "Elsewhere/B.json").string());
    EXPECT_EQ((*second.document)["lanes"][1], 2);
}

TEST(ParsedContentCache, AFileThatChangedIsReadAsItIsNow) {
    TempDataFolder data;
    const sf::DataFolder folder(data.root());
    data.Write("Stages/A", R"({"type": "Stage", "time": 30})");
    ASSERT_TRUE(sf::ReadContentFile(folder, "Stages/A").ok());
    data.Write("Stages/A", R"({"type": "Stage", "time": 31})");  // same length
    const sf::ContentFile changed = sf::ReadContentFile(folder, "Stages/A");
    ASSERT_TRUE(changed.ok());
    // Two quick writes of equal length may look alike by size and time, so the new value shows
    // that the bytes themselves decide.
    EXPECT_EQ((*changed.document)["time"], 31);

    // Broken now: the same error as a file never read before.
    data.Write("Stages/A", R"({"type": "Stage", "time": })");
    const sf::ContentFile broken = sf::ReadContentFile(folder, "Stages/A");
    EXPECT_FALSE(broken.ok());
    const std::string fresh =
        sf::ParseContent(R"({"type": "Stage", "time": })", broken.label).error;
    EXPECT_EQ(broken.error, fresh);
    EXPECT_NE(broken.error.find("Stages/A.json: invalid JSON"), std::string::npos);
}

TEST_F(ContentTest, AWorldBuiltAfterAnotherReadsTheFilesAsTheyAreNow) {
    data.Write("Stages/One", R"({"type": "Stage", "time": 30})");
    ASSERT_NE(resources->Load<Stage>("Stages/One"), nullptr);
    data.Write("Stages/One", R"({"type": "Stage", "time": 45})");
    sf::Engine later(Deterministic());
    auto& laterResources =
        later.AddSystem<sf::Resources>(later, sf::DataFolder(data.root()), registry);
    // The first Resources already holds a record for this path with time 30. The second has its
    // own records and must go to the file, where it finds 45.
    const sf::AssetRef<Stage> stage = laterResources.Load<Stage>("Stages/One");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->time, 45);
}

TEST(ParsedContentCache, KeepsNoMoreTextThanItsLimitTheOldestGoingFirst) {
    TempDataFolder data;
    const sf::DataFolder folder(data.root());
    // Adding 1000 keeps the number at four digits, so each text has the same length and the limit
    // can be counted in files.
    auto text = [](int i) {  // 11 bytes each
        std::string t = R"({"n": )";
        return t.append(std::to_string(1000 + i)).append("}");
    };
    const size_t size = text(0).size();
    const CacheLimit limit(3 * size);
    // Entries left by earlier tests may be in the cache, so this shows that lowering the limit
    // drops them at once and not at the next read.
    ASSERT_LE(sf::ParsedContentCache::keptBytes(), 3 * size);
    for (int i = 0; i < 5; ++i) {
        const std::string name = std::string("F").append(std::to_string(i));
        data.Write(name, text(i));
        ASSERT_TRUE(sf::ReadContentFile(folder, name).ok());
        EXPECT_LE(sf::ParsedContentCache::keptBytes(), 3 * size);
    }
    auto kept = [&](int i) {
        const std::string t = text(i);
        return sf::ParsedContentCache::Find(sf::HashBytes(t), t) != nullptr;
    };
    // Three texts of 11 bytes fill the limit of 33, so of the five files the first two have been
    // pushed out.
    EXPECT_FALSE(kept(0));
    EXPECT_FALSE(kept(1));
    EXPECT_TRUE(kept(2) && kept(3) && kept(4));

    // A file longer than the limit is not kept, nor pushes anything out.
    std::string big = R"({"text": ")";
    // The 44 letters alone already exceed the limit of 33. Making room for this text would empty
    // the cache for nothing.
    data.Write("Big", big.append(4 * size, 'x').append(R"("})"));
    ASSERT_TRUE(sf::ReadContentFile(folder, "Big").ok());
    EXPECT_TRUE(kept(2) && kept(3) && kept(4));

    // Lowered to nothing, nothing is kept, and a read parses again.
    sf::ParsedContentCache::SetLimit(0);
    // The CacheLimit above still remembers the limit from before the test, so its destructor
    // undoes this change as well.
    EXPECT_EQ(sf::ParsedContentCache::keptBytes(), 0u);
    const sf::ContentFile a = sf::ReadContentFile(folder, "F4");
    const sf::ContentFile b = sf::ReadContentFile(folder, "F4");
    ASSERT_TRUE(a.ok() && b.ok());
    // Two separate documents with equal content: the limit affects sharing, not what a read
    // returns.
    EXPECT_NE(a.document, b.document);
    EXPECT_EQ(*a.document, *b.document);
}

}  // namespace
}  // namespace sftest
