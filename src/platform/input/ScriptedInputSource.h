#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputSource.h"

namespace sf {

/// Plays a timed list of input events: end-to-end tests, bots and headless runs. Times are
/// seconds of unscaled time since the first poll this source sees; an event is delivered in
/// the first frame that starts at or after its time, events of one frame in script order.
///
/// Script lines (a "#" starts a comment; names are case-insensitive):
///   0.50 key down Left            key up Left
///   1.20 pointer down 100 200     pointer move 120 200 [id]    pointer up 120 200 [id]
///   1.30 wheel 0 -1
///   2.00 axis Horizontal 0.7      (a program-set axis value, kept until set again)
///   2.10 button down Attack       button up Attack
///   2.20 gamepad axis LeftX 0.5 [pad]    gamepad button down South [pad]
///   2.30 gamepad connect [pad]    gamepad disconnect [pad]
///   3.00 resize 1080 1920         pause    resume    quit
/// Pointer ids default to 0 (the mouse's id), pads to 0.
///
/// Two kinds of line steer the script itself:
///   4.00 wait shown PanelGameClear   wait hidden Cover
///   0.50 screenshot clear
/// A wait holds the script, once the lines above it have played and its own time has come,
/// until the thing it names is shown (or hidden) as `isShown` tells; the times of the lines
/// after it count from the frame in which it ended. A screenshot line asks for a picture
/// named NAME (letters, digits, '-' and '_') of the frame it plays in: the owner takes it
/// (TakeScreenshots).
class ScriptedInputSource final : public InputSource {
public:
    struct Entry {
        enum class Kind { Event, WaitShown, WaitHidden, Screenshot };
        double time = 0;
        InputEvent event;
        Kind kind = Kind::Event;
        /// What a wait waits for, or the picture's name.
        std::string name;
        int line = 0;  ///< in the script, from 1 (0: added in code)
    };

    /// Whether the thing named by a wait line is shown now; set by the owner (the windowed
    /// game asks its screens). Without it a wait holds for ever.
    std::function<bool(std::string_view name)> isShown;

    ScriptedInputSource() = default;
    /// Parses and adds the lines of a script; bad lines are logged with their number and
    /// skipped. Returns whether every line was good.
    bool Load(std::string_view script);
    bool LoadFile(const std::filesystem::path& path);
    /// Adds one event after the last wait; entries are kept in time order there (stable for
    /// equal times).
    void Add(double time, InputEvent event);

    void Poll(const InputPollContext& context, std::vector<InputEvent>& out) override;

    /// Everything has been delivered.
    bool finished() const { return next_ >= entries_.size(); }
    size_t pendingCount() const { return entries_.size() - next_; }
    /// Time of the last entry, seconds from the end of the last wait (0 when empty).
    double duration() const { return entries_.empty() ? 0 : entries_.back().time; }
    const std::vector<Entry>& entries() const { return entries_; }
    /// The wait line the script held at in the last poll, or null.
    const Entry* waiting() const;
    /// The names of the pictures asked for since the last call, in script order.
    std::vector<std::string> TakeScreenshots();

private:
    void Append(Entry entry);

    std::vector<Entry> entries_;
    size_t next_ = 0;
    /// Where the entries after the last wait begin.
    size_t segmentBegin_ = 0;
    bool started_ = false;
    /// Poll time from which the times count: the first poll, then the end of each wait.
    double segmentStart_ = 0;
    /// The last poll stopped at a wait whose time had come.
    bool holding_ = false;
    std::vector<std::string> screenshots_;
};

}  // namespace sf
