#include "game/photo/photogram_controller.h"

#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/events/event_trigger.h"
#include "engine/ui/graphic.h"
#include "game/actionlog/action_log_manager.h"
#include "game/assets/keys/layer_names.h"
#include "game/assets/res_manager.h"
#include "game/assets/sprite_container.h"
#include "game/core/not_built_yet.h"
#include "game/core/scene/scene_extensions.h"
#include "game/core/variables/variables.h"
#include "game/photo/photogram_landmark.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/ui/widgets/button.h"

namespace jorvel {

REGISTER_COMPONENT(PhotogramController);

namespace {

// The orthographic size that makes one unit of the interface camera one unit of the 691 x 1383 screen.
constexpr float kUiOrthoSize = 691.5f;
constexpr float kReferenceHeight = 1383;

}  // namespace

void PhotogramController::Describe(ComponentFields<PhotogramController>& f) {
  f("m_Scroll", &PhotogramController::m_Scroll).Optional();
  f("m_UICamera", &PhotogramController::m_UICamera).Optional();
  f("m_FrameMargin", &PhotogramController::m_FrameMargin);
}

bool PhotogramController::IsBusy() const { return PhotogramObject::IsBusy() || m_IsOpeningDialog; }

// ---- Set-up

void PhotogramController::Awake() {
  PhotogramObject::Awake();
  StartTask(SetUp());
}

void PhotogramController::OnDestroy() {
  if (m_OnExitPhotogram) m_OnExitPhotogram->OnCompleted();
  m_OnExitPhotogram.reset();
  m_FooterGroup = nullptr;
  m_FooterCancelButton = nullptr;
  ReleaseFrameSprites();
  PhotogramObject::OnDestroy();
}

Task<> PhotogramController::SetUp() {
  co_await NextFrame(Phase::PreUpdate);
  m_CommonAsset = co_await ResManager::Instance().Load<CityCommonSetting>(AddressableKeyEnum::City_CommonSetting);
  if (m_CommonAsset) m_CommonSetting = &m_CommonAsset->m_Photograph;
  if (m_UICamera) {
    m_UICamera->transform().SetLocalPosition(Vector3(0));
    m_UICamera->SetClearMode(ClearMode::Nothing);
    m_UICamera->SetOrthographic(true);
    m_UICamera->SetOrthographicSize(kUiOrthoSize);
  }
  if (const Ref<SceneVariables> scene = SceneVariables::Instance()) {
    m_SpriteContainer = scene->Get<SpriteContainer>("SpriteContainer");
  }
  co_await LoadOwnedFrames();
  co_await LoadViews();
  co_await WaitModeChangeFinishAsync();
  WireViews();
  SetCanChangeMode(true);
}

Task<> PhotogramController::LoadViews() {
  ResManager& assets = ResManager::Instance();
  const Ref<Transform> parent = m_UICamera ? &m_UICamera->transform() : &transform();
  // A view whose template is missing, or holds no part, is left out; photo mode goes on without it.
  const auto focus = assets.Load<Prefab>(AddressableKeyEnum::PhotographFocus);
  const auto selectFrame = assets.Load<Prefab>(AddressableKeyEnum::PhotographSelectFrame);
  const auto footer = assets.Load<Prefab>(AddressableKeyEnum::CockpitPhotographFooter);
  if (const auto prefab = co_await focus) {
    m_Focus = ResManager::InstantiateGameObject(prefab, parent)->GetComponent<PhotogramObject>();
  }
  if (const auto prefab = co_await selectFrame) {
    m_SelectFrame = ResManager::InstantiateGameObject(prefab, parent)->GetComponent<PhotogramObject>();
  }
  if (const auto prefab = co_await footer) SetUpFooter(ResManager::InstantiateGameObject(prefab, parent));
}

void PhotogramController::SetUpFooter(Ref<SceneObject> footer) {
  // Drawn by the interface camera, which sees the interface's layer alone.
  SetLayerRecursively(footer, LayerNameHelper::GetLayer(LayerNameEnum::UI));
  const Ref<Variables> values = footer->GetComponent<Variables>();
  if (!values) return;
  m_FooterCanvas = values->Get<Canvas>("Canvas");
  m_FooterGroup = values->Get<CanvasGroup>("CanvasGroup");
  m_FooterCancelButton = values->Get<Graphic>("CancelButton");
  m_FooterFrameTrans = values->Get<Transform>("Frame");
  if (values->IsDefined("DefaultOrderBase")) m_FooterDefaultOrderBase = values->Get<int>("DefaultOrderBase");
  if (m_FooterCanvas) {
    // Over the whole screen, like the interface that the default camera shows, and in front of it.
    m_FooterCanvas->SetRenderMode(RenderMode::Overlay);
    m_FooterCanvas->SetWorldCamera(m_DefaultUiCamera);
    m_FooterCanvas->SetOverrideSorting(true);
    m_FooterCanvas->SetSortingOrder(m_FooterDefaultOrderBase + kFooterFrontOrder);
  }
  if (const Ref<CanvasScaler> scaler = values->Get<CanvasScaler>("CanvasScaler")) {
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    scaler->SetReferenceResolution({aspect * kReferenceHeight, kReferenceHeight});
  }
  if (m_FooterCancelButton) {
    if (const Ref<JORVEL::Button> button = m_FooterCancelButton->GetComponent<JORVEL::Button>()) {
      button->onClick.Add(this, [this] {
        if (!IsBusy() && m_OnExitPhotogram) m_OnExitPhotogram->OnNext(GameStateManager::GameStateType::City);
      });
    }
  }
  if (m_FooterFrameTrans) {
    m_HasFooterFrameOutPosition = true;
    m_FooterFrameOutPosition = m_FooterFrameTrans->sizeDelta().y;
    Vector2 at = m_FooterFrameTrans->anchoredPosition();
    at.y = -m_FooterFrameOutPosition;
    m_FooterFrameTrans->SetAnchoredPosition(at);
    if (const Ref<Graphic> area = m_FooterFrameTrans->GetComponent<Graphic>(); area && area->raycastTarget()) {
      EventTrigger::Of(area->sceneObject()).On(PointerEventType::Click).Subscribe(this, [this] {
        m_OnClickFooterArea.OnNext();
      });
    }
  }
  if (m_Focus) NotBuiltYet("PhotogramFocus.SetFrameInOutMoveValue, the focus frame's slide with the footer");
}

void PhotogramController::WireViews() {
  // The photo area is the scroll strip's container; without a strip it is empty.
  if (m_Scroll) NotBuiltYet("PhotogramHorizontalScroll: StartScrollSystem and its scroll, pinch and gesture streams");
  if (m_Focus) {
    NotBuiltYet("PhotogramFocus: SetFocusAreaRect, the shutter, zoom, happening and dialog streams");
  }
  if (m_SelectFrame) NotBuiltYet("PhotogramSelectFrame: SetPhotoFrameRect, the frame choice, cancel and write streams");
}

void PhotogramController::RequestWrite(std::string path, std::shared_ptr<Texture> texture, int frameId,
                                       Callback<std::string> written) {
  m_OnWritePhotoTexture.OnNext({.path = std::move(path),
                                .texture = std::move(texture),
                                .canvasSize = Vector2(m_PhotographScreenSize),
                                .background = m_PhotoBgColor,
                                .frameId = frameId,
                                .written = std::move(written)});
}

// ---- The relay to the views

void PhotogramController::ChangeModeChild(StateMode mode) {
  // A view that refuses stays where it is; only the views are waited for afterwards, never the landmarks.
  for (const Ref<PhotogramObject>& view : {m_Scroll, m_Focus, m_SelectFrame}) {
    if (view) view->ChangeMode(mode);
  }
  for (const Ref<PhotogramLandmark>& landmark : Landmarks) {
    if (landmark) landmark->ChangeMode(mode);
  }
}

Task<> PhotogramController::WaitModeChangeFinishAsync() {
  for (const Ref<PhotogramObject>& view : {m_Scroll, m_Focus, m_SelectFrame}) {
    co_await WaitUntil([view] { return !view || view->CanChangeMode(); });
  }
}

Task<> PhotogramController::SetStateEnterEnableAsync(StateMode child_state) {
  // The first mode after set-up is the coordinator's alone.
  if (IsStability()) {
    ChangeModeChild(child_state);
    co_await WaitModeChangeFinishAsync();
  }
  UpdateCancelButton(child_state);
  SetCanChangeMode(true);
  SetStability();
}

void PhotogramController::UpdateCancelButton(StateMode mode) {
  if (!m_FooterCancelButton) return;
  switch (mode) {
    case StateMode::Focus:
      m_FooterCancelButton->SetEnabled(true);
      m_FooterCancelButton->SetRaycastTarget(true);
      break;
    case StateMode::Photographing: m_FooterCancelButton->SetRaycastTarget(false); break;
    case StateMode::Sleep: break;
    case StateMode::SelectFrame:
    case StateMode::StoreAlbum:
    case StateMode::DirectPhotographing:
      m_FooterCancelButton->SetEnabled(false);
      m_FooterCancelButton->SetRaycastTarget(false);
      break;
  }
}

void PhotogramController::ShowFooter() {
  if (!m_FooterGroup) return;
  m_FooterGroup->SetAlpha(1);
  m_FooterGroup->SetBlocksRaycasts(false);
}

void PhotogramController::SetFooterRaycast(bool on) {
  if (m_FooterGroup) m_FooterGroup->SetBlocksRaycasts(on);
}

// ---- Modes

Task<> PhotogramController::OnSleep_Enter() {
  SetFooterRaycast(false);
  const bool fromView = PrevMode() == StateMode::SelectFrame || PrevMode() == StateMode::Focus;
  if (IsStability() && m_CommonSetting && fromView && m_FooterFrameTrans) {
    m_CommonSetting->FrameOutFooter(m_FooterFrameTrans, -m_FooterFrameOutPosition);
  }
  co_await SetStateEnterEnableAsync(StateMode::Sleep);
}

Task<> PhotogramController::OnFocus_Enter() {
  ShowFooter();
  // Set-up leaves the frame below the screen, so it also slides in when Focus is the first mode.
  const bool frameIsOut = PrevMode() == StateMode::Sleep || PrevMode() == StateMode{};
  if (m_CommonSetting && frameIsOut && m_FooterFrameTrans) {
    m_CommonSetting->FrameInFooter(m_FooterFrameTrans, m_FooterFrameOutPosition).OnComplete(Bind(this, [this] {
      SetFooterRaycast(true);
    }));
  } else {
    SetFooterRaycast(true);
  }
  co_await SetStateEnterEnableAsync(StateMode::Focus);
  co_await RunFirstTutorialIfDue();
  m_OnPhotographFocus.OnNext();
}

Task<> PhotogramController::OnPhotographing_Enter() {
  ShowFooter();
  co_await PhotographingAsync(StateMode::Photographing);
  SetFooterRaycast(true);
}

Task<> PhotogramController::OnSelectFrame_Enter() {
  CanBackKeyTrg = false;
  ShowFooter();
  co_await SetStateEnterEnableAsync(StateMode::SelectFrame);
  WatchBackKeyInSelectFrame();
}

Task<> PhotogramController::OnStoreAlbum_Enter() {
  ShowFooter();
  co_await SetStateEnterEnableAsync(StateMode::StoreAlbum);
  SetFooterRaycast(true);
}

Task<> PhotogramController::OnDirectPhotographing_Enter() {
  ShowFooter();
  // Also as the first mode: the views must take the shot.
  SetStability();
  co_await PhotographingAsync(StateMode::DirectPhotographing);
  SetFooterRaycast(true);
}

Task<> PhotogramController::PhotographingAsync(StateMode state) {
  Data::User::Player& player = ThePlayer();
  using Renounce = Define::RenounceFlag::Id;
  if (!player.RenounceFlag.IsOn(Renounce::Stage_6_PhotoMode_Shoot) &&
      player.RenounceFlag.IsOn(Renounce::Stage_6_Cleared)) {
    ActionLogManager::Send_step_6({.step = 5}, true);
    player.RenounceFlag.On(Renounce::Stage_6_PhotoMode_Shoot);
  }
  IsHappening = false;
  const float orthoSize = m_UICamera ? m_UICamera->orthographicSize() : 0;
  const Vector3 position = transform().position();
  if (m_UICamera) m_UICamera->SetOrthographicSize(m_PhotographingOrthoSize);
  transform().SetPosition(PhotographingPosition);
  co_await NextFrame();
  co_await SetStateEnterEnableAsync(state);
  // Where the shutter's camera stood; the origin without a focus frame.
  const Vector3 shutter(0);
  if (m_Focus) NotBuiltYet("PhotogramFocus.PhotoCameraWorldPos, where the shutter's camera stood");
  const Vector3 point = m_UICamera ? m_UICamera->WorldToScreenPoint(shutter) : Vector3(0);
  m_OnPhotographed.OnNext(point);
  if (m_UICamera) m_UICamera->SetOrthographicSize(orthoSize);
  transform().SetPosition(position);
}

// ---- Commands

void PhotogramController::SetPhotographingCameraSetting(Ref<Camera> camera) {
  if (!camera) return;
  m_PhotographingOrthoSize = camera->orthographicSize();
  m_PhotoBgColor = camera->backgroundColor();
  if (m_Focus) NotBuiltYet("PhotogramFocus.SetPhotographingCameraSetting");
}

void PhotogramController::ScrollJump(float index) {
  if (!IsStability()) {
    m_BootScrollIndex = index;
    return;
  }
  if (m_Scroll) NotBuiltYet("PhotogramHorizontalScroll.Scroll");
}

void PhotogramController::SetControl(bool enable_scroll) {
  if (m_Scroll) NotBuiltYet(enable_scroll ? "PhotogramHorizontalScroll.Resume" : "PhotogramHorizontalScroll.Pause");
}

void PhotogramController::SetDecidedPhotographMode(bool /*flag*/) {
  if (m_Focus) NotBuiltYet("PhotogramFocus.CanExec");
}

void PhotogramController::CanStepHappeningPhotographing() {
  if (m_Focus) NotBuiltYet("PhotogramFocus.CanStepHappeningPhotographing");
}

void PhotogramController::SetPhotoImageInSelectFrame(std::shared_ptr<Texture> texture) {
  m_PhotographedTexture = std::move(texture);
  if (m_Focus) NotBuiltYet("PhotogramFocus.ReplacePhotographedTexture");
  if (m_SelectFrame) NotBuiltYet("PhotogramSelectFrame.SetPhotoImage");
}

void PhotogramController::ActivateSelectFrame() {
  CanBackKeyTrg = true;
  if (m_SelectFrame) NotBuiltYet("PhotogramSelectFrame.CanClickButtons");
}

void PhotogramController::SetVisibleLandmark(int id, bool flag) {
  for (const Ref<PhotogramLandmark>& landmark : Landmarks) {
    if (!landmark || landmark->UniqueID() != id) continue;
    flag ? landmark->Visible() : landmark->Invisible();
  }
}

Task<> PhotogramController::ExecShutterEffectClosingAsync(CancellationToken /*ct*/) {
  if (m_SelectFrame) NotBuiltYet("PhotogramSelectFrame.EncodeMainTextureToBinaryAsync");
  co_return;
}

void PhotogramController::SetPhotographScreenSize(Vector2Int size) {
  m_PhotographScreenSize = size;
  if (m_Focus) NotBuiltYet("PhotogramFocus.PhotographScreenSize");
}

Vector2 PhotogramController::PhotographArea() const { return m_PhotographArea; }

void PhotogramController::SetPhotographArea(Vector2 area) {
  m_PhotographArea = area;
  if (m_Focus) NotBuiltYet("PhotogramFocus.PhotographArea");
}

int PhotogramController::CurrentTouchMode() const {
  if (m_Scroll) NotBuiltYet("PhotogramHorizontalScroll.CurrentTouchMode");
  return 0;
}

void PhotogramController::SetOnPopupDialog(bool is_open) {
  m_IsOpeningDialog = is_open;
  if (m_FooterCanvas) m_FooterCanvas->SetSortingOrder(m_FooterDefaultOrderBase + (is_open ? 0 : kFooterFrontOrder));
  m_OnActionDialog.OnNext(is_open);
  for (const Ref<PhotogramObject>& view : {m_Scroll, m_Focus, m_SelectFrame}) {
    if (view) view->SetOnPopupDialog(is_open);
  }
}

void PhotogramController::SetHappeningMode() {
  for (const Ref<PhotogramObject>& view : {m_Scroll, m_Focus, m_SelectFrame}) {
    if (view) view->SetHappeningMode();
  }
}

OrderedMap<std::string, std::shared_ptr<CityTransformData::DataBase>> PhotogramController::GetTransformData(
    const std::string& root) const {
  const auto relative = [&root](std::string path) {
    for (size_t at = path.find(root); !root.empty() && at != std::string::npos; at = path.find(root, at)) {
      path.erase(at, root.size());
    }
    return path;
  };
  OrderedMap<std::string, std::shared_ptr<CityTransformData::DataBase>> result;
  const auto own = std::make_shared<CityTransformData::TransformData>();
  own->LocalPosition = transform().localPosition();
  own->LocalEularAngles = transform().localEulerAngles();
  own->LocalScale = transform().localScale();
  result[relative(transform().Path())] = own;
  if (m_UICamera) {
    const Transform& eye = m_UICamera->transform();
    const auto camera = std::make_shared<CityTransformData::CameraTransformData>();
    camera->LocalPosition = eye.localPosition();
    camera->LocalEularAngles = eye.localEulerAngles();
    camera->LocalScale = eye.localScale();
    camera->OrthoGraphicSize = m_UICamera->orthographicSize();
    camera->NearClipPlane = m_UICamera->nearClip();
    camera->FarClipPlane = m_UICamera->farClip();
    result[relative(eye.Path())] = camera;
  }
  if (m_Focus) NotBuiltYet("PhotogramFocus.GetTransformData, the focus frame's part of a snapshot");
  return result;
}

}  // namespace jorvel
