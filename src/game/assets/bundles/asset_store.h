// The asset system's files on this machine. What changes the disk throws std::system_error when that refuses.
#pragma once

#include <filesystem>
#include <functional>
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
// Loads and the download both append, so that neither loses the other's lines. A fetched bundle's line is appended in
// the worker's job that writes its file, so that a stop between the two, the game's end say, leaves no file that the
// list does not name: the download would fetch it again. A job takes the list's file along from the main thread.
Path DownloadedListFile();
void AppendDownloadedList(const AssetFiles::DownloadedList& list, const Path& listFile = DownloadedListFile());
// Reads the list, lets `change` have it, and writes it back when that returns true, with no append in between.
void ChangeDownloadedList(const std::function<bool(AssetFiles::DownloadedList&)>& change);

// Makes the damage check due at the next start, and the clean-up in time, without waiting for the disk. A refusal is
// only logged.
void MarkUpkeepDue();

}  // namespace jorvel::AssetStore
