// The files of the map's photographs: the snapshot of the scene into a record, the picture written as PNG, and the
// photographs made outside photo mode: a stored picture rendered again on a map rebuilt from its record, a limited
// subject's photograph, and the photographs of a story.

#include <filesystem>

#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "game/city/map/avatar/city_avatar.h"
#include "game/city/map/background/city_background.h"
#include "game/city/map/camera/city_camera.h"
#include "game/city/map/city_controller.h"
#include "game/city/map/points/city_stage_point_controller.h"
#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/core/util/util.h"
#include "game/native/qtx_binary_streams.h"
#include "game/native/qtx_native.h"
#include "game/photo/photogram_controller.h"
#include "game/photo/photograph_generator.h"
#include "game/photo/photograph_manager.h"
#include "game/photo/photograph_names.h"
#include "game/photo/views/photogram_limited_camera.h"
#include "game/save/files/encrypted_files.h"
#include "game/save/player/player.h"
#include "game/save/progress/photograph_save.h"
#include "game/save/the_save.h"

namespace jorvel {
namespace {

using Snapshot = OrderedMap<std::string, std::shared_ptr<CityTransformData::DataBase>>;

// A photograph is stored as two files of the same name: the record "Save/Photo/a.bytes" goes with
// the picture "Save/PhotoImage/a.png".
constexpr std::string_view kRecordFolder = "Save/Photo";
constexpr std::string_view kPictureFolder = "Save/PhotoImage";

// The flag selects a subfolder, so Folder(kRecordFolder, true) gives "Save/Photo/Other". Record
// and picture must be given the same flag, or the pair is split.
std::string Folder(std::string_view base, bool isOther) { return std::string(base) + (isOther ? "/Other" : ""); }

// Cuts every occurrence of part that the search meets and goes on from the cut. With "Map/" as
// part, "Map/Ring/Stage" becomes "Ring/Stage".
std::string RemoveAll(std::string text, const std::string& part) {
  // An empty part would be found at every position and erase nothing, so the loop would never end;
  // the test returns the text unchanged instead.
  for (size_t at = text.find(part); !part.empty() && at != std::string::npos; at = text.find(part, at)) {
    text.erase(at, part.size());
  }
  return text;
}

}  // namespace

// Fills the current record with the pose of the map as it stands, and does nothing when no record
// has been started. The caller creates the record and sets LimitedID and IsStory first, because
// they decide which camera the stages are collected for. Call it once per record: the two
// hierarchy lists are appended to, so a second call would list the same paths twice.
void CityController::CollectPhotographTransform() {
  if (!m_CurrentPhotoTransform) return;
  CityTransformData& record = *m_CurrentPhotoTransform;
  record.CityID = CityID;
  record.TimeZone = TimeZone;
  // The slash belongs to the root, so that a stripped path does not begin with one.
  const std::string root = Path() + "/";
  record.PartnerAddress = AddressableKeyHelper::GetAddress(m_AvatarKey);
  record.PartnerInstanceName = m_Avatar ? m_Avatar->PartnerInstanceName() : std::string();
  if (m_Avatar) {
    if (const std::optional<CityAvatar::AnimatorInfo> info = m_Avatar->GetAnimatorInfo()) {
      record.PartnerAnimHash = info->Hash;
      record.PartnerAnimLayer = info->Layer;
      record.PartnerAnimNormalizeTime = info->NormalizeTime;
    }
  }
  // The order of the parts matters: where two of them give a pose for the same path, the later one
  // replaces the earlier.
  std::vector<Snapshot> parts;
  if (m_Background) parts.push_back(m_Background->GetTransformData(root));
  if (m_StagePointCtrl) {
    // A free shot is the map camera's view, and needs no stage beyond it; the subjects' own cameras look elsewhere.
    const bool freeShot = IsNullOrWhitespace(record.LimitedID) && !record.IsStory;
    const Ref<Camera> eye = freeShot && m_LookAt ? m_LookAt->Eye() : nullptr;
    parts.push_back(m_StagePointCtrl->GetTransformData(root, eye.get()));
  }
  if (m_PhotogramCtrl) parts.push_back(m_PhotogramCtrl->GetTransformData(root));
  if (m_LookAt) parts.push_back(m_LookAt->GetTransformData(root));
  if (m_Avatar) parts.push_back(m_Avatar->GetTransformData(root));
  if (m_Background) {
    record.IgnoreInactiveHierarchy.push_back(RemoveAll(m_Background->transform().Path(), root));
    const std::vector<std::string> inactive = m_Background->GetInactiveHierarchy(root);
    record.InactiveSpriteHierarchy.insert(record.InactiveSpriteHierarchy.end(), inactive.begin(), inactive.end());
  }
  if (m_Avatar) record.IgnoreInactiveHierarchy.push_back(RemoveAll(m_Avatar->transform().Path(), root));
  for (const Snapshot& part : parts) {
    for (const auto& [path, pose] : part) {
      // A path without a pose is passed over before the erase, so it cannot remove a pose that an
      // earlier part supplied.
      if (!pose) continue;
      record.Data.erase(path);
      record.Data[path] = pose;
    }
  }
  // The ring, and whatever turns with it: the scenery's own root is no part of the scenery's snapshot, and without its
  // turn a picture drawn again would show the stages before other houses.
  const auto keepPose = [&](const Ref<Transform>& turning) {
    if (!turning) return;
    const auto pose = std::make_shared<CityTransformData::TransformData>();
    pose->LocalPosition = turning->localPosition();
    pose->LocalEularAngles = turning->localEulerAngles();
    pose->LocalScale = turning->localScale();
    const std::string path = RemoveAll(turning->Path(), root);
    record.Data.erase(path);
    record.Data[path] = pose;
  };
  // These poses come after the parts have been merged, so they win over a pose that a part gave
  // for the same path. The stage root is last and wins over the unique targets too.
  for (const UniqueRotateInfo& turning : m_UniqueRotateRoot) keepPose(turning.m_Target);
  keepPose(m_StageRoot);
  // The player receives the record before it is complete: both photographing methods below fill in
  // TextureHash after this call.
  ThePlayer().mCurrentPhotoTransform = m_CurrentPhotoTransform;
}

// Stores the record as it is at this moment, so the callers come here last, when the picture is
// written and its hash is in the record.
void CityController::WriteRecordFile(const std::string& file, const CityTransformData& record) const {
  // The writer replaces the file only once the whole record is in it; a failure is raised again after it is closed.
  QTXEncryptDataWriter writer(file);
  writer.WriteAll(CityTransformData::Serialize(record));
  writer.Close();
}

// Frames the texture, writes it as PNG and returns the hash of the encoded bytes, which the
// callers keep in the record's TextureHash. The name is given without extension and relative to
// the data path. A missing generator or an empty result throws, so no hash is returned for a
// picture that was not made.
Task<std::string> CityController::WritePhotoTextureAsync(std::string filename_without_extension,
                                                         std::shared_ptr<Texture> tex, Vector2 canvas_size,
                                                         Color bg_color, int frame) {
  const std::string file = filename_without_extension + ".png";
  std::error_code error;
  // The folder is created under the full data path, while the writer below takes the relative
  // name. A folder that exists already is no error.
  std::filesystem::create_directories(std::filesystem::path(QTXNative::getDataPath() + "/" + file).parent_path(),
                                      error);
  if (!m_Generator) throw std::runtime_error("The map has no photograph generator to frame the picture with");
  const std::shared_ptr<Texture> picture =
      co_await m_Generator->PhotographAsync(std::move(tex), frame, canvas_size, bg_color);
  if (!picture) throw std::runtime_error("The photograph generator made no picture");
  const Bytes png = picture->ReadPixels().EncodePng();
  // The hash is taken from the same bytes that go to the file, after framing, so it describes the
  // stored picture and not the texture passed in.
  const std::string hash = Util::GenerateHash(png);
  QTXDataBinaryWriter writer(file);
  writer.WriteAll(png);
  writer.Close();
  co_return hash;
}

// Takes a picture through the photogram controller's own direct mode and returns the text it
// reports on writing. The result is empty when the controller or the map camera is missing, or
// when the controller goes away during a wait.
Task<std::string> CityController::DirectPhotographingAsync(int frame_id, Vector2Int screen, Vector2 area,
                                                           CancellationToken ct) {
  std::string hash;
  if (!m_PhotogramCtrl || !m_LookAt || !m_LookAt->Eye()) co_return hash;
  // Each camera is lowered by the same amount, so their order among themselves stays: depths 10
  // and 12 become -40 and -38.
  for (const Ref<Camera>& camera : m_PhotogramCtrl->GetComponentsInChildren<Camera>(true)) {
    camera->SetDepth(camera->depth() - 50);
  }
  co_await WithCancellation(ct, WaitUntil([this] {
                              return !m_PhotogramCtrl ||
                                     (m_IsInit && CanChangeMode() && m_PhotogramCtrl->CanChangeMode());
                            }));
  // The wait above also ends when the controller is gone, so it is tested again before the
  // reference is taken. The later waits go through m_PhotogramCtrl and not the reference for the
  // same reason.
  if (!m_PhotogramCtrl) co_return hash;
  PhotogramController& photo = *m_PhotogramCtrl;
  photo.DirectPhotographFrameID = frame_id;
  photo.SetPhotographScreenSize(screen);
  photo.SetPhotographArea(area);
  // The optional tells "nothing reported yet" from a report of an empty text. The subscription is
  // made before the mode changes, so a report that comes at once is not missed.
  const auto written = std::make_shared<std::optional<std::string>>();
  Subscriptions watch;
  watch += photo.OnWritePhotograph().Subscribe(this, [written](const std::string& made) { *written = made; });
  // The name carries no extension; a best shot's name may hold dots ("..._1.798545E+09") that are no extension either.
  const std::string name = std::filesystem::path(BootStaticPhotogramDataPath).filename().string();
  photo.BootStaticPhotographDataPath = BootStaticPhotogramImageDirPath + "/" + name;
  FollowPhotographCamera();
  photo.ChangeMode(PhotogramObject::StateMode::DirectPhotographing);
  co_await WithCancellation(ct, WaitUntil([this] { return !m_PhotogramCtrl || m_PhotogramCtrl->CanChangeMode(); }));
  // The mode may be free again before the picture is reported, so the report has a wait of its
  // own.
  co_await WithCancellation(ct, WaitUntil([written, this] { return written->has_value() || !m_PhotogramCtrl; }));
  co_return written->value_or(hash);
}

// Photographs one limited subject: shot, record, picture, record file, then the save. A missing
// camera, subject or picture throws before the save is touched, so a failed photograph is not
// registered.
Task<> CityController::LimitedPhotographingAsync(std::string limited_id, int frame_id, bool is_other,
                                                 std::string filename, bool update_manager, CancellationToken ct) {
  co_await WithCancellation(ct, NextFrame());
  if (!m_LimitedCamera) throw std::runtime_error("The map has no camera for its limited subjects");
  const PhotogramLimitedCamera::Shot shot = co_await m_LimitedCamera->PhotographLimited(limited_id, ct);
  if (!shot.picture) throw std::runtime_error(fmt::format("The map has no limited subject {}", limited_id));
  m_CurrentPhotoTransform = std::make_shared<CityTransformData>();
  m_CurrentPhotoTransform->LimitedID = limited_id;
  // The record holds no negative frame: -1 is stored as 0, while the generator below still
  // receives -1.
  m_CurrentPhotoTransform->FrameID = std::max(0, frame_id);
  m_CurrentPhotoTransform->CreateTime = DateTimeUtil::DateTimeToUnixTimeStamp(DateTimeUtil::Now());
  m_CurrentPhotoTransform->ScreenSize = {Screen::width(), Screen::height()};
  CollectPhotographTransform();
  const Vector2 size(static_cast<float>(shot.picture->width()), static_cast<float>(shot.picture->height()));
  m_CurrentPhotoTransform->TextureHash = co_await WritePhotoTextureAsync(
      Folder(kPictureFolder, is_other) + "/" + filename, shot.picture, size, Color::White(), frame_id);
  // Emptying the field ends the photograph, so a later CollectPhotographTransform does nothing
  // until a new record is started. The local pointer keeps this one alive for writing.
  const std::shared_ptr<CityTransformData> record = std::exchange(m_CurrentPhotoTransform, nullptr);
  WriteRecordFile(Folder(kRecordFolder, is_other) + "/" + filename + ".bytes", *record);
  TheSave().mPhotograph->RegisterLimitedPhotograph(limited_id, shot.timeStamp);
  TheSave().SavePhotographData(false, true);
  // Without the update, files and save are written, but the manager is not set up again and
  // listeners hear nothing.
  if (!update_manager) co_return;
  PhotographManager::Instance().Setup();
  m_OnFinishPhotographing.OnNext(PhotographingResult::Story);
}

// Writes a picture and a record for each shot of a story. Unlike the limited path, a missing
// camera or an empty list of shots ends quietly, with no event.
Task<> CityController::StoryPhotographingAsync(int story_id, bool is_other, std::string filename, int photo_id,
                                               bool update_manager, CancellationToken ct) {
  if (!m_LimitedCamera) co_return;
  const std::vector<PhotogramLimitedCamera::StoryShot> shots =
      co_await m_LimitedCamera->PhotographStory(story_id, photo_id, ct);
  if (shots.empty()) co_return;
  for (const PhotogramLimitedCamera::StoryShot& shot : shots) {
    // Story 7 with photo 3 gives "00703", stored below as the number 703. Two digits are kept for
    // the photo, so ids under 100 keep the numbers of different stories apart.
    const std::string number = fmt::format("{:03}{:02}", story_id, shot.storyPhotoId);
    // A given filename is used as it stands for each shot; only a generated name carries the
    // shot's number.
    const std::string name =
        IsNullOrWhitespace(filename) ? Define::City::GeneratePhotographPath("story" + number, "") : filename;
    m_CurrentPhotoTransform = std::make_shared<CityTransformData>();
    CityTransformData& record = *m_CurrentPhotoTransform;
    record.LimitedID = shot.id.value_or("");
    // A story shot may have no id, which leaves LimitedID blank; this flag then is what keeps the
    // snapshot from treating it as a free shot.
    record.IsStory = true;
    CollectPhotographTransform();
    record.StoryPhotographID = std::stoi(number);
    record.FrameID = 0;
    record.CreateTime = DateTimeUtil::DateTimeToUnixTimeStamp(DateTimeUtil::Now());
    record.ScreenSize = {Screen::width(), Screen::height()};
    // A shot without a picture still gets its record, only with no hash set here.
    if (shot.picture) {
      const Vector2 size(static_cast<float>(shot.picture->width()), static_cast<float>(shot.picture->height()));
      record.TextureHash = co_await WritePhotoTextureAsync(Folder(kPictureFolder, is_other) + "/" + name, shot.picture,
                                                           size, Color::White(), -1);
    }
    const std::shared_ptr<CityTransformData> written = std::exchange(m_CurrentPhotoTransform, nullptr);
    WriteRecordFile(Folder(kRecordFolder, is_other) + "/" + name + ".bytes", *written);
  }
  // Registering waits until the files of all shots are written, so a failure halfway through
  // registers none of them.
  for (const PhotogramLimitedCamera::StoryShot& shot : shots) {
    TheSave().mPhotograph->RegisterLimitedPhotograph(shot.id.value_or(""), shot.timeStamp);
  }
  TheSave().SavePhotographData(false, true);
  if (!update_manager) co_return;
  PhotographManager::Instance().Setup();
  m_OnFinishPhotographing.OnNext(PhotographingResult::Story);
}

}  // namespace jorvel
