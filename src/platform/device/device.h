// What the game asks of the machine it runs on. Game code reaches it through QTXNative.
// Until another is installed, the device in use is a LocalDevice, which touches nothing but the data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/async/completion.h"

namespace jorvel {

enum class Reachability { NotReachable, Carrier, LocalArea };

enum class Permission { General, PhoneState, Accounts, Storage, Camera };

// A text that the machine does not have is empty.
struct DeviceInfo {
  // ISO 639 in lower case, and ISO 3166 in upper case.
  std::string language = "en";
  std::string country = "US";
  std::string model = "Virtual device";
  std::string osVersion = "1.0";
  std::string imei;
  std::string imsi;
  std::string simSerial;
  std::string mobileCountry;
  std::string serial;
  std::string macAddress;
};

struct DeviceStatus {
  // From 0 to 1.
  float battery = 1;
  float usedMegabytes = 0;
  int64_t uptimeMilliseconds = 0;
};

struct LocalNotification {
  int id = 0;
  std::string title;
  std::string message;
  int afterSeconds = 0;
};

struct Share {
  // Empty leaves the choice to the player.
  std::string service;
  std::string title;
  std::string message;
  // Empty when only text is shared.
  std::filesystem::path picture;
};

class Device {
 public:
  // Random, and kept from one run to the next until it is deleted.
  enum class Id { Installation, Machine, Advertising };

  static Device& Current();
  // Whether the text has the form of an id: a UUID, in lower case.
  static bool IsId(std::string_view text);
  // Returns the device that was in use. Call it only while no game is running.
  static std::shared_ptr<Device> Install(std::shared_ptr<Device> device);

  virtual ~Device() = default;

  virtual DeviceInfo Info() const = 0;
  virtual DeviceStatus Status() const = 0;
  virtual Reachability Network() const = 0;

  // All three are made when they are missing. The album holds the pictures that are shared or kept.
  virtual std::filesystem::path DataPath() = 0;
  virtual std::filesystem::path TempPath() = 0;
  virtual std::filesystem::path AlbumPath() = 0;

  // A new id is kept at once and written behind the frame. A file of an id that holds none is kept aside, as damage.
  virtual std::string GetId(Id id) = 0;
  virtual void DeleteId(Id id) = 0;
  // Whether the device holds that id, without making one.
  virtual bool HasId(Id id) = 0;
  // Takes back an id that the device has lost or holds wrongly, and something else remembers, such as the save. Kept
  // as a new one is; another id that its file held is kept beside it as NAME.replaced.
  virtual void RestoreId(Id id, const std::string& value) = 0;
  // On a later frame, once every id made or deleted so far is on the disk, or the disk has refused it: for what must
  // not tell an id to anyone before a crash could no longer lose it.
  virtual Completion<> IdsStored() = 0;

  virtual std::string Clipboard() const = 0;
  virtual void SetClipboard(const std::string& text) = 0;

  virtual bool HasPermission(Permission permission) const = 0;
  // Whether asking for a permission not granted would still bring the system's question, rather than an answer that
  // only the system's settings can change.
  virtual bool WouldAskFor(Permission permission) const = 0;
  virtual bool AllowsNotifications() const = 0;
  // Replaces a pending notification of the same id.
  virtual void Schedule(LocalNotification notification) = 0;
  virtual void CancelNotification(int id) = 0;
  virtual void CancelAllNotifications() = 0;

  virtual bool Send(Share share) = 0;
  virtual bool SaveToAlbum(const std::filesystem::path& picture) = 0;
  // Refuses anything but a well-formed http or https address.
  virtual bool OpenUrl(const std::string& url) = 0;

  // Hands memory that has been freed back to the system.
  virtual void ReleaseMemory() {}
  // Something that a phone would do and a desktop cannot, such as "vibrate 200"; it is only noted.
  virtual void Request(const std::string& action) = 0;
};

}  // namespace jorvel
