/*
 * Each round forks a child that saves numbered records through the store the parent opened, kills
 * it, and reads the record back through the parent's own store object. A pipe carries the number
 * of each finished save, so the parent knows which record to expect. The record found then becomes
 * the starting point of the next round, which keeps the numbers rising across kills.
 */
#include "KillLoop.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/services/EncryptedFileStore.h"
#include "platform/services/StoreKey.h"

namespace storecheck {
namespace {

constexpr const char* kKey = "data_1";

/// A profile-like record whose length changes from save to save.
std::string Record(int64_t n) {
    // The padding depends on n alone, so the whole text can be rebuilt from its number: n = 100
    // gives three x's, n = 96 gives 96.
    return R"({"Header":0,"availableModels":1,"currentModel":1,"gold":)" + std::to_string(n) +
           R"(,"currentDifficultyIndex":1,"maxDifficultyIndex":1,"bgmVolume":0.5,)" +
           R"("effectVolume":0.5,"playCount":0,"isReview":false,"pad":")" +
           std::string(static_cast<size_t>(n % 97), 'x') + "\"}";
}

std::optional<int64_t> Number(const std::string& record) {
    const std::string marker = "\"gold\":";
    const size_t at = record.find(marker);
    if (at == std::string::npos)
        return std::nullopt;
    int64_t n = 0;
    const char* begin = record.data() + at + marker.size();
    const auto [end, ec] = std::from_chars(begin, record.data() + record.size(), n);
    // Rebuilding the record and comparing all of it catches damage outside the number, such as
    // padding left from another save.
    if (ec != std::errc() || record != Record(n))
        return std::nullopt;
    return n;
}

/// The child: saves records n, n+1, ... for ever, telling the parent each finished save.
[[noreturn]] void Saver(sf::EncryptedFileStore& store, int64_t n, int pipe) {
    for (;; ++n) {
        // The number goes out only after the save returns. A kill between the two leaves the store
        // one record ahead of the pipe, which is why the reader accepts done + 1.
        if (!store.SetString(kKey, Record(n)))
            ::_exit(2);
        if (::write(pipe, &n, sizeof n) != static_cast<ssize_t>(sizeof n))
            ::_exit(3);
    }
}

// A match left in the folder by an earlier round or run counts too.
bool HasBadFiles(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".bad-") != std::string::npos)
            return true;
    return false;
}

}  // namespace

KillLoopResult RunKillLoop(const std::filesystem::path& folder, int kills, uint64_t seed,
                           int maxDelayMicros) {
    KillLoopResult result;
    std::string error;
    const std::optional<sf::StoreKey> key = sf::StoreKey::FromKeyFile(folder, error);
    std::unique_ptr<sf::EncryptedFileStore> store =
        key ? sf::EncryptedFileStore::Open(folder, *key, error) : nullptr;
    if (!store || !store->SetString(kKey, Record(0))) {
        result.firstFault = "cannot open the store: " + error;
        ++result.corrupt;
        return result;
    }
    auto fault = [&](int& counter, const std::string& what) {
        ++counter;
        if (result.firstFault.empty())
            result.firstFault = "kill " + std::to_string(result.kills) + ": " + what;
    };

    sf::Random random(seed);
    int64_t last = 0;  // the record the store holds before the child starts
    for (int i = 0; i < kills; ++i) {
        int pipes[2];
        if (::pipe2(pipes, O_CLOEXEC) != 0) {
            fault(result.corrupt, "no pipe");
            break;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipes[0]);
            Saver(*store, last + 1, pipes[1]);
        }
        ::close(pipes[1]);
        // Stands if the child finishes no save; the store may then hold last or last + 1.
        int64_t done = last;
        // Every fourth round waits for one finished save before its delay, so that the loop
        // also kills after completed writes however slow a loaded machine makes the child.
        if (i % 4 == 0) {
            int64_t n = 0;
            // Blocks until the first save is reported. The parent has closed its write end, so a
            // child that exits early ends the wait with a zero read.
            if (::read(pipes[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) {
                done = n;
                ++result.writes;
            }
        }
        ::usleep(static_cast<useconds_t>(random.Range(0, maxDelayMicros + 1)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ++result.kills;
        if (!WIFSIGNALED(status)) {
            fault(result.corrupt, "the saver stopped by itself (status " +
                                      std::to_string(WEXITSTATUS(status)) + ")");
            ::close(pipes[0]);
            break;
        }
        // Numbers written before the kill stay readable, and the loop ends at end of file because
        // no writer is left. With 11, 12 and 13 in the pipe, done becomes 13 and the store may
        // hold 13 or 14.
        for (int64_t n = 0; ::read(pipes[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);) {
            done = n;
            ++result.writes;
        }
        ::close(pipes[0]);

        sf::LogCapture log;
        const std::string read = store->GetString(kKey, "");
        const std::optional<int64_t> n = Number(read);
        // Tested first because an empty string also yields no number and would otherwise count as
        // corrupt.
        if (read.empty())
            fault(result.lost, "no record");
        else if (!n || (*n != done && *n != done + 1))
            fault(result.corrupt, "read " + (n ? std::to_string(*n) : "an unreadable record") +
                                      " after saving " + std::to_string(done));
        else if (!log.entries().empty() || HasBadFiles(folder))
            fault(result.corrupt, "the read needed the backup: " +
                                      (log.entries().empty() ? std::string("a file set aside")
                                                             : log.entries().front().message));
        // If 14 was read after 13 was reported, the next child starts at 15; an unreadable record
        // falls back to the reported number.
        last = n.value_or(done);
    }
    return result;
}

}  // namespace storecheck
