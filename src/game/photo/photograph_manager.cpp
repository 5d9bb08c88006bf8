/*
 * Keeps the album of photographs in two lists, story and manual, built from the record files on
 * disk, and remembers which one is the best shot. Setup reads the files, numbers each list from 0
 * and lets FindBestShot find or choose the best shot. CreateStoryPhoto writes a record and runs
 * Setup again, after which earlier indices and objects are out of date. A picture takes two steps:
 * RequestLoad has the photograph served, then GetMainTexture loads its file. The best shot, the
 * locks and the album's size live in UserData and are saved with each change.
 */
#include "game/photo/photograph_manager.h"
#include "game/collection/collection_screen.h"

#include "engine/base/files.h"
#include "engine/prefab/fields.h"
#include "game/core/time/date_time_util.h"
#include "game/flow/game_main.h"
#include "game/master/manifests.h"
#include "game/photo/photograph_names.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/player/player.h"
#include "game/save/progress/photograph_save.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/user_data.h"
#include "game/social/sharing/share_util.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;
using Data::UserData;

// Null for a file that is empty or cannot be read. It stays on the disk.
std::shared_ptr<CityTransformData> ReadRecord(const fs::path& file) {
  try {
    return CityTransformData::Deserialize(QTXAssetEncryptDataReader(file).ReadAll());
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

// When this run of the game began. A picture is written before its record, a few frames apart while the shot flies
// into the album; one older than this run whose record is missing was left by a crash between the two, or by a
// removal that could not take it, and is no photograph.
const fs::file_time_type gRunBegan = fs::file_time_type::clock::now();

// Removes the pictures of the album that no record names and that an earlier run left.
void RemoveUnnamedPictures(const fs::path& records) {
  std::error_code error;
  for (const fs::directory_entry& picture :
       fs::directory_iterator(InDataFolder(PhotographData::kPictureFolder), error)) {
    // The iterator does not go down into folders, so pictures kept in a subfolder, such as those
    // of other players, are left alone.
    if (!picture.is_regular_file(error) || picture.path().extension() != PhotographData::kPictureExtension) continue;
    const fs::path record = records / picture.path().stem().concat(PhotographData::kRecordExtension);
    // Only a record known to be absent condemns a picture; when the check itself fails, the
    // picture stays.
    if (fs::exists(record, error) || error) continue;
    const fs::file_time_type written = picture.last_write_time(error);
    if (error || written >= gRunBegan) continue;
    // A file that was already gone gives false without an error, and is passed over without a
    // message.
    if (fs::remove(picture.path(), error)) {
      Log::Info("Removed the picture {}, which no photograph names", picture.path().filename().string());
    } else if (error) {
      Log::Warning("The picture {}, which no photograph names, cannot be removed: {}",
                   picture.path().filename().string(), error.message());
    }
  }
}

// Oldest first; the later name first among equals.
std::vector<std::shared_ptr<PhotographData>> ReadAlbum() {
  const fs::path folder = InDataFolder(PhotographData::kRecordFolder);
  std::error_code error;
  // On a first start there is no folder yet; created here, it reads as an empty album.
  fs::create_directories(folder, error);
  // An album restored from the backup is wholly restored, even when a crash cut it between its files.
  if (const std::error_code unfinished = FinishReplacingFiles(folder)) {
    Log::Warning("The album's restore cannot be finished: {}", unfinished.message());
  }
  // This has to follow the restore. Before it, a picture whose record is not yet back in place
  // could look unnamed and be deleted.
  RemoveUnnamedPictures(folder);

  std::vector<std::shared_ptr<PhotographData>> album;
  for (const fs::path& file : fs::directory_iterator(folder, error)) {
    if (file.extension() != PhotographData::kRecordExtension) continue;
    const std::shared_ptr<CityTransformData> record = ReadRecord(file);
    // A record that cannot be read is left out of the album, yet its picture survives the clean-up
    // above, because the record's file exists.
    if (record) album.push_back(std::make_shared<PhotographData>(file.stem(), record));
  }
  std::ranges::sort(album, [](const auto& a, const auto& b) {
    // Times 5, 3 and 3 for the names c, a and b give the order b, a, c. The names settle equal
    // times, so the order does not depend on how the folder is listed.
    const std::strong_ordering age = std::strong_order(a->TransformData->CreateTime, b->TransformData->CreateTime);
    return age != 0 ? age < 0 : a->FileName > b->FileName;
  });
  return album;
}

// Served first, so that its picture is known to be there. Null when it cannot be had.
Task<std::shared_ptr<Texture>> PictureOf(Observable<PhotographManager::LoadAnswer> request) {
  // Only Cancelled is caught here; any other exception goes on to the caller.
  try {
    const PhotographManager::LoadAnswer served = co_await request.Next();
    co_return co_await served.second->GetMainTexture().Next();
  } catch (const Cancelled&) {
    // A request dropped by the manager gives no picture; the game's close reaches the caller as a close.
    if (Engine::Current().shuttingDown()) throw;
  }
  co_return nullptr;
}

}  // namespace

REGISTER_COMPONENT(PhotographManager);

void PhotographManager::Setup() {
  // Both types are entered even for an empty album. SetupIfNeeded can then tell by the map alone
  // that Setup has run, and at() finds either type.
  m_Photos = {{PhotographType::Story, {}}, {PhotographType::Manual, {}}};
  for (const std::shared_ptr<PhotographData>& photograph : ReadAlbum()) {
    Photographs& list = m_Photos[photograph->TransformData->IsStory ? PhotographType::Story : PhotographType::Manual];
    // The size before the insertion is the next free index, so a list is numbered 0, 1, 2 in the
    // album's order. Remove leaves a gap: without 1, the indices are 0 and 2 until the next Setup.
    list.emplace(list.size(), photograph);
  }
  FindBestShot();
}

void PhotographManager::LateAwake() { StartTask(m_CTSource.token(), UpdateQueueAsync(m_CTSource.token())); }

void PhotographManager::OnDestroy() {
  m_CTSource.Cancel();
  // Whoever still waits hears the end.
  for (const auto& [photograph, answers] : std::exchange(m_ReserveLoadDict, {})) {
    for (const auto& [index, answer] : answers) answer.OnCompleted();
  }
  for (const auto& [friendCode, source] : std::exchange(m_OtherPhotosAsyncCT, {})) source.Cancel();
  SingletonComponent::OnDestroy();
}

void PhotographManager::SetupIfNeeded() {
  if (m_Photos.empty()) Setup();
}

void PhotographManager::FindBestShot() {
  mRecommendIndex.reset();
  std::optional<PhotographType> firstType;
  for (const auto& [type, list] : m_Photos) {
    if (!firstType && !list.empty()) firstType = type;
    for (const auto& [index, photograph] : list) {
      // The save holds the file name, which stays the same when Setup numbers the album anew.
      if (UserData::Instance().mPlayer->mRecommendPhotographID == photograph->FileName) mRecommendIndex = {type, index};
    }
  }
  // Nothing is left to do when the saved best shot is found, or when there is no photograph to
  // choose.
  if (mRecommendIndex || !firstType) return;
  // Index 0 is there because Setup has just numbered the lists. Recommend comes back through
  // SetupIfNeeded, which does not start Setup again, as the map is already filled.
  Recommend(*firstType, 0);
  CollectionScreen::Network_PutMeProfile(CollectionScreen::kChangeBestShot, true);
}

// Count, Indices and Find do not read the album themselves; before Setup they answer as if it were
// empty.
int PhotographManager::Count(PhotographType type) const {
  return m_Photos.contains(type) ? static_cast<int>(m_Photos.at(type).size()) : 0;
}

std::vector<int> PhotographManager::Indices(PhotographType type) const {
  std::vector<int> indices;
  if (m_Photos.contains(type)) std::ranges::copy(std::views::keys(m_Photos.at(type)), std::back_inserter(indices));
  return indices;
}

std::shared_ptr<PhotographData> PhotographManager::Find(PhotographType type, int index) const {
  return m_Photos.contains(type) && m_Photos.at(type).contains(index) ? m_Photos.at(type).at(index) : nullptr;
}

// The reference is to an object the album holds, so it should not be kept across a Remove or
// another Setup.
const PhotographData& PhotographManager::At(PhotographType type, int index) {
  SetupIfNeeded();
  if (const auto photograph = Find(type, index)) return *photograph;
  throw std::out_of_range(fmt::format("{} is not found in indices list.", index));
}

bool PhotographManager::Remove(PhotographType type, int index, bool force) {
  SetupIfNeeded();
  const std::shared_ptr<PhotographData> photograph = Find(type, index);
  // The best shot is refused unless force is set, and an index that is not in the list gives false
  // as well.
  if (!photograph || (!force && mRecommendIndex == PhotographKey{type, index})) return false;
  // The entry goes only when the record's file is gone. Dropped earlier, the photograph would come
  // back with the next Setup.
  return photograph->TryTrush() && m_Photos.at(type).erase(index) > 0;
}

void PhotographManager::Recommend(PhotographType type, int index) {
  // An unknown index throws in At before the save or the remembered index has changed.
  UserData::Instance().mPlayer->mRecommendPhotographID = At(type, index).FileName;
  UserData::Instance().SavePlayerData();
  mRecommendIndex = {type, index};
}

void PhotographManager::SetManualPhotographLockFlag(int index, bool locked) {
  const std::string& name = At(PhotographType::Manual, index).FileName;
  std::vector<std::string>& locks = UserData::Instance().mPhotograph->m_LockedPhotograph;
  // Taking the name out first keeps it in the list at most once, however often the photograph is
  // locked.
  std::erase(locks, name);
  if (locked) locks.push_back(name);
  UserData::Instance().SavePhotographData();
}

bool PhotographManager::CanEdit(int index) {
  const std::string& name = At(PhotographType::Manual, index).FileName;
  return std::ranges::count(UserData::Instance().mPhotograph->m_LockedPhotograph, name) > 0;
}

bool PhotographManager::TryAppendAlbumStorage() {
  Data::User::PhotographSave& album = *UserData::Instance().mPhotograph;
  // Offline there is no manifest, and the save has its last value.
  const std::shared_ptr<SettingManifest>& manifest = GameMain::Statics().mSettingManifest;
  // The step may reach the limit but not pass it: with a limit of 5, a step of 4 becomes 5, and
  // the next call returns false.
  if (album.AppendAlbumStep >= (manifest ? manifest->photo_max_step : album.MaxPhotographStep)) return false;
  ++album.AppendAlbumStep;
  UserData::Instance().SavePhotographData();
  return true;
}

// Story 12 and picture 3 add "01203" to the prefix. The padding keeps pairs apart: without it,
// story 1 with picture 23 and story 12 with picture 3 would both end in "123".
std::string PhotographManager::StoryPhotographName(int storyId, int photographIndex) {
  return Define::City::ConvertPhotographFileName(
      fmt::format("{}{:03}{:02}", STORY_PHOTOGRAPH_PREFIX_FILENAME, storyId, photographIndex));
}

Task<std::shared_ptr<Texture>> PhotographManager::LoadStoryPicture(int storyId, int photographIndex) {
  try {
    // The record must exist before the request, which looks the photograph up by story and
    // picture. When it cannot be written, the caller gets null and the log the reason.
    if (!CreateStoryPhoto(storyId, photographIndex)) co_return nullptr;
  } catch (const std::runtime_error& error) {
    Log::Warning("The photograph of story {} cannot be kept: {}", storyId, error.what());
    co_return nullptr;
  }
  co_return co_await PictureOf(RequestLoad(storyId, photographIndex));
}

Task<std::shared_ptr<Texture>> PhotographManager::LoadBestShotPicture(std::string otherFriendCode,
                                                                      std::string photoHash) {
  co_return co_await PictureOf(RequestLoad(otherFriendCode, photoHash));
}

bool PhotographManager::CreateStoryPhoto(int storyId, int photographIndex) {
  SetupIfNeeded();
  const std::string name = StoryPhotographName(storyId, photographIndex);
  const auto isThatOne = [&](const auto& entry) { return entry.second->FileName == name; };
  // A story picture is recorded once; a later call keeps the first record and its creation time.
  if (std::ranges::any_of(m_Photos.at(PhotographType::Story), isThatOne)) return true;

  Data::User::StoryDemoSaves& stories = *UserData::Instance().mStoryDemos;
  const int sceneId = stories.ConvertIdFromStoryID(storyId);
  if (sceneId == stories.STORY_ID_NONE) return false;

  // The story id is multiplied by 100 to make room for the picture's number, which must therefore
  // stay below 100: picture 100 of story 12 would read as picture 0 of story 13.
  const CityTransformData record{
      .CityID = stories.GetCityID(sceneId),
      .TimeZone = stories.GetTimeZone(sceneId),
      .CreateTime = DateTimeUtil::LoacalDateTimeToUnixTimeStamp(DateTimeUtil::Now()),
      .IsStory = true,
      .StoryPhotographID = storyId * 100 + photographIndex,
      .ScreenSize = Screen::size(),
  };
  QTXEncryptDataWriter writer(
      fmt::format("{}/{}{}", PhotographData::kRecordFolder, name, PhotographData::kRecordExtension));
  writer.WriteAll(CityTransformData::Serialize(record));
  // The file has to be complete before Setup, which reads the new record back from the disk.
  writer.Close();
  Setup();
  return true;
}

bool PhotographManager::Post(const Texture* picture) {
  if (!picture) {
    ShareUtil::TellPictureNotDrawn();
    return false;
  }
  return ShareUtil::Post(ShareUtil::ShareText("COMMON_SHARE_06"), picture, "Save/ScreenShot/share.png");
}

Task<bool> PhotographManager::PostAsync(PhotographType type, int index) {
  // Find is used instead of At, so an unknown index gives false and no exception.
  if (!Find(type, index)) co_return false;
  // A share called off on the way (the viewer closed) ends here, and tells nothing.
  const LoadAnswer served = co_await RequestLoad(type, index).Next();
  // Only a served photograph has decided which file is its picture, so the request comes first.
  // The local pointer keeps the texture alive while Post works with a plain one.
  const std::shared_ptr<Texture> picture = co_await served.second->GetMainTexture().Next();
  co_return Post(picture.get());
}

}  // namespace jorvel
