// Kills a process saving the profile, many times, and counts the records lost or corrupted.
//
//     store_kill_loop [KILLS] [FOLDER]
//
// KILLS defaults to 1000; FOLDER to a new temporary folder, removed afterwards. Exits 0 when
// every read found the old or the new record.
#include <stdlib.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "KillLoop.h"

int main(int argc, char** argv) {
    int kills = 1000;
    if (argc > 1) {
        const std::string_view text(argv[1]);
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), kills);
        if (ec != std::errc() || end != text.data() + text.size() || kills < 1) {
            std::fprintf(stderr, "usage: %s [KILLS] [FOLDER]\n", argv[0]);
            return 2;
        }
    }
    std::filesystem::path folder;
    bool temporary = false;
    if (argc > 2) {
        folder = argv[2];
    } else {
        std::string pattern = (std::filesystem::temp_directory_path() / "stillfire_kill_XXXXXX");
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            return 2;
        }
        folder = pattern;
        temporary = true;
    }
    const storecheck::KillLoopResult r = storecheck::RunKillLoop(folder, kills, 2024);
    std::printf("%d kills during %d saves: %d lost, %d corrupt\n", r.kills, r.writes, r.lost,
                r.corrupt);
    if (!r.firstFault.empty())
        std::printf("first fault: %s\n", r.firstFault.c_str());
    if (temporary)
        std::filesystem::remove_all(folder);
    return r.lost == 0 && r.corrupt == 0 && r.kills == kills ? 0 : 1;
}
