#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace sftest {

/// A fresh folder under the system's temporary folder, removed with everything in it when the
/// object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "stillfire_test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) {
            // Folders a test made read-only must become writable again to be removed.
            std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
            std::filesystem::remove_all(path_, ec);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace sftest
