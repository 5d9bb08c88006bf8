/*
 * Plays a device with the settings, the data folder and some lists in memory. Ids have a file
 * each, and mIds caches them by path: a change shows in the cache at once, and its file follows
 * through StoreIdBehindTheFrame. KnownId is the way to the cached id for GetId, HasId and
 * RestoreId, and it reads the disk the first time. Shared and saved pictures are copied into the
 * album, while notifications, shares, addresses and requests are just added to lists.
 */
#include "platform/device/local_device.h"

#include <algorithm>

#include "engine/async/workers.h"
#include "engine/base/enum_names.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/codec/crypto.h"
#include "engine/scene/engine.h"
#include "platform/settings.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;

// A folder that cannot be made is reported by whoever then fails to write in it.
fs::path MadeFolder(const fs::path& folder) {
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  // A path that ends in a slash has no file name; its parent is the same folder without the slash,
  // so "x/data/" gives "x/data".
  return folder.has_filename() ? folder : folder.parent_path();
}

fs::path IdFile(const fs::path& dataPath, Device::Id id) { return dataPath / "Device" / EnumName(id); }

std::string NewUuid() {
  Bytes bytes = SecureRandomBytes(16);
  // Version 4, variant 1.
  bytes[6] = (bytes[6] & 0x0F) | 0x40;
  // The top two bits become 10: 0xFF turns into 0xBF, so the digit there is 8, 9, a or b.
  bytes[8] = (bytes[8] & 0x3F) | 0x80;
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Hyphens before these bytes make groups of 8, 4, 4, 4 and 12 digits, 36 characters in all.
    // Hyphens and lower case are what IsId demands when LoadId reads the text back.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += fmt::format("{:02x}", bytes[i]);
  }
  return text;
}

void LogFailure(const std::string& what, std::error_code error) {
  if (error) Log::Warning("Cannot {}: {}", what, error.message());
}

// Told once the change has ended, whatever came of it.
Task<> Settle(Completion<std::error_code> changed, std::string what, Completion<> settled) {
  LogFailure(what, co_await changed);
  settled.Set();
}

bool IsWebAddress(std::string_view url) {
  if (!url.starts_with("http://") && !url.starts_with("https://")) return false;
  const std::string_view rest = url.substr(url.find("://") + 3);
  return !rest.empty() && rest.find_first_of("/?#") != 0 &&
         std::ranges::none_of(rest, [](unsigned char c) { return c <= ' ' || c == 0x7F; });
}

}  // namespace

DeviceInfo LocalDevice::Info() const {
  DeviceInfo result = info;
  const std::string& language = Settings::Current().language;
  // The country picks legal pages and prices, so it follows a language that was asked for in place of the locale's.
  if (!language.empty() && language != result.language) {
    result.language = language;
    // A ja/JP device set to en reports US, while a fr/CA device set to en keeps CA.
    if (language == "ja") {
      result.country = "JP";
    } else if (result.country == "JP") {
      result.country = "US";
    }
  }
  return result;
}

fs::path LocalDevice::DataPath() { return MadeFolder(Settings::Current().DataFolder()); }

fs::path LocalDevice::TempPath() { return MadeFolder(DataPath() / "Cache"); }
fs::path LocalDevice::AlbumPath() { return MadeFolder(DataPath() / "Pictures"); }

// Nothing is waiting to be written yet, so whoever awaits the ids before the first change must not
// be held up.
LocalDevice::LocalDevice() { mIdsStored.Set(); }

std::string LocalDevice::GetId(Id id) {
  std::string& known = KnownId(id);
  // Empty stands for no id, whether the file was missing, damaged or deleted. The reference leads
  // into mIds, so this assignment also caches the new id.
  if (known.empty()) known = CreateId(IdFile(DataPath(), id));
  return known;
}

bool LocalDevice::HasId(Id id) { return !KnownId(id).empty(); }

void LocalDevice::RestoreId(Id id, const std::string& value) {
  if (!IsId(value)) return Log::Warning("\"{}\" is no id of a device", value);
  const fs::path file = IdFile(DataPath(), id);
  // KnownId reads the file if that has not happened yet, so the id about to be replaced is known,
  // and a damaged file has already been moved aside.
  const std::string replaced = std::exchange(KnownId(id), value);
  MadeFolder(file.parent_path());
  const bool keepsReplaced = !replaced.empty() && replaced != value;
  if (keepsReplaced) Log::Warning("{} held another id, which is kept as {}.replaced", file.string(), file.string());
  StoreIdBehindTheFrame(
      [file, value, keepsReplaced] {
        // It may be another installation's, copied here, and its player's way back.
        std::error_code uncopied;
        // The copy has to come before the write that replaces the file. An id made a moment ago is
        // in the file by now, because its write went to the same serial lane earlier. A failed
        // copy does not stop the restoring.
        if (keepsReplaced)
          fs::copy_file(file, fs::path(file) += ".replaced", fs::copy_options::overwrite_existing, uncopied);
        return ReplaceFile(file, AsBytes(value));
      },
      "write " + file.string());
}

std::string& LocalDevice::KnownId(Id id) {
  const fs::path file = IdFile(DataPath(), id);
  // An empty result is cached too, so a missing file is looked for once. The key is the whole
  // path, so if the settings name another data folder, its ids are loaded afresh.
  const auto [known, isNew] = mIds.try_emplace(file);
  if (isNew) known->second = LoadId(file);
  return known->second;
}

// Known as deleted from now on, though the file goes behind the frame.
void LocalDevice::DeleteId(Id id) {
  const fs::path file = IdFile(DataPath(), id);
  // The entry is emptied, not erased: without it KnownId would load the file, which may still be
  // there, and bring the id back.
  mIds[file].clear();
  StoreIdBehindTheFrame(
      [file] {
        std::error_code error;
        fs::remove(file, error);
        return error;
      },
      "delete " + file.string());
}

std::string LocalDevice::LoadId(const fs::path& file) {
  // Enough for an id that a person has saved with a line end.
  constexpr size_t kReadLimit = 64;
  const std::optional<Bytes> stored = ReadFile(file, kReadLimit);
  std::error_code error;
  // No file means no id yet. A file that is there but could not be read goes on with an empty text
  // and is treated as damaged.
  if (!stored && !fs::is_regular_file(file, error)) return {};
  std::string_view id = stored ? AsText(*stored) : std::string_view();
  // For 36 characters and a line end the last other character is at 35, so 36 remain. In a blank
  // text nothing is found, and npos + 1 wraps to 0, which leaves it empty.
  id = id.substr(0, id.find_last_not_of(" \t\r\n") + 1);
  if (IsId(id)) return std::string(id);
  const fs::path kept = fs::path(file) += ".damaged";
  Log::Warning("{} holds no id, and is kept as {}", file.string(), kept.string());
  // Moved out of the way, since GetId makes a new id next and would write over it.
  fs::rename(file, kept, error);
  return {};
}

// Returns before the id is surely on the disk; IdsStored tells when it is.
std::string LocalDevice::CreateId(const fs::path& file) {
  const std::string uuid = NewUuid();
  MadeFolder(file.parent_path());
  StoreIdBehindTheFrame([file, uuid] { return ReplaceFile(file, AsBytes(uuid)); }, "write " + file.string());
  return uuid;
}

// The change may run on a worker after the caller has returned, so it must own what it uses; the
// callers capture by value.
void LocalDevice::StoreIdBehindTheFrame(std::function<std::error_code()> change, std::string what) {
  // With no engine running there is no frame to hold up.
  if (!Engine::Exists()) return LogFailure(what, change());
  // The serial lane ends its jobs in the order they began, so the newest one's end is the end of all.
  mIdsStored = {};
  Detach(Settle(RunOnWorker(std::move(change), Lane::Serial), std::move(what), mIdsStored));
}

void LocalDevice::Schedule(LocalNotification notification) {
  CancelNotification(notification.id);
  notifications.push_back(std::move(notification));
}

void LocalDevice::CancelNotification(int id) {
  std::erase_if(notifications, [id](const LocalNotification& pending) { return pending.id == id; });
}

bool LocalDevice::Send(Share share) {
  if (!share.picture.empty()) {
    // From here on the share names the copy in the album. If copying fails, neither the clipboard
    // nor the list is touched.
    share.picture = CopyToAlbum(share.picture);
    if (share.picture.empty()) return false;
  }
  // This is a virtual call, so on a DesktopDevice the message also reaches the system's clipboard.
  if (!share.message.empty()) SetClipboard(share.message);
  shares.push_back(std::move(share));
  return true;
}

bool LocalDevice::SaveToAlbum(const fs::path& picture) { return !CopyToAlbum(picture).empty(); }

fs::path LocalDevice::CopyToAlbum(const fs::path& picture) {
  const fs::path album = AlbumPath();
  std::error_code error;
  // Counts up to the first free name: with Jorvel_0001.png and Jorvel_0002.png present, a PNG
  // becomes Jorvel_0003.png. The number is counted for each extension by itself. A taken name sets
  // no error and the loop goes on; an error, such as a missing picture, ends it.
  for (int number = 1; !error; ++number) {
    const fs::path copy = album / fmt::format("Jorvel_{:04}{}", number, picture.extension().string());
    if (!fs::exists(copy, error) && fs::copy_file(picture, copy, error)) {
      Log::Info("Saved a picture as {}", copy.string());
      return copy;
    }
  }
  Log::Warning("Cannot save {} in {}: {}", picture.string(), album.string(), error.message());
  return {};
}

bool LocalDevice::OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Warning("Refused to open an address that is not http or https");
    return false;
  }
  // Accepting an address only notes it; DesktopDevice calls this first and then opens the browser
  // itself.
  openedUrls.push_back(url);
  return true;
}

void LocalDevice::Request(const std::string& action) {
  Log::Debug("Device request: {}", action);
  requests.push_back(action);
}

}  // namespace jorvel
