// The map side of photo mode. The photo-mode coordinator owns the photo interface and reports each step; the map
// answers with the partner, the camera and the ring, spends the film, counts missions, writes the photograph's files
// and shows the dialogs that follow a shot. Everything subscribed here lives in the mode's own bag, so it ends as
// photo mode is left.

#include "engine/async/timeless_wait.h"
#include "engine/render/camera.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas_group.h"
#include "game/actionlog/action_log_manager.h"
#include "game/actionlog/records/economy_records.h"
#include "game/actionlog/records/social_records.h"
#include "game/assets/keys/animator_state_names.h"
#include "game/city/map/avatar/city_avatar.h"
#include "game/city/map/background/city_background.h"
#include "game/city/map/camera/city_camera.h"
#include "game/city/map/city_controller.h"
#include "game/city/map/city_horizontal_scroll.h"
#include "game/city/map/points/city_stage_point_controller.h"
#include "game/core/define/flags.h"
#include "game/core/scene/scene_extensions.h"
#include "game/core/scene/view_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/events/missions/mission_manager.h"
#include "game/flow/game_main.h"
#include "game/photo/photo_mode_log.h"
#include "game/photo/photogram_controller.h"
#include "game/photo/photogram_landmark.h"
#include "game/photo/photograph_generator.h"
#include "game/photo/photograph_manager.h"
#include "game/photo/views/photogram_limited_camera.h"
#include "game/save/commerce/act_record.h"
#include "game/save/items/item.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data_manager.h"
#include "game/story/tutorial/tutorial_image_popup.h"
#include "game/story/tutorial_flags.h"
#include "game/ui/popups/popup_base.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/sound/sound_manager.h"

namespace jorvel {
namespace {

using PhotoMode = PhotogramObject::StateMode;
using Anime = Define::Anime::PATNER_ANIMIDX;

// What the shot had in frame.
enum ShotState { kShotNormal = 0, kShotHappening = 1, kShotSecret = 2 };

// The partner stands this much higher while a happening is photographed, out of its picture.
constexpr float kHappeningLift = 1000;
// Taps on stages nearer together than this are one tap.
constexpr float kStageTapInterval = 0.75f;
// In scaled seconds, as WaitSeconds takes it, while the tutorial delay below goes to
// WaitRealSeconds. It passes before the dialog's sound and before the dialog itself.
constexpr float kDialogDelay = 0.5f;
constexpr double kTutorialDelay = 1.5;

AddressableKeyEnum ShotSound(int state) {
  switch (state) {
    case kShotHappening: return AddressableKeyEnum::JV_SE_025;
    case kShotSecret: return AddressableKeyEnum::JV_SE_040;
    default: return AddressableKeyEnum::JV_SE_038;
  }
}

void PlayShotSound(int state) {
  SoundManager::Instance().Play(ShotSound(state),
                                {.port = Define::Jorvel::Port::AUTO_SE1, .priority = 127, .overwrite = true});
}

// False as well when there is no photo-mode controller, so a handler guarded by this does nothing
// then. The back key has its own branch for that case.
bool InFocusAndIdle(const Ref<PhotogramController>& photo) {
  return photo && photo->Mode() == PhotoMode::Focus && !photo->IsBusy();
}

}  // namespace

Observable<std::pair<int, Observer<Unit>>> CityController::OnPhotogramStepTutorial() const {
  return m_PhotogramCtrl ? m_PhotogramCtrl->OnStepFirstTutorial() : Observable<std::pair<int, Observer<Unit>>>();
}

// ---- Start-up

void CityController::AttachPhotogramController(Ref<SceneObject> made) {
  m_LimitedObject = GetComponentsInChildren<PhotogramLimitedObject>(true);
  // Null when the photo interface could not be made. The map keeps working without it, which is
  // why the uses of m_PhotogramCtrl outside this method test it first.
  m_PhotogramCtrl = made ? made->GetComponent<PhotogramController>() : nullptr;
  if (!m_PhotogramCtrl) return;
  PhotogramController& photo = *m_PhotogramCtrl;
  photo.EffectiveStageCount = EffectiveStageCount;
  photo.Landmarks = m_Background ? m_Background->Landmarks() : std::vector<Ref<PhotogramLandmark>>();
  photo.SetDefaultUiCamera(DefaultUICamera);
  // The three subscriptions made here are bound to the controller and not to StateDisposable, so
  // they last from one visit to photo mode to the next. The request is copied into the task
  // because the task goes on after the handler has returned.
  photo.OnWritePhotoTexture().Subscribe(this, [this](const PhotogramController::WritePhotoTexture& request) {
    StartTask([this, request]() -> Task<> {
      const std::string hash = co_await WritePhotoTextureAsync(request.path, request.texture, request.canvasSize,
                                                               request.background, request.frameId);
      if (request.written) request.written(hash);
    });
  });
  photo.OnExitPhotogram().Subscribe(this,
                                    [this](GameStateManager::GameStateType to) { m_OnExitPhotograph.OnNext(to); });
  // A partner that is still walking is left alone here; it takes its pose when
  // OnMoveAnimationFinished is heard.
  photo.OnPhotographFocus().Subscribe(this, [this] {
    if (m_Avatar && !m_Avatar->IsMoving() && m_Avatar->AutoAnimMode() != CityAvatar::AutoAnimationMode::Photograph) {
      m_Avatar->BeginPhotographPoseAnimation();
    }
  });
  // The offset is added to each camera's own depth, so their order among themselves stays: with an
  // offset of 10, depths 1 and 3 become 11 and 13. The inactive cameras are included, as they may
  // be switched on later.
  if (BootMode == CityControllerMode::Static && BootStaticMode == CityStaticMode::RevertPhotograph) {
    const int offset = m_CommonSetting ? m_CommonSetting->m_Setting.m_CameraRevertPhotogramDepthOffset : 0;
    for (const Ref<Camera>& camera : photo.GetComponentsInChildren<Camera>(true)) {
      camera->SetDepth(camera->depth() + static_cast<float>(offset));
    }
    Hide(GetOrAddComponent<CanvasGroup>(&photo.sceneObject()));
  }
}

// ---- Entering and leaving

Task<> CityController::OnPhotogram_Enter() {
  m_PartnerClickMoving = false;
  // Taken out and emptied in one step, so a framing is resumed once and the next entry starts from
  // the partner's stage again.
  const std::optional<PhotogramFraming> resumed = std::exchange(m_ResumedPhotogram, std::nullopt);
  // This is the stage OnPhotogram_Exit goes back to. A resumed visit keeps the start of the
  // earlier visit, not the stage it was photographing, so leaving still ends where photo mode was
  // first opened.
  m_SelectStagePrePhotographMode = resumed ? resumed->startStage : m_Avatar ? m_Avatar->StayStage() : ScrollPage;
  if (resumed) {
    // Taken as the start of the entry itself: the strip starts at this stage and zoom, and the camera eases to this
    // height. The ring is turned here, as the strip's start is not heard until photo mode has opened.
    ScrollPage = resumed->scrollPage;
    StageWarpTo(ScrollPage);
    if (m_PhotogramCtrl) m_PhotogramCtrl->SetPinchValue(resumed->zoom);
    if (m_LookAt) m_LookAt->ResumePhotogramAt(resumed->cameraHeight);
  }
  if (m_PhotogramCtrl) {
    StateDisposable() += m_PhotogramCtrl->OnUpdatePinchValue()
                             .Where([this] { return static_cast<bool>(m_LookAt); })
                             .Subscribe(this, [this](float value) {
                               // The order matters: the camera takes the new zoom, its position is
                               // then adjusted to it, and only then is the result copied to the
                               // photo-mode controller. Copied earlier, the photograph would be
                               // framed from the position before the pinch.
                               m_LookAt->OnUpdatePhotogramPinch(value);
                               m_LookAt->AdjustPhotogramPositionPhotograph();
                               FollowPhotographCamera();
                             });
  }
  // Nothing pinches without the scroll strip, so the view stands at its widest.
  if (m_LookAt && !(m_PhotogramCtrl && m_PhotogramCtrl->HasScroll())) m_LookAt->OnUpdatePhotogramPinch(0);
  const Data::User::Player& player = ThePlayer();
  // Subscribed before ChangeModeChild, so that a step reported while the children are still
  // entering is heard.
  if (player.OtherFlag.IsOn(Define::OtherFlag::Id::OpenPhotoMode) && !TheSave().mCitys->OpenedPhotoMode) {
    SubscribePhotogramTutorial();
  }
  // Without stability the strip, the walk and the wait for the children are skipped, but the
  // reactions below are still subscribed and the controller still becomes ready.
  if (IsStability()) {
    if (m_PhotogramCtrl) m_PhotogramCtrl->ScrollJump(ScrollPage);
    if (m_Avatar) {
      // Covers the walk of the entry only, since the lasting subscription is made once the
      // children are ready. It stands before Move so that a walk that ends at once is heard too.
      // Where comes before First, so an end heard while the partner is already posing does not use
      // it up.
      StateDisposable() +=
          m_Avatar->OnMoveAnimationFinished()
              .Where(
                  [this] { return m_Avatar && m_Avatar->AutoAnimMode() != CityAvatar::AutoAnimationMode::Photograph; })
              .First()
              .Subscribe(this, [this] { m_Avatar->BeginPhotographPoseAnimation(); });
      // The partner walks to the stage in view, and ends there in its pose.
      m_Avatar->StopMove();
      m_Avatar->Move(resumed ? resumed->partnerStage : ScrollPage, Anime::S_PAUSE2, 0, true, false, true, true, true,
                     true);
    }
    ChangeModeChild();
    const auto [key, token] = GetCancellationToken();
    co_await WaitModeChangeFinishAsync(token);
    CancelAsync(key);
    // Copied once more now that the children have finished entering, so the first photograph is
    // taken from where the camera stands at that point.
    FollowPhotographCamera();
  }
  // Nothing of the last visit may carry over. The old dialog watch went into the earlier mode's
  // bag; a fresh one reports itself inactive, so the first dialog of this visit starts a new
  // watch.
  m_PhotogramSecret.reset();
  ThePlayer().mHiddenCharaIDarray.clear();
  m_PhotogramDialogWatch = {};
  // The reactions come only after the entry, so scrolls, taps and the back key are not answered
  // while the mode is still opening. They are in place before the controller is told that photo
  // mode is decided.
  SubscribePhotogramReactions();
  if (m_PhotogramCtrl) m_PhotogramCtrl->SetDecidedPhotographMode(true);
  SetCanChangeMode(true);
  SetStability();
}

void CityController::OnPhotogram_Exit() {
  if (m_PhotogramCtrl) m_PhotogramCtrl->SetDecidedPhotographMode(false);
  if (m_StagePointCtrl) m_StagePointCtrl->KickOutComeHereEffect();
  m_CanArrivalForceMoveOnce = true;
  // The partner and the ring go back to the stage where photo mode began.
  const int stage = static_cast<int>(m_SelectStagePrePhotographMode);
  // The cast has cut off any fraction, so a start at 3.7 goes back to 3. The page, the selection
  // and the strip must all get this same whole number, or they would disagree about the stage in
  // view.
  ScrollPage = static_cast<float>(stage);
  SelectStage = stage;
  if (m_Avatar) m_Avatar->StopMove();
  if (m_HorizontalScroll) m_HorizontalScroll->Scroll(static_cast<float>(stage), 0, Ease::InOutCubic);
  // Lets OnCity_Enter scroll the strip to SelectStage, which by now holds the stage returned to.
  CanAutoSnapNearStageInCityMode = true;
}

void CityController::SubscribePhotogramTutorial() {
  // Off for as long as the tutorial runs. The second handler below, called when the steps end,
  // switches it on again and also hides the arrow, in case the steps ended between 2 and 3.
  if (m_LookAt) m_LookAt->CanRaycastNotify = false;
  StateDisposable() += OnPhotogramStepTutorial().Subscribe(
      this,
      [this](const std::pair<int, Observer<Unit>>& step) {
        if (!m_Avatar) return;
        if (step.first == 2) m_Avatar->ShowTutorialArrow();
        if (step.first == 3) m_Avatar->HideTutorialArrow();
      },
      Bind(this, [this] {
        if (m_Avatar) m_Avatar->HideTutorialArrow();
        if (m_LookAt) m_LookAt->CanRaycastNotify = true;
      }));
}

std::optional<CityController::PhotogramFraming> CityController::CurrentPhotogramFraming() const {
  // Outside photo mode there is no framing to keep. Inside it, the result has the same form that
  // OnPhotogram_Enter takes from m_ResumedPhotogram, so the fields must keep the same meaning in
  // both places: the height is the local y, and startStage is the stage to leave to.
  if (Mode() != StateMode::Photogram) return std::nullopt;
  // The strip's own position is the view; the city's page follows it only as it moves.
  const std::optional<float> inView = m_PhotogramCtrl ? m_PhotogramCtrl->ScrollPosition() : std::nullopt;
  return PhotogramFraming{.scrollPage = inView.value_or(ScrollPage),
                          .zoom = m_PhotogramCtrl ? m_PhotogramCtrl->CurrentPinchValue() : 0,
                          .cameraHeight = m_LookAt ? m_LookAt->transform().localPosition().y : 0,
                          .partnerStage = m_Avatar ? m_Avatar->StayStage() : ScrollPage,
                          .startStage = m_SelectStagePrePhotographMode};
}

// Hands the map camera's position and settings to the photo-mode controller. It must be called
// after whatever moves or zooms that camera, as the pinch, scroll and gesture handlers do;
// otherwise the picture would show an older view than the screen.
void CityController::FollowPhotographCamera() {
  if (!m_PhotogramCtrl) return;
  const Ref<Camera> eye = m_LookAt ? m_LookAt->Eye() : nullptr;
  m_PhotogramCtrl->PhotographingPosition = m_LookAt ? m_LookAt->transform().position() : Vector3(0);
  m_PhotogramCtrl->SetPhotographingCameraSetting(eye);
}

// ---- What photo mode reacts to

void CityController::SubscribePhotogramReactions() {
  Subscriptions& bag = StateDisposable();
  const auto backKey = [this] {
    return GameMain::Instance().BackKeyTrg() &&
           (InFocusAndIdle(m_PhotogramCtrl) || (!m_PhotogramCtrl && Mode() == StateMode::Photogram));
  };
  // The condition is tested before First, so a press while the interface is busy or out of focus
  // does not use up the one exit request of this visit. The handler only asks to leave; it changes
  // no mode itself.
  bag += EveryFrameOfWhere(this, backKey).First().Subscribe(this, [this] {
    m_OnExitPhotograph.OnNext(GameStateManager::GameStateType::City);
  });
  if (m_Avatar) {
    bag +=
        m_Avatar->OnMoveAnimationFinished()
            .Where([this] { return m_Avatar && m_Avatar->AutoAnimMode() != CityAvatar::AutoAnimationMode::Photograph; })
            .Subscribe(this, [this] { m_Avatar->BeginPhotographPoseAnimation(); });
  }
  if (m_StagePointCtrl) {
    // The focus test comes before the interval test, so a tap that is ignored out of focus does
    // not start the interval and block the next good one.
    bag += m_StagePointCtrl->OnHitStageCollider()
               .Where([this] { return InFocusAndIdle(m_PhotogramCtrl); })
               .Where([last = std::optional<double>()]() mutable {
                 const double now = Time::realTime();
                 // Measured from the last tap let through, not from the last one made: of taps at
                 // 0, 0.5 and 0.8 seconds, the first and third pass. The empty optional lets the
                 // first tap through whatever the clock says.
                 if (last && now - *last < kStageTapInterval) return false;
                 last = now;
                 return true;
               })
               .Subscribe(this, [this](float stage) { OnPhotogramTapStage(stage); });
  }
  if (!m_PhotogramCtrl) return;
  PhotogramController& photo = *m_PhotogramCtrl;
  bag += photo.OnSharePhotograph()
             .Where([this] { return static_cast<bool>(m_Generator); })
             .Subscribe(this, [this](const std::tuple<std::shared_ptr<Texture>, int, Color>& share) {
               StartRoutine(SharePhotographAsync(std::get<0>(share), std::get<1>(share), std::get<2>(share)));
             });
  bag += photo.OnUpdateScroll().Subscribe(this,
                                          [this](std::pair<float, float> update) { OnPhotogramScroll(update.first); });
  // Only the vertical part moves the camera, with its sign turned, so a gesture of (12, 5) is
  // passed on as (0, -5). Sideways movement arrives through OnUpdateScroll instead.
  bag += photo.OnUpdateGesture().Subscribe(this, [this](Vector2 gesture) {
    if (!m_LookAt) return;
    m_LookAt->OnUpdate({0, -gesture.y});
    m_LookAt->AdjustPhotogramPositionPhotograph();
    FollowPhotographCamera();
  });
  // BeforePhotograph decides whether the shot is a happening, OnPhotogramHappening makes the
  // record of such a shot, and OnPhotographed keeps that record or makes a new one. OnStoreAlbum
  // later completes the record and writes it.
  bag += photo.PrePhotograph().Subscribe(this, [this] { BeforePhotograph(); });
  bag += photo.OnPhotographed().Subscribe(this, [this](Vector3 position) { OnPhotographed(position); });
  bag += photo.OnStoreAlbum().Subscribe(this, [this](const std::tuple<std::string, int, std::string>& stored) {
    OnStoreAlbum(std::get<0>(stored), std::get<1>(stored), std::get<2>(stored));
  });
  bag += photo.OnHappening().Subscribe(this, [this] { OnPhotogramHappening(); });
  // The touch that opens the album or lands on the footer may also hit a stage behind it, so the
  // next stage tap is swallowed.
  bag += photo.OnPossibleAlbumTransition().Merge(photo.OnClickFooterArea()).Subscribe(this, [this] {
    ThroughNextPhotographMove();
  });
  bag += photo.OnActionAnyoneDialog().Subscribe(this, [this](bool open) {
    if (open && !m_PhotogramDialogWatch.IsActive()) {
      // A finger that closes a dialog must not also send the partner off.
      ThroughNextPhotographMove();
      // Set again at each update, because OnPhotogramTapStage clears the flag after a single tap
      // and several taps may fall while the dialog is open. The mode's bag holds the watch too, so
      // leaving photo mode with the dialog open ends it.
      m_PhotogramDialogWatch = m_OnUpdate.Subscribe(this, [this] { ThroughNextPhotographMove(); });
      StateDisposable() += m_PhotogramDialogWatch;
    } else if (!open && m_PhotogramDialogWatch.IsActive()) {
      // Both flags are cleared with the watch. Left set, they would swallow the player's first
      // real tap after the dialog.
      m_PhotogramDialogWatch.Dispose();
      m_PhotogramDialogWatch = {};
      m_ThroughOncePhotographMove = false;
      if (m_Avatar) m_Avatar->ThroughNextPhotographChangeAnimation = false;
    }
  });
  if (m_LimitedCamera) {
    bag += m_LimitedCamera->OnDecideLimitedID().Subscribe(this, [this](const std::optional<std::string>& id) {
      for (const Ref<PhotogramLimitedObject>& object : m_LimitedObject) {
        if (object) object->ReactivateIfEqualID(id);
      }
    });
  }
  bag += photo.OnZoomValueChanged().Where([this] { return InFocusAndIdle(m_PhotogramCtrl); }).Subscribe(this, [this] {
    ThroughNextPhotographMove();
  });
}

// Two flags for one touch: the map's stops the walk to a tapped stage, the avatar's stops its
// change of animation.
void CityController::ThroughNextPhotographMove() {
  m_ThroughOncePhotographMove = true;
  if (m_Avatar) m_Avatar->ThroughNextPhotographChangeAnimation = true;
}

void CityController::OnPhotogramScroll(float position) {
  ScrollPage = position;
  // The angle grows evenly with the position: were the interval 20, position 2.5 would turn the
  // ring to 50.
  TurnRing(StageIntervalDot() * position);
  if (m_LookAt) m_LookAt->OnUpdate({0, 0});
  FollowPhotographCamera();
  // The partner is left where it is while it can be seen, while it walks, and while it is on its
  // way to a tapped stage, which a scroll must not override.
  if (!m_Avatar || !m_Avatar->OutOfCameraFrame() || m_Avatar->IsMoving() || m_PartnerClickMoving) return;
  // The partner follows the view after a moment, unless a newer scroll comes first.
  const CancellationToken token = GetCancellationToken(std::string(PHOTOGRAPHMOVE_CANCELTOKEN_KEY), true);
  // While the strip keeps moving, each update takes a new token under the same key, so the delay
  // starts over and the partner sets off only after the scrolling pauses.
  StartTask(token, [this, token]() -> Task<> {
    if (m_CommonSetting) co_await m_CommonSetting->m_Partner.DelayByPartnerMoveInPhotogram(token);
    // Pages count from 0 and photograph points from 1. Page 4 therefore asks for the point nearest
    // 5, and an answer of 5 becomes target 4.
    const float target = m_StagePointCtrl ? m_StagePointCtrl->GetNearPhotographPoint(ScrollPage + 1) - 1 : ScrollPage;
    if (m_Avatar) m_Avatar->Move(target, Anime::NONE, 0, true, false, true, true, true, false);
    // Move was neither awaited nor given this token, so giving the token up here does not stop the
    // walk.
    CancelAsync(std::string(PHOTOGRAPHMOVE_CANCELTOKEN_KEY));
  });
}

void CityController::OnPhotogramTapStage(float stage) {
  if (!m_ThroughOncePhotographMove && m_Avatar && m_Avatar->CanMove()) {
    // The collider reports stages from 1 and the avatar stands on positions from 0, so a tap on
    // stage 6 sends the partner to 5.
    const float target = stage - 1;
    const float stay = m_Avatar->StayStageDetail();
    if (stay != target && m_StagePointCtrl) m_StagePointCtrl->SetComeHereEffect(stage);
    // Heard once, at the end of the walk: it takes the marker away and lets OnPhotogramScroll move
    // the partner again.
    StateDisposable() += m_Avatar->OnMoveAnimationFinished().First().Subscribe(this, [this] {
      if (m_StagePointCtrl) m_StagePointCtrl->HideComeHereEffect();
      m_PartnerClickMoving = false;
    });
    const Direction2 facing = target < stay   ? Direction2::Prev
                              : target > stay ? Direction2::Next
                                              : m_Avatar->Direction();
    // Sets the partner at its exact present position, already facing its target, before the walk
    // starts. A partner at 3.2 with target 5 faces Next; on the target itself it keeps its
    // direction.
    m_Avatar->WarpTo(stay, facing, Anime::NONE);
    m_Avatar->Move(target, Anime::NONE, 0, true, false, true, true, true, true);
    m_PartnerClickMoving = true;
  }
  // A set flag swallows exactly one tap.
  m_ThroughOncePhotographMove = false;
}

// ---- A shot

void CityController::BeforePhotograph() {
  // Held from here through the whole shot. PhotographEffectAsync gives it back at its end, once
  // the dialogs have closed.
  SetCanChangeMode(false);
  if (m_StagePointCtrl) m_StagePointCtrl->KickOutComeHereEffect();
  m_PhotogramSecret = m_Background ? m_Background->GetSecretObjectIdIntoCamera() : std::nullopt;
  bool noNewSecret = true;
  const std::shared_ptr<Data::User::CitySave> save =
      TheSave().mCitys->GetCitySaveDataIfExists(ThePlayer().mCurrentCityID);
  if (save && m_PhotogramSecret) {
    // With secrets 4 and 7 already photographed, a frame holding 7 leaves this true, and one
    // holding 7 and 9 makes it false. An empty list counts as nothing new, as does a frame without
    // secrets or a city without a save.
    noNewSecret = std::ranges::all_of(*m_PhotogramSecret, [&save](int32_t id) {
      return std::ranges::find(save->PhotographedSecretId, id) != save->PhotographedSecretId.end();
    });
  }
  // The partner and the background stand still while the picture is made. PhotographEffectAsync
  // sets both going again after the shutter has closed, so each pause here needs its resume there.
  if (m_Avatar) m_Avatar->PauseMove();
  if (m_Background) m_Background->PauseAnimations();
  // A new secret in frame wins over a happening.
  if (m_LimitedCamera && m_PhotogramCtrl && noNewSecret &&
      m_LimitedCamera->HasContainsInMainCamera(PhotogramLimitedCamera::LimitedType::Happening)) {
    m_PhotogramCtrl->SetHappeningMode();
  }
}

void CityController::OnPhotogramHappening() {
  // The partner stands out of the happening's picture while its own camera takes it.
  if (m_Avatar)
    m_Avatar->transform().SetLocalPosition(m_Avatar->transform().localPosition() + Vector3(0, kHappeningLift, 0));
  const auto [key, token] = GetCancellationToken();
  StartTask(token, [this, key, token]() -> Task<> {
    PhotogramLimitedCamera::Shot shot;
    if (m_LimitedCamera) shot = co_await m_LimitedCamera->PhotographHappening(token);
    if (m_PhotogramCtrl) m_PhotogramCtrl->SetPhotoImageInSelectFrame(shot.picture);
    if (m_Avatar) {
      // Takes off the same lift that was added, instead of restoring a remembered position, so a
      // change of position made during the shot is kept.
      m_Avatar->transform().SetLocalPosition(m_Avatar->transform().localPosition() - Vector3(0, kHappeningLift, 0));
    }
    // The record must exist before CanStepHappeningPhotographing lets the shot go on, because
    // OnPhotographed keeps an existing record for a happening and would otherwise make one without
    // the happening's id.
    m_CurrentPhotoTransform = std::make_shared<CityTransformData>();
    m_CurrentPhotoTransform->LimitedID = shot.id.value_or("");
    m_CurrentPhotoTransform->ScreenSize = {Screen::width(), Screen::height()};
    ThePlayer().mHapID = shot.id.value_or("");
    if (m_PhotogramCtrl) m_PhotogramCtrl->CanStepHappeningPhotographing();
    CancelAsync(key);
  });
}

void CityController::OnPhotographed(Vector3 position) {
  SetCanChangeMode(false);
  int state = kShotNormal;
  int newSecret = 0;
  Data::User::Player& player = ThePlayer();
  // Read again at the shot itself; this list, not the one from BeforePhotograph, is what gets
  // counted and saved.
  m_PhotogramSecret = m_Background ? m_Background->GetSecretObjectIdIntoCamera() : std::nullopt;
  player.mHiddenCharaIDarray = m_PhotogramSecret.value_or(std::vector<int32_t>());
  const std::shared_ptr<Data::User::CitySave> save = TheSave().mCitys->GetCitySaveDataIfExists(player.mCurrentCityID);
  if (save && m_PhotogramSecret) {
    // Tested against the list as it was before this shot, so that an id twice in frame counts twice.
    const std::vector<int32_t> before = save->PhotographedSecretId;
    // With 4 saved before and 4, 9, 9 in frame, newSecret becomes 2 while the saved list gains 9
    // once. The inner search, on the growing list, is what keeps the second 9 out.
    for (const int32_t id : *m_PhotogramSecret) {
      if (std::ranges::find(before, id) != before.end()) continue;
      ++newSecret;
      if (std::ranges::find(save->PhotographedSecretId, id) == save->PhotographedSecretId.end()) {
        save->PhotographedSecretId.push_back(id);
      }
    }
    if (newSecret > 0) TheSave().mCitys->SetCitySave(player.mCurrentCityID, save);
    // A secret photographed before still gives this state, but with newSecret at 0, so the shot
    // gets the normal sound and no dialog.
    if (!m_PhotogramSecret->empty()) state = kShotSecret;
  }
  const bool happening = m_PhotogramCtrl && m_PhotogramCtrl->IsHappening;
  // A happening outranks a secret in the choice of sound and dialog. New secrets stay counted, and
  // the mission count still receives them.
  if (happening) state = kShotHappening;
  // A happening keeps the record that its own picture made.
  if (!(m_CurrentPhotoTransform && happening)) {
    m_CurrentPhotoTransform = std::make_shared<CityTransformData>();
    m_CurrentPhotoTransform->ScreenSize = {Screen::width(), Screen::height()};
    if (m_PhotogramCtrl) m_CurrentPhotoTransform->PhotographArea = m_PhotogramCtrl->PhotographArea();
  }
  CollectPhotographTransform();
  player.mPhotoResult = m_CurrentPhotoTransform->Result();
  ++TheSave().mActionLogSaves->mTakePhotoNum;
  // Set before the shot is announced and the effect starts; PhotographEffectAsync clears it after
  // the shutter, before any dialog opens.
  HasExecutingPhotograph = true;
  m_OnPhotographing.OnNext(position);
  const CancellationToken token = GetCancellationToken(std::string(PHOTOGRAPH_EFFECT_TOKEN_KEY), true);
  StartTask(token, PhotographEffectAsync(position, state, newSecret, token));
}

Task<> CityController::PhotographEffectAsync(Vector3 /*position*/, int state, int newSecret, CancellationToken ct) {
  co_await WaitWhile([this] { return WaitPhotographEffect; });
  Data::User::Player& player = ThePlayer();
  Data::User::Item& items = *TheSave().mItem;
  const bool happening = m_PhotogramCtrl && m_PhotogramCtrl->IsHappening;
  MissionManager::Instance().TakePhoto(happening, player.mUsePartnerID, newSecret);
  items.UseFilm();
  TheSave().mActRecord->AddItemConsumeLog(static_cast<int>(Define::Item::Id::Film), 1);
  // Saved before the shutter animation is awaited, so the film spent and the missions counted do
  // not depend on the player staying to its end.
  UserDataManager::Instance().Save(false);
  // Read after the film is spent, so the count before is this plus one: from 5 films the log gets
  // 5 before and 4 after.
  const int film = items.FilmCount();
  ActionLogManager::Send_item_uses({.item_id = Define::Item::Id::Film,
                                    .item_num = 1,
                                    .num_before = film + 1,
                                    .num_after = film,
                                    .source = ActionLog::UseSource::PhotoMode,
                                    .source_id1 = std::to_string(player.mCurrentCityID),
                                    .get_id = -1,
                                    .stage = {.ev_id = 0},
                                    .rem_time = -1},
                                   true);
  if (m_PhotogramCtrl) {
    co_await m_PhotogramCtrl->ExecShutterEffectClosingAsync(ct);
    m_PhotogramCtrl->ChangeMode(PhotoMode::SelectFrame);
    // Ends also when the controller is gone, since the wait could otherwise never finish.
    co_await WaitUntil([this] { return !m_PhotogramCtrl || m_PhotogramCtrl->CanChangeMode(); });
  }
  // Shots that open a dialog are left out here, as ShowPhotographDialogAsync plays their own
  // sound. So each shot plays one of the three sounds, not two.
  if (state == kShotNormal || (state == kShotSecret && newSecret == 0)) PlayShotSound(kShotNormal);
  if (m_Avatar) m_Avatar->ResumeMove();
  if (m_Background) m_Background->ResumeAnimations();
  HasExecutingPhotograph = false;
  // Dialog, tutorial and frame selection follow strictly one after another. Only when both popups
  // have closed can a frame be chosen and the mode be changed.
  co_await ShowPhotographDialogAsync(state, newSecret, ct);
  co_await ShowPhotographTutorialAsync(state, newSecret);
  if (m_PhotogramCtrl) m_PhotogramCtrl->ActivateSelectFrame();
  SetCanChangeMode(true);
}

Task<> CityController::ShowPhotographDialogAsync(int state, int newSecret, CancellationToken ct) {
  AddressableKeyEnum popup{};
  AnimatorStateNameEnum layerState{};
  if (state == kShotHappening) {
    popup = AddressableKeyEnum::CameraHappeningPopup;
    layerState = AnimatorStateNameEnum::CameraHappening_BaseLayer_CameraHappening;
  } else if (state == kShotSecret && newSecret > 0) {
    popup = AddressableKeyEnum::CameraHiddenPopup;
    layerState = AnimatorStateNameEnum::CameraHiddenPopup_BaseLayer_CameraHiddenPopup;
  } else {
    co_return;
  }
  co_await WithCancellation(ct, WaitSeconds(kDialogDelay));
  PlayShotSound(state);
  const int layer = AnimatorStateNameHelper::GetStateLayer(layerState);
  // Ends when the dialog has closed, or at once when it cannot be opened.
  co_await WithCancellation(
      ct, PopupManager::Instance().ShowAndWait<PopupBase>(
              popup, PopupManager::CloseType::Back, Bind(this, [this, layer, ct](PopupBase& shown) {
                // Raises the popup canvas above the rest. The matching ChangeLastCanvas stands at
                // the end of the task below.
                PopupManager::Instance().ChangeCanvas("UI Root/FrontCanvas", PopupManager::kFrontmost);
                const Ref<Animator> animator = shown.GetComponentInChildren<Animator>();
                // A dialog without an animator is closed by the player alone.
                if (!animator) return;
                animator->SetSpeed(1);
                StartTask(ct, [animator, layer, popup = Ref<PopupBase>(&shown)]() -> Task<> {
                  // A normalized time of 1 is one full play of the animation. If the player closes
                  // the dialog first, the animator becomes null and the wait ends; the null tests
                  // below then leave only the canvas to be put back.
                  co_await WaitUntil([animator, layer] {
                    return !animator || animator->GetCurrentStateInfo(layer).normalizedTime >= 1;
                  });
                  // Holds the last frame, so a looping animation does not start over while the
                  // dialog closes.
                  if (animator) animator->SetSpeed(0);
                  if (popup) popup->Close();
                  PopupManager::Instance().ChangeLastCanvas();
                });
              })));
}

Task<> CityController::ShowPhotographTutorialAsync(int state, int newSecret) {
  using Tutorial = Define::TutorialFlag::Id;
  Data::User::Player& player = ThePlayer();
  std::vector<Tutorial> listed;
  const bool happening = m_PhotogramCtrl && m_PhotogramCtrl->IsHappening;
  // One tutorial at most follows a shot, and a happening is considered first. Once its flag is on,
  // a new secret in the same picture cannot bring up the other one, as the state is then that of a
  // happening.
  if (happening && !player.TutorialFlag.IsOn(Tutorial::MAP_HAPPENING)) {
    listed.push_back(Tutorial::MAP_HAPPENING);
  } else if (state == kShotSecret && newSecret > 0 && !player.TutorialFlag.IsOn(Tutorial::MAP_PHOTOMODE) &&
             !player.TutorialFlag.IsOn(Tutorial::MAP_HIDDEN)) {
    listed.push_back(Tutorial::MAP_HIDDEN);
  }
  if (listed.empty()) co_return;
  std::vector<TutorialImagePopup::Page> pages;
  for (const Tutorial id : listed) {
    const auto found = Define::TutorialFlag::TutorialDataTbl.find(id);
    if (found == Define::TutorialFlag::TutorialDataTbl.end()) continue;
    std::ranges::transform(found->second.pagelist, std::back_inserter(pages), TutorialImagePopup::Page::From);
  }
  co_await WaitRealSeconds(kTutorialDelay);
  co_await PopupManager::Instance().ShowAndWait<TutorialImagePopup>(
      AddressableKeyEnum::TutorialImagePopup, PopupManager::CloseType::Back,
      Bind(this, [this, pages, listed](TutorialImagePopup& popup) {
        PopupManager::Instance().ChangeCanvas("FrontCanvas", PopupManager::kFrontmost);
        popup.InitPopup(pages, false);
        // Shared by all calls of the handler, so that a second OK does nothing. Without it
        // ChangeLastCanvas would run twice for a single ChangeCanvas.
        const auto answered = std::make_shared<bool>(false);
        popup.OnOK.Add(this, [answered, listed, shown = Ref<TutorialImagePopup>(&popup)] {
          if (std::exchange(*answered, true)) return;
          TutorialImagePopup::MarkAsSeen(listed);
          if (shown) shown->Close();
          PopupManager::Instance().ChangeLastCanvas();
        });
      }));
}

// ---- Storing and sharing

void CityController::OnStoreAlbum(const std::string& path, int frameId, const std::string& hash) {
  if (m_CurrentPhotoTransform) {
    CityTransformData& record = *m_CurrentPhotoTransform;
    // A negative frame id is stored as 0.
    record.FrameID = std::max(0, frameId);
    record.CreateTime = DateTimeUtil::DateTimeToUnixTimeStamp(DateTimeUtil::Now());
    record.LandmarkPoint = m_Background ? m_Background->CalculateLandmarksTotalPoint() : 0;
    record.TextureHash = hash;
    try {
      // The record lies beside the picture under the same name: a path ending in "a" gives
      // "a.bytes".
      WriteRecordFile(path + ".bytes", record);
    } catch (const std::exception& error) {
      // The picture is written but its record is not: the photograph is lost, and the player is told why.
      Log::Warning("A photograph's record could not be written: {}", error.what());
      PhotographManager::Instance().Setup();
      if (m_PhotogramCtrl) m_PhotogramCtrl->ReportStoreFailure();
      // The record stays in m_CurrentPhotoTransform and the transition below is not made, so a
      // further store request for this shot can still write it.
      return;
    }
    Data::User::Player& player = ThePlayer();
    player.mPhotoResult = record.Result();
    // Lent to the player for the log only, and taken back once it is sent. The local reference
    // points into the record released here, so it must not be used after these lines.
    player.mCurrentPhotoTransform = m_CurrentPhotoTransform;
    SendPhotoModeLog(PhotoModeSaveType::Store, record.FrameID);
    m_CurrentPhotoTransform = nullptr;
    player.mCurrentPhotoTransform = nullptr;
    PhotographManager::Instance().Setup();
    m_OnFinishPhotographing.OnNext(player.mPhotoResult);
  }
  // Reached also when there is no record, for instance when a shot is stored a second time; then
  // nothing is written and the interface just moves on.
  if (m_PhotogramCtrl) m_PhotogramCtrl->TransitionStoredOrDelete();
}

Task<> CityController::SharePhotographAsync(std::shared_ptr<Texture> texture, int frameId, Color background) {
  std::shared_ptr<Texture> picture;
  if (m_Generator && texture) {
    // The canvas takes the texture's own size, so a picture of 1080 by 1920 is framed at 1080 by
    // 1920.
    const Vector2 canvas(static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    picture = co_await m_Generator->PhotographAsync(texture, frameId, canvas, background);
  }
  // Without a framed picture the player is told so, and nothing counts as shared.
  if (!PhotographManager::Post(picture.get())) co_return;
  const Data::User::Player& player = ThePlayer();
  SendPhotoModeLog(PhotoModeSaveType::Share,
                   player.mCurrentPhotoTransform ? player.mCurrentPhotoTransform->FrameID : 0);
  ActionLogManager::Send_sns_posts({.type = 0, .place = ActionLog::SharePlace::PhotoMode}, true);
}

}  // namespace jorvel
