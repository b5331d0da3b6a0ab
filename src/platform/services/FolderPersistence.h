#pragma once
#include <filesystem>

namespace sf {

/// Hands the flushed changes of a folder of the player's files to the platform's lasting
/// storage. On the desktop the disk already has them and this does nothing. In the browser the
/// files live in memory and the page keeps them in IndexedDB: this starts a write of every
/// change there (the page counts a save as done once the browser has stored it, and a tab that
/// is not the profile's one writer keeps its changes to itself).
void PersistFolder(const std::filesystem::path& folder);

}  // namespace sf
