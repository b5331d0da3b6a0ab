/*
 * Covers a set of static helpers: number and time formatting, horizontal extremes of a polygon,
 * shuffling and random ranges. The formatting tests run tables of inputs and exact texts. The
 * random ones separate two sources: a shuffle without a generator seeds itself from the clock and
 * leaves the engine's generator untouched, while RandomRange draws from that shared generator.
 * Those tests need a live engine with a fixed seed.
 */
#include "framework/Util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace {

using Brindle::Util;

TEST(UtilTest, CommaTextGroupsThousands) {
    // The values sit on both sides of the first comma (999 and 1000) and at the ends of int.
    // INT_MIN has no positive counterpart in int, so simply negating it before grouping would
    // overflow.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {-5, "-5"},
        {-1234, "-1,234"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Util::ConvertToCommaText(value), text);
}

TEST(UtilTest, PercentTextTruncates) {
    // The fraction is cut, not rounded: 0.999 becomes 99.9 and prints 99%, and 0.755 becomes 75.5
    // and prints 75%.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0%"},    {0.5f, "50%"},   {1.0f, "100%"},
        {0.999f, "99%"}, {0.755f, "75%"}, {0.01f, "1%"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Util::ConvertToPercentText(value), text) << value;
}

TEST(UtilTest, MinSecFormatFloorsAndPads) {
    // Minutes are not wrapped into hours: 6000 s is 100 full minutes and prints three digits.
    // Parts of a second are dropped, so 75.9 s is 1 minute and 15 seconds.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "00:00"},  {59.99f, "00:59"}, {60.0f, "01:00"},
        {75.9f, "01:15"}, {120.0f, "02:00"}, {6000.0f, "100:00"},
    };
    for (const auto& [time, text] : cases)
        EXPECT_EQ(Util::ConvertToTimeMinSecFormat(time), text) << time;
}

TEST(UtilTest, SecMilliSecFormatTakesTheSecondsAndMillisecondsParts) {
    // Whole minutes are discarded: 61.25 s leaves second 1 and 250 ms. Milliseconds are padded to
    // two digits, not three, so 5 ms prints as 05 and zero as 00.
    const std::pair<float, const char*> cases[] = {
        {1.5f, "01:500"}, {0.0f, "00:00"}, {0.7f, "00:700"}, {61.25f, "01:250"}, {0.005f, "00:05"},
    };
    for (const auto& [time, text] : cases)
        EXPECT_EQ(Util::ConvertToTimeSecMilliSecFormat(time), text) << time;
}

TEST(UtilTest, MostLeftAndRightPoints) {
    const std::vector<glm::vec2> polygon{{3, 0}, {-2, 5}, {7, -1}};
    EXPECT_EQ(Util::GetMostLeftPoint(polygon), -2);
    EXPECT_EQ(Util::GetMostRightPoint(polygon), 7);
    // An empty polygon yields the fixed limits 9999 and -9999, so callers must be ready for these
    // values.
    EXPECT_EQ(Util::GetMostLeftPoint({}), 9999);
    EXPECT_EQ(Util::GetMostRightPoint({}), -9999);
}

TEST(UtilTest, ShuffleWithASeededGeneratorIsRepeatableAndAPermutation) {
    std::vector<int> a(20), b(20);
    std::iota(a.begin(), a.end(), 0);
    std::iota(b.begin(), b.end(), 0);
    sf::Random r1(42), r2(42);
    std::vector<int>& same = Util::ShuffleList(a, r1);
    Util::ShuffleList(b, r2);
    // The list is shuffled in place and returned by reference, not copied.
    EXPECT_EQ(&same, &a);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);
    // Guards against a shuffle that does nothing, which would pass the repeatability and
    // permutation checks above.
    EXPECT_NE(a, expected);

    std::array<int, 5> arr{1, 2, 3, 4, 5};
    sf::Random r3(7);
    EXPECT_EQ(&Util::ShuffleArray(arr, r3), &arr);
    std::sort(arr.begin(), arr.end());
    EXPECT_EQ(arr, (std::array<int, 5>{1, 2, 3, 4, 5}));
}

TEST(UtilTest, ShuffleOfNoneOrOneElementIsUnchanged) {
    std::vector<std::string> none;
    std::vector<std::string> one{"a"};
    EXPECT_TRUE(Util::ShuffleList(none).empty());
    EXPECT_EQ(Util::ShuffleList(one), std::vector<std::string>{"a"});
    // unique_ptr cannot be copied, so the shuffle has to swap or move its elements. The sum 1 + 2
    // = 3 holds in either order and would break if one were lost or duplicated.
    std::vector<std::unique_ptr<int>> moveOnly;
    moveOnly.push_back(std::make_unique<int>(1));
    moveOnly.push_back(std::make_unique<int>(2));
    Util::ShuffleList(moveOnly);
    EXPECT_EQ(*moveOnly[0] + *moveOnly[1], 3);
}

TEST(UtilTest, ClockSeededShuffleGivesEveryOrderAlikeAndLeavesTheSharedGeneratorAlone) {
    sf::EngineSettings settings;
    settings.deterministic = true;
    sf::Engine engine(settings);
    engine.SetClock(std::make_unique<sf::ManualClock>());  // frozen: the per-call counter varies
    // Starts from the engine's own seed and is not used until the end, so equal next values there
    // prove that the shuffles took nothing from the shared generator.
    sf::Random reference(settings.seed);

    int swapped = 0;
    std::map<std::vector<int>, int> orders;
    const int n = 6000;
    for (int k = 0; k < n; ++k) {
        std::vector<int> pair{0, 1};
        if (Util::ShuffleList(pair)[0] == 1)
            ++swapped;
        std::vector<int> three{0, 1, 2};
        ++orders[Util::ShuffleList(three)];
    }
    // Binomial(6000, 1/2) has a standard deviation near 39; these bounds are over 7 of them.
    EXPECT_GT(swapped, n / 2 - 300);
    EXPECT_LT(swapped, n / 2 + 300);
    // Three elements have 3! = 6 orders, so about 1000 of the 6000 runs should fall on each. The
    // standard deviation is near 29, which puts the bound of 250 beyond 8 of them.
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, count] : orders) {
        EXPECT_GT(count, n / 6 - 250);
        EXPECT_LT(count, n / 6 + 250);
    }
    EXPECT_EQ(engine.random().NextU32(), reference.NextU32());
}

TEST(UtilTest, RandomRangeDrawsFromTheSharedGeneratorWithBothBoundsIncluded) {
    sf::EngineSettings settings;
    settings.deterministic = true;
    sf::Engine engine(settings);
    bool sawMin = false, sawMax = false;
    for (int k = 0; k < 500; ++k) {
        const int v = Util::RandomRange(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        sawMin |= v == 1;
        sawMax |= v == 3;
        const float f = Util::RandomRange(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(Util::RandomRange(4, 4), 4);
    // An inclusive upper bound is normally turned into an exclusive one by adding 1, which would
    // overflow at INT_MAX; this range must still give a value within it.
    const int top = Util::RandomRange(INT_MAX - 1, INT_MAX);
    EXPECT_GE(top, INT_MAX - 1);

    // The draws follow the engine's seeded sequence: not reseeded from the clock.
    sf::Engine again(settings);
    sf::Random reference(settings.seed);
    // Matches only if the draw comes from the newest engine, whose sequence is still unused. The
    // included bound 1000 corresponds to the generator's excluded bound 1001.
    EXPECT_EQ(Util::RandomRange(0, 1000), reference.Range(0, 1001));
}

}  // namespace
