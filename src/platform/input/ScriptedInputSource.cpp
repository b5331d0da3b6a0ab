/*
 * Parses a text script into timed entries and hands them out as the polled time reaches them. Load
 * splits each line into words, ParseStep or ParseEvent turns them into an entry, and Append places
 * it; Add enters the same path from code. The entries sit in one vector that waits divide into
 * segments, each sorted by time and timed from the end of the wait before it. Poll moves next_
 * forward through that vector, sending events to the caller, collecting picture names for
 * TakeScreenshots, and stopping at a wait whose condition does not hold yet.
 */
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

// The words are views into line, so the text must outlive them. A carriage return counts as a
// blank, which lets scripts with Windows line endings parse the same way.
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

// from_chars does not take a leading plus, so one is removed first. The whole word must be used
// up, so "1.5x" fails, and the finite check is needed because from_chars accepts "inf" and "nan".
std::optional<double> Number(std::string_view s) {
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Parsing "1.5" stops at the point, which leaves characters over and makes it fail rather than
// round.
std::optional<int> Integer(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

/// Optional trailing id (pointer or pad); `index` is where it would stand.
std::optional<int> OptionalId(const std::vector<std::string_view>& w, size_t index) {
    // An absent id means 0, while extra words after the id's place or a malformed id give nothing,
    // so callers can treat an empty result as an error.
    if (w.size() <= index)
        return 0;
    if (w.size() > index + 1)
        return std::nullopt;
    return Integer(w[index]);
}

// An empty result means neither word matched. Callers must test that before reading the value,
// since "up" is a present result holding false.
std::optional<bool> DownOrUp(std::string_view s) {
    if (EqualsIgnoreCase(s, "down"))
        return true;
    if (EqualsIgnoreCase(s, "up"))
        return false;
    return std::nullopt;
}

/// The event of one line's words after the time, or an error message.
std::optional<InputEvent> ParseEvent(const std::vector<std::string_view>& w, std::string& error) {
    // Needs at least one word; Load makes sure of that before calling.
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
        // Tested only when the direction was good, so a line with both words wrong reports the
        // direction.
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
        // The name is copied out of the script text, so the event does not depend on that text
        // staying alive. It is not checked against any bindings here, so a misspelt name still
        // loads.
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
            // Each word is looked up only if the line is long enough to have it. On a short line
            // OptionalId still returns 0, so it is the empty axis or value that leads to the
            // error.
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

/// A line that steers the script itself ("wait", "screenshot"), or none with `error` set.
std::optional<ScriptedInputSource::Entry> ParseStep(const std::vector<std::string_view>& w,
                                                    std::string& error) {
    using Kind = ScriptedInputSource::Entry::Kind;
    ScriptedInputSource::Entry entry;
    if (EqualsIgnoreCase(w[0], "wait")) {
        // For a three-word line that is not "shown", the next test demands "hidden", so past it a
        // false value here means a wait for hiding.
        const bool shown = w.size() == 3 && EqualsIgnoreCase(w[1], "shown");
        if (w.size() != 3 || (!shown && !EqualsIgnoreCase(w[1], "hidden"))) {
            error = "expected: wait shown|hidden NAME";
            return std::nullopt;
        }
        entry.kind = shown ? Kind::WaitShown : Kind::WaitHidden;
        entry.name = std::string(w[2]);
        return entry;
    }
    // The name becomes part of a file name: nothing that could reach another folder.
    constexpr size_t kMaxName = 64;
    // Load sends only "wait" and "screenshot" lines here, so what is left must be a screenshot.
    // The word count comes first because the later tests read w[1].
    const bool plain = w.size() == 2 && !w[1].empty() && w[1].size() <= kMaxName &&
                       std::all_of(w[1].begin(), w[1].end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') || c == '-' || c == '_';
                       });
    if (!plain) {
        error = "expected: screenshot NAME (up to 64 letters, digits, '-' or '_')";
        return std::nullopt;
    }
    entry.kind = Kind::Screenshot;
    entry.name = std::string(w[1]);
    return entry;
}

}  // namespace

bool ScriptedInputSource::Load(std::string_view script) {
    bool ok = true;
    int lineNumber = 0;
    size_t start = 0;
    // The last line needs no newline: end becomes the script's size and start moves one past it,
    // which ends the loop. An empty script makes one pass over an empty line and returns true.
    while (start <= script.size()) {
        size_t end = script.find('\n', start);
        if (end == std::string_view::npos)
            end = script.size();
        std::string_view line = script.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // The cut is made before splitting, so a "#" inside a word also starts a comment.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const auto words = Split(line);
        if (words.empty())
            continue;

        std::string error;
        const auto time = Number(words[0]);
        std::optional<Entry> entry;
        if (!time || *time < 0) {
            error = "a line starts with its time in seconds (0 or more)";
        } else if (words.size() < 2) {
            error = "no event after the time";
        } else if (const std::vector<std::string_view> rest(words.begin() + 1, words.end());
                   EqualsIgnoreCase(rest[0], "wait") || EqualsIgnoreCase(rest[0], "screenshot")) {
            entry = ParseStep(rest, error);
        } else if (auto event = ParseEvent(rest, error)) {
            entry.emplace();
            entry->event = std::move(*event);
        }
        // A bad line costs only itself: the lines around it are still added, and the false result
        // reports that something was skipped.
        if (!entry) {
            Log::Warning("[Input] script line " + std::to_string(lineNumber) + ": " + error);
            ok = false;
            continue;
        }
        entry->time = *time;
        entry->line = lineNumber;
        Append(std::move(*entry));
    }
    return ok;
}

// False means either that the file could not be opened or that some line was bad; in the second
// case the good lines have been added. The temporary string passed to Load may go away afterwards,
// because entries own their names.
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
    Entry entry;
    entry.time = time;
    entry.event = std::move(event);
    Append(std::move(entry));
}

void ScriptedInputSource::Append(Entry entry) {
    // Matters for Add, since Load has already refused such times. A NaN would break the ordering
    // that the search below depends on.
    if (!std::isfinite(entry.time) || entry.time < 0)
        entry.time = 0;
    if (entry.kind == Entry::Kind::WaitShown || entry.kind == Entry::Kind::WaitHidden) {
        // After everything above it; what follows counts from its end.
        entries_.push_back(std::move(entry));
        // Later entries go behind this wait even if their times are smaller, because those times
        // count from a different start.
        segmentBegin_ = entries_.size();
        return;
    }
    // After every entry since the last wait at or before this time, never before what was
    // delivered.
    const size_t from = std::max(next_, segmentBegin_);
    // The range from here on is sorted, as the binary search requires. With times 0.5, 1.0 and 2.0
    // pending, a new 1.0 lands just before 2.0 and so after the equal one. An entry whose time has
    // already passed goes in at or after next_ and is picked up by a later poll instead of being
    // lost.
    auto at = std::upper_bound(entries_.begin() + static_cast<std::ptrdiff_t>(from), entries_.end(),
                               entry.time, [](double t, const Entry& e) { return t < e.time; });
    entries_.insert(at, std::move(entry));
}

void ScriptedInputSource::Poll(const InputPollContext& context, std::vector<InputEvent>& out) {
    // Times count from the first poll, not from engine start: if that poll comes at 2.0, an entry
    // at 0.5 is due at 2.5.
    if (!started_) {
        started_ = true;
        segmentStart_ = context.time;
    }
    holding_ = false;
    while (next_ < entries_.size()) {
        const Entry& entry = entries_[next_];
        // Stopping at the first entry not yet due is enough, because the rest of its segment is no
        // earlier and later segments cannot start before their wait ends.
        if (entry.time > context.time - segmentStart_ + kTimeTolerance)
            break;
        switch (entry.kind) {
            case Entry::Kind::WaitShown:
            case Entry::Kind::WaitHidden: {
                const bool wanted = entry.kind == Entry::Kind::WaitShown;
                // Returning without advancing next_ makes the next poll ask about the same wait
                // again. With no isShown set, this holds on every poll.
                if (!isShown || isShown(entry.name) != wanted) {
                    holding_ = true;
                    return;
                }
                // The following times now count from this frame. If the wait ends at 6.0, an entry
                // at 0.5 is due at 6.5, and one at 0 still plays in this same poll because the
                // loop goes on.
                segmentStart_ = context.time;
                break;
            }
            case Entry::Kind::Screenshot:
                screenshots_.push_back(entry.name);
                break;
            case Entry::Kind::Event:
                out.push_back(entry.event);
                break;
        }
        ++next_;
    }
}

// While holding, next_ is the index of the wait, and Append inserts behind it, so the index stays
// right. The pointer itself refers into the vector and must not be kept across Load or Add, which
// may move the entries.
const ScriptedInputSource::Entry* ScriptedInputSource::waiting() const {
    return holding_ ? &entries_[next_] : nullptr;
}

std::vector<std::string> ScriptedInputSource::TakeScreenshots() {
    std::vector<std::string> taken;
    // Swapping with an empty list hands each request over once; names keep piling up until the
    // owner calls this.
    taken.swap(screenshots_);
    return taken;
}

}  // namespace sf
