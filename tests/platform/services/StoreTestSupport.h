#pragma once
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace storetest {

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// Runs `body` in a child process and returns its exit status (-1 when it did not exit).
/// With `unprivileged` the child first hands `tree` to the "nobody" user and becomes it, so
/// file permissions bind it even when the tests run as root.
inline int InChild(const std::function<int()>& body, bool unprivileged = false,
                   const std::filesystem::path& tree = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (unprivileged && ::geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(tree))
                if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0)
                    ::_exit(90);
            if (::chown(tree.c_str(), kNobody, kNobody) != 0 || ::setgid(kNobody) != 0 ||
                ::setuid(kNobody) != 0)
                ::_exit(91);
        }
        ::_exit(body());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

/// Makes every later write past `bytes` of a file fail as on a full disk.
inline void LimitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace storetest
