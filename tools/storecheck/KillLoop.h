#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace storecheck {

/// What a run of the kill loop found.
struct KillLoopResult {
    int kills = 0;
    int writes = 0;   ///< saves the children completed in all
    int lost = 0;     ///< reads that found no record at all
    int corrupt = 0;  ///< reads that found neither the last saved nor the next record
    std::string firstFault;
};

/// Crash safety of the encrypted store: `kills` times, a child process saves a changing
/// profile under "data_1" in a loop, and is killed with SIGKILL after a random moment of up to
/// `maxDelayMicros`; the store is then read back, and must hold the last record the child
/// finished saving or the one it was saving, with nothing logged and no file set aside.
KillLoopResult RunKillLoop(const std::filesystem::path& folder, int kills, uint64_t seed,
                           int maxDelayMicros = 20000);

}  // namespace storecheck
