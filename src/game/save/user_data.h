// The player's save: sixteen records, each in its own encrypted file (see docs/save.md). Screens change the records in
// place and then ask for a save; nothing is written unasked.
//
// When a player's file turns out damaged, every record starts fresh and saving is locked, so that the files stay as
// they are. The title then offers the server's backup, and a forced save lifts the lock.
#pragma once

#include <array>
#include <filesystem>
#include <optional>

#include "engine/async/observable.h"
#include "game/city/time_zone.h"
#include "game/core/lifetime/singleton.h"
#include "game/social/sns.h"

namespace jorvel::Data {

// Each has `static Bytes Serialize(Record&)`, and `static Record Deserialize(ByteSpan)`, which throws ValueError.
namespace User {
class ActRecord;
class ActiionLogSaves;
class Ad;
class CitySaves;
class CoonectionSaves;
class EventSaves;
class Item;
class JorvelModeSaves;
class MissionSaves;
class Option;
class OrvoEngineSaves;
class PhotographSave;
class Player;
class Shop;
class StageSaves;
class StoryDemoSaves;
}  // namespace User

struct SaveFile;

class UserData : public Singleton<UserData> {
 public:
  // The files. Their names are part of preference keys.
  enum class IMPORTANTSAVES : int32_t {
    PLAYER,
    ITEM,
    MISSION,
    CITY,
    STAGE,
    STORYDEMO,
    PHOTO,
    SHOP,
    JORVELMODE,
    EVENT,
    ACTRECORD,
    ACTIONLOG,
    OPTION,
    CONNECTION,
    AD,
    ORVOENGINE,
    LENGTH,
  };
  using CrushFlags = std::array<bool, static_cast<size_t>(IMPORTANTSAVES::LENGTH)>;

  struct ClearCounts {
    int day = 0;
    int night = 0;
  };

  static constexpr std::string_view PPKEY_CRUSHFLAG_KEY_HEADER = "SAVES_";
  static constexpr std::string_view PPKEY_SAVEEXIST_KEY = "SAVE_EXIST";

  UserData();

  // Replaces every record. For a new user, a file that is missing or unreadable is no damage.
  void Load(bool newUser);
  // At the end of every load, and once a restore has put a backup's records in place: what listens to a record's
  // events listens anew here.
  Observable<> OnLoadFinished() const { return mOnLoadFinished; }
  void AnnounceRestoredRecords() { mOnLoadFinished.OnNext(); }

  // "Crush" is damage.
  bool IsCrush() const;
  CrushFlags GetAllCrushFlags() const { return mCrushFlags; }
  std::vector<IMPORTANTSAVES> GetCrushSaves() const;
  void CrushLog() const;

  // A save encodes the records now and leaves the disk to `SaveWriter`. It is false when saving is locked, or the disk
  // is refusing writes. A forced save, and a device's first whole one, wait for the disk and tell how they went.
  bool SaveAll(bool force = false);
  // A forced save whose files, with `alongside` (below the save's folder), are replaced in one batch, which the next
  // load finishes after a crash: all are old or all are new. False when saving is locked or the disk refused; nothing
  // has then changed on the disk.
  bool SaveAllTogetherWith(std::map<std::filesystem::path, Bytes> alongside);
  // With `singleCall`, a damage flag that this clears is flushed to the preferences at once.
  bool SavePlayerData(bool force = false, bool singleCall = true) { return Save(File::PLAYER, force, singleCall); }
  bool SaveItemData(bool force = false, bool singleCall = true) { return Save(File::ITEM, force, singleCall); }
  bool SaveMissionData(bool force = false, bool singleCall = true) { return Save(File::MISSION, force, singleCall); }
  bool SaveCityData(bool force = false, bool singleCall = true) { return Save(File::CITY, force, singleCall); }
  bool SaveStoryDemoData(bool force = false, bool singleCall = true) {
    return Save(File::STORYDEMO, force, singleCall);
  }
  bool SavePhotographData(bool force = false, bool singleCall = true) { return Save(File::PHOTO, force, singleCall); }
  bool SaveShopData(bool force = false, bool singleCall = true) { return Save(File::SHOP, force, singleCall); }
  bool SaveJorvelModeData(bool force = false, bool singleCall = true) {
    return Save(File::JORVELMODE, force, singleCall);
  }
  bool SaveEventData(bool force = false, bool singleCall = true) { return Save(File::EVENT, force, singleCall); }
  bool SaveActRecord(bool force = false, bool singleCall = true) { return Save(File::ACTRECORD, force, singleCall); }
  bool SaveActionLog(bool force = false, bool singleCall = true) { return Save(File::ACTIONLOG, force, singleCall); }
  void SaveOptions() { Save(File::OPTION, false, true); }
  void SaveActionLogs() { SaveActionLog(); }
  void SaveConnection() { Save(File::CONNECTION, false, true); }
  void SaveViewedAdCount() { Save(File::AD, false, true); }
  void ResetViewedAdCount();

  // Empties the save folder, after making it the kept copy. The records in memory stay.
  void ClearAllSave(bool quit);
  void ClearSaveExistFlag();
  // Makes the files as they are now the kept copy, before a restore replaces them. False when that failed.
  bool KeepCopy();
  static void DeleteDirectry(const std::filesystem::path& folder, bool deleteFolderToo);
  // The name is relative to the data folder, and must stay inside it.
  static void DeleteSave(std::string_view name);

  // Without a time zone, both are counted.
  int GetTotalCityStar(int cityId, std::optional<Define::City::TimeZone> timeZone = {}) const;
  int GetTotalCityClearNum(int cityId, std::optional<Define::City::TimeZone> timeZone = {}) const;
  static ClearCounts GetTotalClearNum_TimeZones(const User::CitySaves& cities, const User::StageSaves& stages);

  // Records a sign-in. False without a service, or for one that has no accounts.
  bool UpdateSNS(std::optional<SNS> service, const std::string& id, std::string_view name);

  // Gives back the stars that old versions lost, when a loaded record has asked for it.
  void BeforeV1010_StarBugFix();
  // Opens the features that the cleared stages should have opened.
  void FlagMissMatchRecovery();

  // None is ever null. A load or a restore replaces them, so keep no plain reference across frames.
  std::shared_ptr<User::Player> mPlayer;
  std::shared_ptr<User::Item> mItem;
  std::shared_ptr<User::MissionSaves> mMissions;
  std::shared_ptr<User::CitySaves> mCitys;
  std::shared_ptr<User::StageSaves> mStages;
  std::shared_ptr<User::StoryDemoSaves> mStoryDemos;
  std::shared_ptr<User::PhotographSave> mPhotograph;
  std::shared_ptr<User::Shop> mShop;
  std::shared_ptr<User::JorvelModeSaves> mJorvelModeSaves;
  std::shared_ptr<User::EventSaves> mEventSaves;
  std::shared_ptr<User::ActRecord> mActRecord;
  std::shared_ptr<User::ActiionLogSaves> mActionLogSaves;
  std::shared_ptr<User::Option> mOption;
  std::shared_ptr<User::CoonectionSaves> mConnectionSaves;
  std::shared_ptr<User::Ad> mAd;
  std::shared_ptr<User::OrvoEngineSaves> mOrvoEngineSaves;

  // A whole save has been written on this device.
  bool mSaveDataExist = false;

 private:
  using File = IMPORTANTSAVES;

  void StartFresh();
  void StartFreshKeepingUnpostedLogs();
  bool RecallCrushFlags(bool newUser);
  bool LoadFiles(bool newUser);
  bool LoadFile(const SaveFile& file);

  bool MaySave(bool force) const { return mLoaded && (force || !IsCrush()); }
  bool Save(File id, bool force, bool singleCall);
  void Enqueue(const SaveFile& file);
  bool ShouldBeKept() const;

  bool& CrushFlag(File id) { return mCrushFlags.at(static_cast<size_t>(id)); }
  void CheckAndClearCrushFlag(File id, bool flushPreferences);
  // After every file was written whole.
  void NoteAllWritten();
  void SetPPCrushFlag(File id);

  CrushFlags mCrushFlags{};
  // Gone with this record, for the saves that it still waits for.
  std::shared_ptr<const bool> mLife = std::make_shared<const bool>(true);
  // Until then the records are blanks, which must not replace the files.
  bool mLoaded = false;
  Subject<> mOnLoadFinished;
};

}  // namespace jorvel::Data
