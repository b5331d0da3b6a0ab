#pragma once
#include <dlfcn.h>

#include <fstream>
#include <set>
#include <string>

namespace sf {

/// Keeps every shared library loaded now mapped until exit, so the leak check at exit still
/// sees what the GL driver holds in its globals after SDL unloads it. Call it once the window
/// and its GL context are up.
inline void KeepLibrariesMapped() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> seen;
    for (std::string line; std::getline(maps, line);) {
        const size_t slash = line.find('/');
        if (slash == std::string::npos || line.find(".so", slash) == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        if (seen.insert(path).second)
            dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

}  // namespace sf
