// A device that lives in memory and in the data folder, the same on every machine.
// Tests and the driver set its public members and read what it has recorded; the desktop's device builds on it.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "platform/device/device.h"

namespace jorvel {

class LocalDevice : public Device {
 public:
  // The device in use. Throws std::bad_cast when that is of another kind.
  static LocalDevice& Current() { return dynamic_cast<LocalDevice&>(Device::Current()); }

  // The language of the settings, when they name one, overrides `info`.
  DeviceInfo Info() const override;
  DeviceStatus Status() const override { return status; }
  Reachability Network() const override { return reachability; }

  std::filesystem::path DataPath() override;
  std::filesystem::path TempPath() override;
  std::filesystem::path AlbumPath() override;

  std::string GetId(Id id) override;
  void DeleteId(Id id) override;
  bool HasId(Id id) override;
  void RestoreId(Id id, const std::string& value) override;
  Completion<> IdsStored() override { return mIdsStored; }
  LocalDevice();

  // Reads each id from its file again, as the next run of the program does.
  void ForgetIds() { mIds.clear(); }

  std::string Clipboard() const override { return mClipboard; }
  void SetClipboard(const std::string& text) override { mClipboard = text; }

  bool HasPermission(Permission permission) const override { return !deniedPermissions.contains(permission); }
  bool WouldAskFor(Permission permission) const override {
    return !HasPermission(permission) && !refusedForGood.contains(permission);
  }
  bool AllowsNotifications() const override { return allowsNotifications; }
  void Schedule(LocalNotification notification) override;
  void CancelNotification(int id) override;
  void CancelAllNotifications() override { notifications.clear(); }

  // Keeps the picture in the album and puts the message on the clipboard, for the player to post.
  bool Send(Share share) override;
  bool SaveToAlbum(const std::filesystem::path& picture) override;
  bool OpenUrl(const std::string& url) override;
  void Request(const std::string& action) override;

  DeviceInfo info;
  DeviceStatus status;
  Reachability reachability = Reachability::LocalArea;
  std::set<Permission> deniedPermissions;
  // Of those, the ones that the player told the system never to ask for again.
  std::set<Permission> refusedForGood;
  bool allowsNotifications = true;

  std::vector<LocalNotification> notifications;
  // Each names its picture's copy in the album.
  std::vector<Share> shares;
  std::vector<std::string> openedUrls;
  std::vector<std::string> requests;

 private:
  // Empty on failure.
  std::filesystem::path CopyToAlbum(const std::filesystem::path& picture);
  // Empty when there is none.
  static std::string LoadId(const std::filesystem::path& file);
  std::string CreateId(const std::filesystem::path& file);
  // The id as known in this run: read from its file the first time, and empty when there is none.
  std::string& KnownId(Id id);
  // Behind the writes and deletions of ids begun before it, in the serial worker lane; at once while no engine runs.
  void StoreIdBehindTheFrame(std::function<std::error_code()> change, std::string what);

  std::string mClipboard;
  // By file, so that an id that could not be stored still lasts for this run; empty once deleted.
  std::map<std::filesystem::path, std::string> mIds;
  Completion<> mIdsStored;
};

}  // namespace jorvel
