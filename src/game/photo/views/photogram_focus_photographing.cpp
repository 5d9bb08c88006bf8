// The shot: the photographing camera renders the city once, and the part under the frame becomes the picture. A shot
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
  if (camera.orthographic()) {
    camera.SetOrthographicSize(rect.rect().width * 0.5f * transform().localScale().x);
  } else {
    if (m_Focus) rect.SetAnchoredPosition({rect.anchoredPosition().x, -m_Focus->anchoredPosition().y});
    rect.SetLocalEulerAngles(m_PhotographingCameraFovAngle);
    camera.SetFieldOfView(m_PhotographingFieldOfView);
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
    TakePicture();
    m_OnCreatePhotoTexture.OnNext(m_PhotographedTexture);
  }
  m_CanHappeningMode = false;
  PhotographScreenSize = {0, 0};
  co_await WithCancellation(token, NextFrame());
  CancelAsync(std::string(kShotToken));
}

// The photographing camera stands where the map's camera does, turned up to the frame's middle, and its field of view
// spans the frame: its own square picture is the photograph, at the frame's size in pixels. (Rendering the whole
// screen through it and cutting the frame out would enlarge the middle of the view once more.)
void PhotogramFocus::TakePicture() {
  Camera& camera = *m_PhotographingCamera;
  const Vector2 cameraSize = camera.transform().rect().size();
  const Vector2Int screen =
      PhotographScreenSize.x == 0 || PhotographScreenSize.y == 0 ? Screen::size() : PhotographScreenSize;
  const Vector2 area = PhotographArea.x == 0 || PhotographArea.y == 0 ? cameraSize : PhotographArea;
  PhotographArea = cameraSize;
  const float perUnit = static_cast<float>(screen.y) / kReferenceHeight;
  const Vector2Int size{std::max(1, static_cast<int>(perUnit * area.x)),
                        std::max(1, static_cast<int>(perUnit * area.y))};
  const std::shared_ptr<RenderTexture> target = m_CommonSetting->Photograph().GeneratePhotographRenderTexture(size);
  const std::shared_ptr<RenderTexture> before = camera.targetTexture();
  camera.SetTargetTexture(target);
  camera.SetEnabled(true);
  camera.Render();
  camera.SetEnabled(false);
  camera.SetTargetTexture(before);
  if (m_Canvas) m_Canvas->SetWorldCamera(m_UiCamera);
  m_PhotographedTexture = std::make_shared<Texture>(target->ReadPixels());
}

void PhotogramFocus::SetPhotographingCameraSetting(Ref<Camera> other) {
  if (!m_PhotographingCamera || !other) return;
  Camera& camera = *m_PhotographingCamera;
  camera.SetBackgroundColor(other->backgroundColor());
  camera.SetClearMode(other->clearMode());
  camera.SetCullingMask(other->cullingMask());
  camera.SetDepth(other->depth());
  camera.SetOrthographic(other->orthographic());
  camera.SetNearClip(other->nearClip());
  camera.SetImageEffect(other->imageEffect());
  camera.SetFieldOfView(m_PhotographingFieldOfView);
}

}  // namespace jorvel
