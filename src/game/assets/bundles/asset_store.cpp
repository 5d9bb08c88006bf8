#include "game/assets/bundles/asset_store.h"

#include <mutex>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "game/core/time/date_time_util.h"
#include "game/native/qtx_native.h"
#include "platform/settings.h"

namespace jorvel::AssetStore {

using namespace AssetFiles;

namespace {

// Workers append while the main thread reads the list or rewrites it.
std::mutex& ListLock() {
  static std::mutex lock;
  return lock;
}

DownloadedList ReadListUnlocked() { return ParseDownloadedList(ReadText(DownloadedListFile()).value_or("")); }

}  // namespace

Path DataPath(std::string_view relative) { return Path(QTXNative::getDataPath()) / relative; }

Path SavedBundle(CatalogType type, std::string_view bundle, std::string_view hash) {
  return DataPath(SavedBundlePath(type, bundle, hash));
}

Path BakedFile(CatalogType type, std::string_view fileName) {
  const Path folder = type == CatalogType::BuiltIn ? Path(kPackageFolder) / kPackagedBundleDir : Path(ServedDir());
  return Settings::Current().ContentFolder() / folder / fileName;
}

bool Exists(const Path& file) {
  std::error_code unreachable;
  return std::filesystem::exists(file, unreachable);
}

std::optional<int64_t> FileLength(const Path& file) {
  std::error_code error;
  const auto length = static_cast<int64_t>(std::filesystem::file_size(file, error));
  return error ? std::nullopt : std::optional(length);
}

std::optional<std::string> ReadText(const Path& file) {
  const std::optional<Bytes> bytes = ReadFile(file);
  if (!bytes) return std::nullopt;
  return std::string(WithoutByteOrderMark(AsText(*bytes)));
}

// A load and the download may bring the same file at the same time: each writes beside it under a name of its own.
void Write(const Path& file, ByteSpan contents) {
  std::filesystem::create_directories(file.parent_path());
  if (const std::error_code error = ReplaceFile(file, contents)) throw std::system_error(error, file.string());
}

Path DownloadedListFile() { return DataPath(DOWNLOADED_LIST_PATH); }

DownloadedList ReadDownloadedList() {
  const std::scoped_lock lock(ListLock());
  return ReadListUnlocked();
}

void ChangeDownloadedList(const std::function<bool(DownloadedList&)>& change) {
  const std::scoped_lock lock(ListLock());
  DownloadedList list = ReadListUnlocked();
  if (change(list)) Write(DownloadedListFile(), AsBytes(FormatDownloadedList(list)));
}

void AppendDownloadedList(const DownloadedList& list, const Path& listFile) {
  const std::scoped_lock lock(ListLock());
  if (const std::error_code error = AppendFile(listFile, AsBytes(FormatDownloadedList(list)))) {
    throw std::system_error(error, listFile.string());
  }
}

// Markers, made without waiting for the disk: one that a power cut loses only puts the upkeep off to a later download,
// and a damaged bundle is still caught as it loads.
void MarkUpkeepDue() {
  const auto note = [](std::string_view marker, const std::string& text) {
    const Path file = DataPath(marker);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (!error) error = MakeMissingFile(file, AsBytes(text));
    if (error) Log::Warning("The upkeep of the downloads could not be noted: {}: {}", file.string(), error.message());
    return !error;
  };
  if (note(RESOURCE_VERIFIED_PATH, "")) note(RESOURCE_CLEANUP_PATH, std::to_string(DateTimeUtil::NowSeconds()));
}

}  // namespace jorvel::AssetStore
