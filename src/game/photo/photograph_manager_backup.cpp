// The album's records on their way to the server and back. Pictures never travel: they are rendered anew.

#include "engine/base/files.h"
#include "game/photo/photograph_manager.h"
#include "game/save/files/crypt_utils.h"
#include "game/save/files/encrypted_files.h"
#include "wire/backup_records.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;

std::string BlockTag(int number) { return fmt::format("PHOTOS{:03}", number); }

// A name becomes a path, and must leave room in it for an extension.
bool IsAcceptableName(std::string_view name) {
  constexpr size_t kMaxLength = 200;
  return IsSafeFileName(name) && name.size() <= kMaxLength && name.find("..") == std::string_view::npos;
}

}  // namespace

PhotographManager::AlbumFiles PhotographManager::AlbumFilesOf(const std::vector<Jorvel_App_API::GameData>& blocks) {
  AlbumFiles files;
  for (const Jorvel_App_API::GameData& data : blocks) {
    const std::optional<CityTransformDataSaveBlock> block =
        CityTransformDataSaveBlock::DeserializeFromString(data.DataBody);
    if (!block) continue;
    for (const auto& [name, record] : block->Data) {
      if (!record || !IsAcceptableName(name)) continue;
      files[PhotographData(name, record).GeneratePhotoDataPath()] =
          CryptUtils::EncryptRJ128(CityTransformData::Serialize(*record));
    }
  }
  return files;
}

OrderedMap<std::string, std::string> PhotographManager::MakeServerPhotogramTransformDataBlocks() {
  // A backup made before the city has opened the album must not go without it.
  SetupIfNeeded();
  std::map<int, CityTransformDataSaveBlock> blocks;
  for (const PhotographType type : {PhotographType::Manual, PhotographType::Story}) {
    int position = 0;
    for (const auto& [index, photograph] : m_Photos.at(type)) {
      blocks[position++ / CityTransformDataSaveBlock::BLOCK_SIZE].Data[photograph->FileName] =
          photograph->TransformData;
    }
  }

  OrderedMap<std::string, std::string> texts;
  for (auto& [number, block] : blocks) {
    block.TagName = BlockTag(number);
    texts[block.TagName] = CityTransformDataSaveBlock::SerializeString(block);
  }
  return texts;
}

bool PhotographManager::LoadServerPhotogramTransformDataBlocksToMemory(
    const std::vector<Jorvel_App_API::GameData>& blocks, bool clearAlreadyFiles) {
  const AlbumFiles files = AlbumFilesOf(blocks);
  const fs::path folder = InDataFolder(PhotographData::kRecordFolder);
  std::error_code error;
  fs::create_directories(folder, error);
  // Nothing is deleted before all that replaces it is on the disk.
  if (const auto refused = ReplaceFiles(folder, files); !refused.empty()) {
    Log::Warning("The album cannot be restored: {}", refused.begin()->second.message());
    return false;
  }
  if (clearAlreadyFiles) {
    KeepOnly(files);
  } else {
    Setup();
  }
  return true;
}

// Story photographs under their old plain names stay too.
void PhotographManager::KeepOnly(const AlbumFiles& album) {
  std::error_code error;
  const std::vector<fs::path> files(fs::directory_iterator(InDataFolder(PhotographData::kRecordFolder), error), {});
  for (const fs::path& file : files) {
    const bool isPhotograph =
        file.extension() == PhotographData::kRecordExtension || file.extension() == PhotographData::kPictureExtension;
    const bool isOldStory = file.filename().string().starts_with(STORY_PHOTOGRAPH_PREFIX_FILENAME);
    if (isPhotograph && !isOldStory && !album.contains(file)) fs::remove(file, error);
  }
  Setup();
}

std::vector<std::string> PhotographManager::MekeTransformDataTags() { return {BlockTag(0)}; }

std::optional<Bytes> PhotographManager::GetTransformBinary(PhotographType type, int index) const {
  const std::shared_ptr<PhotographData> photograph = Find(type, index);
  if (!mRecommendIndex || !photograph) return std::nullopt;
  return CityTransformData::Serialize(*photograph->TransformData);
}

}  // namespace jorvel
