#include "platform/input/ScriptedInputSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/NameLookup.h"

namespace sf {
namespace {

// Engine time sums float frame steps, so a scripted 0.5 s may arrive as 0.49999997.
constexpr double kTimeTolerance = 1e-5;

std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        if (j > i)
            words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

std::optional<double> Number(std::string_view s) {
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<int> Integer(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

/// Optional trailing id (pointer or pad); `index` is where it would stand.
std::optional<int> OptionalId(const std::vector<std::string_view>& w, size_t index) {
    if (w.size() <= index)
        return 0;
    if (w.size() > index + 1)
        return std::nullopt;
    return Integer(w[index]);
}

std::optional<bool> DownOrUp(std::string_view s) {
    if (EqualsIgnoreCase(s, "down"))
        return true;
    if (EqualsIgnoreCase(s, "up"))
        return false;
    return std::nullopt;
}

/// The event of one line's words after the time, or an error message.
std::optional<InputEvent> ParseEvent(const std::vector<std::string_view>& w, std::string& error) {
    const std::string_view verb = w[0];
    const auto is = [&](std::string_view name) { return EqualsIgnoreCase(verb, name); };
    const auto want = [&](size_t lo, size_t hi) {
        if (w.size() >= lo && w.size() <= hi)
            return true;
        error = "wrong number of words for '" + std::string(verb) + "'";
        return false;
    };

    if (is("key")) {
        if (!want(3, 3))
            return std::nullopt;
        const auto down = DownOrUp(w[1]);
        const auto key = KeyFromName(w[2]);
        if (!down)
            error = "expected down or up";
        if (down && !key)
            error = "unknown key '" + std::string(w[2]) + "'";
        if (!down || !key)
            return std::nullopt;
        return KeyEvent{*key, *down};
    }
    if (is("pointer")) {
        if (!want(4, 5))
            return std::nullopt;
        std::optional<PointerPhase> phase;
        if (EqualsIgnoreCase(w[1], "down"))
            phase = PointerPhase::Down;
        if (EqualsIgnoreCase(w[1], "move"))
            phase = PointerPhase::Move;
        if (EqualsIgnoreCase(w[1], "up"))
            phase = PointerPhase::Up;
        if (EqualsIgnoreCase(w[1], "cancel"))
            phase = PointerPhase::Cancel;
        const auto x = Number(w[2]), y = Number(w[3]);
        const auto id = OptionalId(w, 4);
        if (!phase || !x || !y || !id) {
            error = "expected: pointer down|move|up|cancel X Y [ID]";
            return std::nullopt;
        }
        return PointerEvent{*phase, *id, {static_cast<float>(*x), static_cast<float>(*y)}};
    }
    if (is("wheel")) {
        if (!want(3, 3))
            return std::nullopt;
        const auto x = Number(w[1]), y = Number(w[2]);
        if (!x || !y) {
            error = "expected: wheel DX DY";
            return std::nullopt;
        }
        return WheelEvent{{static_cast<float>(*x), static_cast<float>(*y)}};
    }
    if (is("axis")) {
        if (!want(3, 3))
            return std::nullopt;
        const auto v = Number(w[2]);
        if (!v) {
            error = "expected: axis NAME VALUE";
            return std::nullopt;
        }
        return VirtualAxisEvent{std::string(w[1]), static_cast<float>(*v)};
    }
    if (is("button")) {
        if (!want(3, 3))
            return std::nullopt;
        const auto down = DownOrUp(w[1]);
        if (!down) {
            error = "expected: button down|up NAME";
            return std::nullopt;
        }
        return VirtualButtonEvent{std::string(w[2]), *down};
    }
    if (is("gamepad")) {
        if (w.size() >= 2 &&
            (EqualsIgnoreCase(w[1], "connect") || EqualsIgnoreCase(w[1], "disconnect"))) {
            const auto pad = OptionalId(w, 2);
            if (!pad) {
                error = "expected: gamepad connect|disconnect [PAD]";
                return std::nullopt;
            }
            return GamepadConnectionEvent{*pad, EqualsIgnoreCase(w[1], "connect")};
        }
        if (w.size() >= 2 && EqualsIgnoreCase(w[1], "axis")) {
            const auto axis = w.size() >= 3 ? GamepadAxisFromName(w[2]) : std::nullopt;
            const auto v = w.size() >= 4 ? Number(w[3]) : std::nullopt;
            const auto pad = OptionalId(w, 4);
            if (!axis || !v || !pad) {
                error = "expected: gamepad axis AXIS VALUE [PAD]";
                return std::nullopt;
            }
            return GamepadAxisEvent{*pad, *axis, static_cast<float>(*v)};
        }
        if (w.size() >= 2 && EqualsIgnoreCase(w[1], "button")) {
            const auto down = w.size() >= 3 ? DownOrUp(w[2]) : std::nullopt;
            const auto button = w.size() >= 4 ? GamepadButtonFromName(w[3]) : std::nullopt;
            const auto pad = OptionalId(w, 4);
            if (!down || !button || !pad) {
                error = "expected: gamepad button down|up BUTTON [PAD]";
                return std::nullopt;
            }
            return GamepadButtonEvent{*pad, *button, *down};
        }
        error = "expected: gamepad axis|button|connect|disconnect ...";
        return std::nullopt;
    }
    if (is("resize")) {
        if (!want(3, 3))
            return std::nullopt;
        const auto width = Integer(w[1]), height = Integer(w[2]);
        if (!width || !height || *width <= 0 || *height <= 0) {
            error = "expected: resize WIDTH HEIGHT (positive)";
            return std::nullopt;
        }
        return ResizeEvent{*width, *height};
    }
    if (is("pause") || is("resume")) {
        if (!want(1, 1))
            return std::nullopt;
        return PauseEvent{is("pause")};
    }
    if (is("quit")) {
        if (!want(1, 1))
            return std::nullopt;
        return QuitEvent{};
    }
    error = "unknown event '" + std::string(verb) + "'";
    return std::nullopt;
}

}  // namespace

bool ScriptedInputSource::Load(std::string_view script) {
    bool ok = true;
    int lineNumber = 0;
    size_t start = 0;
    while (start <= script.size()) {
        size_t end = script.find('\n', start);
        if (end == std::string_view::npos)
            end = script.size();
        std::string_view line = script.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const auto words = Split(line);
        if (words.empty())
            continue;

        std::string error;
        const auto time = Number(words[0]);
        std::optional<InputEvent> event;
        if (!time || *time < 0)
            error = "a line starts with its time in seconds (0 or more)";
        else if (words.size() < 2)
            error = "no event after the time";
        else
            event = ParseEvent({words.begin() + 1, words.end()}, error);
        if (!event) {
            Log::Warning("[Input] script line " + std::to_string(lineNumber) + ": " + error);
            ok = false;
            continue;
        }
        Add(*time, std::move(*event));
    }
    return ok;
}

bool ScriptedInputSource::LoadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("[Input] cannot read input script " + path.string());
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Load(text.str());
}

void ScriptedInputSource::Add(double time, InputEvent event) {
    if (!std::isfinite(time) || time < 0)
        time = 0;
    // Insert after every entry at or before this time, but never before what was delivered.
    auto at =
        std::upper_bound(entries_.begin() + static_cast<std::ptrdiff_t>(next_), entries_.end(),
                         time, [](double t, const Entry& e) { return t < e.time; });
    entries_.insert(at, Entry{time, std::move(event)});
}

void ScriptedInputSource::Poll(const InputPollContext& context, std::vector<InputEvent>& out) {
    if (!started_) {
        started_ = true;
        startTime_ = context.time;
    }
    const double now = context.time - startTime_ + kTimeTolerance;
    while (next_ < entries_.size() && entries_[next_].time <= now)
        out.push_back(entries_[next_++].event);
}

}  // namespace sf
