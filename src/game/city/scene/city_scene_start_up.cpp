// The Initialize state: from a freshly loaded scene to a playable map. It waits for the managers and the tables, builds
// the map, the overlay and the bars, hooks the scene to the server's schedules, settles the player's flags, and hands
// over to the hub, or to the landing when a new city's landing is due.
#include "engine/animation/animator.h"
#include "engine/async/timeless_wait.h"
#include "engine/render/camera.h"
#include "engine/scene/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/actionlog/action_log_manager.h"
#include "game/ads/video_ads_manager.h"
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/assets/keys/animator_state_names.h"
#include "game/assets/keys/layer_names.h"
#include "game/assets/res_manager.h"
#include "game/assets/sprite_container.h"
#include "game/city/city_constants.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/city/scene/city_scene_journey.h"
#include "game/core/extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/core/variables/variables.h"
#include "game/events/login_bonus.h"
#include "game/events/missions/mission_manager.h"
#include "game/events/notices/notice_board.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/flow/game_main.h"
#include "game/master/collection/character_datas.h"
#include "game/master/manifests.h"
#include "game/master/master_tables.h"
#include "game/net/api_request.h"
#include "game/photo/photograph_manager.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/player/action_log_saves.h"
#include "game/save/player/connection_saves.h"
#include "game/save/player/option.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/stage_saves.h"
#include "game/save/progress/story_demo_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/orvo_engine_manager.h"
#include "game/shop/shop_manager.h"
#include "game/social/friends/friend_manager.h"
#include "game/social/mail/mail_data_manager.h"
#include "game/ui/popups/popup_manager.h"

namespace jorvel {
namespace {

using Define::City::TimeZone;
using Define::OtherFlag::Id;
using StateMode = CitySceneController::StateMode;

constexpr float kUICameraSize = 691.5f;
constexpr float kUICameraNear = -5000;
constexpr float kUICameraFar = 1000;
constexpr int kBlockerSortingOrder = 32767;
// The smallest number of cities that a player may always enter, by day and by night.
constexpr int kLeastReachableCities = 3;
constexpr int64_t kSecondsInADay = 86400;
constexpr std::string_view kCityClearedByDayAndNightAchievement = "achievement_city_cleared_day_and_night";

// A stage with no save record counts as not cleared, so callers need no null check of their own.
bool IsStageClearedBy(int stageId, TimeZone zone) {
  const auto stage = TheSave().mStages->GetPuzzleStageSave(stageId, zone);
  return stage && stage->IsClear();
}

// The camera clears nothing, so what is already in its target stays visible behind the UI, the one
// layer it draws.
void ConfigureUICamera(Camera& camera) {
  camera.SetClearMode(ClearMode::Nothing);
  camera.SetCullingMask(static_cast<uint32_t>(LayerNameHelper::GetLayerMask(LayerNameEnum::UI)));
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(kUICameraSize);
  camera.SetNearClip(kUICameraNear);
  camera.SetFarClip(kUICameraFar);
}

// The cast characters that every player has as friends from the start.
bool IsDefaultFriend(const CharacterData& character) {
  return character.acquire_cityid == 1 && character.acquire_stageorderid == 0 && character.acquire_timezone == 0;
}

// A value below 1 in any of the three fields means that no stage clear earns this character. A
// default friend (city 1, order 0, time zone 0) therefore gets false here, before a stage id is
// built or a 0 is cast to a time zone. City 2, order 5, time zone 1 asks whether stage 5 of city 2
// is cleared in the zone whose value is 1.
bool HasEarnedFriend(const CharacterData& character) {
  if (character.acquire_cityid < 1 || character.acquire_stageorderid < 1 || character.acquire_timezone < 1)
    return false;
  return IsStageClearedBy(StageIDHelper::OrderIDToStageID(character.acquire_cityid, character.acquire_stageorderid),
                          static_cast<TimeZone>(character.acquire_timezone));
}

// With no manifest the limit is max(3, 1) = 3. Online the manifest may lower what the player had:
// current 12 and manifest 8 give 8. Offline the current value is a floor: current 12 and no
// manifest give 12, so a player without a connection keeps the cities already reachable.
int ReachableLimit(int current, std::optional<int> manifest, bool offline) {
  const int limit = std::max(kLeastReachableCities, manifest.value_or(1));
  return offline ? std::max(current, limit) : limit;
}

}  // namespace

// The steps depend on their order: the saves and tables come first, then the map, the screen
// around it, the schedules, and last the flags and notices that read all of these. Most waits take
// the token made here, so cancelling it stops the start-up at the wait it has reached.
Task<> CitySceneController::OnInitialize_Enter() {
  const auto [key, ct] = GetCancellationToken();
  if (m_UICamera) ConfigureUICamera(*m_UICamera);
  // Without a variables table the container is left as it was, possibly null, which is why later
  // uses test it first.
  if (const Ref<SceneVariables> table = SceneVariables::Instance()) {
    m_SpriteContainer = table->Get<SpriteContainer>(std::string(Define::City::SPRITE_CONTAINER_NAME));
  }
  SetChildrenControl(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false);
  RxDisposable() += m_OnDestroy.Subscribe(this, [this] {
    if (m_SpriteContainer) m_SpriteContainer->Clear();
    m_SpriteContainer = nullptr;
    SceneVariables::SetInstance(nullptr);
  });
  VideoAdsManager::Instance().AdRequestAll();

  // Nothing below may move above this wait: the following steps use the player, the city saves and
  // the character table without null checks.
  co_await WaitForManagers(ct);
  PhotographManager::Instance().Setup();
  if (!co_await ResManager::Instance().Load<Prefab>(AddressableKeyEnum::StagePlayPopup)) {
    Log::Warning("The stage's start popup could not be preloaded");
  }

  Data::User::Player& player = ThePlayer();
  // Shared, because the screen's creation and the wait on its loading flags further down both hold
  // it.
  const auto context = std::make_shared<StartUpContext>(
      StartUpContext{.citySave = TheSave().mCitys->GetCitySaveData(player.mCurrentCityID), .ct = ct});
  // True in any city but the first. In the first city it turns true only when the story at stage 1
  // for the current time zone has been read, so a new player's first map is loaded with false.
  m_HasPlayBGM = player.mCurrentCityID != Define::City::CITY_ID_FIRST ||
                 TheSave().mStoryDemos->IsAlreadyRead(
                     Data::User::StoryPosition{.cityId = 1, .stageOrderId = 1, .timeZone = player.mCurrentTimeZone});
  co_await WithCancellation(ct, WaitWhile([] { return PopupManager::Instance().IsDisplayConnectionErrorPopup(); }));
  // Kept so that the wait for the mail box can tell when the calls have ended. Offline the list
  // stays empty, and `none_of` over an empty list is true, so that wait ends at once instead of
  // hanging.
  std::vector<Routine> friendCalls;
  if (!GameMain::Instance().OfflineMode) {
    co_await RequestLoginBonus(ct);
    FriendManager& friends = FriendManager::Instance();
    friendCalls.push_back(Detach(friends.ConnectFriendUserAsync()));
    friendCalls.push_back(Detach(friends.ConnectRequestingUserAsync()));
    friendCalls.push_back(Detach(friends.ConnectPendingUserAsync()));
    // This call is not put in the list, so the wait below does not hold the city back for it.
    Detach(MailDataManager::Instance().ConnectRequestReceiveMailDataAsync());
  }
  // The mail box is ready once the friends have come. When their calls fail it never is, and the city opens
  // without it rather than not at all.
  co_await WithCancellation(ct, WaitUntil([&friendCalls] {
                              return MailDataManager::Instance().IsInit() ||
                                     std::ranges::none_of(friendCalls, &Routine::IsRunning);
                            }));
  if (!MailDataManager::Instance().IsInit()) Log::Warning("The city opens before the mail box is ready");
  co_await LoadCommonCityAssets(ct);

  // This has to precede the map load, which takes the city from the player.
  if (player.mCurrentCityID < 1) player.SetCurrentCityID(Define::City::CITY_ID_FIRST);
  co_await LoadFirstMap(ct);
  // The pointer is read when the scene is destroyed, not now, so the map that goes is the one
  // current at that time, even if another has replaced the one loaded here.
  RxDisposable() += m_OnDestroy.Subscribe(this, [this] {
    if (m_CityCtrl) m_CityCtrl->sceneObject().Destroy();
    m_CityCtrl = nullptr;
  });

  co_await CreateScreen(context);
  MakeScreenBlocker();
  // The map, overlay and blocker exist by now, but their loads may still run. Start-up goes on
  // once no loading flag is set.
  co_await WithCancellation(ct, WaitUntil([context] { return context->loading.none(); }));

  co_await WatchSchedules(ct);
  // The cast drops the fraction of a second. With a clock of 90000 and a start-up time of 3000 the
  // difference is 87000, at least 86400, so the flag is set; at exactly 86400 it is set too. It is
  // not cleared here.
  if (static_cast<int64_t>(DateTimeUtil::realtimeSinceStartup()) - player.LatestStartUpTime >= kSecondsInADay) {
    m_IsOverflowStartUpTime = true;
  }
  co_await WaitWhile([] { return AddressablePseudo::Instance().IsBusy(); });
  // Set before the task starts: the task ends by writing its own result here, and setting this
  // afterwards could overwrite it. Start-up does not wait for the result.
  m_ActiveVerifyResource = ResourceVerifyMode::Verifying;
  StartTask([this] { return VerifyResourceAsync(); });

  // Must run before the subscription below, which waits for the list of reserved friends to be
  // empty. Subscribed earlier, it could find the list empty before it was filled.
  SettleCastFriends();
  const bool bothCleared = CheckNoClearCity();
  SettleReachableCities();
  SettleSpecialMode();
  if (m_CityCtrl) m_CityCtrl->UpdateNextCitySprite();
  // `First` lets this fire once, on the first frame that finds no reserved friend left. Gifts from
  // cast friends thus begin only after the newly earned ones have been dealt with, or almost at
  // once when there are none.
  RxDisposable() +=
      EveryFrameOfWhere(this, [this] { return m_ReserveBecomeFriendHollin.empty(); }).First().Subscribe(this, [this] {
        StartTask(GetCancellationToken(std::string(BEGIN_AUTO_GIFT_FROM_HOLLIN_FRIEND_CTKEY), true),
                  [] { return MailDataManager::Instance().BeginReceiveHollinFriendGiftAsync(); });
      });
  if (bothCleared) GameMain::GPGSUnlockAchievement(kCityClearedByDayAndNightAchievement);
  OrvoEngineManager::Instance().UpdateEngineSetting();

  // 0 stands for no cleared stage and is kept as 0 rather than looked up as a stage id. It then
  // lies below the thresholds it is compared with.
  const int clearDispID =
      player.mLatestClearStageID == 0 ? 0 : StageIDHelper::StageIDToDisplayID(player.mLatestClearStageID);
  // The notice steps below read the current schedules, so they have to wait for the first round of
  // monitoring.
  co_await WithCancellation(ct, WaitUntil([] { return ScheduleManager::Instance().HasFirstMonitorSchedules; }));
  AddSaleNotices();
  SettleNoticeAutoShow(clearDispID);
  co_await PrepareLandingWindows(ct);
  // Catches up a player who is at or past the photo mode stage while neither mark is set. Only the
  // flag is turned on; unlike a stage grant, this plays no opening animation and leaves
  // `OpenedPhotoMode` alone.
  if (!player.OtherFlag.IsOn(Id::OpenPhotoMode) && !TheSave().mCitys->OpenedPhotoMode &&
      clearDispID >= StageIDHelper::StageIDToDisplayID(Define::City::STAGE_ID_OPEN_PHOTOMODE)) {
    player.OtherFlag.On(Id::OpenPhotoMode);
  }

  const StateMode next = co_await ChooseFirstState(context->citySave, ct);
  LogMapLoaded();
  // Cancelled only now, after the last step that waits on this token; any earlier and those waits
  // would be cut short.
  CancelAsync(key);
  // Not `PassTo`: the scene is settled by the first state that start-up hands over to.
  m_CanChangeMode = true;
  ChangeMode(next);
}

// The conditions are awaited one after another, and one that already holds costs nothing. There is
// no time limit: if a table never arrives, start-up stays here until the token is cancelled. The
// character table must also have entries, not merely exist.
Task<> CitySceneController::WaitForManagers(CancellationToken ct) {
  const auto until = [ct](std::function<bool()> condition) { return WithCancellation(ct, WaitUntil(condition)); };
  co_await until([] { return UserDataManager::Instance().IsInitilized; });
  co_await until([] { return TheSave().mCitys != nullptr; });
  co_await until([] { return !MissionManager::Instance().IsLoading(); });
  co_await until([] { return TheSave().mPlayer != nullptr; });
  co_await until([] { return Masters().mStoryDemoDatas != nullptr; });
  co_await until([] { return Masters().mSaleSettingDatas != nullptr; });
  co_await until([] { return Masters().mHollinCharacterDatas && !Masters().mHollinCharacterDatas->datas.empty(); });
}

// Asks at most once a day, and only after the first stage is cleared by day. A failed request
// returns before anything is stored, so the bonus stays due and the next start-up asks again.
Task<> CitySceneController::RequestLoginBonus(CancellationToken ct) {
  GameMain::StaticData& statics = GameMain::Statics();
  // Taken before the request and stored after it. A request sent just before the day changes and
  // answered just after is recorded under the earlier day, so the new day's bonus is still due.
  const DateTime now = DateTimeUtil::Now();
  const bool due =
      !statics.mGetLoginBonusResponse || DateTimeUtil::IsNextDayJorvel(statics.mLastLoginBonusConnectionTime, now);
  if (!due || !IsStageClearedBy(Define::City::STAGE_ID_FIRST, TimeZone::Day)) co_return;
  // A second call while one is open fails at once, so this wait always ends.
  const auto bonus = co_await WithCancellation(ct, AsTask(Jorvel_App_API::ApiRequest::GetLoginBonuses()));
  if (!bonus) co_return;
  statics.mGetLoginBonusResponse = bonus.record;
  LoginBonuses::AppendDisplayRequests(*bonus.record);
  statics.mLastLoginBonusConnectionTime = now;
  // The record takes in the bonuses before it is saved; the other way round, the file would miss
  // them.
  Data::UserData::Instance().mConnectionSaves->HearLoginBonuses(*bonus.record);
  Data::UserData::Instance().SaveConnection();
  LoginBonuses::LoginBonusActionLog(*bonus.record);
}

// The atlas needs the sprite container and is skipped without one. The results of the other two
// loads are not used here; the waits only make sure that both have finished before the map is
// loaded.
Task<> CitySceneController::LoadCommonCityAssets(CancellationToken ct) {
  ResManager& res = ResManager::Instance();
  const auto setting = res.Load<Asset>(AddressableKeyEnum::City_CommonSetting);
  const auto clearEffect = res.Load<Asset>(AddressableKeyEnum::CityStage000_EF_Clear_Ctrl);
  if (m_SpriteContainer) co_await m_SpriteContainer->Load(AddressableKeyEnum::CityCommonAtlas);
  co_await WithCancellation(ct, AsTask(setting));
  co_await WithCancellation(ct, AsTask(clearEffect));
}

// A failed load is logged and not passed on. The fallback tests the map pointer, not the
// exception, so a load that ends without a map also leads to the first city. If that fails too, or
// the player was already there, start-up goes on with no map, which is why its later steps test
// `m_CityCtrl` before using it.
Task<> CitySceneController::LoadFirstMap(CancellationToken ct) {
  Data::User::Player& player = ThePlayer();
  try {
    co_await LoadCityMapAsync(player.mCurrentCityID, player.mCurrentTimeZone, true, std::nullopt, m_HasPlayBGM, true,
                              ct);
  } catch (const CityMapLoadError& error) {
    Log::Warning("The map of city {} could not be built: {}", player.mCurrentCityID, error.what());
  }
  // A city that is missing from this build gives way to the first city, which every build has.
  if (!m_CityCtrl && player.mCurrentCityID != Define::City::CITY_ID_FIRST) {
    // Both values change before the second try because the load reads them from the player.
    // Someone in city 7 by night ends up in city 1 by day, and stays there after start-up.
    player.SetCurrentCityID(Define::City::CITY_ID_FIRST);
    player.mCurrentTimeZone = TimeZone::Day;
    try {
      co_await LoadCityMapAsync(player.mCurrentCityID, player.mCurrentTimeZone, true, std::nullopt, m_HasPlayBGM, true,
                                ct);
    } catch (const CityMapLoadError& error) {
      Log::Error("Not even the first city's map could be built: {}", error.what());
    }
  }
}

// The image is fully transparent and takes no taps yet, so at first it blocks nothing; it takes
// effect when its raycast target is switched on through `m_ScreenBlocker`. Being the last sibling
// and having its own very high sorting order put it over the rest of the UI, so it must be made
// after the screen.
void CitySceneController::MakeScreenBlocker() {
  const Ref<SceneObject> blocker = SceneObject::Create("ScreenBlocker");
  blocker->AddComponent<RectTransform>();
  const Ref<Canvas> canvas = blocker->AddComponent<Canvas>();
  blocker->AddComponent<GraphicRaycaster>();
  const Ref<Image> image = blocker->AddComponent<Image>();
  if (m_DefaultCanvas) blocker->transform().SetParent(&m_DefaultCanvas->transform(), false);
  SetStretch(blocker, Define::Jorvel::Axis::X);
  SetStretch(blocker, Define::Jorvel::Axis::Y);
  // Set after both axes are stretched: the size is then relative to the parent, and zero makes it
  // cover the parent exactly.
  blocker->transform().SetSizeDelta({0, 0});
  blocker->transform().SetAsLastSibling();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(kBlockerSortingOrder);
  image->SetColor(Color(0, 0, 0, 0));
  image->SetRaycastTarget(false);
  m_ScreenBlocker = image;
}

// Old actions are cleared before the handlers are hooked up, since clearing afterwards would
// remove the new ones as well. The first update is awaited, so the steps after this one see its
// result; the ongoing watch then runs as a task of its own.
Task<> CitySceneController::WatchSchedules(CancellationToken ct) {
  ScheduleManager& schedules = ScheduleManager::Instance();
  co_await WithCancellation(ct, WaitUntil([&schedules] { return schedules.IsInitilized; }));
  schedules.ClearActions();
  SubscribeScheduleHandlers();
  co_await UpdateScheduleAsync(ct);
  StartTask([this] { return SubscribeSchedule(); });
}

// Default friends join the list at once, while earned ones are only reserved. The count covers all
// default friends, including those already listed: with three defaults, two of them listed, it
// rises by 3 and one is added. It is added to, not reset, so this should run once for a
// controller.
void CitySceneController::SettleCastFriends() {
  Data::User::Player& player = ThePlayer();
  for (const auto& [id, character] : Masters().mHollinCharacterDatas->datas) {
    if (IsDefaultFriend(character)) {
      ++m_DefaultHollinFriendsCount;
      if (std::ranges::find(player.FriendHollinCharacterList, character.character_id) ==
          player.FriendHollinCharacterList.end()) {
        player.FriendHollinCharacterList.push_back(character.character_id);
      }
    } else if (std::ranges::find(player.FriendHollinCharacterList, character.character_id) ==
                   player.FriendHollinCharacterList.end() &&
               HasEarnedFriend(character)) {
      // Only characters missing from the friend list get here. One befriended by a stage grant is
      // already listed and is not reserved again.
      m_ReserveBecomeFriendHollin.push_back(character.character_id);
    }
  }
}

// The day limit also decides whether a stage grant that finishes a city opens the next one, so it
// has to be settled before it is relied on. A missing manifest falls back to the least number of
// cities. Pass false for `save` when the caller writes the player's data itself.
void CitySceneController::SettleReachableCities(bool save) {
  Data::User::Player& player = ThePlayer();
  const std::shared_ptr<SettingManifest>& manifest = GameMain::Statics().mSettingManifest;
  const bool offline = GameMain::Instance().OfflineMode;
  player.mMaxCityID =
      ReachableLimit(player.mMaxCityID, manifest ? std::optional(manifest->maxcityid) : std::nullopt, offline);
  player.mMaxCityIDNight = ReachableLimit(player.mMaxCityIDNight,
                                          manifest ? std::optional(manifest->maxcityid_night) : std::nullopt, offline);
  if (save) TheSave().SavePlayerData(false, true);
}

// A player who may enter gets the mode opened. Otherwise an open mode lives until its closing
// time. With a closing time of 12:00, at 11:59 it stays open and at 12:01 it is closed with no
// further mark. With no closing time, or at exactly 12:00, its end is also noted in
// `m_HasEndOfJorvelMode`. A mode that is already closed goes through `close` too, which hides the
// image and writes both files again.
void CitySceneController::SettleSpecialMode() {
  Data::User::JorvelModeSaves& mode = *TheSave().mJorvelModeSaves;
  const bool canGo = TheSave().mCitys->CanGotoJorvelMode();
  // Closing the mode changes its own record as well as the player's: both files are written.
  const auto close = [this, &mode] {
    mode.IsOpen = false;
    mode.OpenTime = 0;
    TheSave().SavePlayerData(false, true);
    TheSave().SaveJorvelModeData(false, true);
    ShowMapJorvelImage(false);
  };
  if (canGo) {
    // The badge and the tutorial are reset only when the mode goes from closed to open, so later
    // start-ups do not bring them back.
    if (!mode.IsOpen) {
      TheSave().mOption->SetBadgeValue(Define::Jorvel::BadgeType::Map, 1);
      ThePlayer().TutorialFlag.Off(Define::TutorialFlag::Id::MAP_JORVELMODE2);
      mode.IsOpen = true;
    }
    ShowMapJorvelImage(true);
    return;
  }
  if (!mode.IsOpen) return close();
  // A default `DateTime` means that no closing time is set, so both comparisons below rule it out
  // first.
  const DateTime closing = mode.CloseTime();
  const DateTime now = DateTimeUtil::Now();
  if (closing != DateTime() && now > closing) return close();
  if (closing != DateTime() && now < closing) return ShowMapJorvelImage(true);
  m_HasEndOfJorvelMode = true;
  close();
}

void CitySceneController::AddSaleNotices() {
  ShopManager::CreateOnSaleDict();
  for (const SaleNoticeItem& item : ShopManager::GetNoticeItem()) AddSaleNotice(item);
}

// Later rules override earlier ones. In normal mode the popup shows unless the player has ignored
// it for today, and a forced notice shows even then. Before normal mode, nothing shows until the
// threshold stage is cleared, not even a forced notice. An empty board or offline play turns it
// off in the end, whatever was decided before.
void CitySceneController::SettleNoticeAutoShow(int clearDispID) {
  Data::User::Player& player = ThePlayer();
  const ScheduleManager& schedules = ScheduleManager::Instance();
  player.HasShowNoticePopup = false;
  if (player.OtherFlag.IsOn(Id::NormalNoticeMode) && !player.IsNoticeIgnoredToday()) player.HasShowNoticePopup = true;
  // The lambda is generic so that it can take both schedule lists; empty entries are skipped.
  const auto isForced = [](const auto& notices) {
    return std::ranges::any_of(notices, [](const auto& notice) { return notice && notice->IsForce(); });
  };
  const bool forced =
      isForced(schedules.mCurrentSchedule_ImportantNotice) || isForced(schedules.mCurrentSchedule_OtherNotice);
  if (forced) player.HasShowNoticePopup = true;
  if (!player.OtherFlag.IsOn(Id::NormalNoticeMode)) {
    if (player.mLatestClearStageID >= 1 &&
        clearDispID >= StageIDHelper::StageIDToDisplayID(Define::City::STAGE_ID_SHOW_AUTO_NOTICE)) {
      // On the start-up that switches normal mode on, only a forced notice shows. Ordinary ones
      // begin with the next start-up, which finds the flag saved.
      player.HasShowNoticePopup = forced;
      player.OtherFlag.On(Id::NormalNoticeMode);
      TheSave().SavePlayerData(false, true);
    } else {
      player.HasShowNoticePopup = false;
    }
  }
  if (NoticeBoard::Count() == 0 || GameMain::Instance().OfflineMode) player.HasShowNoticePopup = false;
}

Task<> CitySceneController::PrepareLandingWindows(CancellationToken ct) {
  // Each layer stands still on the first pose of its journey until a journey plays it, and lets taps through.
  const auto park = [ct](Ref<Animator> animator, AnimatorStateNameEnum state) -> Task<> {
    animator->SetEnabled(true);
    animator->SetSpeed(0);
    // Starts the state at time 0. A negative layer is raised to 0, so -1 plays on layer 0.
    animator->Play(AnimatorStateNameHelper::GetStateHash(state),
                   std::max(AnimatorStateNameHelper::GetStateLayer(state), 0), 0);
    // The animator stays on for one frame so that it can apply the pose. Switched off in the same
    // frame, it might never show it.
    co_await WithCancellation(ct, NextFrame());
    animator->SetSpeed(0);
    animator->SetEnabled(false);
    CityJourney::AlphaGroupOf(animator)->SetBlocksRaycasts(false);
  };
  if (m_InOutWindowMecanim)
    co_await park(m_InOutWindowMecanim, AnimatorStateNameEnum::TbSilhouette_BaseLayer_TbSilhouette);
  if (m_InOutLoadingMecanim) {
    co_await park(m_InOutLoadingMecanim, AnimatorStateNameEnum::LoadingZL_BaseLayer_LoadingZL);
    // The loading layer is also made invisible; the silhouette layer keeps its alpha.
    CityJourney::AlphaGroupOf(m_InOutLoadingMecanim)->SetAlpha(0);
  }
}

// There are three outcomes. With no landing due, the hub opens after the remaining initialization.
// In the first city the landing is marked as seen and the hub opens as well. In any other city the
// overlay is hidden, the stage buttons' stars are shown and the landing state follows, without
// `WaitInitAsync` being awaited here.
Task<CitySceneController::StateMode> CitySceneController::ChooseFirstState(
    std::shared_ptr<Data::User::CitySave> citySave, CancellationToken ct) {
  if (!citySave->CanWatchLandingEffect()) {
    co_await WaitInitAsync(ct);
    // A reserved story is to come first, so the hub must not open the stage button by itself.
    if (TheSave().mStoryDemos->HasReserve()) m_AutoShowStageButtonInCityMode = false;
    co_return StateMode::City;
  }
  if (ThePlayer().mCurrentCityID == Define::City::CITY_ID_FIRST) {
    // The first city marks its landing as seen instead of playing it.
    citySave->IsWatchLandingEffect = true;
    TheSave().mCitys->SetCitySave(Define::City::CITY_ID_FIRST, TheSave().mCitys->GetCitySaveData(1));
    TheSave().SaveCityData(false, true);
    if (m_CityCtrl) m_CityCtrl->CanAutoStalkStagePlan = false;
    co_await WaitInitAsync(ct);
    co_return StateMode::City;
  }
  HideOverlayForLanding();
  if (m_CityCtrl) m_CityCtrl->ShowStageButtonStar();
  co_return StateMode::ZephlinIn;
}

// Logs only when the player came from a puzzle with a cleared stage order of at least 1. The time
// is read once, so the duration agrees with the two ends: start 1000 and end 1012 give 12.
void CitySceneController::LogMapLoaded() {
  Data::User::Player& player = ThePlayer();
  if (player.EnterPuzzleClearedStageOrderID < 1) return;
  const Data::User::ActiionLogSaves& logs = *TheSave().mActionLogSaves;
  const int64_t now = DateTimeUtil::NowSeconds();
  ActionLogManager::Send_load_map_finish({.load_id = logs.mMapLoadID,
                                          .time = now - logs.mMapLoadStartTime,
                                          .start_time = logs.mMapLoadStartTime,
                                          .end_time = now,
                                          .stage = {.stage_type = ActionLogManager::GetNowStageTypeForToDo(),
                                                    .stage_id = std::to_string(player.mCurrentStageID)}},
                                         true);
}

// If an updatable catalog is already known, the check passes without measuring. If the city saves
// do not allow checking at start-up, it passes first and measures afterwards, so nobody waits on
// the query. Otherwise the size decides: above 0 is a `Failure`, meaning there is something to
// download, and 0 is a pass that also resets the catalog flag.
Task<> CitySceneController::VerifyResourceAsync() {
  AddressablePseudo& assets = AddressablePseudo::Instance();
  if (assets.HasUpdatableCatalog()) {
    m_ActiveVerifyResource = ResourceVerifyMode::Passed;
    co_return;
  }
  if (!TheSave().mCitys->CanVeiryResourceInInit) {
    m_ActiveVerifyResource = ResourceVerifyMode::Passed;
    if (co_await CalcDownloadSize() <= 0) assets.ResetUpdatableCatalogFlag();
    co_return;
  }
  // -1 marks the size as unknown while the query runs. It is replaced before the mode changes, so
  // a `Failure` comes with the real size.
  m_NeedDownloadResourceSize = -1;
  const int64_t size = co_await CalcDownloadSize();
  m_NeedDownloadResourceSize = size;
  if (size > 0) {
    m_ActiveVerifyResource = ResourceVerifyMode::Failure;
  } else {
    m_ActiveVerifyResource = ResourceVerifyMode::Passed;
    assets.ResetUpdatableCatalogFlag();
  }
}

Task<int64_t> CitySceneController::CalcDownloadSize() {
  AddressablePseudo& assets = AddressablePseudo::Instance();
  const auto labels = ThePlayer().DLResMode == Define::Jorvel::DownloadResourceMode::Compact
                          ? assets.FirstDownloadLabels()
                          : assets.GetAllLabels();
  // A query that fails counts as nothing to fetch, so that the check never waits for ever.
  try {
    // Awaited inside the try block, so that a failure of the query itself reaches the handlers
    // below.
    co_return co_await assets.GetDownloadSizeAsync(labels);
  } catch (const Cancelled&) {
    // Handlers are tried in order, so this one stands before the general one: a cancelled check
    // must end, not be taken for a download of 0 bytes and pass.
    throw;
  } catch (const std::exception& error) {
    Log::Warning("The size of the download could not be measured: {}", error.what());
    co_return 0;
  }
}

}  // namespace jorvel
