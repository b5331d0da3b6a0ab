#pragma once
#include <cstdint>
#include <iterator>
#include <ranges>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Random.h"

namespace Brindle {

/// Text formats for numbers shown on screen, and in-place shuffles.
class Util {
public:
    Util() = delete;

    /// The integer with comma thousands separators: 1234567 gives "1,234,567".
    static std::string ConvertToCommaText(int value);
    /// value × 100 truncated toward zero, then "%": 0.755 gives "75%".
    static std::string ConvertToPercentText(float value);
    /// Whole minutes and seconds, each at least two digits: 75.9 gives "01:15".
    static std::string ConvertToTimeMinSecFormat(float time);
    /// The seconds (0-59) and milliseconds (0-999) parts of a span of `time` seconds:
    /// 1.5 gives "01:500".
    static std::string ConvertToTimeSecMilliSecFormat(float time);

    /// Shuffles in place with a fresh generator (seeded from the engine's clock and a per-call
    /// counter, never from the shared generator, which is left untouched) and returns the list.
    template <class T>
    static std::vector<T>& ShuffleList(std::vector<T>& list) {
        sf::Random random(NewShuffleSeed());
        return ShuffleList(list, random);
    }
    /// Shuffles in place drawing from `random` (deterministic with a seeded generator).
    template <class T>
    static std::vector<T>& ShuffleList(std::vector<T>& list, sf::Random& random) {
        Shuffle(list, random);
        return list;
    }
    /// The same shuffles for arrays (built-in arrays, std::array, spans).
    template <std::ranges::random_access_range R>
    static R& ShuffleArray(R& array) {
        sf::Random random(NewShuffleSeed());
        return ShuffleArray(array, random);
    }
    template <std::ranges::random_access_range R>
    static R& ShuffleArray(R& array, sf::Random& random) {
        Shuffle(array, random);
        return array;
    }

    /// A draw from the engine's shared generator, both bounds included.
    static int RandomRange(int minInclusive, int maxInclusive);
    static float RandomRange(float minInclusive, float maxInclusive);

    /// The smallest / largest x among the points; 9999 / -9999 for none.
    static float GetMostLeftPoint(std::span<const glm::vec2> polygon);
    static float GetMostRightPoint(std::span<const glm::vec2> polygon);

private:
    static uint64_t NewShuffleSeed();

    // Fisher-Yates: for each i, j is uniform in [i, count - 1].
    template <class R>
    static void Shuffle(R& range, sf::Random& random) {
        auto first = std::ranges::begin(range);
        const auto count = static_cast<int64_t>(std::ranges::size(range));
        for (int64_t i = 0; i + 1 < count; ++i) {
            const int64_t j = random.Range(static_cast<int>(i), static_cast<int>(count));
            std::iter_swap(first + i, first + j);
        }
    }
};

}  // namespace Brindle
