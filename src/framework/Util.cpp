#include "framework/Util.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/core/Engine.h"

namespace Brindle {
namespace {

// Float to integer without undefined behaviour on NaN or out-of-range values.
int64_t Saturate(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 9.0e18)
        return INT64_MAX;
    if (v <= -9.0e18)
        return INT64_MIN;
    return static_cast<int64_t>(v);
}

// At least two digits, the sign in front: 5 gives "05", -1 gives "-01".
std::string TwoDigits(int64_t v) {
    const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}

int64_t UtcNowMs() {
    if (sf::Engine* e = sf::Engine::Current())
        return e->clock().UtcNowMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

sf::Random& SharedRandom() {
    if (sf::Engine* e = sf::Engine::Current())
        return e->random();
    // No engine on this thread (tools): a generator of the thread's own.
    thread_local sf::Random fallback(static_cast<uint64_t>(UtcNowMs()));
    return fallback;
}

}  // namespace

std::string Util::ConvertToCommaText(int value) {
    const uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(value)) : value;
    const std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0)
        out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string Util::ConvertToPercentText(float value) {
    const float percent = value * 100.0f;  // single precision, as the slider value
    return std::to_string(Saturate(percent)) + "%";
}

std::string Util::ConvertToTimeMinSecFormat(float time) {
    const int64_t minutes = Saturate(std::floor(time / 60.0f));
    const int64_t seconds = Saturate(std::floor(std::fmod(time, 60.0f)));
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::string Util::ConvertToTimeSecMilliSecFormat(float time) {
    // A time span keeps whole milliseconds, rounded to the nearest.
    const int64_t totalMs = Saturate(std::round(static_cast<double>(time) * 1000.0));
    return TwoDigits(totalMs / 1000 % 60) + ":" + TwoDigits(totalMs % 1000);
}

int Util::RandomRange(int minInclusive, int maxInclusive) {
    sf::Random& random = SharedRandom();
    if (maxInclusive < INT_MAX)
        return random.Range(minInclusive, maxInclusive + 1);
    if (minInclusive > INT_MIN)
        return random.Range(minInclusive - 1, maxInclusive) + 1;
    return static_cast<int>(random.NextU32());
}

float Util::RandomRange(float minInclusive, float maxInclusive) {
    return SharedRandom().Range(minInclusive, maxInclusive);
}

float Util::GetMostLeftPoint(std::span<const glm::vec2> polygon) {
    float left = 9999;
    for (const glm::vec2& p : polygon)
        if (p.x < left)
            left = p.x;
    return left;
}

float Util::GetMostRightPoint(std::span<const glm::vec2> polygon) {
    float right = -9999;
    for (const glm::vec2& p : polygon)
        if (p.x > right)
            right = p.x;
    return right;
}

uint64_t Util::NewShuffleSeed() {
    // Seeded from the clock like a fresh generator would be; the counter keeps two shuffles in
    // the same millisecond (or under a test's frozen clock) from repeating each other.
    thread_local uint64_t calls = 0;
    ++calls;
    return static_cast<uint64_t>(UtcNowMs()) ^ (calls * 0x9E3779B97F4A7C15ull);
}

}  // namespace Brindle
