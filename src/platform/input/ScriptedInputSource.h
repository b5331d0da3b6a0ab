#pragma once
#include <filesystem>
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
class ScriptedInputSource final : public InputSource {
public:
    struct Entry {
        double time = 0;
        InputEvent event;
    };

    ScriptedInputSource() = default;
    /// Parses and adds the lines of a script; bad lines are logged with their number and
    /// skipped. Returns whether every line was good.
    bool Load(std::string_view script);
    bool LoadFile(const std::filesystem::path& path);
    /// Adds one event; entries are kept in time order (stable for equal times).
    void Add(double time, InputEvent event);

    void Poll(const InputPollContext& context, std::vector<InputEvent>& out) override;

    /// Everything has been delivered.
    bool finished() const { return next_ >= entries_.size(); }
    size_t pendingCount() const { return entries_.size() - next_; }
    /// Time of the last entry, seconds (0 when empty).
    double duration() const { return entries_.empty() ? 0 : entries_.back().time; }
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    size_t next_ = 0;
    bool started_ = false;
    double startTime_ = 0;
};

}  // namespace sf
