/*
 * Answers the city scene's queries and carries out its commands on one map, mostly by passing them
 * to children that may be missing, so a call without its child does nothing or gives a neutral
 * value. Scrolling goes to the strip, while a warp turns the ring directly through TurnRing. Stage
 * indices and ScrollPage count from 0, but order ids in saves and settings count from 1, hence the
 * many additions of one. Some calls work in pairs over shared state: HideStageRoot fills the lists
 * that RestoreShowStageRoot empties, and SetControl compares each request with the flags left by
 * the last one.
 */
#include "game/city/map/city_controller.h"
#include "game/photo/views/photogram_limited_camera.h"

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "game/assets/keys/layer_names.h"
#include "game/city/city_constants.h"
#include "game/city/map/avatar/city_avatar.h"
#include "game/city/map/background/city_background.h"
#include "game/city/map/billboard/billboard.h"
#include "game/city/map/camera/city_camera.h"
#include "game/city/map/city_horizontal_scroll.h"
#include "game/city/map/points/city_stage_point_controller.h"
#include "game/city/map/settings/city_common_setting.h"
#include "game/city/map/settings/city_setting.h"
#include "game/core/text/text_extensions.h"
#include "game/master/master_tables.h"
#include "game/master/stages/stage_datas.h"
#include "game/photo/photogram_controller.h"
#include "game/photo/photograph_manager.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data.h"
#include "game/story/partner/partner.h"

namespace jorvel {
namespace {

using Define::City::CITY_ID_JORVEL;

// The height of the canvases' reference resolution; their width follows the screen's shape.
constexpr float kReferenceHeight = 1383;

// A stage without a puzzle entry for the zone counts as not cleared. Day and night are looked up
// separately, so clearing one says nothing of the other.
bool IsStageCleared(int stageId, Define::City::TimeZone zone) {
  const auto& saves = Data::UserData::Instance().mStages->GetStageSave(stageId)->mPuzzleStages;
  const auto& puzzle = saves.at(Define::City::IndexOf(zone));
  return puzzle && puzzle->IsClear();
}

// A reference can still be set after its object was destroyed, so both tests are needed. The lists
// kept while the stage root is hidden can outlive what they point to.
template <class T>
bool IsAlive(const Ref<T>& ref) {
  return ref && !ref->isDestroyed();
}

}  // namespace

// Only y is replaced; the tilt in x and z stays as it was. With a ratio of 0.5, a ring angle of 90
// turns the target to 45.
void CityController::UniqueRotateInfo::SetAngleY(float y) const {
  if (!m_Target) return;
  Vector3 angles = m_Target->localEulerAngles();
  angles.y = m_Ratio * y;
  m_Target->SetLocalEulerAngles(angles);
}

void CityController::UniqueRotateInfo::Describe(ComponentFields<UniqueRotateInfo>& f) {
  f("m_Target", &UniqueRotateInfo::m_Target).Optional();
  f("m_Ratio", &UniqueRotateInfo::m_Ratio);
}

CityController::CityController() = default;
CityController::~CityController() = default;

// The strings are the keys of the stored fields and need not match the member:
// "m_EffectiveStageCount" fills EffectiveStageCount. Renaming a member must leave its key alone.
// The scroll strip is not bound here, so it is null until start-up makes it.
void CityController::Describe(ComponentFields<CityController>& f) {
  f("m_ControlSetting", &CityController::m_ControlSetting).Optional();
  f("m_StageRoot", &CityController::m_StageRoot).Optional();
  f("m_UniqueRotateRoot", &CityController::m_UniqueRotateRoot);
  f("m_LookAt", &CityController::m_LookAt).Optional();
  f("m_Background", &CityController::m_Background).Optional();
  f("m_StagePointCtrl", &CityController::m_StagePointCtrl).Optional();
  f("m_Avatar", &CityController::m_Avatar).Optional();
  f("m_EffectiveStageCount", &CityController::EffectiveStageCount);
  f("ScrollTimeOnLastStage", &CityController::ScrollTimeOnLastStage);
  f("ScrollTimeOnStepStage", &CityController::ScrollTimeOnStepStage);
}

// ---- Queries

bool CityController::IsBusy() const { return CityObject::IsBusy() || !m_IsInit || HasExecutingPhotograph; }

int32_t CityController::PhotogramMode() const {
  return m_PhotogramCtrl ? static_cast<int32_t>(m_PhotogramCtrl->Mode()) : 0;
}

// ScrollPage counts from 0 and the bound is an order id. With a bound of 5, page 4 passes (4 + 1
// <= 5), while 4.2, already on the way to the next stage, does not.
bool CityController::CanStepGotoPuzzle() const {
  return ScrollPage + 1 <= static_cast<float>(CurrentMaxProgressStageOrderID);
}

// The array is filled at the first call and kept. A child assigned after that stays null in it, so
// nothing may call this before the scroll strip exists, or mode changes would pass the strip by.
const std::array<Ref<CityObject>, 5>& CityController::Children() {
  if (!m_Children) {
    m_Children = std::array<Ref<CityObject>, 5>{Ref<CityObject>(m_LookAt), Ref<CityObject>(m_StagePointCtrl),
                                                Ref<CityObject>(m_Avatar), Ref<CityObject>(m_HorizontalScroll),
                                                Ref<CityObject>(m_Background)};
  }
  return *m_Children;
}

// The special mode's city has no stage table to walk: its count comes straight from the save,
// without the floor of 1 applied below.
int CityController::GetMaxClearStageOrderID() const {
  if (CityID == CITY_ID_JORVEL) return JorvelClearCount();
  const auto* table = Masters().mCityStageDatasDict.Find(CityID);
  if (!table || !*table || (*table)->stages.empty()) return 1;
  int cleared = 0;
  for (const auto& [stageId, stage] : (*table)->stages) {
    // Stops at the first gap, so this relies on the table giving stages in playing order. With
    // stages 1, 2 and 4 cleared, the result is 2.
    if (!IsStageCleared(stageId, TimeZone)) break;
    ++cleared;
  }
  // A city with nothing cleared still gives 1, the same as a missing or empty table, so callers
  // can use the result as an order id.
  return std::max(cleared, 1);
}

bool CityController::HasAutoStalkStagePlan() const {
  if (!HasSceneControl || !CanAutoStalkStagePlan) return false;
  // A target already set wins over the comparison with the player's progress below.
  if (m_AutoStalkMoveTargetStageOrderID != 0) return true;
  const Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  const bool jorvel = CityID == CITY_ID_JORVEL;
  const int next = jorvel ? JorvelClearCount() + 1 : player.CurrentStageOrderID();
  // Takes the zone from the player's save, not from this map's own TimeZone.
  const int latest = player.mCurrentTimeZone == Define::City::TimeZone::Day ? player.mLatestClearStageID
                                                                            : player.mLatestNightClearStageID;
  // The stage before the selected one.
  const int threshold = jorvel ? 0 : StageIDHelper::OrderIDToStageID(player.mCurrentCityID, SelectStage);
  // SelectStage counts from 0, so used as an order id it names the stage before. With SelectStage
  // 4 the player looks at order id 5: a next stage of 6 gives a plan once the latest clear has
  // reached stage 4, and a next stage of 5 gives none, as the view is already there.
  return next > 0 && latest >= threshold && next != SelectStage + 1;
}

bool CityController::IsStayPartner(int stage_order_id) const {
  // The match is exact: a stay value of 2 belongs to order id 3, and a fraction between two stages
  // would belong to none.
  return m_Avatar && m_Avatar->StayStage() + 1 == static_cast<float>(stage_order_id);
}

float CityController::StageIntervalDot() const { return m_StagePointCtrl ? m_StagePointCtrl->StageIntervalDot() : 0; }

// Hands out a clone because the settings are shared and const; a caller can change its copy
// without touching what RestoreSetting applies later.
std::optional<CitySetting::LookAtSetting> CityController::GetLookAtCloneSetting() const {
  if (!m_ControlSetting) return std::nullopt;
  return m_ControlSetting->m_LookAt.Clone();
}

std::optional<CitySetting::AvatarSetting> CityController::GetAvatarCloneSetting() const {
  if (!m_ControlSetting) return std::nullopt;
  return m_ControlSetting->m_Avatar.Clone();
}

std::optional<CitySetting::StagePointSetting> CityController::GetStagePointCloneSetting() const {
  if (!m_ControlSetting) return std::nullopt;
  return m_ControlSetting->m_CityStagePointController.Clone();
}

const CitySetting::ControllerSetting* CityController::Setting() const {
  return m_ControlSetting ? &m_ControlSetting->m_Controller : nullptr;
}

// ---- Events

Observable<std::pair<float, float>> CityController::OnUpdateScroll() const {
  // The strip is looked up at the time of this call. Whoever subscribes before it exists gets an
  // empty observable and hears nothing later either, so listeners have to wait for start-up.
  return m_HorizontalScroll ? m_HorizontalScroll->OnUpdateScroll() : Observable<std::pair<float, float>>();
}

Observable<Vector3> CityController::OnMoveAvatar() const {
  if (!m_Avatar) return {};
  // The ease is read when the move is sent, not when the listener subscribes, and travels as a
  // plain number in z beside the two times in x and y. An avatar that is gone by then gives 0.
  return m_Avatar->OnDecideMoveTime().Select([avatar = m_Avatar](std::pair<float, float> times) {
    const float ease = avatar ? static_cast<float>(avatar->MoveEase()) : 0;
    return Vector3(times.first, times.second, ease);
  });
}

Observable<float> CityController::OnArrivalScroll() const {
  if (!m_HorizontalScroll) return {};
  // Tested at each arrival, so one subscription falls silent during Photogram and speaks again
  // afterwards without being renewed.
  return m_HorizontalScroll->OnArrivalScroll().Where([self = Ref<const CityController>(this)] {
    return self && self->m_IsInit && self->Mode() != StateMode::Photogram;
  });
}

Observable<int> CityController::OnClickStage() const {
  if (!m_HorizontalScroll) return {};
  return m_HorizontalScroll->OnClickCell().Where(
      [self = Ref<const CityController>(this)] { return self && self->CityID != CITY_ID_JORVEL; });
}

Observable<> CityController::OnPossibleAlbumTransition() const {
  return m_PhotogramCtrl ? m_PhotogramCtrl->OnPossibleAlbumTransition() : Observable<>();
}

Observable<> CityController::OnPhotographFocus() const {
  return m_PhotogramCtrl ? m_PhotogramCtrl->OnPhotographFocus() : Observable<>();
}

// ---- Modes of the children and control switches

void CityController::ChangeModeChild() {
  // Until the mode is stable nothing is passed on, neither to the children nor to the photo
  // controller.
  if (!IsStability()) return;
  for (const Ref<CityObject>& child : Children()) {
    if (child) child->ChangeMode(Mode(), false);
  }
  if (Mode() == StateMode::City && m_HorizontalScroll) {
    // The scroll of no duration first sets the strip at the page in view, so that the half-second
    // ease to the selected stage starts from there and not from wherever the strip last stood.
    m_HorizontalScroll->Scroll(ScrollPage, 0, Ease::InOutCubic);
    m_HorizontalScroll->Scroll(static_cast<float>(SelectStage), 0.5f, Ease::InOutCubic);
  }
  if (!m_PhotogramCtrl) return;
  using PhotoMode = PhotogramObject::StateMode;
  // The photo controller is not among Children() and has modes of its own, so the map's mode is
  // translated. Modes other than these three leave it as it is.
  if (Mode() == StateMode::Photogram) m_PhotogramCtrl->ChangeMode(PhotoMode::Focus);
  if (Mode() == StateMode::City || Mode() == StateMode::OpenPhotoMode) m_PhotogramCtrl->ChangeMode(PhotoMode::Sleep);
}

// Sends a child only what differs from the recorded switches. The comparisons must all come before
// the flags are written at the end, or every request would look unchanged.
void CityController::SetControl(std::optional<bool> enable_scroll, std::optional<bool> can_touch,
                                std::optional<bool> can_click, std::optional<bool> can_raycast) {
  const auto flag = [this](ControlFlagType type) -> bool& { return m_ControlFlags[static_cast<size_t>(type)]; };
  const bool init = flag(ControlFlagType::Init);
  const auto changes = [&](const std::optional<bool>& value, ControlFlagType type) {
    return value && *value != flag(type);
  };
  // On the first call a given value goes out even if it equals the zeroed flag: a first false
  // still pauses the strip, although the flag already reads false.
  const bool scrollChanges = enable_scroll && (!init || *enable_scroll != flag(ControlFlagType::EnableScroll));
  if (scrollChanges && m_HorizontalScroll) {
    *enable_scroll ? m_HorizontalScroll->ResumeScrollSystem() : m_HorizontalScroll->PauseScrollSystem();
  }
  if (scrollChanges && m_PhotogramCtrl) m_PhotogramCtrl->SetControl(*enable_scroll);
  const bool gesturesChange = !init || changes(can_touch, ControlFlagType::CanTouch) ||
                              changes(can_click, ControlFlagType::CanClick) ||
                              changes(enable_scroll, ControlFlagType::EnableScroll);
  // The three values go on as they came, absent ones included, even when just one of them changed.
  // The first call sends them whatever they hold.
  if (gesturesChange && m_HorizontalScroll) m_HorizontalScroll->SetGestureEvent(can_touch, can_click, enable_scroll);
  const bool raycastChanges = can_raycast && (!init || *can_raycast != flag(ControlFlagType::CanRaycast));
  if (raycastChanges && m_StagePointCtrl) m_StagePointCtrl->SetItemIconRaycastTarget(*can_raycast);

  // Recorded whether or not the child was there to receive the value, so HasControl reports what
  // was last asked for.
  if (enable_scroll) flag(ControlFlagType::EnableScroll) = *enable_scroll;
  if (can_touch) flag(ControlFlagType::CanTouch) = *can_touch;
  if (can_click) flag(ControlFlagType::CanClick) = *can_click;
  if (can_raycast) flag(ControlFlagType::CanRaycast) = *can_raycast;
  // From here on only differences are sent.
  flag(ControlFlagType::Init) = true;
}

// ---- The ring

void CityController::TurnRing(float angle) {
  // Keeps the ring's own tilt in x and z. The extra targets turn in the same call so that they
  // cannot lag behind the ring.
  if (m_StageRoot) {
    Vector3 angles = m_StageRoot->localEulerAngles();
    angles.y = angle;
    m_StageRoot->SetLocalEulerAngles(angles);
  }
  for (const UniqueRotateInfo& info : m_UniqueRotateRoot) info.SetAngleY(angle);
}

// Moves only the ring and its extra targets; the strip and ScrollPage are not told. With 9 degrees
// between stages, index 2.5 gives 22.5. Without stage points the interval is 0, and every index
// leads to angle 0.
void CityController::StageWarpTo(float index) { TurnRing(StageIntervalDot() * index); }

void CityController::Scroll(float velocity) {
  if (m_HorizontalScroll) m_HorizontalScroll->Scroll(velocity);
}

void CityController::Scroll(float index, float duration, bool can_out_of_scroll, Ease ease) {
  // Indices run from 0 to the count less one. Of 10 stages, 9 and even 9.5 count as inside, while
  // 10 and -0.5 are outside.
  const bool outside =
      m_HorizontalScroll && (index < 0 || index >= static_cast<float>(m_HorizontalScroll->ScrollCount()));
  // A warp is immediate and drops the duration and ease. It also stands in for a missing strip,
  // but only if the caller allowed leaving the range; otherwise the index goes to the strip
  // unchanged.
  if (can_out_of_scroll && (outside || !m_HorizontalScroll)) return StageWarpTo(index);
  if (m_HorizontalScroll) m_HorizontalScroll->Scroll(index, duration, ease);
}

void CityController::SetCityScrollSensitivity(float value) {
  if (m_HorizontalScroll) m_HorizontalScroll->SetSensitivity(value);
}

void CityController::SetCityScrollDecelerationRate(float value) {
  if (m_HorizontalScroll) m_HorizontalScroll->SetDecelerationRate(value);
}

void CityController::SetCityScrollMovement(ScrollPositionController::MovementType movement) {
  if (m_HorizontalScroll) m_HorizontalScroll->SetMovement(movement);
}

void CityController::DisableCityScrollSnap() {
  if (m_HorizontalScroll) m_HorizontalScroll->SetCanSnap(false);
}

void CityController::RevertCityScrollSetting() {
  if (m_HorizontalScroll) m_HorizontalScroll->RevertScrollSetting();
}

// Each list doubles as the mark that its part is already hidden. A second call before the restore
// therefore keeps the first record, and does not hold the animators twice for one release.
void CityController::HideStageRoot() {
  if (!m_StageRoot) return;
  if (m_RendererEnableListBeforeHide.empty()) {
    for (const Ref<Renderer>& renderer : m_StageRoot->GetComponentsInChildren<Renderer>(true)) {
      // What was already disabled is left out of the list, so the restore does not switch on
      // something that the map had turned off itself.
      if (!renderer->enabled()) continue;
      m_RendererEnableListBeforeHide.push_back(renderer);
      renderer->SetEnabled(false);
    }
  }
  if (m_BillboardEnableListBeforeHide.empty()) {
    for (const Ref<BillboardBase>& billboard : m_StageRoot->GetComponentsInChildren<BillboardBase>(true)) {
      if (!billboard->enabled()) continue;
      m_BillboardEnableListBeforeHide.push_back(billboard);
      billboard->SetEnabled(false);
    }
  }
  // The scenery's too: its cable cars, buses and birds would move unseen and keep every frame busy. Held, not disabled,
  // so that what the map's own code enables or disables meanwhile is as it left it at the restore.
  if (!m_HeldAnimators.empty()) return;
  // Searched from the controller, not the stage root, so animators elsewhere in the map are held
  // too.
  m_HeldAnimators = GetComponentsInChildren<Animator>(true);
  for (const Ref<Animator>& animator : m_HeldAnimators) animator->Hold();
}

// Each list is emptied before its loop, so the next HideStageRoot records the state afresh.
// Without a hide before it, this does nothing.
void CityController::RestoreShowStageRoot() {
  for (const Ref<Renderer>& renderer : std::exchange(m_RendererEnableListBeforeHide, {})) {
    // Objects may have been destroyed while the menu was open; those are passed over.
    if (IsAlive(renderer)) renderer->SetEnabled(true);
  }
  for (const Ref<BillboardBase>& billboard : std::exchange(m_BillboardEnableListBeforeHide, {})) {
    if (IsAlive(billboard)) billboard->SetEnabled(true);
  }
  for (const Ref<Animator>& animator : std::exchange(m_HeldAnimators, {})) {
    if (IsAlive(animator)) animator->Release();
  }
}

void CityController::ShowObjectInPerspectiveCamera(Ref<SceneObject> obj, std::optional<Types::Posture> local_posture) {
  if (!obj || !m_LookAt) return;
  obj->transform().SetParent(&m_LookAt->transform(), false);
  obj->transform().SetLocalPosition(Vector3(0));
  obj->transform().SetLocalEulerAngles(Vector3(0));
  obj->transform().SetLocalScale(1);
  // Applied last, since the resets above would overwrite it. Without a posture the object sits at
  // the camera's origin, unrotated and at scale 1.
  if (local_posture) local_posture->Apply(&obj->transform());
}

// ---- Forwards to the children

void CityController::HideStageItemIcon(int stage_order_id, int item_id) {
  if (m_StagePointCtrl) m_StagePointCtrl->HideStageItemIcon(stage_order_id, item_id);
}

void CityController::ShowStageButtonStar() {
  if (m_StagePointCtrl) m_StagePointCtrl->ShowStar();
}

void CityController::HideStageButtonStar() {
  if (m_StagePointCtrl) m_StagePointCtrl->HideStar();
}

void CityController::SetEventIcon(const OrderedMap<int, EventIcon>* icons) {
  if (m_StagePointCtrl) m_StagePointCtrl->SetEventIcon(icons);
}

// The ordered copy takes the icons in ascending stage order, as std::map yields them. It lives
// only for this call, so its pointer must not be kept beyond it.
void CityController::SetEventIcon(const std::map<int, EventIcon>& icons) {
  OrderedMap<int, EventIcon> ordered;
  for (const auto& [order, icon] : icons) ordered[order] = icon;
  SetEventIcon(&ordered);
}

void CityController::ClearEventIcon() {
  if (m_StagePointCtrl) m_StagePointCtrl->ClearEventIcon();
}

void CityController::UpdateNextCitySprite() {
  if (m_StagePointCtrl && CityID != CITY_ID_JORVEL) m_StagePointCtrl->ShowNextCitySprite();
}

void CityController::ShowPrevCityIcon() {
  if (!m_StagePointCtrl) return;
  // Not awaited: the caller goes on at once. The task holds the stage points rather than this
  // controller and is given their destroy token, so it is tied to their lifetime.
  StartTask([points = m_StagePointCtrl]() -> Task<> {
    if (points) co_await points->ShowPrevCitySpriteAsync(points->destroyToken());
  });
}

void CityController::HidePartner() {
  if (m_Avatar) m_Avatar->Hide();
}

void CityController::SetPartnerAnimeDirect(PATNER_ANIMIDX idx) {
  if (m_Avatar) m_Avatar->SetDirectAnimation(idx);
}

void CityController::ResetPartnerAnimeDirect() {
  if (m_Avatar) m_Avatar->ResetAnimation(!m_Avatar->IsMoving());
}

void CityController::EnableBlur() {
  if (m_LookAt) m_LookAt->ShowBlur();
}

void CityController::DisableBlur() {
  if (m_LookAt) m_LookAt->HideBlur();
}

void CityController::ShowStoryDemoObject() {
  if (m_LookAt) m_LookAt->SetCullingFlag(LayerNameEnum::WithOutStoryDemo, true);
}

void CityController::HideStoryDemoObject() {
  if (m_LookAt) m_LookAt->SetCullingFlag(LayerNameEnum::WithOutStoryDemo, false);
}

// Sets the force flag in every mode, but puts partner, strip and save back only while the map is
// still in StoryDemo.
void CityController::RevertScrollOnExitExecStoryDemo() {
  m_CanForceFirstUpdateScrollPosition = true;
  if (Mode() != StateMode::StoryDemo) return;
  if (m_Avatar) {
    m_Avatar->BeginCityPoseAnimation();
    m_Avatar->WarpTo(m_CacheScrollValueBeforeStoryDemo, Direction2::Next, DefaultIdleMotion());
  }
  if (m_HorizontalScroll) m_HorizontalScroll->Scroll(m_CacheScrollValueBeforeStoryDemo, 0, Ease::InOutCubic);
  // The cached value is a scroll position from 0, and the cast drops its fraction: 4.0 is saved as
  // order id 5, and 3.7 as order id 4.
  Data::UserData::Instance().mPlayer->SetCurrentStageOrderID(static_cast<int>(m_CacheScrollValueBeforeStoryDemo) + 1);
}

void CityController::InvisibleLandmarkUntilExit(const std::string& id, StateMode mode) {
  int landmark = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), landmark);
  // The whole id must be a number: "12" is accepted, "12a" is ignored. Nothing is hidden in that
  // case, so no subscription is made to show it again.
  if (error != std::errc() || end != id.data() + id.size() || !m_PhotogramCtrl) return;
  m_PhotogramCtrl->SetVisibleLandmark(landmark, false);
  // Shown again as the map first leaves that mode for another.
  RxDisposable() +=
      OnStateExit()
          .Where([mode](const StateChange& change) { return change.first == mode && change.second != mode; })
          .First()
          .Subscribe(this, [this, landmark] {
            if (m_PhotogramCtrl) m_PhotogramCtrl->SetVisibleLandmark(landmark, true);
          });
}

// ---- Settings

void CityController::RestoreSetting() {
  if (!m_ControlSetting) return;
  const CitySetting& setting = *m_ControlSetting;
  if (m_LookAt) m_LookAt->SetSetting(setting.m_LookAt);
  if (m_Avatar) m_Avatar->SetSetting(setting.m_Avatar);
  if (m_StagePointCtrl) m_StagePointCtrl->SetSetting(setting.m_CityStagePointController);
  if (m_Background) m_Background->SetSettings(setting.m_Background);
  if (m_LimitedCamera) m_LimitedCamera->SetSettings(setting.m_Limited);
  // A blank name means the controller's own transform; other names are looked up beneath it, and
  // an entry whose object is not found is skipped.
  for (const CitySetting::GameObjectSetting& entry : setting.m_GameObjectData) {
    const Ref<Transform> target =
        IsNullOrWhitespace(entry.m_HierarchyName) ? &transform() : transform().Find(entry.m_HierarchyName);
    if (!target) continue;
    // Both the mark and a rect target are needed: a marked entry on a plain transform falls back
    // to the local position. Pivot and anchors go before the anchored position and size, which are
    // measured from them.
    if (entry.m_IsU2D && target->isRect()) {
      target->SetPivot(entry.m_Pivot);
      target->SetAnchorMin(entry.m_AnchorMin);
      target->SetAnchorMax(entry.m_AnchorMax);
      target->SetAnchoredPosition(entry.m_AnchoredPosition);
      target->SetSizeDelta(entry.m_SizeDelta);
    } else {
      target->SetLocalPosition(entry.m_LocalPosition);
    }
    target->SetLocalEulerAngles(entry.m_LocalEularAngles);
    target->SetLocalScale(entry.m_LocalScale);
  }
}

// SetupCanvas serves three component types, so each loop passes its own and null for the other
// two.
void CityController::RestoreCommonSetting() {
  if (!m_CommonSetting) return;
  const CityCommonSetting::ControllerSetting& setting = m_CommonSetting->m_Setting;
  for (const Ref<Canvas>& canvas : GetComponentsInChildren<Canvas>(true)) {
    setting.SetupCanvas(canvas, nullptr, nullptr);
    // A canvas drawn by a camera takes the nearest one above it, but only if none was assigned; an
    // assigned camera is kept.
    if (canvas->renderMode() == RenderMode::Camera && !canvas->worldCamera()) {
      canvas->SetWorldCamera(canvas->GetComponentInParent<Camera>(true));
    }
  }
  // The casts keep the ratio from being an integer division, which would give a width of 0 on an
  // upright screen. At 1920 by 1080 the reference is about 2459 by 1383; at 1080 by 1920 it is
  // about 778 by 1383.
  const Vector2 reference(static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) * kReferenceHeight,
                          kReferenceHeight);
  for (const Ref<CanvasScaler>& scaler : GetComponentsInChildren<CanvasScaler>(true)) {
    setting.SetupCanvas(nullptr, scaler, nullptr);
    // Set after SetupCanvas, so that this size stands over one written there.
    scaler->SetReferenceResolution(reference);
  }
  for (const Ref<GraphicRaycaster>& raycaster : GetComponentsInChildren<GraphicRaycaster>(true)) {
    setting.SetupCanvas(nullptr, nullptr, raycaster);
  }
  // Collected from all parts first, because a camera named by one part may sit anywhere in the
  // map.
  std::vector<Ref<Camera>> ignored;
  for (const Ref<CityObject>& part : GetComponentsInChildren<CityObject>(true)) {
    for (const Ref<Camera>& camera : part->IgnoreCommonSettingCamera()) ignored.push_back(camera);
  }
  // The limited targets' own cameras keep the layer of their subjects, which no other camera sees.
  const Ref<PhotogramLimitedCamera> limited =
      m_LimitedCamera ? m_LimitedCamera : GetComponentInChildren<PhotogramLimitedCamera>(true);
  for (const Ref<Camera>& camera : GetComponentsInChildren<Camera>(true)) {
    if (limited && limited->Contains(camera.get())) continue;
    if (std::ranges::find(ignored, camera) == ignored.end()) setting.SetupNonLimitedCamera(camera);
  }
  // Without an album manager the texture size and depth offset are simply not applied; the rest of
  // the settings does not depend on it.
  if (PhotographManager::HasInstance()) {
    PhotographManager& album = PhotographManager::Instance();
    m_CommonSetting->m_Photograph.SetupTextureSize([&album](Vector2Int size) { album.SetMainTextureSize(size); });
    album.SetCameraDepthOffset(setting.m_CameraRevertPhotogramDepthOffset);
  }
}

void CityController::DestroyDebugContentsIfNeed() {
  // Raised only while the children clear their debug contents. They are named one by one here,
  // which leaves the cached array of Children() unbuilt if this runs early.
  IsDestroyDebugContents = true;
  if (m_LookAt) m_LookAt->DestroyDebugContentsIfNeed();
  if (m_Background) m_Background->DestroyDebugContentsIfNeed();
  if (m_StagePointCtrl) m_StagePointCtrl->DestroyDebugContentsIfNeed();
  if (m_Avatar) m_Avatar->DestroyDebugContentsIfNeed();
  if (m_HorizontalScroll) m_HorizontalScroll->DestroyDebugContentsIfNeed();
  IsDestroyDebugContents = false;
}

void CityController::SuspendLandingMode() {
  CityObject::SuspendLandingMode();
  for (const Ref<CityObject>& child : Children()) {
    if (child) child->SuspendLandingMode();
  }
  // Clears x and z too, unlike TurnRing, which leaves the tilt alone. The reset comes after the
  // children have suspended, and the strip then follows to stage 0 without a duration, so ring and
  // strip agree.
  if (m_StageRoot) m_StageRoot->SetLocalEulerAngles(Vector3(0));
  for (const UniqueRotateInfo& info : m_UniqueRotateRoot) info.SetAngleY(0);
  if (m_HorizontalScroll) m_HorizontalScroll->Scroll(0, 0, Ease::InOutCubic);
}

// Stops the base and the children but leaves the ring at its angle, where the landing counterpart
// returns it to stage 0.
void CityController::SuspendTakeOffMode() {
  CityObject::SuspendTakeOffMode();
  for (const Ref<CityObject>& child : Children()) {
    if (child) child->SuspendTakeOffMode();
  }
}

int CityController::JorvelClearCount() { return Data::UserData::Instance().mJorvelModeSaves->mClearCount; }

CityController::PATNER_ANIMIDX CityController::DefaultIdleMotion() const {
  return m_CommonSetting ? m_CommonSetting->m_Partner.GetDefaultIdleMotionKey() : PATNER_ANIMIDX::NONE;
}

// Without common settings a default-built partner section supplies the time, so callers get a
// usable value and not an absent one.
float CityController::SelectStageAftermathTime() const {
  return (m_CommonSetting ? m_CommonSetting->m_Partner : CityCommonSetting::PartnerSetting())
      .SelectStageAftermathTime();
}

REGISTER_COMPONENT(CityController);

}  // namespace jorvel
