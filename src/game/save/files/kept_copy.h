// Nothing of a player's is destroyed outright. Before a wipe or a restore, and when damage is found, the save folder
// becomes "Save.old" in place of the one before. The game never reads these copies: they are for a rescue by hand.
#pragma once

#include <filesystem>

namespace jorvel::KeptCopy {

std::filesystem::path Folder();
bool Exists();

// Both do nothing with an empty save folder. After a failure they warn, and the save folder is as it was.
bool CopySaveFolder();
// Leaves an empty folder behind.
bool MoveSaveFolder();

// Copies the file, if there is one, to its name with ".damaged" added.
void OfDamagedFile(const std::filesystem::path& file);

}  // namespace jorvel::KeptCopy
