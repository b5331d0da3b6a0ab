#include "platform/services/FolderPersistence.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The page's storage (web/page/storage.js) writes the folder's changes to IndexedDB.
EM_JS(void, stillfire_persist_folder, (const char* folder), {
    if (Module.stillfireStorage)
        Module.stillfireStorage.persist(UTF8ToString(folder));
});
#endif

namespace sf {

void PersistFolder([[maybe_unused]] const std::filesystem::path& folder) {
#if defined(__EMSCRIPTEN__)
    stillfire_persist_folder(folder.c_str());
#endif
}

}  // namespace sf
