// One photograph: its snapshot record, and where its files are.
#pragma once

#include <filesystem>

#include "game/city/map/city_transform_data.h"
#include "game/core/define/jorvel_enums.h"

namespace jorvel {

class Texture;

class PhotographData {
 public:
  static constexpr Vector2Int kDefaultTextureSize{512, 512};
  // In the data folder. Pictures of the old layout lie under the records' name in the temporary folder.
  static constexpr std::string_view kRecordFolder = "Save/Photo";
  static constexpr std::string_view kPictureFolder = "Save/PhotoImage";
  static constexpr std::string_view kRecordExtension = ".bytes";
  static constexpr std::string_view kPictureExtension = ".png";

  // `isOther` is for another player's best shot, whose files are kept apart.
  PhotographData(std::string fileName, std::shared_ptr<CityTransformData> record, bool isOther = false);

  std::filesystem::path GeneratePhotoDataPath() const;
  std::filesystem::path GeneratePhotoImagePath() const;
  std::filesystem::path GenerateOldPhotoImagePath() const;
  // Deletes the three files. False when the record is still there.
  bool TryTrush() const;

  // `Finished` once its picture is known to exist.
  Define::Jorvel::LoadState State() const { return mState; }
  int FrameID() const { return TransformData ? TransformData->FrameID : 0; }
  // Whether it shows a limited subject.
  bool IsHappening() const;

  // Without folder and extension.
  const std::string FileName;
  // May be null.
  const std::shared_ptr<CityTransformData> TransformData;

 private:
  std::filesystem::path PathIn(const std::filesystem::path& folder, std::string_view extension) const;

  bool m_IsOther = false;
  Define::Jorvel::LoadState mState = Define::Jorvel::LoadState::Init;
};

}  // namespace jorvel
