/*
 * Keeps a process-wide record of the content files read, as a map from a normalised data folder to
 * relative paths and byte hashes. NoteContentRead adds to it and ContentFilesRead copies one
 * folder's entries out, both under a mutex. HashContentFile works from the disk and leaves the
 * record alone.
 */
#include "platform/resources/ContentReadLog.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

#include "platform/core/Hash.h"
#include "platform/resources/DataFolder.h"

namespace sf {
namespace {

std::mutex logMutex;
/// Data folder (absolute, normalised) -> relative path -> hash.
std::map<std::string, std::map<std::string, uint64_t, std::less<>>, std::less<>> filesRead;

std::string FolderKey(const std::filesystem::path& root) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(root, ec);
    std::filesystem::path normal = (ec ? root : absolute).lexically_normal();
    // A trailing slash leaves an empty file name after normalising, and parent_path drops it. The
    // file system root "/" is its own parent and stays as it is.
    if (!normal.has_filename())  // "data/" and "data" are one folder
        normal = normal.parent_path();
    return normal.generic_string();
}

}  // namespace

void NoteContentRead(const std::filesystem::path& root, std::string_view relativePath,
                     std::string_view bytes) {
    NoteContentRead(root, relativePath, HashBytes(bytes));
}

void NoteContentRead(const std::filesystem::path& root, std::string_view relativePath,
                     uint64_t hash) {
    const std::string key = FolderKey(root);
    // Taken after FolderKey, so the file system call in there does not hold up other threads.
    const std::lock_guard lock(logMutex);
    filesRead[key].insert_or_assign(std::string(relativePath), hash);
}

std::vector<ContentFileHash> ContentFilesRead(const std::filesystem::path& root) {
    const std::string key = FolderKey(root);
    std::vector<ContentFileHash> out;
    const std::lock_guard lock(logMutex);
    const auto folder = filesRead.find(key);
    if (folder == filesRead.end())
        return out;
    out.reserve(folder->second.size());
    for (const auto& [path, hash] : folder->second)
        out.push_back({path, hash});
    return out;
}

std::optional<uint64_t> HashContentFile(const std::filesystem::path& root,
                                        std::string_view relativePath) {
    if (!DataFolder::IsSafeResourcePath(relativePath))
        return std::nullopt;
    const std::filesystem::path file = root / std::filesystem::path(relativePath);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A failed open ends here. An empty file does not: it sets the fail bit on `bytes`, not on
    // `in`, and gets the hash of no bytes.
    if (!in.good() && !in.eof())
        return std::nullopt;
    return HashBytes(bytes.str());
}

}  // namespace sf
