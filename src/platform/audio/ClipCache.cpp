/*
 * Keeps decoded clips in one process-wide map keyed by normalised absolute path, and hands out a
 * stored clip only while the file's size and write time still match.
 */
#include "platform/audio/ClipCache.h"

#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>

namespace sf {
namespace {

struct Entry {
    uintmax_t size;
    std::filesystem::file_time_type time;
    std::shared_ptr<const AudioClip> clip;
};

std::mutex cacheMutex;
std::unordered_map<std::string, Entry>& Cache() {
    static std::unordered_map<std::string, Entry> cache;
    return cache;
}

}  // namespace

WavReadResult ReadWavFileShared(const std::filesystem::path& file) {
    std::error_code ec;
    // Size and time are taken before the read, so a file changed meanwhile is stored with its old
    // stamp, which the next call no longer matches.
    const uintmax_t size = std::filesystem::file_size(file, ec);
    const auto time =
        ec ? std::filesystem::file_time_type() : std::filesystem::last_write_time(file, ec);
    if (ec)
        return ReadWavFile(file);  // reports why it cannot be read
    const std::string key = std::filesystem::absolute(file, ec).lexically_normal().string();
    {
        std::lock_guard lock(cacheMutex);
        auto it = Cache().find(key);
        if (it != Cache().end() && it->second.size == size && it->second.time == time)
            return {it->second.clip, {}};
    }
    WavReadResult read = ReadWavFile(file);  // outside the lock: other files need not wait
    if (read.ok()) {
        std::lock_guard lock(cacheMutex);
        // Two threads may decode the same file at once; the later one replaces the entry, and
        // clips already handed out live on.
        Cache().insert_or_assign(key, Entry{size, time, read.clip});
    }
    return read;
}

}  // namespace sf
