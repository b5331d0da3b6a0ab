#include "platform/resources/DataFolder.h"

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

namespace sf {
namespace {

std::mutex defaultMutex;
std::optional<DataFolder> defaultFolder;

std::filesystem::path ExecutableFolder(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec && argv0)
        exe = std::filesystem::absolute(argv0, ec);
    if (ec || exe.empty())
        return {};
    return exe.parent_path();
}

bool IsFolder(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

}  // namespace

bool DataFolder::IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/')
        return false;
    size_t start = 0;
    while (true) {
        const size_t end = path.find('/', start);
        const std::string_view segment =
            path.substr(start, end == std::string_view::npos ? path.size() - start : end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        for (char c : segment)
            if (c == '\\' || c == ':' || c == '\0')
                return false;  // no other separators, drives
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

std::optional<std::filesystem::path> DataFolder::FileOf(std::string_view resourcePath) const {
    if (!IsSafeResourcePath(resourcePath))
        return std::nullopt;
    return root_ / (std::string(resourcePath) + ".json");
}

std::optional<std::filesystem::path> DataFolder::FolderOf(std::string_view resourceFolder) const {
    while (!resourceFolder.empty() && resourceFolder.back() == '/')
        resourceFolder.remove_suffix(1);
    if (resourceFolder.empty())
        return root_;
    if (!IsSafeResourcePath(resourceFolder))
        return std::nullopt;
    return root_ / std::string(resourceFolder);
}

DataFolder DataFolder::FromCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--data" && i + 1 < argc)
            return DataFolder(argv[i + 1]);
        if (arg.rfind("--data=", 0) == 0)
            return DataFolder(std::string(arg.substr(7)));
    }
    if (const char* env = std::getenv("STILLFIRE_DATA"); env && *env)
        return DataFolder(env);
    const std::filesystem::path exeFolder = ExecutableFolder(argc > 0 ? argv[0] : nullptr);
    if (!exeFolder.empty()) {
        // Beside the executable (an installed game), else the nearest one above it (a build
        // folder inside the source tree). A few levels only, so nothing far away is picked up.
        std::filesystem::path folder = exeFolder;
        for (int level = 0; level < 5 && !folder.empty(); ++level) {
            if (IsFolder(folder / "data"))
                return DataFolder(folder / "data");
            if (folder == folder.parent_path())
                break;
            folder = folder.parent_path();
        }
        return DataFolder(exeFolder / "data");
    }
    return DataFolder("data");
}

DataFolder DataFolder::Default() {
    std::lock_guard lock(defaultMutex);
    if (!defaultFolder)
        defaultFolder = FromCommandLine(0, nullptr);
    return *defaultFolder;
}

void DataFolder::SetDefault(DataFolder folder) {
    std::lock_guard lock(defaultMutex);
    defaultFolder = std::move(folder);
}

}  // namespace sf
