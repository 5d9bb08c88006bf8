// The album: the player's photographs of the city, each a snapshot record and a picture on disk (see docs/album.md).
// Whoever writes a new record file calls `Setup`.
//
// A photograph is named by its type and its `index`: a key that stays its own until the next `Setup`, whatever is
// removed meanwhile.
#pragma once

#include <map>

#include "engine/async/observable.h"
#include "game/core/lifetime/singleton_component.h"
#include "game/photo/photograph_data.h"

namespace jorvel {

namespace Jorvel_App_API {
struct GameData;
}

class PhotographManager : public SingletonComponent<PhotographManager> {
 public:
  using PhotographData = jorvel::PhotographData;

  // Taken by a story scene, or by the player.
  enum class PhotographType : int32_t { Story = 1, Manual = 2 };

  struct PhotographKey {
    PhotographType type{};
    int index = 0;

    bool operator==(const PhotographKey&) const = default;
  };

  static constexpr std::string_view STORY_PHOTOGRAPH_PREFIX_FILENAME = "story";

  // Rebuilds the album from the record files, and numbers each type from 0, oldest first. An album without a best shot
  // gets one.
  void Setup();
  // 0 before the first `Setup`.
  int Count(PhotographType type) const;
  // The indices of that type, oldest first. A removal leaves a gap among them until the next `Setup`.
  std::vector<int> Indices(PhotographType type) const;
  // Null for an unknown key.
  std::shared_ptr<PhotographData> Find(PhotographType type, int index) const;
  // Deletes its files. False for an unknown key and, unless forced, for the best shot.
  bool Remove(PhotographType type, int index, bool force = false);
  // Adds one extension's places to the album. False when it has them all.
  bool TryAppendAlbumStorage();

  // The best shot, which the player's profile shows.
  const std::optional<PhotographKey>& RecommendIndex() const { return mRecommendIndex; }
  // These three throw std::out_of_range for an unknown key.
  void Recommend(PhotographType type, int index);
  void SetManualPhotographLockFlag(int index, bool locked);
  // Despite its name: whether that manual photograph is LOCKED.
  bool CanEdit(int index);

  // How a photograph is rendered anew from its record.
  void SetMainTextureSize(Vector2Int size) { m_MainTextureSize = size; }
  void SetCameraDepthOffset(int depth) { m_CameraDepthOffset = depth; }

  // The records as the server's backup keeps them: the text of each block, by its tag.
  OrderedMap<std::string, std::string> MakeServerPhotogramTransformDataBlocks();
  // Writes the blocks' records back, and skips a block that is damaged. False when the disk refused them; the album is
  // then as it was.
  bool LoadServerPhotogramTransformDataBlocksToMemory(const std::vector<Jorvel_App_API::GameData>& blocks,
                                                      bool clearAlreadyFiles);
  // The album's files that the blocks hold, by path, as `LoadServerPhotogramTransformDataBlocksToMemory` writes them.
  using AlbumFiles = std::map<std::filesystem::path, Bytes>;
  static AlbumFiles AlbumFilesOf(const std::vector<Jorvel_App_API::GameData>& blocks);
  // After those files were written: the photographs that are not among them go, and the album is read again.
  void KeepOnly(const AlbumFiles& album);
  static std::vector<std::string> MekeTransformDataTags();
  // The record, for the profile. Nothing for an unknown key, and while there is no best shot.
  std::optional<Bytes> GetTransformBinary(PhotographType type, int index) const;

  // Makes sure that a story's photograph has a record. False for an unknown story; throws when the disk refuses.
  bool CreateStoryPhoto(int storyId, int photographIndex);
  // Its picture, making the record if need be. Null when it cannot be had.
  Task<std::shared_ptr<Texture>> LoadStoryPicture(int storyId, int photographIndex);
  static std::string StoryPhotographName(int storyId, int photographIndex);

  // ---- Serving photographs (photograph_manager_loading.cpp). Each answer sends at most once, then completes; a
  // request that cannot be served completes at once, with a warning.
  using LoadAnswer = std::pair<int, std::shared_ptr<PhotographData>>;
  Observable<LoadAnswer> RequestLoad(PhotographType type, int index);
  Observable<LoadAnswer> RequestLoad(int storyId, int photographIndex);
  // Another player's best shot, fetched from the server unless it is kept already; -1 as the index.
  Observable<LoadAnswer> RequestLoad(const std::string& otherFriendCode, const std::string& photoHash);
  // Another player's best shot as their profile names it by its hash: fetched, drawn and loaded. Null when they have
  // none, the hash is no plain name, or it cannot be had; also while an earlier request for that player still runs.
  Task<std::shared_ptr<Texture>> LoadBestShotPicture(std::string otherFriendCode, std::string photoHash);
  // A story's photograph, its record made first when it has none.
  Observable<std::shared_ptr<PhotographData>> ForceLoad(int storyId, int photographIndex);
  void UnloadPhotoTexture();
  void UnloadPhotoTexture(PhotographType type);
  void UnloadOtherUserPhotoTexture();

  // Share a picture. False when there is none, which the player is told.
  static bool Post(const Texture* picture);
  Task<bool> PostAsync(PhotographType type, int index);

 protected:
  void LateAwake() override;
  void OnDestroy() override;

 private:
  // By key, which is also oldest first.
  using Photographs = std::map<int, std::shared_ptr<PhotographData>>;
  // A photograph waiting in the queue, with whoever asked for it and under which index.
  using Reservation = std::pair<std::shared_ptr<PhotographData>, std::vector<std::pair<int, Subject<LoadAnswer>>>>;

  void Reserve(const std::shared_ptr<PhotographData>& photograph, const PhotographData::Folders& folders, int index,
               const Subject<LoadAnswer>& answer);
  Task<> UpdateQueueAsync(CancellationToken ct);
  Task<> FetchBestShot(std::string friendCode, std::string photoHash, Subject<LoadAnswer> answer);

  void SetupIfNeeded();
  void FindBestShot();
  const PhotographData& At(PhotographType type, int index);

  // Empty until the first `Setup`, and then has both types.
  std::map<PhotographType, Photographs> m_Photos;
  std::optional<PhotographKey> mRecommendIndex;
  Vector2Int m_MainTextureSize = PhotographData::kDefaultTextureSize;
  int m_CameraDepthOffset = -10;
  // In the order in which they were first asked for.
  std::vector<Reservation> m_ReserveLoadDict;
  // Other players' best shots by friend code, with their hashes, and the fetches under way.
  std::map<std::string, std::pair<std::shared_ptr<PhotographData>, std::string>> m_OtherPhotos;
  std::map<std::string, CancellationSource> m_OtherPhotosAsyncCT;
  CancellationSource m_CTSource;
};

}  // namespace jorvel
