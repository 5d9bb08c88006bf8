// The special mode's ranking states: the start of a ranking, its standings from the banner, the banner's move when the
// player's rank changes, the end with its reward, and the notice of a reward that was not collected in time. Each
// takes a token for its waits and leaves it uncancelled; the scene's end cancels it.
#include "engine/animation/animator.h"
#include "engine/ui/text.h"
#include "game/actionlog/action_log_manager.h"
#include "game/city/city_constants.h"
#include "game/city/layout/city_layout.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/time/date_time_util.h"
#include "game/core/variables/variables.h"
#include "game/events/popups/special_ranking_popups.h"
#include "game/flow/game_main.h"
#include "game/master/master_tables.h"
#include "game/net/api_request.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/ui/animation/animation_events.h"
#include "game/ui/sound/sound_manager.h"
#include "wire/ranking_records.h"

namespace jorvel {
namespace {

using Key = AddressableKeyEnum;
using StateMode = CitySceneController::StateMode;
using FlagId = Data::User::JorvelModeSaves::FlagId;

// Pause between the closing of the start popup and the opening of the standings.
constexpr float kAfterStartSeconds = 0.5f;

// Dereferences the save without a check, so the special mode's save has to be loaded before any of
// these states runs.
Data::User::JorvelModeSaves& Special() { return *TheSave().mJorvelModeSaves; }

// Saved at once, so that a relaunch does not open the ranking's start again.
void MarkRankingStartSeen() {
  Special().mFlag.On(FlagId::WatchedStartPopup);
  TheSave().SaveJorvelModeData();
}

// Replaces the table of the ranking's rewards, and ends once it has come, or failed to.
Task<> ReloadRankingRewards(int rewardId) {
  // Dropped before the load starts, so that a load that fails leaves no table rather than the
  // rewards of another ranking.
  Masters().mJorvelRankingRewardDatas = nullptr;
  // Shared with the callback, which may still arrive after a cancelled wait has ended this
  // coroutine.
  const auto loaded = std::make_shared<bool>(false);
  // The id is padded to three digits: 7 asks for JorvelRankingRewardData007.
  LoadMasterTable<JorvelRankingRewardDatas>(fmt::format("JorvelRankingRewardData{:03}", rewardId),
                                            [loaded](std::shared_ptr<JorvelRankingRewardDatas> table) {
                                              Masters().mJorvelRankingRewardDatas = std::move(table);
                                              *loaded = true;
                                            });
  // This wait takes no token of its own; the caller wraps the whole task in WithCancellation.
  co_await WaitUntil([loaded] { return *loaded; });
}

// Grants the rewards of the final rank and logs each. A rank beyond the table earns nothing.
void GrantRankingRewards(int rank) {
  // The ranking's end reloads the reward table before it calls this.
  const auto* row = SpecialRanking::RewardRowOf(rank);
  if (!row) {
    Log::Warning("The ranking's reward table has no row for rank {}; nothing is granted", rank);
    return;
  }
  Data::User::Item& items = *TheSave().mItem;
  // One time for the whole grant, so all its log records share the same get_id.
  const int64_t now = DateTimeUtil::NowSeconds();
  for (const RewardData& reward : row->rewarddatas) {
    // Takes the reward together with its substitute and returns the one pair to grant. From here
    // on only that pair is used, for the item count as well as for the log.
    const auto [id, count] =
        ItemHelper::CalRewardValues(reward.itemid, reward.itemvalue, reward.insteaditemid, reward.insteaditemvalue);
    // Id 0 means there is nothing to grant; the entry is skipped before it touches the items or
    // the log.
    if (id == 0) continue;
    UserDataManager::Instance().CheckAndAddEffectCoinHeart(id, count);
    // Has to be read before AddItem. The count afterwards is read back from the items rather than
    // computed, so the log shows what the player really holds.
    const int before = items.GetItemNum(id);
    items.AddItem(id, count, now);
    ActionLogManager::Send_item_gets({.item_id = id,
                                      .item_num = count,
                                      .num_before = before,
                                      .num_after = items.GetItemNum(id),
                                      .source = ActionLog::GainSource::Ranking,
                                      .source_id1 = std::to_string(rank),
                                      .get_id = now,
                                      .stage = {.stage_type = ActionLogManager::GetNowStageTypeForToDo(),
                                                .stage_id = std::to_string(ThePlayer().mCurrentStageID)}},
                                     false);
  }
}

}  // namespace

// Only the popup's first callback sets okclose. If the popup closes in another way, or fails to
// show, the standings are skipped and the scene returns to the city; the start is marked as seen
// in either case.
Task<> CitySceneController::OnShowDialogBeginRanking_Enter() {
  const auto [key, token] = GetCancellationToken();
  const auto okclose = std::make_shared<bool>(false);
  // May be null, when there is no layout or no banner yet.
  const Ref<SceneObject> banner = RankingBannerObject();
  co_await WithCancellation(
      token, PopupManager::Instance().ShowAndWait<JRStartPopup>(
                 Key::JRStartPopup, PopupManager::CloseType::Back, [okclose, banner](JRStartPopup& popup) {
                   popup.InitPopup([okclose] { *okclose = true; }, {}, banner);
                 }));
  MarkRankingStartSeen();
  SoundManager::Instance().Play(Key::JV_SE_010, {.port = Define::Jorvel::Port::SE2});
  co_await WithCancellation(token, WaitRealSeconds(kAfterStartSeconds));
  if (*okclose) co_await ShowRankingStandings(token);
  ClearMapAutoMoves();
  PassTo(StateMode::City);
}

// Opening the standings also marks the start as seen, so a player who got here first is not shown
// the start popup afterwards.
Task<> CitySceneController::OnJorvelRanking_Enter() {
  const auto [key, token] = GetCancellationToken();
  co_await ShowRankingStandings(token);
  MarkRankingStartSeen();
  ClearMapAutoMoves();
  PassTo(StateMode::City);
}

// However the standings go, the back key or another's close included, the wait ends with them.
Task<> CitySceneController::ShowRankingStandings(CancellationToken token) {
  co_await WithCancellation(
      token, PopupManager::Instance().ShowAndWait<JRRankingPopup>(Key::JRRankingPopup, PopupManager::CloseType::Back,
                                                                  [](JRRankingPopup& popup) { popup.InitPopup({}); }));
}

// Plays the banner's move from the last shown rank to the current one. The text changes at an
// event inside the animation and the wait ends at the animation's finish; equal ranks skip both
// and only save.
Task<> CitySceneController::OnShowRankingChangeEffect_Enter() {
  const auto [key, token] = GetCancellationToken();
  Data::User::JorvelModeSaves& special = Special();
  const Ref<Variables> parts = RankingBannerVariables();
  const Ref<Text> rank = parts ? parts->Get<Text>("Rank") : nullptr;
  // The animator and its events are two components under the same name, and each may be missing on
  // its own.
  const Ref<Animator> animator = parts ? parts->Get<Animator>("Animator") : nullptr;
  const Ref<AnimationEvents> events = parts ? parts->Get<AnimationEvents>("Animator") : nullptr;
  const auto animeplaying = std::make_shared<bool>(true);
  if (events) {
    // At this point of the animation the new number replaces the old one, and the rank is recorded
    // as shown. The save is fetched again because the handler is stored on the banner's component
    // and does not depend on this coroutine's locals.
    events->mOnAnimationEvent1 = [rank](SceneObject&) {
      Data::User::JorvelModeSaves& special = Special();
      special.mRankingLastMyRank = special.mRankingMyRank;
      if (rank) rank->SetText(std::to_string(special.mRankingMyRank));
    };
    events->mOnAnimationFinish = [animeplaying](SceneObject&) { *animeplaying = false; };
  }
  // Captures the locals by reference, which holds because it is called only from this coroutine's
  // own body.
  const auto play = [&](Key sound, const char* trigger) {
    SoundManager::Instance().Play(sound);
    // Both parts are needed: without the events nothing would clear animeplaying, and the wait
    // after this call would not end.
    if (animator && events) {
      animator->SetTrigger(trigger);
    } else {
      // Without its parts the banner cannot show the move; the new rank still counts as shown.
      special.mRankingLastMyRank = special.mRankingMyRank;
      *animeplaying = false;
    }
  };
  // A lower number is a better rank. Going from 3 to 5 plays "down", and from 5 to 3 plays "up".
  if (special.mRankingLastMyRank < special.mRankingMyRank) {
    play(Key::JV_SE_018, "down");
    co_await WithCancellation(token, WaitWhile([animeplaying] { return *animeplaying; }));
  } else if (special.mRankingMyRank < special.mRankingLastMyRank) {
    play(Key::JV_SE_017, "up");
    co_await WithCancellation(token, WaitWhile([animeplaying] { return *animeplaying; }));
  }
  // Saved as it has been shown: the city idles after it, and a relaunch would move the banner from the old rank again.
  TheSave().SaveJorvelModeData();
  ClearMapAutoMoves();
  PassTo(StateMode::City);
}

Task<> CitySceneController::OnShowDialogGoOvertimeRanking_Enter() {
  const auto [key, token] = GetCancellationToken();
  // Cleared and saved before the popup, so that leaving the game while it is open does not bring
  // the lost ranking back as a started one. CloseSpecialModeIfOver also refuses to close while
  // this is set.
  Special().mRankingStarted = false;
  UserDataManager::Instance().Save(false);
  co_await WithCancellation(token, PopupManager::Instance().ShowAndWait<JRRewardLostPopup>(
                                       Key::JRRewardLostPopup, PopupManager::CloseType::Back,
                                       [](JRRewardLostPopup& popup) { popup.InitPopup({}); }));
  CheckNoClearCity();
  co_await UpdateJorvelRanking(ThePlayer().mCurrentCityID);
  // The order of the condition matters: the mode has to be closed even when there is no layout,
  // and only the hiding of the image depends on it.
  if (CloseSpecialModeIfOver() && m_CityLayout) m_CityLayout->HideMapJorvelImage();
  ClearMapAutoMoves();
  PassTo(StateMode::City);
}

// Settles the ranking in a fixed order: fetch points and rewards, work out the final rank, grant,
// clear the started flag, save, and only then show the popup. The reward therefore does not depend
// on how the popup closes.
Task<> CitySceneController::OnShowDialogEndOfRanking_Enter() {
  const auto [key, token] = GetCancellationToken();
  Data::User::JorvelModeSaves& special = Special();
  // An id of -1 means no banner, so it is reset along with the removal and later lookups do not
  // use the old one.
  if (m_JorvelRankingBannerID != -1) {
    if (m_CityLayout) m_CityLayout->RemoveBanner(m_JorvelRankingBannerID);
    m_JorvelRankingBannerID = -1;
  }
  // A failed request has told the player; the opponents keep the points last heard.
  const auto points = co_await WithCancellation(
      token, Jorvel_App_API::ApiRequest::GetJorvelRankingPoints(special.mJorvelModeRankingVersion,
                                                                special.mRankingCount, {}, {}, false, true));
  // Must finish before GrantRankingRewards, which finds its row by rank and grants nothing when
  // there is none.
  co_await WithCancellation(token, ReloadRankingRewards(special.mRankingRewardID));
  if (points) special.UpdateOpponentPoints(*points.record);

  // Calculated after the opponents' points are updated, since the final rank follows from the
  // order of these rows.
  const std::vector<Data::User::JorvelModeSaves::JorvelModeRankingItemData> rows = special.CalRanking();
  // The position of the player's own row, counted from 1: the first row gives rank 1. If no row is
  // the player's, the search stops at the end, so 10 rows would give 11.
  special.mRankingMyRank =
      1 + static_cast<int>(std::ranges::find_if(rows, [](const auto& row) { return row.me; }) - rows.begin());
  GrantRankingRewards(special.mRankingMyRank);
  ActionLogManager::SendStack();
  // Cleared before the save below, so that the granted items and the end of the ranking are stored
  // together and a relaunch does not find a started ranking to reward again.
  special.mRankingStarted = false;
  ActionLogManager::Send_jorvel_ranking({.rank = special.mRankingMyRank,
                                         .rank_stars = special.mTotalGetStarCount,
                                         .ranking_id = special.mJorvelModeRankingVersion,
                                         .rank_total_play = special.mRankingPlayNum,
                                         .rank_total_join = special.mRankingCount},
                                        true);
  UserDataManager::Instance().Save(false);

  co_await WithCancellation(
      token, PopupManager::Instance().ShowAndWait<JRRewardPopup>(Key::JRRewardPopup, PopupManager::CloseType::Back,
                                                                 [](JRRewardPopup& popup) { popup.InitPopup({}); }));
  co_await CoinHeartEffect();
  CheckNoClearCity();
  co_await UpdateJorvelRanking(ThePlayer().mCurrentCityID);
  // Comes after the ranking's update, so that the banner, removed at the start of this state,
  // follows the new situation.
  UpdateJRRankingBanner(ThePlayer().mCurrentCityID, {});
  CloseSpecialModeIfOver();
  ClearMapAutoMoves();
  PassTo(StateMode::City);
}

// Closes the special mode only when the cities no longer allow it and no ranking is running.
// Callers therefore clear mRankingStarted first. The result tells whether it was closed by this
// call, which one caller uses to hide the map's image.
bool CitySceneController::CloseSpecialModeIfOver() {
  Data::User::JorvelModeSaves& special = Special();
  if (TheSave().mCitys->CanGotoJorvelMode() || special.mRankingStarted) return false;
  special.IsOpen = false;
  special.OpenTime = 0;
  // Both files, or the special mode would open again at the next start.
  TheSave().SavePlayerData(false, true);
  TheSave().SaveJorvelModeData(false, true);
  m_HasEndOfJorvelMode = true;
  return true;
}

// Null when there is no layout or the layout has no such banner; the start popup is handed the
// result as it is.
Ref<SceneObject> CitySceneController::RankingBannerObject() const {
  const Ref<Transform> banner = m_CityLayout ? m_CityLayout->GetBanner(m_JorvelRankingBannerID) : nullptr;
  return banner ? Ref<SceneObject>(&banner->sceneObject()) : nullptr;
}

Ref<Variables> CitySceneController::RankingBannerVariables() const {
  return m_CityLayout ? m_CityLayout->GetBannerVariables(m_JorvelRankingBannerID) : nullptr;
}

}  // namespace jorvel
