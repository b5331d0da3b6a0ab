#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// The engine log. Messages go to standard error unless a sink is installed for the calling
/// thread (tests capture with LogCapture; each simulation thread may keep its own).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    /// Messages below this level are dropped (the default shows Info and above).
    static void SetMinimumLevel(LogLevel level);
    /// Replaces the calling thread's sink; returns the previous one (empty = standard error).
    static Sink SetThreadSink(Sink sink);

    static std::string_view LevelName(LogLevel level);
};

/// Records every message written on this thread while alive; restores the previous sink after.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string message;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    bool Contains(std::string_view text, LogLevel level) const;
    bool Contains(std::string_view text) const;
    size_t Count(LogLevel level) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    Log::Sink previous_;
};

}  // namespace sf
