// The City state: the hub to which nearly every state returns. Each run prepares the screen, then walks a fixed
// cascade of what is due, and hands over to the first that holds; with nothing due it stays, and waits for the player.
#include "engine/async/timeless_wait.h"
#include "engine/input/input.h"
#include "game/actionlog/action_log_manager.h"
#include "game/ads/video_ads_manager.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/city/city_constants.h"
#include "game/city/layout/city_layout.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_journey.h"
#include "game/core/time/date_time_util.h"
#include "game/events/campaign/campaigns.h"
#include "game/events/login_bonus.h"
#include "game/events/missions/mission_manager.h"
#include "game/flow/game_main.h"
#include "game/master/manifests.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/items/item.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/shop_manager.h"
#include "game/social/mail/mail_data_manager.h"
#include "game/ui/bars/cockpit_footer.h"
#include "game/ui/bars/cockpit_header.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {
namespace {

using Define::City::TimeZone;
using Define::TutorialFlag::Id;
using StateMode = CitySceneController::StateMode;

constexpr ShopManager::ShopId kVideoAdOffer{1500};

bool IsDone(Id tutorial) { return ThePlayer().TutorialFlag.IsOn(tutorial); }
bool IsOnline() { return !GameMain::Instance().OfflineMode; }

int DisplayOf(int stageId) { return StageIDHelper::StageIDToDisplayID(stageId); }

// A latest stage of 0 means nothing is cleared yet, so it fails even against a low bar. Both sides
// are turned into display IDs before the comparison; raw stage IDs are not compared with each
// other.
bool HasClearedAtLeast(int stageId) {
  const int latest = ThePlayer().mLatestClearStageID;
  return latest != 0 && DisplayOf(latest) >= DisplayOf(stageId);
}

bool IsCompactDownload() { return ThePlayer().DLResMode == Define::Jorvel::DownloadResourceMode::Compact; }

// True for a story that is queued and also for one whose PlayingStoryID was left set. OnCity_Enter
// uses it to hold the layout back, and DueInTheCity to start the story, so both must go by the
// same test.
bool IsStoryPending() {
  const Data::User::StoryDemoSaves& stories = *TheSave().mStoryDemos;
  return stories.HasReserve() || stories.PlayingStoryID != Data::User::StoryDemoSaves::STORY_ID_NONE;
}

}  // namespace

// The next state is only noted while the run goes on; the mission work, the flags and the controls
// are settled first, and ChangeMode comes last. Members of the map, header, footer and layout are
// tested before use because each may be absent.
Task<> CitySceneController::OnCity_Enter() {
  const auto [key, ct] = GetCancellationToken();
  // Needed only until the scene has become stable. A missing map ends the wait at once, so the hub
  // also runs without one.
  if (!m_IsStability) co_await WithCancellation(ct, WaitUntil([this] { return !m_CityCtrl || m_CityCtrl->IsInit(); }));
  // Input stays off for the whole preparation. SubscribeIdle turns it on again, and only when
  // nothing is due, so a tap cannot compete with a state that is about to start.
  SetChildrenControl(false, false, false, false, std::nullopt);
  if (m_CityCtrl) m_CityCtrl->ChangeMode(CityObject::StateMode::City, true);
  if (m_Header) m_Header->Show();
  if (m_Footer) m_Footer->Show();
  if (m_CityLayout) m_CityLayout->Show();
  co_await WithCancellation(ct, WaitWhile([this] { return m_CityCtrl && m_CityCtrl->IsBusy(); }));
  const std::shared_ptr<Data::User::CitySave> citySave = TheSave().mCitys->GetCitySaveData(ThePlayer().mCurrentCityID);

  if (m_CanWaitFadeInCityMode) co_await CityJourney::FadeInAndWait(ct);
  co_await FinishLeftShutter(ct);
  // The layout is kept away when a plan, a story or the city's name curtain is still to come,
  // since the cascade would soon cover it. Its appearance is started and not awaited, so the
  // cascade goes on meanwhile.
  if (m_CityLayout && m_AutoShowLayoutInCityMode && m_AfterTheNextModePlan == StateMode::None && !IsStoryPending() &&
      citySave->IsWatchCityNameCurtain) {
    if (m_CityCtrl && m_CityCtrl->CanStepGotoPuzzle() && m_AutoShowStageButtonInCityMode) BringOutStageButton();
    StartTask(m_CityLayout->AppearAsync());
  }
  // Must come before the cascade: DueInTheCity gives the souvenir box only when this queue is
  // empty, and starts the Tutorial state when it is not.
  co_await QueueDueTutorials(ct);
  PrepareVideoAdButton();
  // Counts are added up, not replaced, because ShowLostItems stands far down the cascade and
  // several runs may pass before it is reached. If 2 of an item are lost in one run and 1 in a
  // later one, the entry holds 3.
  for (const auto& [item, count] : TheSave().mItem->CheckAllItemDeadline()) m_LostItems[item] += count;
  // The offer and the campaign are chosen anew by the cascade. Clearing them keeps a choice of an
  // earlier run from lingering when this run stops before reaching them.
  mOfferSaleItem = nullptr;
  mCampaignManifest = nullptr;

  const std::optional<StateMode> next = co_await WalkCascade(citySave, ct);
  // The idle handlers and the controls come only with a stay; a run that hands over never opens
  // the hub to input.
  if (!next) SubscribeIdle();

  MissionManager& missions = MissionManager::Instance();
  if (!missions.IsCheckingMission()) missions.ResumeCheckMissions();
  missions.UpdateEventMission_Login([](int eventId) { MissionManager::Instance().LoginWhileEventValid(eventId); });
  // A name equal to PL plus the friend code does not count as the player's own: with the code 123,
  // PL123 reports nothing, and another name reports the name mission.
  if (ThePlayer().UserName != "PL" + ThePlayer().FriendCode) missions.MyPageNameChange();
  CancelAsync(key);
  // Both flags suppress showing for a single run. Whoever clears them does so before entering, and
  // they return to true here once the checks above have read them.
  m_AutoShowStageButtonInCityMode = true;
  m_AutoShowLayoutInCityMode = true;
  m_CanChangeMode = true;
  if (m_CityLayout) m_CityLayout->SetCanPressVideoAdButton(true);
  SetStability();
  // Has to stay last. OnCity_Exit takes back the permission to press the video ad button, so
  // granting that after the change could leave it pressable in the next state.
  if (next) ChangeMode(*next);
}

void CitySceneController::OnCity_Exit(StateMode /*next*/) {
  SetChildrenControl(false, false, false, false, std::nullopt);
  if (m_CityLayout) m_CityLayout->SetCanPressVideoAdButton(false);
  m_CanEnterState = true;
}

// Only queues; the Tutorial state shows them later. A tutorial already marked done is left out,
// and the queue holds no duplicates, so running this on each return to the hub is harmless.
Task<> CitySceneController::QueueDueTutorials(CancellationToken ct) {
  const auto queue = [this](Id tutorial) {
    if (std::ranges::find(mTutorialRequests, tutorial) == mTutorialRequests.end())
      mTutorialRequests.push_back(tutorial);
  };
  const Data::User::Player& player = ThePlayer();
  const Data::User::Item& items = *TheSave().mItem;
  if (!IsDone(Id::MAP_DEADLINE2) &&
      items.GetEarliestItemDeadline() - DateTimeUtil::NowSeconds() <= Define::TutorialFlag::THR_DEADLINE2_REMAINTIME) {
    queue(Id::MAP_DEADLINE2);
  }
  if (!IsDone(Id::MAP_NIGHTMODE1) && player.OtherFlag.IsOn(Define::OtherFlag::Id::OpenNightMode)) {
    queue(Id::MAP_NIGHTMODE1);
  }
  // The search is repeated here although queue makes it too, because of the delay below. Without
  // it, each run with the tutorial still waiting in the queue would pause again.
  if (!IsDone(Id::MAP_NIGHTMODE2) &&
      std::ranges::find(mTutorialRequests, Id::MAP_NIGHTMODE2) == mTutorialRequests.end() &&
      player.mCurrentTimeZone == TimeZone::Night) {
    queue(Id::MAP_NIGHTMODE2);
    co_await WithCancellation(ct, WaitRealSeconds(Define::City::UNIQUE_TUTORIAL_DELAY_TIME));
  }
  if (!IsDone(Id::MAP_JORVELMODE3) && player.mCurrentCityID == Define::City::CITY_ID_JORVEL) queue(Id::MAP_JORVELMODE3);
  const auto citySave = TheSave().mCitys->GetCitySaveDataIfExists(player.mCurrentCityID);
  // Held back while this city still has a souvenir box to give. The cascade gives the box only
  // with an empty queue, so queueing the tutorial first would block the very scene it belongs to.
  // A city without a save has no such scene pending.
  if (!IsDone(Id::MAP_SOUVENIR) && items.HasSouvenirBox() &&
      std::ranges::find(mTutorialRequests, Id::MAP_SOUVENIR) == mTutorialRequests.end() &&
      (!citySave || !citySave->CanWatchGiveSouvenirBox())) {
    queue(Id::MAP_SOUVENIR);
  }
  // Compares with the number of friends a player has by default, so the tutorial waits for the
  // first one gained beyond them.
  if (!IsDone(Id::MAP_HFRIEND) &&
      static_cast<int>(player.FriendHollinCharacterList.size()) > m_DefaultHollinFriendsCount) {
    queue(Id::MAP_HFRIEND);
  }
}

void CitySceneController::PrepareVideoAdButton() {
  if (!m_CityLayout) return;
  if (!IsOnline()) return m_CityLayout->HideVideoAdButton();
  VideoAdsManager& ads = VideoAdsManager::Instance();
  const bool offered = ShopManager::GetSpecialOfferItemByShopId(kVideoAdOffer) != nullptr;
  // With a video ready, the button follows the offer. With none ready, one is requested only if
  // there is an offer for it, and the button stays as it is; a later run of the hub can then show
  // it.
  if (ads.CanPlay(VideoAdsManager::UseType::Present)) {
    offered ? m_CityLayout->ShowVideoAdButtonAsync({}) : m_CityLayout->HideVideoAdButton();
  } else if (offered) {
    ads.Request(VideoAdsManager::UseType::Present);
  }
}

// The groups are asked in turn, and a later one is not even evaluated once an earlier one has
// something due. That matters because the later ones have effects of their own, such as spending
// one-time requests, which must not happen for a state that is not entered. The save is held by
// shared pointer, which keeps it alive across the waits.
Task<std::optional<StateMode>> CitySceneController::WalkCascade(std::shared_ptr<Data::User::CitySave> citySave,
                                                                CancellationToken ct) {
  if (const std::optional<StateMode> due = co_await DueInTheCity(std::move(citySave), ct)) co_return due;
  if (const std::optional<StateMode> due = DueForTheGame()) co_return due;
  co_return co_await DueNews(ct);
}

// Lets a planned walk of the map finish before a state that needs the player in place takes over.
// A missing map counts as no plan.
Task<> CitySceneController::WaitForStalkPlan(CancellationToken ct) {
  co_await WithCancellation(ct, WaitWhile([this] { return m_CityCtrl && m_CityCtrl->HasAutoStalkStagePlan(); }));
}

// The order of the checks is the priority: moving one changes what the player sees first. A check
// that returns leaves the ones below for the next run, so whatever made it true has to be cleared
// here or by the state itself, or the hub would hand over to it again and again.
Task<std::optional<StateMode>> CitySceneController::DueInTheCity(std::shared_ptr<Data::User::CitySave> citySave,
                                                                 CancellationToken ct) {
  Data::User::Player& player = ThePlayer();
  Data::User::StoryDemoSaves& stories = *TheSave().mStoryDemos;
  if (citySave->CanWatchLandingEffect()) co_return StateMode::ZephlinIn;
  if (citySave->ReceivedEffectRewardItem.contains(player.CurrentStageOrderID())) {
    co_await WaitForStalkPlan(ct);
    co_return StateMode::ShowDialogAchieveReward;
  }
  if (IsStoryPending()) {
    // A story that was cut off while playing is reserved again with its own step settings and
    // marked as an interruption, so that the StoryDemo state finds a reservation in both cases.
    if (stories.PlayingStoryID != Data::User::StoryDemoSaves::STORY_ID_NONE) {
      stories.ReserveStory(stories.PlayingStoryID, {.canStep = stories.CanStepStage,
                                                    .canBeforeMove = stories.CanBeforeMoveTargetStage,
                                                    .interrupt = true,
                                                    .canResumeRetry = true});
    }
    co_await WaitForStalkPlan(ct);
    co_return StateMode::StoryDemo;
  }
  if (!citySave->IsWatchCityNameCurtain) co_return StateMode::ShowCityNameCurtain;
  if (m_AfterTheNextModePlan == StateMode::InspectionReward) {
    co_await WaitForStalkPlan(ct);
    // Spending the plan here keeps the next run from inspecting the reward again, and lets the
    // layout appear, which OnCity_Enter allows only with no plan set.
    m_AfterTheNextModePlan = StateMode::None;
    co_return StateMode::InspectionReward;
  }
  if (!m_ReserveBecomeFriendHollin.empty()) co_return StateMode::BecomeHollinFriend;
  // Tutorials go first in effect: with any in the queue the box waits, though this check stands
  // above theirs.
  if (citySave->CanWatchGiveSouvenirBox() && mTutorialRequests.empty()) {
    co_return StateMode::GiveSouvenirBox;
  }
  if (m_ActiveVerifyResource != ResourceVerifyMode::Passed) {
    co_return StateMode::VerifyResourceDownload;
  }
  // All three are needed: not opened yet, the unlock flag set, and the required stage reached.
  if (!TheSave().mCitys->OpenedPhotoMode && player.OtherFlag.IsOn(Define::OtherFlag::Id::OpenPhotoMode) &&
      HasClearedAtLeast(Define::City::STAGE_ID_OPEN_PHOTOMODE)) {
    co_return StateMode::OpenPhotoMode;
  }
  if (m_AfterTheNextModePlan == StateMode::Photogram) co_return StateMode::Photogram;
  if (m_ForceGotoPuzzleMode) {
    // Cleared before handing over; otherwise coming back to the city would send the player to the
    // puzzle once more.
    m_ForceGotoPuzzleMode = false;
    co_return StateMode::ForceGotoPuzzle;
  }
  if (IsDailySaleDue()) co_return StateMode::DailySale;
  // A stage of the fifteens that was cleared from the city reveals the next step of stage buttons here: nothing else
  // would until the next launch.
  if (m_AfterTheNextModePlan == StateMode::InspectionShowStageButtonStep) {
    co_return StateMode::InspectionShowStageButtonStep;
  }
  // The step is advanced and saved before its state shows it. Setting the plan as well makes the
  // check above lead to the same state if the hub runs again before the plan is cleared.
  if (citySave->IsWatchCityNameCurtain && citySave->CanShowStageButtonStep()) {
    citySave->StepShowStageButton();
    TheSave().SaveCityData(false, true);
    m_AfterTheNextModePlan = StateMode::InspectionShowStageButtonStep;
    co_return StateMode::InspectionShowStageButtonStep;
  }
  if (IsTakeOffDue(*citySave)) co_return StateMode::ZephlinOut;
  // Last in this group, so landings, stories, rewards and take-offs come before a tutorial, which
  // keeps its place in the queue until then.
  if (!mTutorialRequests.empty() && !m_TutorialsNotShown) co_return StateMode::Tutorial;
  co_return std::nullopt;
}

// Two ways lead to a take-off: the save says its effect can be watched at the current progress, or
// the journey onward was cut short by day. After the player has gone back, neither applies.
bool CitySceneController::IsTakeOffDue(const Data::User::CitySave& citySave) const {
  if (m_JourneyWentBack) return false;
  const uint32_t progress = m_CityCtrl ? m_CityCtrl->CurrentMaxProgressStageOrderID : 0;
  if (citySave.CanWatchTakeOffEffect(static_cast<int>(progress))) return true;
  // A city that has just come within reach is offered first; the player may choose to stay.
  const Data::User::Player& player = ThePlayer();
  // Uses find because this method is const and must not insert. A missing entry and 0 both mean no
  // offer, since the lookups with [] in DueNews may have created a 0. A positive entry is an offer
  // still to make, and -1 one that OfferNewCity has already had answered; both keep this kind of
  // take-off away, so a player who said no is not flown off.
  const auto offer = m_PossibleNewCityId.find(Define::City::TimeZone::Day);
  return player.mCurrentTimeZone == Define::City::TimeZone::Day &&
         (offer == m_PossibleNewCityId.end() || offer->second == 0) &&
         TheSave().mCitys->IsJourneyCutShort(player.mCurrentCityID);
}

// Matters of the whole game, not of one city. Those that lead back to the title stand near the
// top, so that gifts, notices and offers are not started just before the scene is left.
std::optional<StateMode> CitySceneController::DueForTheGame() {
  Data::User::Player& player = ThePlayer();
  GameMain& main = GameMain::Instance();
  const std::string& code = player.MigratePassCode;
  // An empty code passes all_of as well as one of blanks only, so both count as no code. The
  // character is taken as unsigned because std::isspace is undefined for negative values.
  if (player.mLatestClearStageID != 0 && !player.AlreadyShowGuidanceMigrateIdPopup &&
      std::ranges::all_of(code, [](unsigned char c) { return std::isspace(c); }) &&
      HasClearedAtLeast(Define::City::STAGE_ID_MIGRATE_GUIDANCE) && IsOnline()) {
    return StateMode::ShowDialogGuidanceMigrateID;
  }
  if (main.RequestMaintenancePopup) return StateMode::MaintenanceGoToTitle;
  // Having accepted version 2 while the manifest asks for 3 sends the player to the title; equal
  // versions pass. One outdated version of the two is enough, and without a manifest the check is
  // skipped.
  if (const auto& settings = GameMain::Statics().mSettingManifest) {
    if (player.mTermsOfServiceVersion < settings->terms_of_service_version ||
        player.mGDPRAdVersion < settings->gdpr_ad_version) {
      return StateMode::NeedUpdateGoToTitle;
    }
  }
  if (m_IsOverflowStartUpTime) return StateMode::NeedUpdateGoToTitle;
  if (AddressablePseudo::Instance().HasUpdatableCatalog()) {
    // The same two check flags that ChooseFullDownload sets. They have to be set and the player
    // data saved before the state that leaves for the title.
    TheSave().mCitys->CanVeiryResourceInInit = true;
    player.AutoTitleResCheck = true;
    TheSave().SavePlayerData(false, true);
    return StateMode::NeedUpdateGoToTitle;
  }
  if (GameMain::Statics().mGetLoginBonusResponse && !LoginBonuses::Statics().mLoginBonusDisplayRequest.empty()) {
    return StateMode::ShowDialogLoginBonus;
  }
  if (!m_RemainRewards.empty()) return StateMode::ShowRemainRewards;
  // Stands before the coin and heart check because that state itself ends in GiveCoinHeart: gains
  // waiting now and those from the mails can then be shown together.
  if (!MailDataManager::Instance().ForceInfiniteHeartMailIDs.empty()) return StateMode::ForceInfinityHeartEffect;
  const UserDataManager& gains = UserDataManager::Instance();
  if (gains.mGainCoinRemain > 0 || gains.mGainHeartRemain > 0 || gains.mGainInfiniteHeartRemain > 0) {
    return StateMode::GiveCoinHeart;
  }
  const auto& notices = TheSave().mCitys->NoticeEffectState;
  // An empty table needs its own test, as any_of over nothing is false. So the effect is due when
  // no notices are recorded, or when at least one is still false; with all of them true the
  // cascade moves on.
  if (notices.empty() || std::ranges::any_of(notices, [](const auto& entry) { return !entry.second; })) {
    return StateMode::NoticeSomethingPossibleEffect;
  }
  if (!MailDataManager::Instance().WelcomeBackItems.empty()) return StateMode::ShowWelcomeBackPopup;
  if (!m_LostItems.empty()) return StateMode::ShowLostItems;
  // Turns an offer that could not be shown into null, so that the hub does not return to it
  // endlessly and the next candidate gets its chance.
  const auto showable = [this](std::shared_ptr<SaleItem> offer) {
    return offer && !m_OffersNotShown.contains(offer->mSaleSetting.offerid) ? offer : nullptr;
  };
  // Kept in the member rather than returned, because the result carries only the state.
  mOfferSaleItem = showable(ShopManager::GetOfferPopupItem());
  // The membership is offered when nothing else is; its conditions space the offers out.
  if (!mOfferSaleItem) mOfferSaleItem = showable(ShopManager::GetSpecialOfferItemByShopId(Define::ShopItem::ID::Vip));
  if (mOfferSaleItem) return StateMode::OfferCheckMode;
  return std::nullopt;
}

// Asked last, when neither the city nor the game has anything due. One-time requests are cleared
// as they are returned, while the others stay true until their state settles them.
Task<std::optional<StateMode>> CitySceneController::DueNews(CancellationToken ct) {
  Data::User::Player& player = ThePlayer();
  GameMain& main = GameMain::Instance();
  // Done before the ranking flags are read below, so that they reflect its result. Data is written
  // only when something was taken back.
  if (TheSave().mJorvelModeSaves->TakeBackFarRanking()) TheSave().SaveJorvelModeData();
  const Data::User::JorvelModeSaves& special = *TheSave().mJorvelModeSaves;
  const bool inSpecialCity = player.mCurrentCityID == Define::City::CITY_ID_JORVEL;
  const bool ranking = IsOnline() && special.mRankingStarted;
  if (special.IsOpen && special.OpenTime == 0) co_return StateMode::ShowDialogStartJorvelMode;
  // A reward period that has passed wins over the end of the ranking.
  if (ranking && special.mRankingRewardEndTime <= DateTimeUtil::Now()) co_return StateMode::ShowDialogGoOvertimeRanking;
  if (ranking && special.mRankingEndTime <= DateTimeUtil::Now()) co_return StateMode::ShowDialogEndOfRanking;
  // Only a positive city ID is an offer. OfferNewCity sets the entry to -1 once it is answered,
  // which lets the next run pass this check and reach the night offer.
  if (m_PossibleNewCityId[TimeZone::Day] > 0) {
    co_return StateMode::ShowDialogOpenNewCity;
  }
  if (m_PossibleNewCityId[TimeZone::Night] > 0) {
    co_return StateMode::ShowDialogOpenNewNightMode;
  }
  if (m_HasEndOfJorvelMode && inSpecialCity) {
    co_await WaitForStalkPlan(ct);
    co_return StateMode::ShowDialogEndOfJorvelMode;
  }
  if (inSpecialCity && ranking && !special.mFlag.IsOn(Data::User::JorvelModeSaves::FlagId::WatchedStartPopup)) {
    co_return StateMode::ShowDialogBeginRanking;
  }
  if (player.OtherFlag.IsOn(Define::OtherFlag::Id::OpenReviewPopup) &&
      !player.OtherFlag.IsOn(Define::OtherFlag::Id::IsWatchedReviewPopup) && !m_ReviewOfferNotShown) {
    co_return StateMode::ShowDialogReviewOffer;
  }
  // The banner must be on screen for the change to be shown on it. Without it the two ranks are
  // left different, so a later run can still show the change.
  if (inSpecialCity && ranking && special.mRankingLastMyRank != special.mRankingMyRank && m_CityLayout &&
      m_CityLayout->IsExistBanner(m_JorvelRankingBannerID)) {
    co_return StateMode::ShowRankingChangeEffect;
  }
  if (m_ShareOfferRequest) co_return StateMode::ShowDialogShareOffer;
  if (main.RequestAppUpdatePopup) co_return StateMode::ShowAppUpdate;
  if (player.HasShowNoticePopup) co_return StateMode::Notice;
  // Cleared before handing over, so the popup comes once; a boost rush requested at the same time
  // waits for the next run.
  if (m_PresentCarnivalStartPopupRequest) {
    m_PresentCarnivalStartPopupRequest = false;
    co_return StateMode::ShowDialogBeginPresentCarnival;
  }
  if (m_BoostRushStartPopupRequest) {
    m_BoostRushStartPopupRequest = false;
    co_return StateMode::ShowDialogBeginBoostRush;
  }
  mCampaignManifest = Campaigns::CheckCampaign();
  // A campaign whose popup could not be shown is remembered by ID and passed over, which keeps the
  // hub from looping on it.
  if (mCampaignManifest && !m_CampaignsNotShown.contains(mCampaignManifest->mId)) {
    co_return StateMode::ShowCampaignPopup;
  }
  // The request is spent only with a map present, and before the wait, so it leads to a stage
  // once. It comes last: choosing a stage by itself must not cut off any news above.
  if (TheSave().mCitys->CanAutoStageSelect && m_CityCtrl) {
    TheSave().mCitys->CanAutoStageSelect = false;
    co_await WaitForStalkPlan(ct);
    co_return GetDecideStageTransition(m_CityCtrl->SelectStage + 1);
  }
  co_return std::nullopt;
}

// Reached only with nothing due. The handlers are tied to m_StateDisp, and each First lets its
// handler run a single time for one stay in the hub.
void CitySceneController::SubscribeIdle() {
  const auto idle = [this] { return !IsBusy(); };
  // Each waits for what only the game's own work changes, and keeps no frame busy until it holds.
  const auto backKey = [idle] {
    return GameMain::Instance().BackKeyTrg() && idle() && PopupManager::Instance().GetActivePopupCount() == 0;
  };
  m_StateDisp += EveryFrameOfWhere(this, backKey).First().Subscribe(this, [this] { ChangeMode(StateMode::GotoTitle); });
  // Once the mail list has come, a grant among its mails sends a compact player to the full download.
  const auto mailsCame = [idle] {
    const MailDataManager& mails = MailDataManager::Instance();
    return idle() && IsCompactDownload() && mails.HaveConnected(MailDataManager::ConnectType::GetMails) &&
           !mails.IsConnecting();
  };
  m_StateDisp += EveryFrameOfWhere(this, mailsCame).First().Subscribe(this, [this] {
    if (NeedsFullDownloadForMail()) SwitchToFullDownload();
  });
  // Infinite life ends in a frame of its count, by the play time or by the clock: the end is seen in a frame that
  // runs.
  const auto infiniteLifeEnded = [] {
    const Data::User::Item& items = *TheSave().mItem;
    return items.mIsInfinityLifeState && !items.IsInfinityLifeEnable();
  };
  m_StateDisp += EveryFrameOfWhere(this, infiniteLifeEnded).First().Subscribe(this, [] {
    // Cleared and saved before the popup, so the same end is not announced again on the next visit
    // or after a restart.
    TheSave().mItem->mIsInfinityLifeState = false;
    TheSave().SaveItemData(false, true);
    PopupManager::Instance().Show(AddressableKeyEnum::EndInfinityHeartPopup, PopupManager::CloseType::Back);
    ActionLogManager::Send_item_end_infiniteheart({}, true);
  });
  if (m_CityCtrl) SubscribeIdleMap();
  if (m_Footer) SubscribeIdleFooter();
  if (m_CityLayout) {
    m_StateDisp += m_CityLayout->OnClickArrow().Where(idle).Subscribe(this, [this] { ScrollToLastUnlockedStage(); });
  }
  // Input comes on last, when the handlers above are in place to receive it.
  SetChildrenControl(true, true, true, true, true);
}

// The local reference serves only to subscribe. The handlers run later, so they go through the
// members and test them again.
void CitySceneController::SubscribeIdleMap() {
  CityController& map = *m_CityCtrl;
  m_StateDisp += map.OnUpdateScroll().Subscribe(this, [this](const std::pair<float, float>& scroll) {
    if (!m_CityCtrl || !m_CityLayout) return;
    // In this city only the automatic walk gets past here; a scroll by hand changes neither the
    // arrow nor the stage button.
    if (ThePlayer().mCurrentCityID == Define::City::CITY_ID_JORVEL &&
        m_CityCtrl->Mode() != CityObject::StateMode::AutoStalkMoveStage) {
      return;
    }
    // Any movement means the view may have left the stage, so the arrow back becomes usable and
    // the stage button goes. An update without movement only refreshes the arrow below.
    if (scroll.second != 0) {
      m_CityLayout->CanClickArrow = true;
      PutAwayStageButton();
    }
    if (ThePlayer().mCurrentCityID != Define::City::CITY_ID_JORVEL) {
      const auto save = TheSave().mCitys->GetCitySaveData(ThePlayer().mCurrentCityID);
      m_CityLayout->ProgressStageOrderId = save->GetLastUnlockStageOrderId(ThePlayer().mCurrentTimeZone);
      // Pages count from 0 and stage orders from 1: page 4 is stage 5.
      m_CityLayout->UpdateArrow(scroll.first + 1);
    } else {
      // Progress here comes from the number of clears instead of a zone's save: after 4 clears the
      // stage to play is 5.
      m_CityLayout->ProgressStageOrderId = TheSave().mJorvelModeSaves->mClearCount + 1;
    }
  });
  m_StateDisp += map.OnSelectNearStage().Subscribe(this, [this](int) { PutAwayStageButton(); });
  m_StateDisp += map.OnSelectNearCity().Subscribe(
      this, [this](Define::Jorvel::Direction2 direction) { OnSelectNearCity(direction); });
  m_StateDisp += map.OnFinishAutoMoveStage().Subscribe(this, [this](const auto&) {
    if (!m_CityCtrl) return;
    if (m_CityCtrl->CanStepGotoPuzzle()) BringOutStageButton();
    // This handler and the arrival handler below share the work by the arrow's flag: with the
    // arrow off the layout returns here, together with the controls, and with it on the layout
    // returns on arrival.
    if (m_CityLayout && !m_CityLayout->CanClickArrow) {
      SetChildrenControl(true, true, true, true, std::nullopt);
      StartTask(m_CityLayout->AppearAsync());
    }
  });
  m_StateDisp += map.OnArrivalScroll().Subscribe(this, [this](float) {
    if (m_CityLayout && m_CityLayout->CanClickArrow) StartTask(m_CityLayout->AppearAsync());
  });
}

void CitySceneController::SubscribeIdleFooter() {
  using Contents = CockpitFooter::Contents;
  // Puts the same gate in front of each footer button, so a tap that comes while the scene cannot
  // accept it is dropped, not kept for later.
  const auto bind = [this](Contents contents, auto action) {
    m_StateDisp += m_Footer->GetContentsButtonClickEvent(contents)
                       .Where([this] { return PassesSceneGate(); })
                       .Subscribe(this, action);
  };
  bind(Contents::Mail, [this] {
    // Tested at the tap, because the mails may have changed since the idle check. On a compact
    // download with a grant waiting, the mail box is not opened and the player goes to the title
    // for the full one.
    if (NeedsFullDownloadForMail()) return SwitchToFullDownload();
    m_OpenMailMode = 0;
    ChangeMode(StateMode::Mail);
  });
  bind(Contents::ToDo, [this] {
    m_OpenTodoMode = 0;
    ChangeMode(StateMode::ToDo);
  });
  bind(Contents::MyRoom, [this] { ChangeMode(StateMode::MyRoom); });
  bind(Contents::Shop, [this] {
    m_OpenShopMode = 0;
    ChangeMode(StateMode::Shop);
    // Incremented first, so the log includes this visit: after 6 earlier entries it sends 7.
    const int entries = ++TheSave().mActionLogSaves->mShopEntryNum;
    ActionLogManager::Send_enter({.type = ActionLog::ShopEntrance::CityButton, .place = 1, .total_count = entries},
                                 true);
  });
  bind(Contents::Menu, [this] { ChangeMode(StateMode::Menu); });
}

bool CitySceneController::NeedsFullDownloadForMail() {
  return IsCompactDownload() && MailDataManager::Instance().HaveGrantItem();
}

// Records the choice without leaving the scene. Once the mode is Full, NeedsFullDownloadForMail is
// false, so the same grant no longer diverts the player.
void CitySceneController::ChooseFullDownload() {
  TheSave().mCitys->CanVeiryResourceInInit = true;
  Data::User::Player& player = ThePlayer();
  player.DLResMode = Define::Jorvel::DownloadResourceMode::Full;
  player.OtherFlag.On(Define::OtherFlag::Id::VerifyDownloadResource);
  player.AutoTitleResCheck = true;
  TheSave().SavePlayerData(false, true);
}

void CitySceneController::SwitchToFullDownload() {
  // The choice must be stored before the state changes, since the full download depends on it once
  // the scene is left.
  ChooseFullDownload();
  ChangeMode(StateMode::NeedUpdateGoToTitle);
}

void CitySceneController::ScrollToLastUnlockedStage() {
  if (!m_CityLayout || !m_CityCtrl) return;
  // The arrow and the controls are switched off for the ride, so that a second tap does not start
  // another scroll over this one.
  m_CityLayout->CanClickArrow = false;
  PutAwayStageButton();
  SetChildrenControl(false, false, false, false, std::nullopt);
  const auto save = TheSave().mCitys->GetCitySaveData(ThePlayer().mCurrentCityID);
  // Stage orders start at 1 and pages at 0, so stage 12 lies on page 11.
  const float target = static_cast<float>(save->GetLastUnlockStageOrderId(ThePlayer().mCurrentTimeZone) - 1);
  // Time grows with the distance, in either direction, up to a limit. If a step took 0.1 seconds
  // and the limit were 1, then 5 pages would take 0.5 seconds and 30 pages 1 second instead of 3.
  // A map already on the target gets 0.
  const float duration =
      std::min(m_ScrollTimeOnLastStage, std::abs(m_CityCtrl->ScrollPage - target) * m_ScrollTimeOnStepStage);
  // A walk still under way is called off first, or it would pull the map along its own path during
  // the scroll.
  m_CityCtrl->CallOffWalk();
  m_CityCtrl->Scroll(target, duration, false, Ease::OutQuint);
}

}  // namespace jorvel
