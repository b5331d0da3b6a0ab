#include "platform/services/PageLock.h"

// The browser build's only: the desktop locks the folder itself (FolderLock).
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

EM_JS(int, stillfire_page_holds_profile, (),
      { return Module.stillfireStorage && Module.stillfireStorage.writer ? 1 : 0; });

namespace sf {

ProfileLock::Result PageLock::Acquire(std::chrono::milliseconds, std::string&) {
    // The page has already waited for the lock; its answer stands for this tab's life.
    held_ = stillfire_page_holds_profile() != 0;
    return held_ ? Result::Held : Result::Busy;
}

}  // namespace sf
#endif
