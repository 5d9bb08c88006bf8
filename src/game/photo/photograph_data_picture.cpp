// A photograph's picture: whether the file on disk is still the one its record was stored with, the city rebuilt from
// the record to photograph it again when it is not, and the texture loaded from the file on demand.

#include <filesystem>

#include "engine/async/workers.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "game/assets/res_manager.h"
#include "game/city/map/city_controller.h"
#include "game/core/text/text_extensions.h"
#include "game/core/util/util.h"
#include "game/master/collection/collection_datas.h"
#include "game/master/master_tables.h"
#include "game/master/stages/city_datas.h"
#include "game/master/stages/stage_datas.h"
#include "game/native/qtx_binary_streams.h"
#include "game/native/qtx_native.h"
#include "game/photo/photograph_data.h"
#include "game/save/files/encrypted_files.h"

namespace jorvel {
namespace {

namespace fs = std::filesystem;
using LoadState = Define::Jorvel::LoadState;

// The copy of the city stands this far above the one on screen, out of every camera's sight.
constexpr float kRenderHeight = 5000;
constexpr int kRenderStageCount = 60;
constexpr int kRenderBootStage = 1;
// A city that does not come up in this long is given up, so that the photographs behind it are served.
constexpr double kCityLimitSeconds = 60;

// The hash of a file's bytes; empty when it cannot be read.
std::string HashOfFile(const fs::path& file) {
  try {
    QTXFileBinaryReader reader(file.string());
    return Util::GenerateHash(reader.ReadAll());
  } catch (const std::exception&) {
    return {};
  }
}

// An unreadable picture, whose hash is empty, never matches. A record without a hash has nothing
// to compare with, so it accepts any picture that gave one.
bool Matches(const std::string& fileHash, const std::string& recordHash) {
  return !fileHash.empty() && (IsNullOrWhitespace(recordHash) || recordHash == fileHash);
}

// The digits of a partner's address, as the partner table's key.
std::optional<int> PartnerIdOf(std::string_view address) {
  // Digits are gathered from anywhere in the address and joined, leading zeros included: "ab_012"
  // gives "012" and so the id 12.
  std::string digits;
  std::ranges::copy_if(address, std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
  // At most nine digits keep stoi inside the range of int; ten could overflow and make it throw.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  return std::stoi(digits);
}

std::string RemoveAll(std::string text, const std::string& part) {
  // An empty part must end the loop at once, since find would match it again and again while
  // nothing is erased. The search goes on from the cut and not from the start, so a match that the
  // cut itself creates further left stays: "ab" taken out of "aabb" leaves "ab".
  for (size_t at = text.find(part); !part.empty() && at != std::string::npos; at = text.find(part, at)) {
    text.erase(at, part.size());
  }
  return text;
}

}  // namespace

// ---- Which picture

void PhotographData::SetFolders(Folders folders) {
  if (!m_Folders) m_Folders = std::move(folders);
}

// PhotographAsync waits for this job before it goes on, and GetMainTexture later reads the path
// chosen here. The old layout is tried first, and an old picture that does not match is passed
// over but stays on the disk. The path and m_ContainsNewDirectory must change together, because
// LoadTextureAsync picks its reader by the flag. On false the path already names the new-layout
// file, from which the redrawn picture is then loaded.
bool PhotographData::DecidePicture() {
  const std::string recordHash = TransformData ? TransformData->TextureHash : std::string();
  const fs::path old = GenerateOldPhotoImagePath();
  if (std::error_code error; fs::exists(old, error) && Matches(HashOfFile(old), recordHash)) {
    m_DecidePhotographFullPath = old;
    m_ContainsNewDirectory = false;
    return true;
  }
  m_DecidePhotographFullPath = GeneratePhotoImagePath();
  m_ContainsNewDirectory = true;
  std::error_code error;
  // An error while looking counts as no picture, as exists then returns false.
  if (!fs::exists(m_DecidePhotographFullPath, error)) return false;
  if (Matches(HashOfFile(m_DecidePhotographFullPath), recordHash)) return true;
  // Another picture than the one stored with the record: it goes, and the record's own is made again.
  fs::remove(m_DecidePhotographFullPath, error);
  return false;
}

// Checked before any city is loaded, so that a record the master tables cannot satisfy costs no
// building. A missing table counts like a missing entry.
bool PhotographData::CanRenderAgain() const {
  if (!TransformData) return false;
  const MasterTables& masters = Masters();
  if (!masters.mCityDatas || !masters.mCityDatas->datas.Find(TransformData->CityID)) return false;
  // Frame 0 stands for no frame and needs no entry in the table.
  if (TransformData->FrameID != 0 &&
      (!masters.mPhotoFrameDatas || !masters.mPhotoFrameDatas->datas.Find(TransformData->FrameID))) {
    return false;
  }
  // A story's record names no partner: the story decides who stands in its picture.
  if (TransformData->IsStory) return true;
  const std::optional<int> partner = PartnerIdOf(TransformData->PartnerAddress);
  // An address that gives no id, having no digits or more than nine, refuses the drawing too.
  return partner && masters.mPartnerDatas && masters.mPartnerDatas->datas.Find(*partner);
}

// ---- Photographing again

Task<> PhotographData::PhotographAsync(Ref<Transform> parent, Vector2Int main_tex_size, int camera_depth_offset,
                                       CancellationToken ct) {
  // Only the first call gets past this line. A later one returns at once, even while the first is
  // still at work, so a return does not mean that the picture is there; State tells that. After a
  // failure or a cancellation the state stays Loading, and this object does not try again.
  if (m_State != LoadState::Init) co_return;
  m_State = LoadState::Loading;
  // The job holds the photograph, which the album may let go while it runs.
  const bool exists = co_await RunOnWorker([self = shared_from_this()] { return self->DecidePicture(); });
  if (exists) {
    m_MainTextureSize = main_tex_size;
    m_State = LoadState::Finished;
    co_return;
  }
  if (!CanRenderAgain()) {
    Log::Warning("Photograph {} names a city, frame or partner that the game does not have; it is not drawn again",
                 FileName);
    co_return;
  }
  const Ref<CityController> city = co_await BuildCity(parent, camera_depth_offset, ct);
  // The reference is tested again after each wait, since the scene object behind it can be
  // destroyed in the meantime.
  if (!city) co_return;
  // A failure other than Cancelled is held here and thrown further down. A coroutine cannot
  // co_await inside a catch block, and the frame's wait and the removal of the city have to come
  // before the caller hears of it.
  std::exception_ptr failure;
  try {
    co_await RenderOn(*city, ct);
  } catch (const Cancelled&) {
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  co_await WithCancellation(ct, NextFrame());
  if (city) city->sceneObject().Destroy();
  if (failure) std::rethrow_exception(failure);
  m_MainTextureSize = main_tex_size;
  // Reached only when the drawing succeeded, so Finished keeps its meaning that the picture
  // exists.
  m_State = LoadState::Finished;
}

Task<Ref<CityController>> PhotographData::BuildCity(Ref<Transform> parent, int camera_depth_offset,
                                                    CancellationToken ct) {
  const CityTransformData& record = *TransformData;
  // Empty while the stages load, then true or false by the callback that comes. The callbacks
  // share its ownership, so one that comes after this coroutine was cancelled still writes to
  // living memory.
  const auto stages = std::make_shared<std::optional<bool>>();
  StageDatas::Load(
      record.CityID, [stages](std::shared_ptr<StageDatas> loaded) { *stages = loaded != nullptr; },
      [stages] { *stages = false; });
  co_await WithCancellation(ct, WaitUntil([stages] { return stages->has_value(); }));
  // The first star opens the shared pointer, the second the optional, which the wait above has
  // filled.
  if (!**stages) throw std::runtime_error(fmt::format("City {}'s stages cannot be loaded", record.CityID));
  // City 7 with a time zone of value 1 gives "CityController_007_01".
  const std::string address =
      fmt::format("CityController_{:03}_{:02}", record.CityID, static_cast<int>(record.TimeZone));
  const std::shared_ptr<Prefab> prefab =
      co_await WithCancellation(ct, ResManager::Instance().Load<Prefab>(AssetAddress(address), CachePriority::Scene));
  if (!prefab) throw std::runtime_error(fmt::format("The city map {} cannot be loaded", address));
  const Ref<SceneObject> made = ResManager::InstantiateGameObject(prefab, parent);
  const Ref<CityController> city = made->GetComponent<CityController>();
  if (!city) {
    // The instance already stands in the scene, so it has to be destroyed before the throw; nobody
    // else would hold it.
    made->Destroy();
    throw std::runtime_error(fmt::format("The city map {} has no controller", address));
  }
  for (const Ref<Camera>& camera : city->GetComponentsInChildren<Camera>(true)) {
    // Every camera moves by the same amount, so their order among themselves stays: depths 0 and 2
    // with an offset of -10 become -10 and -8.
    camera->SetDepth(camera->depth() + static_cast<float>(camera_depth_offset));
  }
  // No wait lies between the instantiation and the last of these settings, so all of them are in
  // place before the wait below first gives the city its frames.
  city->CityID = record.CityID;
  city->TimeZone = record.TimeZone;
  city->DestroyDebugContentsIfNeed();
  city->ShowGUI = false;
  city->HasSceneControl = true;
  city->EffectiveStageCount = kRenderStageCount;
  city->BootSelectStage = kRenderBootStage;
  city->BootMode = CityController::CityControllerMode::Static;
  // Only the height is replaced; x and z stay as the prefab has them.
  Vector3 at = city->transform().localPosition();
  at.y = kRenderHeight;
  city->transform().SetLocalPosition(at);
  city->BootStaticPhotogramDataPath = FileName;
  // SetFolders must have been called by now, as m_Folders is read here.
  city->BootStaticPhotogramTransformDirPath = m_Folders->transform;
  city->BootStaticPhotogramImageDirPath = m_Folders->photograph;
  const double started = Time::realTime();
  co_await WithCancellation(ct, WaitUntil([city, started] {
                              return !city || (!city->IsBusy() && city->CanChangeMode()) ||
                                     Time::realTime() - started > kCityLimitSeconds;
                            }));
  // The wait ends for three reasons: the city is gone, it is ready, or the time is up. It does not
  // say which, so the conditions are tested again.
  if (!city || city->IsBusy() || !city->CanChangeMode()) {
    if (city) city->sceneObject().Destroy();
    throw std::runtime_error(fmt::format("The city map {} did not come up", address));
  }
  co_return city;
}

Task<> PhotographData::RenderOn(Ref<CityController> city, CancellationToken ct) {
  // The member is a const pointer to a record that is not const, which lets the new hash be
  // written into it below.
  CityTransformData& record = *TransformData;
  if (record.IsStory) {
    // The id packs two numbers: 1203 is picture 3 of story 12.
    co_await city->StoryPhotographingAsync(record.StoryPhotographID / 100, m_IsOther, FileName,
                                           record.StoryPhotographID % 100, false, ct);
  } else if (IsNullOrWhitespace(record.LimitedID)) {
    const std::string hash =
        co_await city->DirectPhotographingAsync(record.FrameID, record.ScreenSize, record.PhotographArea, ct);
    if (hash.empty()) throw std::runtime_error(fmt::format("Photograph {} could not be drawn again", FileName));
    // The stored hash has to follow the new picture. With the old one left in place, DecidePicture
    // would take a redrawn picture that differs in a single byte for a foreign one, delete it and
    // have it drawn again.
    record.TextureHash = hash;
    // This path has no subfolder for other players, so writing another player's record here would
    // put it among the album's own.
    if (!m_IsOther) {
      QTXEncryptDataWriter writer(fmt::format("{}/{}{}", kRecordFolder, FileName, kRecordExtension));
      writer.WriteAll(CityTransformData::Serialize(record));
      writer.Close();
    }
  } else {
    co_await city->LimitedPhotographingAsync(record.LimitedID, record.FrameID, m_IsOther, FileName, false, ct);
  }
}

// ---- The texture

Task<std::shared_ptr<Texture>> PhotographData::LoadTextureAsync(std::filesystem::path path, Vector2Int /*size*/) {
  // Set before the first wait, so that a GetMainTexture that comes during the load starts no
  // second one.
  m_LoadingTexture = true;
  std::shared_ptr<Texture> texture;
  try {
    // The job gets copies of the path and the flag, and so reads no member from the worker.
    const bool inDataFolder = m_ContainsNewDirectory;
    const Bytes bytes = co_await RunOnWorker([path, inDataFolder] {
      const std::string base = (inDataFolder ? QTXNative::getDataPath() : QTXNative::getTempPath()) + "/";
      // The readers take a path relative to their folder: with the base "/d/",
      // "/d/Save/PhotoImage/a.png" becomes "Save/PhotoImage/a.png".
      const std::string relative = RemoveAll(path.string(), base);
      if (inDataFolder) return QTXDataBinaryReader(relative).ReadAll();
      return QTXTempFileBinaryReader(relative).ReadAll();
    });
    // Bytes that are no picture end like a file that cannot be read, with a warning and a null
    // texture. Only a cancellation is passed on as an exception.
    if (std::optional<Bitmap> picture = Bitmap::Decode(bytes)) {
      texture = std::make_shared<Texture>(std::move(*picture));
    } else {
      Log::Warning("The picture of photograph {} cannot be decoded", FileName);
    }
  } catch (const Cancelled&) {
    m_LoadingTexture = false;
    throw;
  } catch (const std::exception& error) {
    Log::Warning("The picture of photograph {} cannot be read: {}", FileName, error.what());
  }
  // Cleared on every way out, so that those who wait for it hear the end.
  m_LoadingTexture = false;
  co_return texture;
}

Observable<std::shared_ptr<Texture>> PhotographData::GetMainTexture() {
  return Observable<std::shared_ptr<Texture>>([self = shared_from_this()](Observer<std::shared_ptr<Texture>> out) {
    if (self->m_MainTexture && !self->m_LoadingTexture) {
      out.Next(self->m_MainTexture);
      return out.Complete();
    }
    Detach([self, out]() -> Task<> {
      if (!self->m_LoadingTexture) {
        // A failed load leaves the member null, so the next request tries the file again.
        self->m_MainTexture =
            co_await self->LoadTextureAsync(self->m_DecidePhotographFullPath, self->m_MainTextureSize);
      } else {
        co_await WaitUntil([self] { return !self->m_LoadingTexture || self->m_MainTexture; });
      }
      out.Next(self->m_MainTexture);
      out.Complete();
    });
  });
}

void PhotographData::UnloadMainTexture() {
  if (!m_LoadingTexture) {
    // This drops only the photograph's own share; whoever received the texture keeps it alive.
    m_MainTexture = nullptr;
    return;
  }
  // The load under way hands its texture over first.
  Detach([self = shared_from_this()]() -> Task<> {
    // Clearing at once would achieve nothing, because GetMainTexture assigns the member when its
    // load returns and would fill it again.
    co_await WaitUntil([self] { return !self->m_LoadingTexture; });
    self->m_MainTexture = nullptr;
  });
}

}  // namespace jorvel
