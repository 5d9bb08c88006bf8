// The shot: the city's camera renders the screen once, and the part under the frame becomes the picture. A shot
// in happening mode may become a happening instead, whose picture the city takes and hands over.
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "game/city/map/settings/city_common_setting.h"
#include "game/core/values/random.h"
#include "game/photo/views/photogram_focus.h"
#include "game/save/progress/photograph_save.h"
#include "game/save/user_data.h"

namespace jorvel {
namespace {

constexpr std::string_view kShotToken = "PhotographingAsync";
// How deep in front of the camera the trigger volume reaches, in world units.
constexpr float kVolumeDepth = 110;

}  // namespace

Task<> PhotogramFocus::PhotographingAsync() {
  if (!m_PhotographingCamera) co_return;
  const CancellationToken token = GetCancellationToken(std::string(kShotToken), true);
  Camera& camera = *m_PhotographingCamera;
  Transform& rect = camera.transform();
  co_await WithCancellation(token, NextFrame(Phase::PreUpdate));
  // The camera stands in the frame at the screen's middle, so its place says how high the frame stood. A picture
  // drawn again from its record takes the frame from there, since the record put the camera back as it was at the shot.
  const bool drawnAgain = PhotographScreenSize.x != 0 && PhotographScreenSize.y != 0;
  float frameY = m_Focus ? m_Focus->anchoredPosition().y : 0;
  if (camera.orthographic()) {
    camera.SetOrthographicSize(rect.rect().width * 0.5f * transform().localScale().x);
  } else {
    if (drawnAgain) frameY = -rect.anchoredPosition().y;
    rect.SetAnchoredPosition({rect.anchoredPosition().x, -frameY});
    rect.SetLocalEulerAngles(Vector3(0));
  }
  m_PhotographedTexture.reset();
  if (const Ref<BoxCollider> volume = camera.GetComponent<BoxCollider>()) {
    const Vector3 scale = rect.lossyScale();
    const float ortho = camera.orthographicSize();
    volume->SetTrigger(true);
    volume->SetCenter({0, 0, kVolumeDepth * 0.5f / scale.x});
    volume->SetSize({2 * ortho / scale.x, 2 * ortho / scale.y, kVolumeDepth / scale.x});
  }
  co_await WithCancellation(token, NextFrame(Phase::PreUpdate));
  if (m_Canvas) m_Canvas->SetWorldCamera(m_PhotographPositionCamera);
  m_IsHappening = false;
  Types::Random random;
  if (m_CanHappeningMode && random.Lottery(static_cast<float>(m_HappeningProbability) * 0.01f)) {
    CanStepHappeningPhotographing = false;
    Data::UserData& save = Data::UserData::Instance();
    ++save.mPhotograph->HappeningHistory;
    save.SavePhotographData();
    m_IsHappening = true;
    m_OnHappening.OnNext();
    // The city photographs the happening and lets the shot go on.
    co_await WaitUntil([this] { return CanStepHappeningPhotographing; });
    if (m_Canvas) m_Canvas->SetWorldCamera(m_UiCamera);
  } else {
    TakePicture(frameY);
    m_OnCreatePhotoTexture.OnNext(m_PhotographedTexture);
  }
  m_CanHappeningMode = false;
  PhotographScreenSize = {0, 0};
  co_await WithCancellation(token, NextFrame());
  CancelAsync(std::string(kShotToken));
}

// The picture is what the viewfinder shows under the frame: the city's camera renders the screen once, and the
// frame's part of it is cut out. A redraw renders the screen of the shot, so that the frame keeps its place and size
// in it whatever the window is now.
void PhotogramFocus::TakePicture(float frameY) {
  Camera& camera = *m_PhotographingCamera;
  const Vector2 cameraSize = camera.transform().rect().size();
  const Vector2Int screen =
      PhotographScreenSize.x == 0 || PhotographScreenSize.y == 0 ? Screen::size() : PhotographScreenSize;
  const Vector2 area = PhotographArea.x == 0 || PhotographArea.y == 0 ? cameraSize : PhotographArea;
  PhotographArea = cameraSize;
  const float perUnit = static_cast<float>(screen.y) / kReferenceHeight;
  const Vector2Int size{std::max(1, static_cast<int>(perUnit * area.x)),
                        std::max(1, static_cast<int>(perUnit * area.y))};
  Camera& eye = m_CityCamera ? *m_CityCamera : camera;
  const std::shared_ptr<RenderTexture> target = m_CommonSetting->Photograph().GeneratePhotographRenderTexture(screen);
  const std::shared_ptr<RenderTexture> before = eye.targetTexture();
  eye.SetTargetTexture(target);
  eye.Render();
  eye.SetTargetTexture(before);
  if (m_Canvas) m_Canvas->SetWorldCamera(m_UiCamera);
  // Rows run from the top, and the frame's middle stands frameY units above the screen's.
  const int left = (screen.x - size.x) / 2;
  const int top = static_cast<int>(std::lround((static_cast<float>(screen.y - size.y) * 0.5f) - (perUnit * frameY)));
  Color background = eye.backgroundColor();
  background.a = 1;
  Bitmap picture(size.x, size.y, Color32::From(background));
  picture.Paste(target->ReadPixels(), -left, -top);
  m_PhotographedTexture = std::make_shared<Texture>(std::move(picture));
}

void PhotogramFocus::SetPhotographingCameraSetting(Ref<Camera> other) {
  if (!m_PhotographingCamera || !other) return;
  m_CityCamera = other;
  Camera& camera = *m_PhotographingCamera;
  camera.SetBackgroundColor(other->backgroundColor());
  camera.SetClearMode(other->clearMode());
  camera.SetCullingMask(other->cullingMask());
  camera.SetDepth(other->depth());
  camera.SetOrthographic(other->orthographic());
  camera.SetNearClip(other->nearClip());
  camera.SetImageEffect(other->imageEffect());
  camera.SetFieldOfView(other->fieldOfView());
}

}  // namespace jorvel
