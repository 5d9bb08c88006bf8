#include "game/city/map/city_controller.h"

#include "engine/prefab/fields.h"
#include "game/city/city_constants.h"
#include "game/core/not_built_yet.h"
#include "game/master/master_tables.h"
#include "game/master/stages/stage_datas.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/user_data.h"

namespace jorvel {
namespace {

using Define::City::CITY_ID_JORVEL;

// Whether the player has cleared that stage in that zone.
bool IsStageCleared(int stageId, Define::City::TimeZone zone) {
  const auto& save = Data::UserData::Instance().mStages->GetStageSave(stageId)->mPuzzleStages;
  const auto& puzzle = save.at(Define::City::IndexOf(zone));
  return puzzle && puzzle->IsClear();
}

int JorvelClearCount() { return Data::UserData::Instance().mJorvelModeSaves->mClearCount; }

}  // namespace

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

void CityController::Describe(ComponentFields<CityController>& f) {
  f("m_StageRoot", &CityController::m_StageRoot).Optional();
  f("m_UniqueRotateRoot", &CityController::m_UniqueRotateRoot);
  f("m_EffectiveStageCount", &CityController::EffectiveStageCount);
  f("m_SelectStageAftermathTime", &CityController::m_SelectStageAftermathTime);
}

void CityController::Awake() {
  CityObject::Awake();
  NotBuiltYet("CityController start-up");
}

void CityController::OnDestroy() { CityObject::OnDestroy(); }

bool CityController::IsBusy() const { return CityObject::IsBusy() || !m_IsInit || HasExecutingPhotograph; }

int32_t CityController::PhotogramMode() const { return 0; }

bool CityController::CanStepGotoPuzzle() const {
  return ScrollPage + 1 <= static_cast<float>(CurrentMaxProgressStageOrderID);
}

const std::array<Ref<CityObject>, 5>& CityController::Children() {
  if (!m_Children) m_Children.emplace();
  return *m_Children;
}

int CityController::GetMaxClearStageOrderID() const {
  if (CityID == CITY_ID_JORVEL) return JorvelClearCount();
  const auto* table = Masters().mCityStageDatasDict.Find(CityID);
  if (!table || !*table || (*table)->stages.empty()) return 1;
  int cleared = 0;
  for (const auto& [stageId, stage] : (*table)->stages) {
    if (!IsStageCleared(stageId, TimeZone)) break;
    ++cleared;
  }
  return std::max(cleared, 1);
}

bool CityController::HasAutoStalkStagePlan() const {
  if (!HasSceneControl || !CanAutoStalkStagePlan) return false;
  if (m_AutoStalkMoveTargetStageOrderID != 0) return true;
  const Data::User::Player& player = *Data::UserData::Instance().mPlayer;
  const bool jorvel = CityID == CITY_ID_JORVEL;
  const int next = jorvel ? JorvelClearCount() + 1 : player.CurrentStageOrderID();
  const int latest = player.mCurrentTimeZone == Define::City::TimeZone::Day ? player.mLatestClearStageID
                                                                            : player.mLatestNightClearStageID;
  // The stage before the selected one.
  const int threshold = jorvel ? 0 : StageIDHelper::OrderIDToStageID(player.mCurrentCityID, SelectStage);
  return latest >= threshold && next != SelectStage + 1;
}

bool CityController::IsStayPartner(int /*stage_order_id*/) const { return false; }
float CityController::StageIntervalDot() const { return 0; }

Observable<std::pair<float, float>> CityController::OnUpdateScroll() const { return {}; }
Observable<Vector3> CityController::OnMoveAvatar() const { return {}; }
Observable<float> CityController::OnArrivalScroll() const { return {}; }
Observable<int> CityController::OnClickStage() const { return {}; }
Observable<> CityController::OnPossibleAlbumTransition() const { return {}; }
Observable<> CityController::OnPhotographFocus() const { return {}; }

void CityController::ChangeModeChild() { NotBuiltYet("CityController::ChangeModeChild"); }

void CityController::SetControl(std::optional<bool> enable_scroll, std::optional<bool> can_touch,
                                std::optional<bool> can_click, std::optional<bool> can_raycast) {
  NotBuiltYet("CityController::SetControl");
  if (enable_scroll) m_ControlFlags[static_cast<size_t>(ControlFlagType::EnableScroll)] = *enable_scroll;
  if (can_touch) m_ControlFlags[static_cast<size_t>(ControlFlagType::CanTouch)] = *can_touch;
  if (can_click) m_ControlFlags[static_cast<size_t>(ControlFlagType::CanClick)] = *can_click;
  if (can_raycast) m_ControlFlags[static_cast<size_t>(ControlFlagType::CanRaycast)] = *can_raycast;
  m_ControlFlags[static_cast<size_t>(ControlFlagType::Init)] = true;
}

void CityController::Scroll(float /*velocity*/) { NotBuiltYet("CityController::Scroll"); }
void CityController::Scroll(float /*index*/, float /*duration*/, bool /*can_out_of_scroll*/, Ease /*ease*/) {
  NotBuiltYet("CityController::Scroll");
}
void CityController::StageWarpTo(float /*index*/) { NotBuiltYet("CityController::StageWarpTo"); }
void CityController::SetCityScrollSensitivity(float /*value*/) {}
void CityController::SetCityScrollDecelerationRate(float /*value*/) {}
void CityController::SetCityScrollMovement(ScrollPositionController::MovementType /*movement*/) {}
void CityController::DisableCityScrollSnap() {}
void CityController::RevertCityScrollSetting() {}
void CityController::HideStageRoot() { NotBuiltYet("CityController::HideStageRoot"); }
void CityController::RestoreShowStageRoot() { NotBuiltYet("CityController::RestoreShowStageRoot"); }
void CityController::ShowObjectInPerspectiveCamera(Ref<SceneObject> /*obj*/,
                                                   std::optional<Types::Posture> /*local_posture*/) {}
void CityController::HideStageItemIcon(int /*stage_order_id*/, int /*item_id*/) {}
void CityController::ShowStageButtonStar() {}
void CityController::HideStageButtonStar() {}
void CityController::SetEventIcon(const std::map<int, EventIcon>& /*icons*/) {}
void CityController::ClearEventIcon() {}
void CityController::UpdateNextCitySprite() {}
void CityController::ShowPrevCityIcon() {}
void CityController::HidePartner() {}
void CityController::SetPartnerAnimeDirect(PATNER_ANIMIDX /*idx*/) {}
void CityController::ResetPartnerAnimeDirect() {}
void CityController::EnableBlur() {}
void CityController::DisableBlur() {}
void CityController::ShowStoryDemoObject() {}
void CityController::HideStoryDemoObject() {}
void CityController::RevertScrollOnExitExecStoryDemo() {
  NotBuiltYet("CityController::RevertScrollOnExitExecStoryDemo");
}
void CityController::InvisibleLandmarkUntilExit(const std::string& /*id*/, StateMode /*mode*/) {
  NotBuiltYet("PhotogramController.SetVisibleLandmark");
}
void CityController::RestoreSetting() {}
void CityController::RestoreCommonSetting() {}
void CityController::DestroyDebugContentsIfNeed() {}
void CityController::SuspendLandingMode() { CityObject::SuspendLandingMode(); }
void CityController::SuspendTakeOffMode() { CityObject::SuspendTakeOffMode(); }

Task<> CityController::SetPartnerAsync(AddressableKeyEnum key, bool /*replace*/, bool /*is_force*/,
                                       std::string /*instance_name*/, CancellationToken /*ct*/) {
  m_AvatarKey = key;
  NotBuiltYet("CityController::SetPartnerAsync");
  co_return;
}

Task<> CityController::SetInitialRewardIconAsync(std::map<int, std::vector<int>> /*dict*/, CancellationToken /*ct*/) {
  NotBuiltYet("CityController::SetInitialRewardIconAsync");
  co_return;
}

Task<> CityController::SetInitialUserIconAsync(std::map<int, std::shared_ptr<Data::User::UserInfoOther>> /*dict*/,
                                               CancellationToken /*ct*/) {
  NotBuiltYet("CityController::SetInitialUserIconAsync");
  co_return;
}

Task<> CityController::PlayInitialRewardIconCompleteAsync(int /*stage_order_id*/, int /*item_id*/,
                                                          CancellationToken /*ct*/) {
  NotBuiltYet("CityController::PlayInitialRewardIconCompleteAsync");
  co_return;
}

Task<> CityController::OnCity_Enter() { return DefaultEnter(); }
Task<> CityController::OnPhotogram_Enter() {
  NotBuiltYet("the map's photo mode");
  return DefaultEnter();
}
Task<> CityController::OnAutoStalkMoveStage_Enter() { return DefaultEnter(); }
Task<> CityController::OnLandingIn_Enter() { return DefaultEnter(); }
Task<> CityController::OnLandingMiddle_Enter() { return DefaultEnter(); }
Task<> CityController::OnLandingOut_Enter() { return DefaultEnter(); }
Task<> CityController::OnStoryDemo_Enter() { return DefaultEnter(); }
Task<> CityController::OnInspectionReward_Enter() { return DefaultEnter(); }
Task<> CityController::OnInspectionShowStageButtonStep_Enter() { return DefaultEnter(); }
Task<> CityController::OnOpenPhotoMode_Enter() { return DefaultEnter(); }

REGISTER_COMPONENT(CityController);

}  // namespace jorvel
