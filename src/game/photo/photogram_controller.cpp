/*
 * Runs photo mode as a relay between its users and three views: the scroll strip, the focus frame
 * and the frame selection. `Awake` starts `SetUp`, which loads the settings, frames and views,
 * waits for the views to settle, wires their events and then allows mode changes. Each mode's
 * enter task hands the mode to the views, waits for them and adjusts the footer. Events of the
 * views leave through the controller's own subjects, and commands go to the view concerned. A view
 * can be absent, so its pointer is tested before use.
 */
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
#include "game/core/scene/scene_extensions.h"
#include "game/core/variables/variables.h"
#include "game/photo/photogram_landmark.h"
#include "game/photo/views/photogram_focus.h"
#include "game/photo/views/photogram_horizontal_scroll.h"
#include "game/photo/views/photogram_select_frame.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/ui/widgets/button.h"

namespace jorvel {

REGISTER_COMPONENT(PhotogramController);

namespace {

// The orthographic size that makes one unit of the interface camera one unit of the 691 x 1383 screen.
constexpr float kUiOrthoSize = 691.5f;
// Twice `kUiOrthoSize`, 2 x 691.5 = 1383, since an orthographic size is half the visible height.
// The footer's scaler uses it too.
constexpr float kReferenceHeight = 1383;

}  // namespace

void PhotogramController::Describe(ComponentFields<PhotogramController>& f) {
  // The strip and the interface camera may be left out of the prefab, which is why the code below
  // tests both for null.
  f("m_Scroll", &PhotogramController::m_Scroll).Optional();
  f("m_UICamera", &PhotogramController::m_UICamera).Optional();
  f("m_FrameMargin", &PhotogramController::m_FrameMargin);
}

// An open dialog counts as busy, which also makes the footer's cancel button ignore clicks.
bool PhotogramController::IsBusy() const { return PhotogramObject::IsBusy() || m_IsOpeningDialog; }

// ---- Set-up

void PhotogramController::Awake() {
  PhotogramObject::Awake();
  StartTask(SetUp());
}

void PhotogramController::OnDestroy() {
  // Listeners hear the end of the exit stream before it is dropped. The cancel button's handler
  // tests this pointer, so a later click sends nothing.
  if (m_OnExitPhotogram) m_OnExitPhotogram->OnCompleted();
  m_OnExitPhotogram.reset();
  m_FooterGroup = nullptr;
  m_FooterCancelButton = nullptr;
  ReleaseFrameSprites();
  PhotogramObject::OnDestroy();
}

// The order matters: the views must exist and be able to change mode before `WireViews` connects
// them, and the controller's own mode changes are allowed last.
Task<> PhotogramController::SetUp() {
  co_await NextFrame(Phase::PreUpdate);
  m_CommonAsset = co_await ResManager::Instance().Load<CityCommonSetting>(AddressableKeyEnum::City_CommonSetting);
  // Points into the asset, so `m_CommonAsset` must be held as long as this pointer is used.
  // Without the asset the footer slides are skipped.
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
  // The loads are awaited below in a fixed order, focus frame, frame selection, footer, because
  // `SetUpFooter` passes the footer's height to a focus frame that must already exist.
  const auto selectFrame = assets.Load<Prefab>(AddressableKeyEnum::PhotographSelectFrame);
  const auto footer = assets.Load<Prefab>(AddressableKeyEnum::CockpitPhotographFooter);
  // The views are drawn by interface cameras, which see the interface's layer alone.
  const int uiLayer = LayerNameHelper::GetLayer(LayerNameEnum::UI);
  if (const auto prefab = co_await focus) {
    const Ref<SceneObject> made = ResManager::InstantiateGameObject(prefab, parent);
    SetLayerRecursively(made, uiLayer);
    m_Focus = made->GetComponent<PhotogramFocus>();
    if (m_Focus) {
      if (m_HasFooterFrameOutPosition) m_Focus->SetFrameInOutMoveValue(m_FooterFrameOutPosition);
      m_Focus->SetupCanvasCamera(m_DefaultUiCamera, m_UICamera);
      RxDisposable() += m_Focus->OnHappening().Subscribe(this, [this] { m_OnHappening.OnNext(); });
      RxDisposable() += m_Focus->OnOpeningDialog().Subscribe(this, [this] { SetOnPopupDialog(true); });
      RxDisposable() += m_Focus->OnClosedDialog().Subscribe(this, [this] { SetOnPopupDialog(false); });
    }
  }
  if (const auto prefab = co_await selectFrame) {
    const Ref<SceneObject> made = ResManager::InstantiateGameObject(prefab, parent);
    SetLayerRecursively(made, uiLayer);
    m_SelectFrame = made->GetComponent<PhotogramSelectFrame>();
    if (m_SelectFrame) m_SelectFrame->SetupCanvasCamera(m_DefaultUiCamera);
  }
  if (const auto prefab = co_await footer) SetUpFooter(ResManager::InstantiateGameObject(prefab, parent));
}

void PhotogramController::SetUpFooter(Ref<SceneObject> footer) {
  SetLayerRecursively(footer, LayerNameHelper::GetLayer(LayerNameEnum::UI));
  const Ref<Variables> values = footer->GetComponent<Variables>();
  // Without its variables the footer stays in the scene unwired. The footer members remain unset,
  // and the methods that use them test for that.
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
    // Raised above its base order here; `SetOnPopupDialog` drops it back to the base while a
    // dialog is open.
    m_FooterCanvas->SetSortingOrder(m_FooterDefaultOrderBase + kFooterFrontOrder);
  }
  if (const Ref<CanvasScaler> scaler = values->Get<CanvasScaler>("CanvasScaler")) {
    // The cast comes before the division, or a portrait screen would give 0. A 1080 x 1920 screen
    // gives 0.5625 and a reference of about 778 x 1383, the same shape as the screen, so width and
    // height ask for the same scale.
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
    // The frame's own height is the distance it slides. A height of 200 puts it at y = -200, and
    // `OnSleep_Enter` later sends it back to that same place.
    m_FooterFrameOutPosition = m_FooterFrameTrans->sizeDelta().y;
    Vector2 at = m_FooterFrameTrans->anchoredPosition();
    at.y = -m_FooterFrameOutPosition;
    m_FooterFrameTrans->SetAnchoredPosition(at);
    // A footer graphic that takes no raycasts gets no click trigger.
    if (const Ref<Graphic> area = m_FooterFrameTrans->GetComponent<Graphic>(); area && area->raycastTarget()) {
      EventTrigger::Of(area->sceneObject()).On(PointerEventType::Click).Subscribe(this, [this] {
        m_OnClickFooterArea.OnNext();
      });
    }
  }
  // The focus frame was made before the footer, so it learns the slide distance only here.
  if (m_Focus && m_HasFooterFrameOutPosition) m_Focus->SetFrameInOutMoveValue(m_FooterFrameOutPosition);
}

void PhotogramController::WireViews() {
  // The photo area is the scroll strip's container; without a strip it is empty.
  Rect area{0, 0, 0, 0};
  if (m_Scroll) {
    area = m_Scroll->GetContainerRect();
    // Starts at the index that `ScrollJump` kept while the strip was not yet running, or at 0 if
    // there was none. A negative stage count is raised to 0.
    m_Scroll->StartScrollSystem(std::max(0, EffectiveStageCount), m_BootScrollIndex.value_or(0));
    RxDisposable() += m_Scroll->OnUpdateScroll().Subscribe(
        this, [this](std::pair<float, float> update) { m_OnUpdateScroll.OnNext(update); });
    RxDisposable() += m_Scroll->OnUpdatePinchValue().Subscribe(this, [this](float pinch) {
      if (m_Focus) m_Focus->SetZoomValue(pinch);
      m_OnUpdatePinchValue.OnNext(pinch);
    });
    RxDisposable() +=
        m_Scroll->OnUpdateGesture().Subscribe(this, [this](Vector2 gesture) { m_OnUpdateGesture.OnNext(gesture); });
  }
  if (m_Focus) WireFocus(area);
  if (m_SelectFrame) WireSelectFrame(area);
}

void PhotogramController::WireFocus(Rect area) {
  PhotogramFocus& focus = *m_Focus;
  focus.SetFocusAreaRect(area, m_FrameMargin);
  // The first press of a frame opens the shot; the others of that frame are the same press.
  RxDisposable() += focus.PrePhotograph()
                        .Where([last = int64_t(-1)]() mutable {
                          // `last` lives inside the filter and takes the current frame at each
                          // press. Presses in frames 7, 7 and 8 compare -1, 7 and 7 with their own
                          // frame, so the first and third pass.
                          return std::exchange(last, Time::frameCount()) != Time::frameCount();
                        })
                        .Subscribe(this, [this] {
                          // Listeners are told of the shot before the mode change begins.
                          m_PrePhotograph.OnNext();
                          ChangeMode(StateMode::Photographing);
                        });
  RxDisposable() += focus.OnCreatePhotoTexture().Subscribe(this, [this](const std::shared_ptr<Texture>& picture) {
    if (m_SelectFrame) m_SelectFrame->SetPhotoImageTexture(picture, m_PhotoBgColor);
  });
  // This path writes the picture without a visit to the frame selection, hence the fixed path and
  // frame id. The hash is published only when the writer calls back.
  RxDisposable() += focus.OnWritePhotograph().Subscribe(this, [this](const std::shared_ptr<Texture>& picture) {
    RequestWrite(BootStaticPhotographDataPath, picture, DirectPhotographFrameID,
                 Bind(this, [this, picture](std::string hash) { m_OnWritePhotograph.OnNext(hash); }));
  });
  // The subscription in `LoadViews` relays the event; this one records it for the current shot,
  // and `PhotographingAsync` clears the flag before the next.
  RxDisposable() += focus.OnHappening().Subscribe(this, [this] { IsHappening = true; });
  RxDisposable() += focus.OnZoomValueChanged().Subscribe(this, [this](float zoom) {
    // Zoom and pinch run in opposite directions, so the strip gets the complement and stays in
    // step with a zoom changed in the focus frame.
    if (m_Scroll) m_Scroll->ForceSetPinchValue(1 - zoom);
    m_OnZoomValueChanged.OnNext(zoom);
  });
  RxDisposable() += focus.OnPossibleAlbumTransion().Subscribe(this, [this] { m_OnPossibleAlbumTransition.OnNext(); });
}

void PhotogramController::WireSelectFrame(Rect area) {
  PhotogramSelectFrame& select = *m_SelectFrame;
  select.SetPhotoFrameRect(area, m_FrameMargin);
  RxDisposable() += select.OnSelectingFrame().Subscribe(this, [this](int frameId) { SelectFrameSprite(frameId); });
  // `CanBackKeyTrg` is false from entering SelectFrame until `ActivateSelectFrame`. Cancel, write
  // and share events in that time are dropped, not queued.
  RxDisposable() += select.OnCancelStorePhoto().Where([this] { return CanBackKeyTrg; }).Subscribe(this, [this] {
    ShowGotoFocusInSelectFrameDialog();
  });
  RxDisposable() += select.OnWritePhotograph()
                        .Where([this] { return CanBackKeyTrg; })
                        .Subscribe(this, [this](const std::tuple<std::string, std::shared_ptr<Texture>, int,
                                                                 PhotogramSelectFrame::WriteCallback>& write) {
                          // These names refer into `write`, which belongs to the event, so the
                          // callback that runs later captures its own copy of `written`. The
                          // view's callback gets the hash before the controller's listeners do.
                          const auto& [path, picture, frameId, written] = write;
                          RequestWrite(path, picture, frameId, Bind(this, [this, written](std::string hash) {
                                         if (written) written(hash);
                                         m_OnWritePhotograph.OnNext(hash);
                                       }));
                        });
  RxDisposable() += select.OnStoreAlbum().Subscribe(
      this, [this](const std::tuple<std::string, int, std::string>& stored) { m_OnStoreAlbum.OnNext(stored); });
  RxDisposable() += select.OnSharePhotograph()
                        .Where([this] { return CanBackKeyTrg; })
                        .Subscribe(this, [this](const std::pair<std::shared_ptr<Texture>, int>& share) {
                          m_OnSharePhotograph.OnNext({share.first, share.second, m_PhotoBgColor});
                        });
  // Set last, once the handlers above are attached.
  select.CanLoadFrameIcon = true;
}

void PhotogramController::RequestWrite(std::string path, std::shared_ptr<Texture> texture, int frameId,
                                       Callback<std::string> written) {
  // Nothing is written here: the request goes out as an event, and whoever handles it must call
  // `written` with the hash for the write to be reported. The canvas size is zero without a frame
  // selection.
  m_OnWritePhotoTexture.OnNext({.path = std::move(path),
                                .texture = std::move(texture),
                                .canvasSize = m_SelectFrame ? m_SelectFrame->PhotoImageSize() : Vector2(0),
                                .background = m_PhotoBgColor,
                                .frameId = frameId,
                                .written = std::move(written)});
}

// ---- The relay to the views

std::array<Ref<PhotogramObject>, 3> PhotogramController::Views() const {
  // Entries for absent views are null, so each caller tests them.
  return {Ref<PhotogramObject>(m_Scroll.get()), Ref<PhotogramObject>(m_Focus.get()),
          Ref<PhotogramObject>(m_SelectFrame.get())};
}

void PhotogramController::ChangeModeChild(StateMode mode) {
  // A view that refuses stays where it is; only the views are waited for afterwards, never the landmarks.
  for (const Ref<PhotogramObject>& view : Views()) {
    if (view) view->ChangeMode(mode);
  }
  for (const Ref<PhotogramLandmark>& landmark : Landmarks) {
    if (landmark) landmark->ChangeMode(mode);
  }
}

Task<> PhotogramController::WaitModeChangeFinishAsync() {
  // The views change at the same time, so waiting for them in turn lasts only as long as the
  // slowest: 10, 30 and 20 frames take 30, not 60. An absent view counts as finished.
  for (const Ref<PhotogramObject>& view : Views()) {
    co_await WaitUntil([view] { return !view || view->CanChangeMode(); });
  }
}

// The shared last part of every enter task. When it returns, the views that were given the mode
// have settled and the next mode change is allowed, so code after its `co_await` can rely on both.
Task<> PhotogramController::SetStateEnterEnableAsync(StateMode child_state) {
  // The views settle in Sleep by themselves, so a first Sleep is the coordinator's alone; any other first mode (photo
  // mode opened before the map ever showed the city) is theirs too, or they would sleep on under it.
  if (IsStability() || child_state != StateMode::Sleep) {
    ChangeModeChild(child_state);
    co_await WaitModeChangeFinishAsync();
  }
  UpdateCancelButton(child_state);
  SetCanChangeMode(true);
  // From now on a Sleep is handed to the views as well.
  SetStability();
}

// Off, the way back keeps its body and looks as every button that can't be pressed does.
void PhotogramController::UpdateCancelButton(StateMode mode) {
  if (!m_FooterCancelButton) return;
  const Ref<JORVEL::Button> button = m_FooterCancelButton->GetComponent<JORVEL::Button>();
  const auto turn = [&](bool on) {
    if (button) {
      button->SetInteractable(on);
    } else {
      m_FooterCancelButton->SetEnabled(on);
    }
    m_FooterCancelButton->SetRaycastTarget(on);
  };
  switch (mode) {
    case StateMode::Focus: turn(true); break;
    // Only touches are cut off: the button keeps its look during the shot, and the next Focus
    // makes it pressable again.
    case StateMode::Photographing: m_FooterCancelButton->SetRaycastTarget(false); break;
    // Nothing to change, because `OnSleep_Enter` has already turned off touches for the whole
    // footer.
    case StateMode::Sleep: break;
    case StateMode::SelectFrame:
    case StateMode::StoreAlbum:
    case StateMode::DirectPhotographing: turn(false); break;
  }
}

void PhotogramController::ShowFooter() {
  if (!m_FooterGroup) return;
  m_FooterGroup->SetAlpha(1);
  // Visible but not yet touchable. The enter tasks turn touches on again when they are ready for
  // them; SelectFrame leaves them off.
  m_FooterGroup->SetBlocksRaycasts(false);
}

void PhotogramController::SetFooterRaycast(bool on) {
  if (m_FooterGroup) m_FooterGroup->SetBlocksRaycasts(on);
}

// ---- Modes

Task<> PhotogramController::OnSleep_Enter() {
  // Touches go off first, so the footer can't be pressed while it slides away.
  SetFooterRaycast(false);
  const bool fromView = PrevMode() == StateMode::SelectFrame || PrevMode() == StateMode::Focus;
  // The slide runs only when a frame can be in view: in a first Sleep it is still below the
  // screen, where set-up put it.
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
    // The slide is not awaited, so the views change mode meanwhile. Touches come on only at its
    // end, whereas a frame already in place takes them at once.
    m_CommonSetting->FrameInFooter(m_FooterFrameTrans, m_FooterFrameOutPosition).OnComplete(Bind(this, [this] {
      SetFooterRaycast(true);
    }));
  } else {
    SetFooterRaycast(true);
  }
  co_await SetStateEnterEnableAsync(StateMode::Focus);
  // The tutorial, if due, finishes before listeners hear that Focus is ready.
  co_await RunFirstTutorialIfDue();
  m_OnPhotographFocus.OnNext();
}

Task<> PhotogramController::OnPhotographing_Enter() {
  ShowFooter();
  co_await PhotographingAsync(StateMode::Photographing);
  SetFooterRaycast(true);
}

Task<> PhotogramController::OnSelectFrame_Enter() {
  // Locked before the views receive the mode, so no early cancel, write or share gets through;
  // `ActivateSelectFrame` unlocks it.
  CanBackKeyTrg = false;
  ShowFooter();
  co_await SetStateEnterEnableAsync(StateMode::SelectFrame);
  // Begins only after the views have settled in the new mode.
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

// Moves the controller and its camera to the shooting place, lets the views take the shot, reports
// where it happened and puts both back. What is saved at the start is restored at the end, so a
// change made to either in between is lost.
Task<> PhotogramController::PhotographingAsync(StateMode state) {
  Data::User::Player& player = ThePlayer();
  using Renounce = Define::RenounceFlag::Id;
  // The flag set below makes this log a one-time event, and it waits until the stage is cleared.
  if (!player.RenounceFlag.IsOn(Renounce::Stage_6_PhotoMode_Shoot) &&
      player.RenounceFlag.IsOn(Renounce::Stage_6_Cleared)) {
    ActionLogManager::Send_step_6({.step = 5}, true);
    player.RenounceFlag.On(Renounce::Stage_6_PhotoMode_Shoot);
  }
  // Cleared before the views start, so that afterwards it speaks of this shot alone.
  IsHappening = false;
  const float orthoSize = m_UICamera ? m_UICamera->orthographicSize() : 0;
  const Vector3 position = transform().position();
  // This size comes from `SetPhotographingCameraSetting`, which should have been called before the
  // shot.
  if (m_UICamera) m_UICamera->SetOrthographicSize(m_PhotographingOrthoSize);
  Vector3 at = PhotographingPosition;
  // Steps back by the focus canvas's distance: a z of 0 and a distance of 100 give -100.
  at.z -= m_Focus ? m_Focus->CanvasDistance() : 0;
  transform().SetPosition(at);
  // One frame passes with the new place and size before the views are told to shoot.
  co_await NextFrame();
  co_await SetStateEnterEnableAsync(state);
  // Where the shutter's camera stood; the origin without a focus frame.
  const Vector3 shutter = m_Focus ? m_Focus->PhotoCameraWorldPos() : Vector3(0);
  // Must be worked out before the size and position are restored, as both affect the screen point.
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
  if (m_Focus) m_Focus->SetPhotographingCameraSetting(camera);
}

void PhotogramController::ScrollJump(float index) {
  // Before the strip runs, the index is only remembered, and the last call wins: 2 and then 5
  // starts the strip at 5.
  if (!m_Scroll || !m_Scroll->IsStartedScroll()) {
    m_BootScrollIndex = index;
    return;
  }
  m_Scroll->Scroll(index, 0, Ease::InOutCubic);
}

std::optional<float> PhotogramController::ScrollPosition() const {
  // No value means that the strip is not running, which a plain 0 could not be told from.
  if (!m_Scroll || !m_Scroll->IsStartedScroll()) return std::nullopt;
  return m_Scroll->CurrentScrollPosition();
}

float PhotogramController::CurrentPinchValue() const { return m_Scroll ? m_Scroll->CurrentPinchValue() : 0; }

void PhotogramController::SetPinchValue(float value01) {
  // The strip counts the other way: a value of 0.25 becomes a pinch of 0.75.
  if (m_Scroll) m_Scroll->ForceSetPinchValue(1 - value01);
}

void PhotogramController::SetControl(bool enable_scroll) {
  if (!m_Scroll) return;
  enable_scroll ? m_Scroll->ResumeScrollSystem() : m_Scroll->PauseScrollSystem();
}

void PhotogramController::SetDecidedPhotographMode(bool flag) {
  // Without a focus frame the flag is dropped, not kept for later as `ScrollJump` keeps its index.
  if (m_Focus) m_Focus->CanExec = flag;
}

void PhotogramController::CanStepHappeningPhotographing() {
  if (m_Focus) m_Focus->CanStepHappeningPhotographing = true;
}

void PhotogramController::SetPhotoImageInSelectFrame(std::shared_ptr<Texture> texture) {
  // The focus frame comes first because the next line moves the pointer away.
  if (m_Focus) m_Focus->ReplacePhotographedTexture(texture);
  if (m_SelectFrame) m_SelectFrame->SetPhotoImageTexture(std::move(texture), m_PhotoBgColor);
}

void PhotogramController::ActivateSelectFrame() {
  // Ends the locked phase that `OnSelectFrame_Enter` began: the filters in `WireSelectFrame` now
  // let events pass.
  CanBackKeyTrg = true;
  if (m_SelectFrame) m_SelectFrame->CanClickButtons = true;
}

void PhotogramController::SetVisibleLandmark(int id, bool flag) {
  // The loop does not stop at a match, so landmarks that share an id are switched together.
  for (const Ref<PhotogramLandmark>& landmark : Landmarks) {
    if (!landmark || landmark->UniqueID() != id) continue;
    flag ? landmark->Visible() : landmark->Invisible();
  }
}

Task<> PhotogramController::ExecShutterEffectClosingAsync(CancellationToken ct) {
  if (m_SelectFrame) co_await m_SelectFrame->EncodeMainTextureToBinaryAsync(ct);
}

void PhotogramController::SetPhotographScreenSize(Vector2Int size) {
  if (m_Focus) m_Focus->PhotographScreenSize = size;
}

Vector2 PhotogramController::PhotographArea() const { return m_Focus ? m_Focus->PhotographArea : Vector2(0); }

void PhotogramController::SetPhotographArea(Vector2 area) {
  if (m_Focus) m_Focus->PhotographArea = area;
}

int PhotogramController::CurrentTouchMode() const {
  return m_Scroll ? static_cast<int>(m_Scroll->CurrentTouchMode()) : 0;
}

void PhotogramController::SetOnPopupDialog(bool is_open) {
  // Set before the event goes out, so listeners that ask `IsBusy` already get the new answer.
  m_IsOpeningDialog = is_open;
  if (m_FooterCanvas) m_FooterCanvas->SetSortingOrder(m_FooterDefaultOrderBase + (is_open ? 0 : kFooterFrontOrder));
  m_OnActionDialog.OnNext(is_open);
  for (const Ref<PhotogramObject>& view : Views()) {
    if (view) view->SetOnPopupDialog(is_open);
  }
}

void PhotogramController::SetHappeningMode() {
  for (const Ref<PhotogramObject>& view : Views()) {
    if (view) view->SetHappeningMode();
  }
}

// Collects local poses under their scene paths with `root` cut out: the controller's own, the
// interface camera's with its lens values, then those of the focus frame.
OrderedMap<std::string, std::shared_ptr<CityTransformData::DataBase>> PhotogramController::GetTransformData(
    const std::string& root) const {
  const auto relative = [&root](std::string path) {
    // Removes each occurrence, not just a leading one: root "A/" turns "A/B/A/C" into "B/C". An
    // empty root must be skipped, since it is found everywhere and erasing nothing would loop
    // forever.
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
  if (m_Focus) {
    for (const auto& [path, pose] : m_Focus->GetTransformData(root)) {
      // The focus frame's pose wins over one already stored under the same path. Erasing first
      // makes it a fresh entry.
      result.erase(path);
      result[path] = pose;
    }
  }
  return result;
}

}  // namespace jorvel
