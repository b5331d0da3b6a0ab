#pragma once
// Runs of the real executable in a window on a virtual display, and what their pictures must
// be: shared by the end-to-end tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include <sys/wait.h>

#include "platform/render/Image.h"

namespace e2e {

inline bool Have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

/// A path or word quoted for the shell.
inline std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

/// What runs a program in a window here: the display the test has (the suite gives it a
/// virtual one), else a virtual display of its own; none without either.
inline std::optional<std::string> WindowLauncher() {
    const std::string windowed = "env -u SDL_VIDEODRIVER";  // the tests' dummy video driver
    if (const char* display = std::getenv("DISPLAY"); display && *display)
        return windowed;
    if (Have("xvfb-run"))
        return "xvfb-run -a -s '-screen 0 1280x1024x24' " + windowed;
    return std::nullopt;
}

/// Plays the executable with `arguments` (quoted already) in a window, everything it writes
/// going to `log`; its exit status (-1 without a window to play in).
inline int RunInWindow(const std::string& arguments, const std::filesystem::path& log) {
    const std::optional<std::string> launcher = WindowLauncher();
    if (!launcher)
        return -1;
    const std::string command = *launcher + " " + Quoted(STILLFIRE_EXECUTABLE) + " " + arguments +
                                " > " + Quoted(log.string()) + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// A finished screen of `width` x `height`: many colours, not one fill, and no copy of another
/// picture in `seen` (which it joins).
inline void ExpectFinishedPicture(const std::filesystem::path& png, int width, int height,
                                  std::set<std::string>& seen) {
    SCOPED_TRACE(png.string());
    const auto picture = sf::Image::Load(png.string());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width(), width);
    EXPECT_EQ(picture->height(), height);
    // The distinct colours on a coarse grid.
    std::set<uint32_t> colours;
    const auto& px = picture->pixels();
    for (int y = 0; y < picture->height(); y += 16)
        for (int x = 0; x < picture->width(); x += 16) {
            const size_t i = (static_cast<size_t>(y) * picture->width() + x) * 4;
            colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
        }
    EXPECT_GT(colours.size(), 20u);
    EXPECT_TRUE(seen.insert(std::string(px.begin(), px.end())).second) << "the same as another";
}

}  // namespace e2e
