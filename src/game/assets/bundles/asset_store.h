// The asset system's files on this machine. What changes the disk throws std::system_error when that refuses.
#pragma once

#include <filesystem>
#include <optional>

#include "game/assets/catalog/asset_files.h"

namespace jorvel::AssetStore {

using Path = std::filesystem::path;

// In the data folder.
Path DataPath(std::string_view relative);
Path SavedBundle(CatalogType type, std::string_view bundle, std::string_view hash);
// In the baked tree: the package's folder, or the one that a content server serves.
Path BakedFile(CatalogType type, std::string_view fileName);

bool Exists(const Path& file);
// Nothing when there is no such file.
std::optional<int64_t> FileLength(const Path& file);
std::optional<std::string> ReadText(const Path& file);
// In one step, making its folder if need be. It may run on a worker.
void Write(const Path& file, ByteSpan contents);

// Empty when it is missing or unreadable, which only costs a download.
AssetFiles::DownloadedList ReadDownloadedList();
void WriteDownloadedList(const AssetFiles::DownloadedList& list);
// Loads and the download both append, so that neither loses the other's lines.
void AppendDownloadedList(const AssetFiles::DownloadedList& list);

// Makes the damage check due at the next start, and the clean-up in time, without waiting for the disk. A refusal is
// only logged.
void MarkUpkeepDue();

}  // namespace jorvel::AssetStore
