/*
 * Routes log messages either to a sink installed for the calling thread or, without one, to
 * standard error after a level check. A LogCapture installs itself as that sink for its lifetime,
 * collects entries that its queries search, and then puts the earlier sink back.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>

#include "platform/core/Printable.h"

namespace sf {
namespace {
std::atomic<int> minimumLevel{static_cast<int>(LogLevel::Info)};
thread_local Log::Sink threadSink;
}  // namespace

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    // The sink comes before the level check, so it also receives messages below the minimum, with
    // their text unaltered.
    if (threadSink) {
        threadSink(level, message);
        return;
    }
    // Relaxed order is enough because the level guards no other data.
    if (static_cast<int>(level) < minimumLevel.load(std::memory_order_relaxed))
        return;
    std::string_view name = LevelName(level);
    // A message may carry names from files: nothing of them reaches the terminal raw.
    const std::string line = Printable(message);
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(line.size()), line.data());
}

void Log::SetMinimumLevel(LogLevel level) {
    minimumLevel = static_cast<int>(level);
}

Log::Sink Log::SetThreadSink(Sink sink) {
    Sink previous = std::move(threadSink);
    threadSink = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    // The sink keeps this object's address, so the capture must stay in place while installed.
    previous_ = Log::SetThreadSink([this](LogLevel level, std::string_view message) {
        entries_.push_back({level, std::string(message)});
    });
}

// Nested captures must end in reverse order, on the thread that made them, or a finished one could
// be reinstalled.
LogCapture::~LogCapture() {
    Log::SetThreadSink(std::move(previous_));
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    for (const Entry& e : entries_)
        if (e.level == level && e.message.find(text) != std::string::npos)
            return true;
    return false;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const Entry& e : entries_)
        if (e.message.find(text) != std::string::npos)
            return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const Entry& e : entries_)
        n += e.level == level;
    return n;
}

}  // namespace sf
