#pragma once
#include <cstdlib>
#include <string>

namespace sftest {

/// Why a test that needs a real window cannot have one here, or empty when it can. The suite
/// runs SDL on its dummy video driver; this moves it onto the real one.
inline std::string RealWindowUnavailable() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return "no display";
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "dummy")
        setenv("SDL_VIDEODRIVER", "x11", 1);
    return {};
}

}  // namespace sftest
