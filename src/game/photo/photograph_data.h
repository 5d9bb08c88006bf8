// One photograph: its snapshot record, and where its files are.
#pragma once

#include <filesystem>

#include "engine/async/observable.h"
#include "game/city/map/city_transform_data.h"
#include "game/core/define/jorvel_enums.h"

namespace jorvel {

class CityController;
class Texture;

class PhotographData : public std::enable_shared_from_this<PhotographData> {
 public:
  static constexpr Vector2Int kDefaultTextureSize{512, 512};
  // In the data folder. Pictures of the old layout lie under the records' name in the temporary folder.
  static constexpr std::string_view kRecordFolder = "Save/Photo";
  static constexpr std::string_view kPictureFolder = "Save/PhotoImage";
  static constexpr std::string_view kRecordExtension = ".bytes";
  static constexpr std::string_view kPictureExtension = ".png";

  // Where a photograph's files lie, by kind: pictures, pictures of the old layout, records. In the data folder.
  struct Folders {
    std::string photograph;
    std::string oldPhotograph;
    std::string transform;
  };

  // `isOther` is for another player's best shot, whose files are kept apart.
  PhotographData(std::string fileName, std::shared_ptr<CityTransformData> record, bool isOther = false);

  std::filesystem::path GeneratePhotoDataPath() const;
  std::filesystem::path GeneratePhotoImagePath() const;
  std::filesystem::path GenerateOldPhotoImagePath() const;
  // Deletes the three files. False when the record is still there.
  bool TryTrush() const;

  // `Finished` once its picture is known to exist.
  Define::Jorvel::LoadState State() const { return m_State; }
  int FrameID() const { return TransformData ? TransformData->FrameID : 0; }
  // Whether it shows a limited subject.
  bool IsHappening() const;
  bool IsOther() const { return m_IsOther; }

  // Set the first time the photograph is asked for, and kept.
  void SetFolders(Folders folders);
  // Makes sure of the picture: keeps the file when it is the one stored with the record, and otherwise draws it again
  // on a copy of its city built under `parent`. Once per photograph object; a record that names a city, frame or
  // partner the game lacks stays Loading. Throws when the city cannot be built or photographed.
  Task<> PhotographAsync(Ref<Transform> parent, Vector2Int main_tex_size, int camera_depth_offset,
                         CancellationToken ct);
  // The picture, loaded on first use and kept until `UnloadMainTexture`; null when the file cannot be read. Ask only
  // once the photograph has been served.
  Observable<std::shared_ptr<Texture>> GetMainTexture();
  Task<std::shared_ptr<Texture>> LoadTextureAsync(std::filesystem::path path, Vector2Int size);
  void UnloadMainTexture();

  // Without folder and extension.
  const std::string FileName;
  // May be null.
  const std::shared_ptr<CityTransformData> TransformData;

 private:
  std::filesystem::path PathIn(const std::filesystem::path& folder, std::string_view extension) const;
  // On a worker: whether a picture on disk matches the record; a new-layout one that does not is deleted.
  bool DecidePicture();
  bool CanRenderAgain() const;
  Task<Ref<CityController>> BuildCity(Ref<Transform> parent, int camera_depth_offset, CancellationToken ct);
  Task<> RenderOn(Ref<CityController> city, CancellationToken ct);

  bool m_IsOther = false;
  Define::Jorvel::LoadState m_State = Define::Jorvel::LoadState::Init;
  std::optional<Folders> m_Folders;
  std::filesystem::path m_DecidePhotographFullPath;
  bool m_ContainsNewDirectory = false;
  bool m_LoadingTexture = false;
  std::shared_ptr<Texture> m_MainTexture;
  Vector2Int m_MainTextureSize = kDefaultTextureSize;
};

}  // namespace jorvel
