// Makes a backup from the server the live save: the MAIN block, the stage blocks and the album's.
#pragma once

#include "wire/backup_records.h"

namespace jorvel {

enum class BackupInstall {
  // There is no MAIN block, or it or a stage block cannot be read. Nothing has changed.
  Unusable,
  // The disk refused the photos.
  WithoutAlbum,
  Whole,
};

// The old files are kept as a copy. A forced save then makes the new records final.
BackupInstall InstallBackup(const std::vector<Jorvel_App_API::GameData>& blocks);
// The same but for the album, whose files (`BackupAlbumFiles`) the caller writes. False when nothing changed, as
// `Unusable`.
bool InstallBackupRecords(const std::vector<Jorvel_App_API::GameData>& blocks);
// The album's files that the blocks hold, by path.
std::map<std::filesystem::path, Bytes> BackupAlbumFiles(const std::vector<Jorvel_App_API::GameData>& blocks);
// Whether `InstallBackup` would take them, changing nothing.
bool IsInstallable(const std::vector<Jorvel_App_API::GameData>& blocks);

}  // namespace jorvel
