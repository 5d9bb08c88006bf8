// The present carnival's two states: the announcement as a carnival begins (28), and the carnival's main popup, which
// the banner and a notice's link open (29). Both first fetch what the player's friends have added to the big gift.
#include "engine/async/wait.h"
#include "game/actionlog/action_log_manager.h"
#include "game/city/city_constants.h"
#include "game/city/layout/city_layout.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/time/date_time_util.h"
#include "game/events/carnival/carnival_info_popup.h"
#include "game/events/carnival/carnival_start_popups.h"
#include "game/events/present_carnival_data.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/flow/game_main.h"
#include "game/net/api_request.h"
#include "game/save/events/present_carnival_save.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/the_save.h"
#include "game/save/user_data_manager.h"
#include "game/shop/item_helper.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/widgets/badge.h"

namespace jorvel {
namespace {

using StateMode = CitySceneController::StateMode;
using Key = AddressableKeyEnum;

// Serves both as the length of the tween and as the wait after it, so the announcement goes on
// when the banner has its full size.
constexpr float kBannerGrowSeconds = 0.5f;

ScheduleManager& Schedules() { return ScheduleManager::Instance(); }
// Tells only that a schedule and its data are present. It looks at neither the clock nor the save,
// so the code below still checks the save for itself.
bool IsCarnivalRunning() {
  return Schedules().mCurrentSchedule_PresentCarnival && GameMain::Statics().mPresentCarnivalData;
}

// The first partner up the ladder that the player has not reached yet.
std::optional<int> PartnerAhead(const PresentCarnivalData& data, int lastPoint) {
  // The ladder's highest need is passed as the points held, so the check lists what lies between
  // lastPoint and the top, and not only what the player has already earned.
  for (const PresentCarnivalData::Reward& reward : data.CheckMyRewardNeedRecive(data.RewardNeedPointMax(), lastPoint)) {
    if (ItemHelper::IsPartner(reward.rewardid)) return reward.rewardid;
  }
  return std::nullopt;
}

// The big gift adds one at most, while each of the player's own rewards still to take adds one: a
// big gift due and three own rewards give 4.
int BadgeCount(const PresentCarnivalData& data, const Data::User::PresentCarnivalSave& save) {
  const int bigGift = data.CheckBigRewardNeedRecive(save.mFriendPoint, save.mLastFriendPoint) ? 1 : 0;
  return bigGift + static_cast<int>(data.CheckMyRewardNeedRecive(save.mPoint, save.mLastPoint).size());
}

}  // namespace

// The announcement's popups fly into it as they close; without one they fly to the middle of the screen.
Ref<Transform> CitySceneController::CarnivalBanner() const {
  return m_CityLayout ? m_CityLayout->GetBanner(m_PresentCarnivalButtonBannerID) : nullptr;
}

// Stricter than IsCarnivalRunning, since it also asks for the save, the player's flag and the
// time. The window includes its start but not its end: with ValidAt 100 and InvalidAt 200 it is
// open at 100 and 199, and closed at 200.
bool CitySceneController::IsCarnivalOpenToPlayer() {
  const ScheduleManager::SchedulePtr schedule = Schedules().mCurrentSchedule_PresentCarnival;
  const int64_t now = DateTimeUtil::NowSeconds();
  return schedule && Schedules().mCurrentSave_PresentCarnival() && GameMain::Statics().mPresentCarnivalData &&
         ThePlayer().OtherFlag.IsOn(Define::OtherFlag::Id::OpenEvent) && schedule->ValidAt <= now &&
         now < schedule->InvalidAt;
}

Task<> CitySceneController::FetchCarnivalFriendPoints(CancellationToken ct, bool mute) {
  // The shared pointer keeps this save alive during the request, even if the schedule changes
  // meanwhile.
  const std::shared_ptr<Data::User::PresentCarnivalSave> save = Schedules().mCurrentSave_PresentCarnival();
  if (!save) co_return;
  const auto points = co_await WithCancellation(
      ct, Jorvel_App_API::ApiRequest::GetEventsPresentCarnivalPoints(save->mID, {}, {}, mute, true));
  // A failure has had its dialog; the points stay as they were.
  if (!points) co_return;
  // Read after the wait, so that it is the data current when the points arrive. Without it the
  // friends' record is still updated, but no points are added.
  const std::shared_ptr<PresentCarnivalData> data = GameMain::Statics().mPresentCarnivalData;
  const int gained = save->UpdateFirneds(*points.record);
  if (data) save->AddFriendPoint(gained, data->BigRewardNeedPoint);
}

Task<> CitySceneController::ShowCarnivalInfo(CancellationToken ct) {
  // All three are taken before the popup opens and held until the end, so the popup and the steps
  // after it work on the same carnival even if the current one changes while the player looks at
  // it.
  const std::shared_ptr<Data::User::PresentCarnivalSave> save = Schedules().mCurrentSave_PresentCarnival();
  const std::shared_ptr<PresentCarnivalData> data = GameMain::Statics().mPresentCarnivalData;
  const ScheduleManager::SchedulePtr schedule = Schedules().mCurrentSchedule_PresentCarnival;
  if (!save || !data || !schedule) co_return;
  bool partnerChanged = false;
  // The callback writes to partnerChanged, a local of this coroutine. That holds only because the
  // coroutine waits here for the popup, so a popup shown without waiting would need shared state
  // instead.
  co_await WithCancellation(
      ct, PopupManager::Instance().ShowAndWait<PresentCarnivalInfoPopup>(
              AssetAddress(data->MenuPopupAdress), PopupManager::CloseType::Back, [&](PresentCarnivalInfoPopup& popup) {
                popup.InitPopup(schedule, save, data, data->MenuPopupAdress, PresentCarnivalInfoPopup::Mode::MYINFO,
                                [&partnerChanged](bool changed) { partnerChanged = changed; });
              }));
  const Data::User::Player& player = ThePlayer();
  // Left until the popup has closed, when the callback has reported. In the city CITY_ID_JORVEL
  // the partner on the map is not swapped.
  if (partnerChanged && player.mCurrentCityID != Define::City::CITY_ID_JORVEL) SwapPartnerOnMap();
  // Counted anew, because rewards may have been taken in the popup.
  if (m_PresentCarnivalBannerBadge) m_PresentCarnivalBannerBadge->SetManualNum(BadgeCount(*data, *save));
  // With everything taken, the stages no longer show the carnival.
  if (save->mLastFriendPoint >= data->BigRewardNeedPoint && save->mLastPoint >= data->RewardNeedPointMax()) {
    // Both ladders must be finished to get here. With a big gift at 500 and own rewards up to 300,
    // last points of 500 and 300 pass, but 500 and 299 keep the icons.
    UpdateEventIconDictData(player.mCurrentCityID, player.mCurrentTimeZone);
    if (m_CityCtrl) m_CityCtrl->ClearEventIcon();
    if (m_CityLayout) m_CityLayout->HideStageEventBalloon();
  }
}

Task<> CitySceneController::OnShowDialogBeginPresentCarnival_Enter() {
  const auto [key, token] = GetCancellationToken();
  const std::shared_ptr<Data::User::PresentCarnivalSave> save = Schedules().mCurrentSave_PresentCarnival();
  const std::shared_ptr<PresentCarnivalData> data = GameMain::Statics().mPresentCarnivalData;
  if (IsCarnivalRunning() && save && data) {
    const Ref<Transform> banner = CarnivalBanner();
    // Set only through the popup's ok callback. A popup that ends without calling it leaves this
    // false, and the player goes to the city without the carnival's main popup.
    bool okclose = false;
    bool shown = false;
    const auto ok = [&okclose] { okclose = true; };
    // A partner still ahead on the ladder chooses the popup that presents that partner; otherwise
    // the general start popup opens. Both take the same callback and the same banner to fly to.
    if (const std::optional<int> partner = PartnerAhead(*data, save->mLastPoint)) {
      shown = co_await WithCancellation(token, PopupManager::Instance().ShowAndWait<PresentCarnivalOPPopup>(
                                                   AssetAddress(data->OPPopupAdress), PopupManager::CloseType::Back,
                                                   [&](PresentCarnivalOPPopup& popup) {
                                                     popup.InitPopup(*partner, ok, {}, banner);
                                                   })) != PopupResult::Failed;
    } else {
      shown =
          co_await WithCancellation(token, PopupManager::Instance().ShowAndWait<PCStartPopup>(
                                               AssetAddress(data->StartPopupAdress), PopupManager::CloseType::Back,
                                               [&](PCStartPopup& popup) { popup.InitPopup(data, ok, {}, banner); })) !=
          PopupResult::Failed;
    }
    (void)shown;
    save->SetWatchedStartPopup(true);
    // Saved before the friends' points and the pages that follow, so that a close among them does not open it again.
    TheSave().SaveEventData(false);
    if (banner) {
      banner->sceneObject().SetActive(true);
      if (const Ref<Transform> holder = banner->parent()) {
        // The parent is scaled, not the banner itself. It starts flat at 0 in the same step that
        // shows the banner, so the banner is not seen at full size first. OutBack carries it a
        // little past 1 before it settles.
        holder->SetLocalScale({0, 0, 1});
        holder->TweenScale(1, kBannerGrowSeconds).Ease(Ease::OutBack);
      }
    }
    SoundManager::Instance().Play(Key::JV_SE_010, {.port = Define::Jorvel::Port::SE2, .priority = 127});
    // Counted in real time, and waited out even when there is no banner. It keeps the main popup
    // from opening over a banner that is still growing.
    co_await WithCancellation(token, WaitRealSeconds(kBannerGrowSeconds));
    if (okclose) {
      co_await FetchCarnivalFriendPoints(token);
      co_await ShowCarnivalInfo(token);
    }
    // The second save takes in what the friends' points and the main popup changed after the
    // first.
    TheSave().SaveEventData(false);
  }
  // Reached with or without a running carnival, so this state cannot hold the player when there is
  // nothing to announce.
  ClearMapAutoMoves();
  PassTo(StateMode::City);
}

Task<> CitySceneController::OnPresentCarnival_Enter() {
  const auto [key, token] = GetCancellationToken();
  if (IsCarnivalRunning()) co_await FetchCarnivalFriendPoints(token);
  // The carnival may have ended while the points came.
  if (IsCarnivalRunning()) co_await ShowCarnivalInfo(token);
  EndState(key, StateMode::City);
}

void CitySceneController::SettleEndedCarnival(const Jorvel_App_API::Schedule& schedule,
                                              Data::User::PresentCarnivalSave& save, const PresentCarnivalData& data) {
  // One reading of the clock serves the buffer check, the items and their log records, so
  // everything given in one settlement bears the same time.
  const int64_t now = DateTimeUtil::NowSeconds();
  // Past its buffer the carnival owes nothing more.
  if (now >= schedule.BufferdAt) return;
  Data::User::Item& items = *TheSave().mItem;
  for (const auto& [item, owed] : data.CalRemainGetRewards(save)) {
    UserDataManager::Instance().CheckAndAddEffectCoinHeart(item, owed.num);
    // Read before AddItem, and read again after it for the log, so the record shows what the save
    // really holds and not a sum: 5 held and 3 owed are logged as 5 and whatever AddItem made of
    // it.
    const int before = items.GetItemNum(item);
    items.AddItem(item, owed.num, now);
    m_RemainRewards.push_back(owed);
    ActionLogManager::Send_item_gets({.item_id = item,
                                      .item_num = owed.num,
                                      .num_before = before,
                                      .num_after = items.GetItemNum(item),
                                      .source = ActionLog::GainSource::PresentCarnival,
                                      .source_id1 = std::string("1"),
                                      .source_id2 = 0,
                                      .get_id = now},
                                     false);
  }
  // Stands after the loop, so that one call serves the records of all the items.
  ActionLogManager::SendStack();
}

}  // namespace jorvel
