// Loading, saving and wiping. The counts and repairs are in user_data_progress.cpp.
#include "game/save/user_data.h"

#include "engine/base/enum_names.h"
#include "engine/base/files.h"
#include "engine/scene/preferences.h"
#include "game/actionlog/action_log_manager.h"
#include "game/core/define/jorvel.h"
#include "game/flow/game_main.h"
#include "game/save/commerce/ad.h"
#include "game/save/files/crypt_utils.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/files/kept_copy.h"
#include "game/save/files/save_writer.h"
#include "game/save/items/item.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/installation_id.h"
#include "game/save/player/option.h"
#include "game/save/player/player.h"
#include "game/save/save_files.h"

namespace jorvel::Data {
namespace {

constexpr size_t kMaxSaveFileSize = size_t{16} << 20;

std::string CrushKey(UserData::IMPORTANTSAVES id) {
  return fmt::format("{}{}", UserData::PPKEY_CRUSHFLAG_KEY_HEADER, EnumName(id));
}

// What a full disk has not taken yet is newer than the file.
std::optional<Bytes> ReadBody(const SaveFile& file) {
  const Bytes* unwritten = SaveWriter::Get().Unwritten(file.Path());
  const std::optional<Bytes> cipher = unwritten ? *unwritten : ReadFile(file.Path(), kMaxSaveFileSize);
  return cipher ? CryptUtils::TryDecryptRJ128(*cipher) : std::nullopt;
}

Bytes Encrypted(UserData& save, const SaveFile& file) {
  if (file.id == UserData::IMPORTANTSAVES::ITEM && save.mItem) save.mItem->CountInfinityLifePlayTime();
  return CryptUtils::EncryptRJ128(file.serialize(save));
}

}  // namespace

UserData::UserData() { StartFresh(); }

void UserData::StartFresh() {
  for (const SaveFile& file : SaveFile::All()) file.makeFresh(*this);
}

// The action log's records that were never posted outlive the damage of other files: a restore adds them to the
// backup's, and a wipe drops them with the player.
void UserData::StartFreshKeepingUnpostedLogs() {
  const std::shared_ptr<User::ActiionLogSaves> logs = mActionLogSaves;
  StartFresh();
  if (logs) mActionLogSaves->TakeUnpostedFrom(*logs);
}

void UserData::Load(bool newUser) {
  mLoaded = false;
  SaveWriter::Get().Flush();
  // A save that a crash cut between the renames of one batch would mix two moments, such as a stage's reward without
  // its clear; it is made wholly the newer one.
  if (const std::error_code error = FinishReplacingFiles(InDataFolder(Define::Jorvel::SAVE_DIR))) {
    Log::Warning("The save's last batch of files cannot be finished: {}", error.message());
  }
  mSaveDataExist = Preferences::GetInt(PPKEY_SAVEEXIST_KEY) > 0;
  newUser = newUser || !mSaveDataExist;

  if (RecallCrushFlags(newUser)) {
    // The files are as the run that found the damage left them: saving was locked.
    LoadFile(SaveFile::Of(File::ACTIONLOG));
    StartFreshKeepingUnpostedLogs();
  } else if (!LoadFiles(newUser)) {
    CrushLog();
    KeepCopy();
    StartFreshKeepingUnpostedLogs();
  }
  mLoaded = true;
  User::RecallInstallationId(*mPlayer);
  // A fresh option record sets no mixer of its own, and the one it replaced may have silenced it.
  mOption->ApplySoundSwitches();

  BeforeV1010_StarBugFix();
  FlagMissMatchRecovery();
  ActionLogManager::SetInitialDatas();

  for (const SaveFile& file : SaveFile::All()) SetPPCrushFlag(file.id);
  Preferences::Flush();
  mOnLoadFinished.OnNext();
}

// Whether an earlier run found damage that has not been dealt with.
bool UserData::RecallCrushFlags(bool newUser) {
  bool found = false;
  for (const SaveFile& file : SaveFile::All()) {
    if (newUser) Preferences::DeleteKey(CrushKey(file.id));
    if (Preferences::GetInt(CrushKey(file.id)) > 0) found = CrushFlag(file.id) = true;
  }
  return found;
}

// False when the save as a whole is damaged.
bool UserData::LoadFiles(bool newUser) {
  for (const SaveFile& file : SaveFile::All()) {
    if (!LoadFile(file) && !newUser) CrushFlag(file.id) = true;
  }
  return !IsCrush();
}

// Leaves a fresh record in place of one that cannot be read. False when that counts as damage: a file that the game
// makes again, as it saves its fresh record, is none, whether it is missing, cannot be decrypted or does not decode.
bool UserData::LoadFile(const SaveFile& file) {
  const std::optional<Bytes> body = ReadBody(file);
  try {
    if (body) {
      file.deserialize(*this, *body);
      return true;
    }
  } catch (const ValueError& error) {
    Log::Warning("{} does not decode: {}", file.name, error.what());
  }
  KeptCopy::OfDamagedFile(file.Path());
  file.makeFresh(*this);
  return file.worth == SaveFile::Worth::Replaceable;
}

bool UserData::IsCrush() const { return std::ranges::count(mCrushFlags, true) > 0; }

std::vector<UserData::IMPORTANTSAVES> UserData::GetCrushSaves() const {
  std::vector<IMPORTANTSAVES> damaged;
  for (const SaveFile& file : SaveFile::All()) {
    if (mCrushFlags.at(static_cast<size_t>(file.id))) damaged.push_back(file.id);
  }
  return damaged;
}

void UserData::CrushLog() const {
  for (const IMPORTANTSAVES id : GetCrushSaves()) Log::Warning("{} is damaged or missing", SaveFile::Of(id).name);
}

void UserData::CheckAndClearCrushFlag(File id, bool flushPreferences) {
  if (!std::exchange(CrushFlag(id), false)) return;
  SetPPCrushFlag(id);
  if (flushPreferences) Preferences::Flush();
}

void UserData::SetPPCrushFlag(File id) { Preferences::SetInt(CrushKey(id), CrushFlag(id) ? 1 : 0); }

void UserData::Enqueue(const SaveFile& file) { SaveWriter::Get().Write(file.Path(), Encrypted(*this, file)); }

bool UserData::Save(File id, bool force, bool singleCall) {
  if (!MaySave(force)) return false;
  const SaveFile& file = SaveFile::Of(id);
  Enqueue(file);
  SaveWriter& writer = SaveWriter::Get();
  if (!force) return !writer.IsFailing();

  writer.Flush();
  if (writer.Unwritten(file.Path())) return false;
  CheckAndClearCrushFlag(id, singleCall);
  return true;
}

bool UserData::SaveAll(bool force) {
  if (!MaySave(force)) {
    CrushLog();
    return false;
  }
  for (const SaveFile& file : SaveFile::All()) Enqueue(file);

  // The preferences may say that the files are there and sound only once they are. A forced save is on the disk when
  // this returns; a new player's first one goes behind the frame like any other, and the mark follows it.
  SaveWriter& writer = SaveWriter::Get();
  if (force) {
    if (writer.Flush()) NoteAllWritten();
  } else if (!mSaveDataExist) {
    // The last flush may come as the engine ends, after this record or the preferences.
    writer.WhenWritten([this, life = std::weak_ptr(mLife)](bool written) {
      if (!written || life.expired() || !Engine::Find<Preferences>()) return;
      NoteAllWritten();
      Preferences::Flush();
    });
  }
  return Preferences::Flush() && !writer.IsFailing();
}

bool UserData::SaveAllTogetherWith(std::map<std::filesystem::path, Bytes> alongside) {
  if (!MaySave(true)) return false;
  // What waits is older, and must not land after the batch: what the disk refuses of it is dropped once the batch
  // holds.
  SaveWriter& writer = SaveWriter::Get();
  writer.Flush();
  for (const SaveFile& file : SaveFile::All()) alongside.insert_or_assign(file.Path(), Encrypted(*this, file));
  std::error_code madeFolders;
  for (const auto& [path, contents] : alongside) std::filesystem::create_directories(path.parent_path(), madeFolders);
  const auto refused = ReplaceFiles(InDataFolder(Define::Jorvel::SAVE_DIR), alongside);
  if (!refused.empty()) {
    Log::Warning("The save cannot be written to {}: {}", refused.begin()->first.string(),
                 refused.begin()->second.message());
    return false;
  }
  writer.DropUnwritten();
  NoteAllWritten();
  return Preferences::Flush();
}

void UserData::NoteAllWritten() {
  for (const SaveFile& file : SaveFile::All()) CheckAndClearCrushFlag(file.id, false);
  mSaveDataExist = true;
  Preferences::SetInt(PPKEY_SAVEEXIST_KEY, 1);
}

void UserData::ResetViewedAdCount() {
  mAd->mVideoAdViewCount = 0;
  Log::Debug("Ad Count reset");
  SaveViewedAdCount();
}

bool UserData::UpdateSNS(std::optional<SNS> service, const std::string& id, std::string_view name) {
  if (!service) return false;
  if (service == SNS::GooglePlayGameServices) {
    mOption->Gpgsid = id;
    mOption->SetGpgsName(name);
  }
  SaveOptions();
  constexpr std::array kWithAccounts{SNS::GooglePlayGameServices, SNS::Facebook, SNS::GameCenter, SNS::GooglePlus,
                                     SNS::Twitter};
  return std::ranges::count(kWithAccounts, *service) > 0;
}

// One wipe often follows another. The blank save between them must not push out the copy of the real one.
bool UserData::ShouldBeKept() const { return !KeptCopy::Exists() || IsCrush() || mPlayer->mTotalPlayNum > 0; }

bool UserData::KeepCopy() {
  SaveWriter::Get().Flush();
  return !ShouldBeKept() || KeptCopy::CopySaveFolder();
}

void UserData::ClearAllSave(bool quit) {
  SaveWriter::Get().Flush();
  SaveWriter::Get().DropUnwritten();
  if (!ShouldBeKept() || KeptCopy::MoveSaveFolder()) DeleteDirectry(InDataFolder(Define::Jorvel::SAVE_DIR), false);
  if (quit) GameMain::ApplicationQuit();
  ClearSaveExistFlag();
}

void UserData::ClearSaveExistFlag() {
  mSaveDataExist = false;
  Preferences::SetInt(PPKEY_SAVEEXIST_KEY, 0);
}

void UserData::DeleteDirectry(const std::filesystem::path& folder, bool deleteFolderToo) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::filesystem::remove_all(entry.path(), error);
    if (error) Log::Warning("{} cannot be deleted: {}", entry.path().string(), error.message());
  }
  if (deleteFolderToo) std::filesystem::remove(folder, error);
}

void UserData::DeleteSave(std::string_view name) {
  if (!IsSafeRelativePath(name)) return Log::Warning("\"{}\" is no file of the save", name);
  SaveWriter::Get().Flush();
  std::error_code error;
  std::filesystem::remove(InDataFolder(name), error);
  if (error) Log::Warning("{} cannot be deleted: {}", name, error.message());
}

}  // namespace jorvel::Data
