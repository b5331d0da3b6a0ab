#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sf {

/// One content file and the hash of its bytes.
struct ContentFileHash {
    std::string path;  ///< relative to the data folder, '/' separated ("Model/Tank1.json")
    uint64_t hash = 0;

    bool operator==(const ContentFileHash&) const = default;
};

/// Notes that the file `relativePath` of the data folder `root` was read with these bytes.
/// Every reader of content calls it, so a replay can name the files its match read and refuse
/// to play on other content. Safe from any thread.
void NoteContentRead(const std::filesystem::path& root, std::string_view relativePath,
                     std::string_view bytes);
/// The same, given the HashBytes of the bytes.
void NoteContentRead(const std::filesystem::path& root, std::string_view relativePath,
                     uint64_t hash);

/// The files of that data folder read so far in this process, each with the hash of its bytes
/// when last read, sorted by path.
std::vector<ContentFileHash> ContentFilesRead(const std::filesystem::path& root);

/// The hash of the file as it is now; none when it cannot be read or the path could leave the
/// folder.
std::optional<uint64_t> HashContentFile(const std::filesystem::path& root,
                                        std::string_view relativePath);

}  // namespace sf
