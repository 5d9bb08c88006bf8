/*
 * Works out where a photograph's record and pictures lie and deletes them together. All three path
 * functions go through one helper, which puts another player's files into a subfolder, and
 * TryTrush runs over the same paths.
 */
#include "game/photo/photograph_data.h"

#include "game/core/text/text_extensions.h"
#include "game/native/qtx_native.h"
#include "game/save/files/encrypted_files.h"

namespace jorvel {

namespace fs = std::filesystem;

PhotographData::PhotographData(std::string fileName, std::shared_ptr<CityTransformData> record, bool isOther)
    : FileName(std::move(fileName)), TransformData(std::move(record)), m_IsOther(isOther) {}

bool PhotographData::IsHappening() const {
  return TransformData && !TransformData->IsStory && !IsNullOrWhitespace(TransformData->LimitedID);
}

fs::path PhotographData::PathIn(const fs::path& folder, std::string_view extension) const {
  // Appending, unlike replacing an extension, keeps a dot inside the name: "a.b" becomes
  // "a.b.png".
  return (m_IsOther ? folder / "Other" : folder) / std::string(FileName).append(extension);
}

fs::path PhotographData::GeneratePhotoDataPath() const { return PathIn(InDataFolder(kRecordFolder), kRecordExtension); }

fs::path PhotographData::GeneratePhotoImagePath() const {
  return PathIn(InDataFolder(kPictureFolder), kPictureExtension);
}

fs::path PhotographData::GenerateOldPhotoImagePath() const {
  return PathIn(fs::path(QTXNative::getTempPath()) / kRecordFolder, kPictureExtension);
}

bool PhotographData::TryTrush() const {
  std::error_code error;
  // The record goes first: if it cannot be deleted, the pictures stay untouched. An absent file is
  // no error for fs::remove, so a second call also succeeds.
  fs::remove(GeneratePhotoDataPath(), error);
  if (error) return false;
  // A picture that stays behind does no harm.
  fs::remove(GeneratePhotoImagePath(), error);
  fs::remove(GenerateOldPhotoImagePath(), error);
  return true;
}

}  // namespace jorvel
