// Four small displays that several states keep up to date: the gift event's icons on the stages, the souvenir-box
// button, the special mode's ranking, and the coins and hearts that fly into the header.
#include "engine/render/sprite_atlas.h"
#include "engine/ui/text.h"
#include "game/city/city_constants.h"
#include "game/city/layout/city_layout.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/time/date_time_util.h"
#include "game/core/values/stage_id_helper.h"
#include "game/core/variables/variables.h"
#include "game/events/present_carnival_data.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/flow/game_main.h"
#include "game/master/manifests.h"
#include "game/master/master_tables.h"
#include "game/master/shop/reward_datas.h"
#include "game/master/stages/stage_datas.h"
#include "game/net/api_request.h"
#include "game/save/events/event_saves.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/events/present_carnival_save.h"
#include "game/save/items/item.h"
#include "game/save/player/option.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/ui/bars/cockpit_header.h"

namespace jorvel {
namespace {

using Zone = Define::City::TimeZone;
using StateMode = CitySceneController::StateMode;

// Below the present carnival's banner and above the daily sale's.
constexpr int kRankingBannerPriority = 2000;
constexpr float kRankingBannerPopScale = 0.0001f;
constexpr float kRankingBannerPopSeconds = 0.5f;

// The special city has one current stage instead of a list, so the icon code below branches on
// this to choose its key: the clear count plus one here, the stage's order in the city elsewhere.
bool InSpecialCity() { return ThePlayer().mCurrentCityID == Define::City::CITY_ID_JORVEL; }

// The gift event that is running and its save, when events are open to the player.
std::shared_ptr<Data::User::PresentCarnivalSave> RunningGiftEvent() {
  // Null means either that the player has not opened events yet or that the schedule holds no gift
  // event, so callers must test the result before using it.
  if (!ThePlayer().OtherFlag.IsOn(Define::OtherFlag::Id::OpenEvent)) return nullptr;
  return ScheduleManager::Instance().mCurrentSave_PresentCarnival();
}

// The rewards of a ranking's ranks, for the dialogs at its end.
void LoadRankingRewards(int rewardId) {
  // The old table is dropped before the load starts, so between this line and the callback readers
  // find null and not the rewards of a previous ranking.
  Masters().mJorvelRankingRewardDatas = nullptr;
  // The id is padded to three digits: 7 asks for JorvelRankingRewardData007.
  LoadMasterTable<JorvelRankingRewardDatas>(
      fmt::format("JorvelRankingRewardData{:03}", rewardId),
      [](std::shared_ptr<JorvelRankingRewardDatas> table) { Masters().mJorvelRankingRewardDatas = std::move(table); });
}

}  // namespace

void CitySceneController::UpdateSouvenirBoxDisplay() {
  const Data::User::Item& items = *TheSave().mItem;
  const int count = items.GetSouvenirBoxCount();
  const std::shared_ptr<Data::User::LockSourvenirBox> nearest = items.GetNearSouvenirBox();
  const std::shared_ptr<Data::User::CitySave> save = TheSave().mCitys->GetCitySaveData(ThePlayer().mCurrentCityID);
  // The box of this zone that the souvenir state is still to hand over is not counted yet.
  const bool boxToCome = save->CanWatchGiveSouvenirBox();
  // With three boxes and one still to be handed over, the badge shows 2. The clamp keeps it at 0
  // when a box is to come but the count is already 0.
  const int badge = boxToCome ? std::max(count - 1, 0) : count;
  // With a count of 1 and a box to come, the single box is the one not handed over yet, so the
  // button stays hidden although a nearest box exists.
  const bool shown = nearest && !(boxToCome && count < 2);
  if (m_CityLayout) {
    if (shown) {
      const int64_t now = DateTimeUtil::NowSeconds();
      // A box whose opening time has passed gives a negative difference; the clamp turns it into a
      // remaining time of zero.
      const int64_t left = std::max<int64_t>(nearest->OpenTime(now) - now, 0);
      m_CityLayout->SetSouvenirBoxRemainTime(TimeSpan::FromSeconds(static_cast<double>(left)));
    } else {
      m_CityLayout->HideSouvenirBox();
    }
  }
  // The badge lives in the options and not in the layout, so it is updated even when there is no
  // layout to draw on.
  TheSave().mOption->SetBadgeValue(Define::Jorvel::BadgeType::SouvenirBox, badge);
}

// Rebuilds the four maps from stage key to sprite name, and the cache from name to sprite.
// Everything is cleared first, so each early return leaves the maps empty, which
// GetStageButtonEventIcon and GetConvertedEventIcon read as no icon. Call it again when the city,
// the time zone or the event's progress changes, and before those two are used.
void CitySceneController::UpdateEventIconDictData(int city_id, Zone timezone) {
  m_EventSpriteCache.clear();
  for (auto* names :
       {&m_EventIconSpriteRef, &m_EventBalloonSpriteRef, &m_EventUIIconSpriteRef, &m_EventUIBalloonSpriteRef}) {
    names->clear();
  }
  const std::shared_ptr<Data::User::PresentCarnivalSave> save = RunningGiftEvent();
  const std::shared_ptr<PresentCarnivalData> event = GameMain::Statics().mPresentCarnivalData;
  if (!m_EventIconAtlas || !save || !event) return;
  // Nothing is left to win.
  if (save->mLastFriendPoint >= event->BigRewardNeedPoint && save->mLastPoint >= event->RewardNeedPointMax()) return;

  // Files one stage's four names under its key. Stages may share a name, so a sprite is fetched
  // from the atlas once per name and the maps hold names instead of sprites.
  const auto keep = [this](int order, const std::string& deco, const std::string& balloon, const std::string& uiDeco,
                           const std::string& uiBalloon) {
    for (const std::string* name : {&deco, &balloon, &uiDeco, &uiBalloon}) {
      if (!m_EventSpriteCache.contains(*name)) m_EventSpriteCache[*name] = m_EventIconAtlas->GetSprite(*name);
    }
    m_EventIconSpriteRef[order] = deco;
    m_EventBalloonSpriteRef[order] = balloon;
    m_EventUIIconSpriteRef[order] = uiDeco;
    m_EventUIBalloonSpriteRef[order] = uiBalloon;
  };
  if (InSpecialCity()) {
    // Four clears give key 5, the stage to be played next. It is the single entry made for this
    // city, and the two readers compute the same key.
    const int next = TheSave().mJorvelModeSaves->mClearCount + 1;
    keep(next, event->GetJorvelMapButtonDecoSpriteName(next), event->GetJorvelMapButtonBalloonSpriteName(next),
         event->GetJorvelMapCenterButtonDecoSpriteName(next), event->GetJorvelMapCenterButtonBalloonSpriteName(next));
    return;
  }
  const auto& tables = Masters().mCityStageDatasDict;
  if (!tables.contains(city_id) || !tables.at(city_id)) return;
  int order = 0;
  for (const auto& [stageId, stage] : tables.at(city_id)->stages) {
    // Counted before the skip below, so a stage whose gift is already taken still uses up its
    // number. If the second of three stages is done, the keys are 1 and 3, which still match the
    // positions on the map.
    ++order;
    if (save->GetGotStageFlag(city_id, order, timezone)) continue;
    // The sprite names are built from the display id while the maps are keyed by order; the two
    // numbers must not be swapped.
    const int display = stage->displayid;
    keep(order, event->GetMapButtonDecoSpriteName(display, timezone),
         event->GetMapButtonBalloonSpriteName(display, timezone),
         event->GetMapCenterButtonDecoSpriteName(display, timezone),
         event->GetMapCenterButtonBalloonSpriteName(display, timezone));
  }
}

// Swaps the stage button for the star on the map; BringOutStageButton is the reverse. The layout's
// vanishing motion is started as a task and not waited for, so the star is shown while it may
// still be running.
void CitySceneController::PutAwayStageButton() {
  if (m_CityLayout) {
    m_CityLayout->HideStageButton();
    m_CityLayout->StartTask(m_CityLayout->DisappearAsync());
  }
  if (m_CityCtrl) m_CityCtrl->ShowStageButtonStar();
}

void CitySceneController::BringOutStageButton() {
  if (!m_CityLayout || !m_CityCtrl) return;
  // The icon is worked out anew each time the button comes out, so a gift won or a first play made
  // since the last time is reflected.
  const CityEventIcon icon = GetStageButtonEventIcon();
  m_CityLayout->ShowStageButton(icon.balloon, icon.decoration, icon.ratio);
  m_CityCtrl->HideStageButtonStar();
}

// Gives the balloon, decoration and bonus ratio for the current stage's button, or an empty icon
// when any part is missing. It reads the UI names, while GetConvertedEventIcon reads the ones for
// the map.
CityEventIcon CitySceneController::GetStageButtonEventIcon() {
  const Data::User::Player& player = ThePlayer();
  const int key = InSpecialCity() ? TheSave().mJorvelModeSaves->mClearCount + 1 : player.CurrentStageOrderID();
  const std::shared_ptr<Data::User::PresentCarnivalSave> save = RunningGiftEvent();
  const std::shared_ptr<PresentCarnivalData> event = GameMain::Statics().mPresentCarnivalData;
  if (!save || !event || !m_EventUIIconSpriteRef.contains(key) || !m_EventUIBalloonSpriteRef.contains(key)) return {};
  // The maps are as old as the last UpdateEventIconDictData, so a stage whose gift was taken since
  // then still has its names there. The save is asked again to leave it out.
  if (save->GetGotStageFlag(player.mCurrentCityID, key, player.mCurrentTimeZone)) return {};
  const auto balloon = m_EventSpriteCache.find(m_EventUIBalloonSpriteRef.at(key));
  const auto deco = m_EventSpriteCache.find(m_EventUIIconSpriteRef.at(key));
  if (balloon == m_EventSpriteCache.end() || deco == m_EventSpriteCache.end()) return {};
  // Stays empty unless the first-play bonus still applies: in the special city while the play
  // count is 0, elsewhere while the stage has not been played in the current time zone.
  std::optional<float> ratio;
  if (InSpecialCity()) {
    if (TheSave().mJorvelModeSaves->mStatsPlayCnt_R == 0) ratio = event->FirstBonusAddRate;
  } else if (!save->IsPlayedStage(StageIDHelper::OrderIDToStageID(player.mCurrentCityID, key),
                                  player.mCurrentTimeZone)) {
    ratio = event->FirstBonusAddRate;
  }
  return {balloon->second, deco->second, ratio};
}

// Collects the icons for the map's own stage buttons, keyed like the name maps. Orders without
// names or sprites are left out, so the result can be empty.
OrderedMap<int, CityController::EventIcon> CitySceneController::GetConvertedEventIcon() {
  OrderedMap<int, CityController::EventIcon> icons;
  const std::shared_ptr<PresentCarnivalData> event = GameMain::Statics().mPresentCarnivalData;
  // A name whose sprite the atlas lacks shows nothing.
  const auto iconOf = [this](int order) -> std::optional<CityController::EventIcon> {
    if (!m_EventIconSpriteRef.contains(order) || !m_EventBalloonSpriteRef.contains(order)) return std::nullopt;
    const std::string& balloon = m_EventBalloonSpriteRef.at(order);
    const std::string& deco = m_EventIconSpriteRef.at(order);
    if (!m_EventSpriteCache.contains(balloon) || !m_EventSpriteCache.contains(deco)) return std::nullopt;
    return CityController::EventIcon{m_EventSpriteCache.at(balloon), m_EventSpriteCache.at(deco), std::nullopt};
  };
  if (InSpecialCity()) {
    const int next = TheSave().mJorvelModeSaves->mClearCount + 1;
    if (auto icon = iconOf(next)) {
      if (event && TheSave().mJorvelModeSaves->mStatsPlayCnt_R == 0) icon->ratio = event->FirstBonusAddRate;
      icons[next] = *icon;
    }
    return icons;
  }
  const std::shared_ptr<Data::User::PresentCarnivalSave> save =
      ScheduleManager::Instance().mCurrentSave_PresentCarnival();
  // The orders are counted over the current city's stages, while the name maps were filled for the
  // city passed to UpdateEventIconDictData. Both must be the same city, or icons land on the wrong
  // stages.
  const auto& stages = GameMain::Statics().mCurrentCityStageDatas;
  if (!stages) return icons;
  int order = 0;
  for (const auto& [stageId, stage] : stages->stages) {
    ++order;
    auto icon = iconOf(order);
    if (!icon) continue;
    // Without a running event's save the icon is still listed, just without a bonus ratio.
    if (save && event && !save->IsPlayedStage(stageId, ThePlayer().mCurrentTimeZone))
      icon->ratio = event->FirstBonusAddRate;
    icons[order] = *icon;
  }
  return icons;
}

// Takes down the old banner and its countdown first, then starts a new one if the city and the
// ranking call for it. It can therefore be called repeatedly, and calling it for another city
// simply removes the banner.
void CitySceneController::UpdateJRRankingBanner(int city_id, CancellationToken ct) {
  if (m_JorvelRankingBannerID != -1) {
    if (m_CityLayout) m_CityLayout->RemoveBanner(m_JorvelRankingBannerID);
    m_JorvelRankingBannerID = -1;
  }
  // Stops the loop of an earlier ShowRankingBanner, which would otherwise go on counting and could
  // ask for the end dialog a second time.
  CancelAsync(std::string(JORVEL_RANKING_BANNER_CT_KEY));
  // Done ahead of the checks below, so that they read the ranking's state after this call. The
  // data is written when the call reports true.
  if (TheSave().mJorvelModeSaves->TakeBackFarRanking()) TheSave().SaveJorvelModeData();
  const Data::User::JorvelModeSaves& special = *TheSave().mJorvelModeSaves;
  // The limit is the end of the reward period and not of the ranking itself, so the banner can
  // still be up with its countdown at zero.
  if (!m_CityLayout || city_id != Define::City::CITY_ID_JORVEL || GameMain::Instance().OfflineMode ||
      !special.mRankingStarted || special.mRankingRewardEndTime < DateTimeUtil::Now()) {
    return;
  }
  const CancellationToken token = GetCancellationToken(std::string(JORVEL_RANKING_BANNER_CT_KEY), true);
  StartTask(token, ShowRankingBanner(ct, token));
}

// The first token covers the creation of the banner, the second its waiting and counting, which
// UpdateJRRankingBanner cancels by key.
Task<> CitySceneController::ShowRankingBanner(CancellationToken ct, CancellationToken countdown) {
  const int id =
      co_await m_CityLayout->CreateBanner(AddressableKeyEnum::JRIconBanner, kRankingBannerPriority, ct, false);
  // The layout may have gone while the banner was being created, so it is tested again after the
  // wait.
  if (id == CityLayout::BANNER_ID_NONE || !m_CityLayout) co_return;
  // Kept so that the next UpdateJRRankingBanner can find this banner and remove it.
  m_JorvelRankingBannerID = id;
  m_CityLayout->SetBannerPriority(id, kRankingBannerPriority);
  m_CityLayout->OnClickBanner(id).Where([this] { return PassesMapGate(); }).Subscribe(this, [this] {
    ChangeMode(StateMode::JorvelRanking);
  });
  const Ref<Variables> parts = m_CityLayout->GetBannerVariables(id);
  const Ref<Text> rank = parts ? parts->Get<Text>("Rank") : nullptr;
  const Ref<Text> time = parts ? parts->Get<Text>("RemainTime") : nullptr;
  const Data::User::JorvelModeSaves& special = *TheSave().mJorvelModeSaves;
  // The rank last shown: a change since then is shown by the banner's own motion.
  if (rank) rank->SetText(std::to_string(special.mRankingLastMyRank));
  // Reads the save afresh at each call, because the wait below polls it until the flag turns on.
  const auto started = [] {
    return TheSave().mJorvelModeSaves->mFlag.IsOn(Data::User::JorvelModeSaves::FlagId::WatchedStartPopup);
  };
  // The banner waits until the ranking's start dialog has been seen, and then pops in.
  if (parts && started()) {
    parts->sceneObject().SetActive(true);
  } else if (parts) {
    parts->sceneObject().SetActive(false);
    co_await WithCancellation(countdown, WaitUntil(started));
    // The banner may have been removed during the wait.
    if (!parts) co_return;
    // The scale is set before the banner is made active, so it never appears at full size before
    // growing.
    parts->transform().SetLocalScale({kRankingBannerPopScale, kRankingBannerPopScale, 1});
    parts->transform().TweenScale(1, kRankingBannerPopSeconds).Ease(Ease::OutBack);
    parts->sceneObject().SetActive(true);
  }
  const auto end = static_cast<int64_t>(DateTimeUtil::DateTimeToUnixTimeStamp(special.mRankingEndTime));
  // Once the ranking is over, the end dialog is asked for the first time that the scene idles in the hub.
  while (true) {
    // Worked out from the clock on every pass instead of counted down, so late wake-ups do not add
    // up. 3725 seconds left are shown as 1 hour, 2 minutes and 5 seconds.
    const int64_t left = std::max<int64_t>(end - DateTimeUtil::NowSeconds(), 0);
    const DateTimeUtil::HMS hms = DateTimeUtil::SecondToHMS(left);
    if (time) time->SetText(fmt::format(TIMEFORMAT, hms.hours, hms.minutes, hms.seconds));
    // At zero the loop keeps turning once a second until the scene is in the city mode and not
    // busy. Asking for the dialog also ends the loop, so one banner asks once.
    if (left == 0 && Mode() == StateMode::City && !IsBusy()) co_return ChangeMode(StateMode::ShowDialogEndOfRanking);
    co_await WithCancellation(countdown, WaitRealSeconds(1));
  }
}

// Refreshes the opponents' points of a running ranking, or looks for opponents to start a new one.
// Offline, in another city or without the settings manifest it does nothing.
Task<> CitySceneController::UpdateJorvelRanking(int cityid) {
  const auto& settings = GameMain::Statics().mSettingManifest;
  if (GameMain::Instance().OfflineMode || cityid != Define::City::CITY_ID_JORVEL || !settings) co_return;
  const auto [key, token] = GetCancellationToken();
  Data::User::JorvelModeSaves& special = *TheSave().mJorvelModeSaves;
  if (special.mRankingStarted) {
    const auto points = co_await WithCancellation(token, Jorvel_App_API::ApiRequest::GetJorvelRankingPoints(
                                                             special.mJorvelModeRankingVersion, special.mRankingCount));
    // The reward table comes whatever the server said.
    LoadRankingRewards(special.mRankingRewardID);
    // When the request brings nothing, the opponents keep the points stored earlier.
    if (points) {
      special.UpdateOpponentPoints(*points.record);
      UserDataManager::Instance().Save();
    }
  } else if (TheSave().mCitys->CanGotoJorvelMode() && m_PossibleNewCityId[Zone::Day] == 0 &&
             m_PossibleNewCityId[Zone::Night] == 0) {
    // Reached when the special mode is open and no new city is pending for day or night. The
    // request carries the number of the ranking to come: after two rankings it asks for the third.
    const auto matching = co_await WithCancellation(
        token,
        Jorvel_App_API::ApiRequest::PostJorvelRankingMatching(settings->jorvelmode_version, special.mRankingCount + 1));
    // A matching without opponents starts no ranking.
    if (matching && !matching->Opponents.empty()) {
      LoadRankingRewards(settings->jorvelranking_reward);
      // Takes the same version that was sent with the request and the same reward id whose table
      // was just loaded, so that the save, the server and the dialogs agree.
      special.StartNewRanking(settings->jorvelmode_version, settings->jorvelranking_reward, *matching.record);
      UserDataManager::Instance().Save();
    }
  }
  CancelAsync(key);
}

// Flies the gained coins and hearts together, waits for both, and then flies the infinite hearts.
// The task ends when the last motion has reported back.
Task<> CitySceneController::CoinHeartEffect() {
  const auto [key, token] = GetCancellationToken();
  UserDataManager& gains = UserDataManager::Instance();
  const bool both = gains.mGainCoinRemain >= 1 && gains.mGainHeartRemain >= 1;
  // When both kinds fly, they start one unit to either side of the centre so as not to overlap; a
  // single kind starts from the centre.
  const Vector3 coinsFrom = both ? Vector3{1, 0, 0} : Vector3{0, 0, 0};
  const Vector3 heartsFrom = both ? Vector3{-1, 0, 0} : Vector3{0, 0, 0};
  constexpr float kMoveDelay = 0.3f;
  constexpr float kWait = 0.5f;
  // Number of motions still under way. It is shared because a callback may come after this task
  // has been cancelled, when a local variable would be gone.
  const auto flying = std::make_shared<int>(0);
  const auto landed = [flying] { --*flying; };
  if (m_Header && gains.mGainCoinRemain > 0) {
    Transform& coin = *m_Header->GetTransform(CockpitHeader::Contents::Coin);
    // Counted before the launch, so that a callback cannot lower the number before it was raised.
    ++*flying;
    gains.PlayCoinEffect(coinsFrom, gains.ToEffectPosition(coin), coin.sceneObject(), true, true, landed, kMoveDelay,
                         kWait);
  }
  if (m_Header && gains.mGainHeartRemain > 0) {
    Transform& heart = *m_Header->GetTransform(CockpitHeader::Contents::Heart);
    ++*flying;
    gains.PlayHeartEffect(heartsFrom, gains.ToEffectPosition(heart), heart.sceneObject(), true, true, landed,
                          kMoveDelay, kWait);
  }
  // With nothing launched the count is 0 and the wait ends at once.
  co_await WithCancellation(token, WaitUntil([flying] { return *flying == 0; }));
  if (m_Header && gains.mGainInfiniteHeartRemain > 0) {
    Transform& heart = *m_Header->GetTransform(CockpitHeader::Contents::Heart);
    *flying = 2;
    // The callback holds its own reference and tests it, because the header can be gone by the
    // time the hearts arrive.
    const Ref<CockpitHeader> header = m_Header;
    // Two reports are awaited here: the landing, and the end of the header's ripple started by the
    // second callback.
    gains.PlayInfiniteHeartEffect(
        heartsFrom, gains.ToEffectPosition(heart), heart.sceneObject(), true, true, landed,
        [header, flying, token] {
          // The ripple is skipped without a header, but its share is still counted off; otherwise
          // the wait below would not end.
          if (!header) return --*flying, void();
          header->StartTask([header, flying, token]() -> Task<> {
            co_await header->EffectHeartRipple(token);
            --*flying;
          });
        },
        kMoveDelay, kWait);
    co_await WithCancellation(token, WaitUntil([flying] { return *flying == 0; }));
  }
  CancelAsync(key);
}

}  // namespace jorvel
