// The state machine: the table of states, the two-phase change with its history, the control switches, and the ways
// out of the scene.
#include "game/city/scene/city_scene_controller.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/prefab/fields.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/city/layout/city_layout.h"
#include "game/city/map/city_controller.h"
#include "game/core/define/jorvel.h"
#include "game/core/variables/variables.h"
#include "game/flow/states/screen_states.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/ui/bars/cockpit_footer.h"
#include "game/ui/bars/cockpit_header.h"

namespace jorvel {

// A request goes through ChangeMode, which shuts further changes, sends the old state's exit
// through one subject and then lets EnterState send the new state's enter through another; the
// dispatchers turn these into handler calls. Two flags join the halves: m_CanEnterState says that
// the old state has let go, and m_CanChangeMode stays false until the running handler hands over
// through PassTo or EndState. The subscriptions made in Awake therefore have to exist before the
// first change. Leaving for another game state goes around this machine and leaves the mode and
// its history untouched.
REGISTER_COMPONENT(CitySceneController);

// The object references are marked optional, while the numbers, positions and frame ranges are
// not. m_SceneVariable is missing from the list because Awake looks it up on the object itself.
void CitySceneController::Describe(ComponentFields<CitySceneController>& f) {
  f("m_UICamera", &CitySceneController::m_UICamera).Optional();
  f("m_DefaultCanvas", &CitySceneController::m_DefaultCanvas).Optional();
  f("m_Forward", &CitySceneController::m_Forward).Optional();
  f("m_Middle", &CitySceneController::m_Middle).Optional();
  f("m_Backward", &CitySceneController::m_Backward).Optional();
  f("m_ChangePhotographModeEffectSpeed", &CitySceneController::m_ChangePhotographModeEffectSpeed);
  f("m_PhotographingEffectSpeed", &CitySceneController::m_PhotographingEffectSpeed);
  f("m_ShutterEffectStartFrame", &CitySceneController::m_ShutterEffectStartFrame);
  f("m_ShutterEffectFinishFrame", &CitySceneController::m_ShutterEffectFinishFrame);
  f("m_InOutEffectCityInPosition", &CitySceneController::m_InOutEffectCityInPosition);
  f("m_InOutEffectWindowStartFrame", &CitySceneController::m_InOutEffectWindowStartFrame);
  f("m_InOutEffectTolbyStartFrame", &CitySceneController::m_InOutEffectTolbyStartFrame);
  f("m_InOutEffectWindowEndFrame", &CitySceneController::m_InOutEffectWindowEndFrame);
  f("m_InOutEffectPartnerHideFrame", &CitySceneController::m_InOutEffectPartnerHideFrame);
  f("m_InOutEffectPopHouseFrame", &CitySceneController::m_InOutEffectPopHouseFrame);
  f("m_InOutEffectPopTolbyFrame", &CitySceneController::m_InOutEffectPopTolbyFrame);
  f("m_InOutEffectThumbsUpFrame", &CitySceneController::m_InOutEffectThumbsUpFrame);
  f("m_InOutEffectSilhouetteCloseFrame", &CitySceneController::m_InOutEffectSilhouetteCloseFrame);
  f("m_InOutWindowMecanim", &CitySceneController::m_InOutWindowMecanim).Optional();
  f("m_InOutLoadingMecanim", &CitySceneController::m_InOutLoadingMecanim).Optional();
  f("m_InOutEffectTolbyDelayTime", &CitySceneController::m_InOutEffectTolbyDelayTime);
  f("m_ScrollTimeOnStepStage", &CitySceneController::m_ScrollTimeOnStepStage);
  f("m_ScrollTimeOnLastStage", &CitySceneController::m_ScrollTimeOnLastStage);
  f("m_SubscribeScheduleSecondInterval", &CitySceneController::m_SubscribeScheduleSecondInterval);
  f("m_NextCityLoadWindowAnim", &CitySceneController::m_NextCityLoadWindowAnim).Optional();
  f("m_NextCityLoadWindowGO", &CitySceneController::m_NextCityLoadWindowGO).Optional();
  f("m_FadingEffect", &CitySceneController::m_FadingEffect).Optional();
}

// Built once, on the first call. Rows are found by mode, so their order carries no meaning, but a
// mode needs its row: without one it would be entered and recorded with no handler to open changes
// again.
const std::vector<CitySceneController::StateRow>& CitySceneController::StateTable() {
  using C = CitySceneController;
  using enum StateMode;
  // The return type of a handler picks the variant's alternative: OnCity_Enter returns a Task<>
  // and becomes an AsyncEnter, OnHeartShop_Enter returns void and becomes a PlainEnter. Changing a
  // handler from one kind to the other needs no edit here.
  static const std::vector<StateRow> table{
      {Initialize, &C::OnInitialize_Enter},
      {City, &C::OnCity_Enter},
      {Photogram, &C::OnPhotogram_Enter},
      {ChangeTimeZone, &C::OnChangeTimeZone_Enter},
      {GotoPuzzle, &C::OnGotoPuzzle_Enter},
      {HeartShop, &C::OnHeartShop_Enter},
      {Shop, &C::OnShop_Enter},
      {ToDo, &C::OnToDo_Enter},
      {Menu, &C::OnMenu_Enter},
      {SouvenirBox, &C::OnSouvenirBox_Enter},
      {Map, &C::OnMap_Enter},
      {Mail, &C::OnMail_Enter},
      {MyRoom, &C::OnMyRoom_Enter},
      {BuyHeart, &C::OnBuyHeart_Enter},
      {BuyCoin, &C::OnBuyCoin_Enter},
      {StarTrunk, &C::OnStarTrunk_Enter},
      {StoryDemo, &C::OnStoryDemo_Enter},
      {ZephlinIn, &C::OnZephlinIn_Enter},
      {ZephlinOut, &C::OnZephlinOut_Enter},
      {LoadNextCity, &C::OnLoadNextCity_Enter},
      {GiveSouvenirBox, &C::OnGiveSouvenirBox_Enter},
      {OpenNightMode, &C::OnOpenNightMode_Enter},
      {ShowDialogAchieveReward, &C::OnShowDialogAchieveReward_Enter},
      {ShowRemainRewards, &C::OnShowRemainRewards_Enter},
      {ShowLostItems, &C::OnShowLostItems_Enter},
      {ShowDialogBeginBoostRush, &C::OnShowDialogBeginBoostRush_Enter},
      {BoostRush, &C::OnBoostRush_Enter},
      {ShowDialogBeginPresentCarnival, &C::OnShowDialogBeginPresentCarnival_Enter},
      {PresentCarnival, &C::OnPresentCarnival_Enter},
      {Tutorial, &C::OnTutorial_Enter},
      {GiveCoinHeart, &C::OnGiveCoinHeart_Enter},
      {BecomeHollinFriend, &C::OnBecomeHollinFriend_Enter},
      {WatchVideoAd, &C::OnWatchVideoAd_Enter},
      {BeginAftermathOfJorvelMode, &C::OnBeginAftermathOfJorvelMode_Enter},
      {ShowDialogEndOfJorvelMode, &C::OnShowDialogEndOfJorvelMode_Enter},
      {GotoTitle, &C::OnGotoTitle_Enter},
      {ShowCityNameCurtain, &C::OnShowCityNameCurtain_Enter},
      {Notice, &C::OnNotice_Enter},
      {OpenPhotoMode, &C::OnOpenPhotoMode_Enter},
      {ShowDialogGuidanceMigrateID, &C::OnShowDialogGuidanceMigrateID_Enter},
      {ShowDialogStartJorvelMode, &C::OnShowDialogStartJorvelMode_Enter},
      {InspectionReward, &C::OnInspectionReward_Enter},
      {ShowDialogMigrate, &C::OnShowDialogMigrate_Enter},
      {NeedUpdateGoToTitle, &C::OnNeedUpdateGoToTitle_Enter},
      {MaintenanceGoToTitle, &C::OnMaintenanceGoToTitle_Enter},
      {ShowDialogOpenNewCity, &C::OnShowDialogOpenNewCity_Enter},
      {ShowAppUpdate, &C::OnShowAppUpdate_Enter},
      {NoticeSomethingPossibleEffect, &C::OnNoticeSomethingPossibleEffect_Enter},
      {OfferCheckMode, &C::OnOfferCheckMode_Enter},
      {ShowRankingChangeEffect, &C::OnShowRankingChangeEffect_Enter},
      {ShowDialogGoOvertimeRanking, &C::OnShowDialogGoOvertimeRanking_Enter},
      {ShowDialogBeginRanking, &C::OnShowDialogBeginRanking_Enter},
      {ShowDialogEndOfRanking, &C::OnShowDialogEndOfRanking_Enter},
      {JorvelRanking, &C::OnJorvelRanking_Enter},
      {ShowDialogGuidanceNightMode, &C::OnShowDialogGuidanceNightMode_Enter},
      {ShowDialogOpenNewNightMode, &C::OnShowDialogOpenNewNightMode_Enter},
      {ShowDialogGuidanceDayMode, &C::OnShowDialogGuidanceDayMode_Enter},
      {ShowDialogReviewOffer, &C::OnShowReviewOfferPopup_Enter},
      {ShowDialogShareOffer, &C::OnShowShareOfferPopup_Enter},
      {VerifyResourceDownload, &C::OnVerifyResourceDownload_Enter},
      {InspectionShowStageButtonStep, &C::OnInspectionShowStageButtonStep_Enter},
      {ShowWelcomeBackPopup, &C::OnShowWelcomeBackPopup_Enter},
      {ShowCampaignPopup, &C::OnShowCampaignPopup_Enter},
      {ShowDialogAugmentedRealityResource, &C::OnShowDialogAugmentedRealityResource_Enter},
      {ShowDialogLoginBonus, &C::OnShowDialogLoginBonus_Enter},
      {ShowDialogLoginBonusDirect, &C::OnShowDialogLoginBonusDirect_Enter},
      {EventStartTransition, &C::OnEventStartTransition_Enter},
      {ForceInfinityHeartEffect, &C::OnForceInfinityHeartEffect_Enter},
      {DailySale, &C::OnDailySale_Enter},
      {ForceGotoPuzzle, &C::OnForceGotoPuzzle_Enter},
  };
  return table;
}

void CitySceneController::Awake() {
  m_SceneVariable = GetComponent<SceneVariables>();
  SceneVariables::SetInstance(m_SceneVariable);
  m_OnDestroy = DestructionOf(Ref<Component>(this));
  // Both dispatchers must listen before the first change below. Without the exit one nothing would
  // set m_CanEnterState, and without the enter one no handler would run.
  RxDisposable() += m_OnStateEnter.Subscribe(this, [this](StateMode mode) { DispatchEnter(mode); });
  RxDisposable() += m_OnStateExit.Subscribe(
      this, [this](const std::pair<StateMode, StateMode>& change) { DispatchExit(change.first, change.second); });
  // The state's subscriptions are otherwise dropped only by the next change, and ChangeMode
  // refuses any change once the scene is destroyed.
  RxDisposable() += m_OnDestroy.Subscribe(this, [this] { m_StateDisp.Dispose(); });
  // The flag starts out false, so a change asked for before this point is ignored. Initialize is
  // entered from None, which thus becomes the oldest entry of the history.
  m_CanChangeMode = true;
  ChangeMode(StateMode::Initialize);
}

void CitySceneController::ChangeMode(StateMode mode) {
  if (!m_CanChangeMode || mode == StateMode::None || IsDestroyed()) return;
  // Lowered before the exit is announced, because most exits raise it again inside that very call;
  // lowering it afterwards would wipe out their answer and leave the change waiting.
  m_CanEnterState = false;
  // Shut before the exit handlers run, so that one of them asking for another change cannot start
  // a second change inside this one.
  m_CanChangeMode = false;
  // mMode still names the old state while the exit handlers run. Going from Shop to City sends
  // {Shop, City}, the default exit raises the flag at once, and City is entered before this call
  // returns.
  m_OnStateExit.OnNext({mMode, mode});
  if (m_CanEnterState) return EnterState(mode);
  // Only photo mode takes time to leave.
  StartRoutine([this, mode]() -> Task<> {
    co_await WaitUntil([this] { return m_CanEnterState; });
    EnterState(mode);
  });
}

void CitySceneController::EnterState(StateMode mode) {
  // Cleared before the new handler runs; any later, and it would drop what that handler has just
  // subscribed.
  m_StateDisp.Clear();
  // The state being left goes to the front, so this has to come before mMode is overwritten.
  m_StateHistory.insert(m_StateHistory.begin(), mMode);
  mMode = mode;
  // A handler that hands over before returning lands here. If GiveCoinHeart passes to City at
  // once, the inner call records GiveCoinHeart, sets mMode to City and returns; the loop below
  // enters City after the first handler has unwound. Whatever that handler does after handing over
  // thus still runs before City's handler.
  if (mEntering) {
    mEnterAgain = true;
    return;
  }
  mEntering = true;
  do {
    // Reset before the handler is called, since the handler itself may set it. mMode is read
    // afresh on each turn, so the loop enters the newest state.
    mEnterAgain = false;
    m_OnStateEnter.OnNext(mMode);
  } while (mEnterAgain && !IsDestroyed());
  mEntering = false;
}

// Every way out has to end with m_CanEnterState raised, or the change waits for good. City and
// StoryDemo get no help with that here, so their exit handlers must raise it themselves.
void CitySceneController::DispatchExit(StateMode from, StateMode to) {
  switch (from) {
    case StateMode::City: OnCity_Exit(to); break;
    case StateMode::Photogram:
      StartTask([this, to]() -> Task<> {
        co_await OnPhotogram_Exit(to);
        m_CanEnterState = true;
      });
      break;
    case StateMode::StoryDemo: OnStoryDemo_Exit(to); break;
    // Also covers None, the mode before Initialize, so that the very first change goes through
    // without waiting.
    default: m_CanEnterState = true; break;
  }
}

void CitySceneController::DispatchEnter(StateMode mode) {
  const std::vector<StateRow>& table = StateTable();
  const auto row = std::ranges::find(table, mode, &StateRow::mode);
  if (row == table.end()) return;
  if (const PlainEnter* plain = std::get_if<PlainEnter>(&row->enter)) return (this->*(*plain))();
  // The lambda keeps its own copy of the member pointer, as the local iterator is gone once this
  // function returns.
  StartTask([this, enter = std::get<AsyncEnter>(row->enter)] { return (this->*enter)(); });
}

// Changes must be opened first, because ChangeMode drops a request while they are shut; it shuts
// them again for the next state. Passing None enters nothing and leaves the current state in place
// with changes open.
void CitySceneController::PassTo(StateMode next) {
  m_CanChangeMode = true;
  SetStability();
  ChangeMode(next);
}

void CitySceneController::EndState(const std::string& tokenKey, StateMode next) {
  if (!tokenKey.empty()) CancelAsync(tokenKey);
  // Done before handing over, since the next handler can run inside PassTo: clearing afterwards
  // would undo any automatic move which that handler had just asked for.
  ClearMapAutoMoves();
  PassTo(next);
}

void CitySceneController::ClearMapAutoMoves() {
  // There is no controller to clear when the city has no map.
  if (!m_CityCtrl) return;
  m_CityCtrl->CanAutoStalkStagePlan = false;
  m_CityCtrl->CanAutoSnapNearStageInCityMode = false;
}

// After None, Initialize, City, Shop and City again, the history reads Shop, City, Initialize,
// None. Shop then gives 1, Menu gives -1, and City gives 0 with the current state counted or 2
// without it. Only the latest time a state was left counts.
int CitySceneController::GetLastTransitionNum(StateMode state, bool contains_now_state) const {
  if (state == mMode && contains_now_state) return 0;
  const auto found = std::ranges::find(m_StateHistory, state);
  if (found == m_StateHistory.end()) return -1;
  return static_cast<int>(found - m_StateHistory.begin()) + 1;
}

void CitySceneController::SetChildrenControl(std::optional<bool> can_user_scroll, std::optional<bool> can_touch,
                                             std::optional<bool> can_click, std::optional<bool> can_raycast,
                                             std::optional<bool> can_ctrl_ui) {
  if (m_CityCtrl) m_CityCtrl->SetControl(can_user_scroll, can_touch, can_click, can_raycast);
  // Tests whether the switch was given, not its value: an empty one stops here, while false goes
  // on and turns the buttons off. The map's four switches have already been passed on by then.
  if (!can_ctrl_ui) return;
  if (m_CityLayout) m_CityLayout->SetButtonColliderEnable(*can_ctrl_ui);
  static const CockpitFooter::ContentsList footerContents{CockpitFooter::Contents::Mail, CockpitFooter::Contents::ToDo,
                                                          CockpitFooter::Contents::MyRoom,
                                                          CockpitFooter::Contents::Shop, CockpitFooter::Contents::Menu};
  // The header and the footer are loaded separately, so either may still be absent when a state
  // sets its controls; the one that is there is switched all the same.
  if (*can_ctrl_ui) {
    if (m_Header) m_Header->EnableContentsButtonCollider(CockpitHeader::Contents::All);
    if (m_Footer) m_Footer->EnableContents(footerContents);
  } else {
    if (m_Header) m_Header->DisableContentsButtonCollider(CockpitHeader::Contents::All);
    if (m_Footer) m_Footer->DisableContents(footerContents);
  }
}

// True means that the change has been asked for, not that it is complete. The player's record must
// be loaded, as it is written to without a check.
bool CitySceneController::TransitionOtherGameState(GameStateManager::GameStateType state,
                                                   GameStateManager::FadeType fade,
                                                   GameStateManager::TipsDisplay tips) {
  if (state == GameStateManager::GameStateType::City) return false;
  // Has to happen while the city's view still stands, before the next game state is requested.
  if (state == GameStateManager::GameStateType::Collection) KeepPhotoModeForTheRoom();
  Data::UserData::Instance().mPlayer->HasShowNoticePopup = true;
  GameStateManager& states = GameStateManager::Instance();
  // The fade is set before the change is requested, so that the request finds it in place.
  states.SetFadeParam(Define::Jorvel::FADE_COLOR_TIPS00, GameStateManager::kFadeSeconds, GameStateManager::Mask::NONE,
                      fade, tips);
  states.SetNextGameState(state, false, true);
  return true;
}

Task<> CitySceneController::WaitInitAsync(CancellationToken ct) {
  if (mIsInit) co_return;
  // Set before the cancellation check and the wait. A second call made during the fade returns at
  // once without waiting for it, and a cancelled call still leaves the scene marked as
  // initialised.
  mIsInit = true;
  ct.ThrowIfCancelled();
  GameStateManager& states = GameStateManager::Instance();
  if (const Ref<GameStateCity> city = states.GameState.As<GameStateCity>()) {
    // The city state is tested again on each poll because it may go away during the wait; then
    // only the manager's own busy flag counts. Under any other game state the wait is skipped
    // altogether.
    co_await WithCancellation(ct, WaitWhile([city, &states] { return (city && city->IsBusy()) || states.IsBusy(); }));
  }
}

}  // namespace jorvel
