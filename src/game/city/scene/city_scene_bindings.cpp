// What start-up wires to the state machine: the overlay, the header and the footer as they arrive, what goes with the
// scene when it is destroyed, and the watch that refreshes the server's schedules while the player idles in the hub.
#include "engine/prefab/prefab.h"
#include "engine/ui/canvas.h"
#include "game/assets/res_manager.h"
#include "game/city/city_constants.h"
#include "game/city/layout/city_layout.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/define/jorvel.h"
#include "game/core/extensions.h"
#include "game/core/text/text_extensions.h"
#include "game/core/variables/variables.h"
#include "game/events/notices/notice_board.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/photo/photograph_manager.h"
#include "game/save/events/jorvel_mode_saves.h"
#include "game/save/events/present_carnival_save.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/progress/photograph_save.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/sales/sale_notice_item.h"
#include "game/ui/bars/cockpit_footer.h"
#include "game/ui/bars/cockpit_header.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/sound/sound_manager.h"
#include "game/ui/wording/localize_manager.h"

#include "engine/async/timeless_wait.h"
namespace jorvel {
namespace {

using Define::City::TimeZone;
using LayoutType = CitySceneController::LayoutType;
using StateMode = CitySceneController::StateMode;

using Contents = CockpitHeader::Contents;

// The layout type's own value is the bit's place in `loading`, so each part marks and clears its
// own bit.
constexpr size_t Bit(LayoutType type) { return static_cast<size_t>(type); }

// The sibling index of a layer, or of what stands for it when it is missing.
int SiblingOf(const Ref<Variables>& layer, int offset) { return layer->transform().siblingIndex() + offset; }

}  // namespace

// Only starts the loads and returns without waiting for them: each part marks its bit in `loading`
// before its request and clears it when it is in place, so an empty `loading` means that the
// screen is complete. The callbacks share `context`, which keeps it alive until the last of them
// has run.
Task<> CitySceneController::CreateScreen(std::shared_ptr<StartUpContext> context) {
  ResManager& res = ResManager::Instance();
  context->depth = {};
  context->loading.reset();
  // All three depths start from the rearmost layer, so a layer that is missing takes the depth of
  // the one behind it. With Backward at z 300, no Middle and Forward at 100 the depths become
  // {300, 300, 100}. Without a Backward layer the overlay has nowhere to hang and is not loaded at
  // all.
  if (m_Backward) {
    const float z = m_Backward->transform().localPosition().z;
    context->depth = {z, z, z};
    context->loading.set(Bit(LayoutType::Backward));
    res.AddressableLoadAsset<Prefab>(
        AddressableKeyEnum::City_Layout,
        Bind(this, [this, context](std::shared_ptr<Prefab> prefab) { CreateOverlay(prefab, context); }));
  }
  // Middle fills the Forward depth too, for the case that there is no Forward; the next line must
  // come after this one, or Forward's own depth would be overwritten.
  if (m_Middle) context->depth[1] = context->depth[2] = m_Middle->transform().localPosition().z;
  if (m_Forward) context->depth[2] = m_Forward->transform().localPosition().z;
  // Set before the request: were the callback to run before the request returns, a later set would
  // leave the bit on for good.
  context->loading.set(Bit(LayoutType::Footer));
  res.AddressableLoadAsset<Prefab>(AddressableKeyEnum::CockpitFooter,
                                   Bind(this, [this, context](std::shared_ptr<Prefab> prefab) {
                                     // Runs with a null prefab as well, and the bit is cleared all
                                     // the same, so a failed load does not leave the footer marked
                                     // as loading.
                                     CreateFooter(prefab, *context);
                                     context->loading.reset(Bit(LayoutType::Footer));
                                   }));
  context->loading.set(Bit(LayoutType::Header));
  res.AddressableLoadAsset<Prefab>(AddressableKeyEnum::CockpitHeader,
                                   Bind(this, [this, context](std::shared_ptr<Prefab> prefab) {
                                     CreateHeader(prefab, *context);
                                     context->loading.reset(Bit(LayoutType::Header));
                                   }));
  co_return;
}

// The footer and header hang under the default canvas, or under the scene's own transform when
// there is none. In the first case they may lie outside this object, which is why both are
// destroyed by hand in `m_OnDestroy`.
Ref<Transform> CitySceneController::BarParent() const {
  return m_DefaultCanvas ? Ref<Transform>(&m_DefaultCanvas->transform()) : Ref<Transform>(&transform());
}

// Builds the overlay under the Backward layer and sets its buttons from the save. The Backward bit
// is cleared by `done` on two paths: at once when there is no layout, otherwise when the layout
// has stopped being busy.
void CitySceneController::CreateOverlay(const std::shared_ptr<const Prefab>& prefab,
                                        std::shared_ptr<StartUpContext> context) {
  const auto done = [context] { context->loading.reset(Bit(LayoutType::Backward)); };
  const Ref<Transform> safeArea = m_Backward->Get<Transform>("SafeArea");
  if (prefab) {
    m_CityLayout =
        ResManager::InstantiateGameObject(prefab, safeArea ? safeArea : Ref<Transform>(&m_Backward->transform()))
            ->GetComponent<CityLayout>();
  }
  // The layout is null when the prefab did not arrive or carries no such component; start-up then
  // goes on without an overlay.
  if (!m_CityLayout) return done();
  const Data::User::Player& player = ThePlayer();
  const bool special = player.mCurrentCityID == Define::City::CITY_ID_JORVEL;
  // The special city has no time zones and counts clears instead: after 4 clears the order shown
  // is 5. Elsewhere it is the last stage unlocked in the player's current time zone.
  m_CityLayout->ProgressStageOrderId = special ? TheSave().mJorvelModeSaves->mClearCount + 1
                                               : context->citySave->GetLastUnlockStageOrderId(player.mCurrentTimeZone);
  if (special) {
    m_CityLayout->HideTimeZoneButton();
  } else {
    m_CityLayout->ShowTimeZoneButton();
    // Not awaited here; it runs beside the rest of the set-up under the start-up's token.
    StartTask(m_CityLayout->SetTimeZoneAsync(player.mCurrentTimeZone, context->ct));
  }
  // Needs `m_CityLayout`, so it comes after the null check above.
  BindOverlay();
  UpdateSouvenirBoxDisplay();
  if (special) {
    m_CityLayout->HidePhotographButton();
  } else {
    // Given an empty token, so cancelling the start-up does not reach this task.
    StartTask(m_CityLayout->ShowPhotographButtonAsync(!TheSave().mCitys->OpenedPhotoMode, {}));
  }
  m_CityLayout->HideStageBalloon();
  // In the special city the number of clears stands in for the current stage order.
  const int current = special ? TheSave().mJorvelModeSaves->mClearCount : player.CurrentStageOrderID();
  // -1 means that no entered stage is recorded, and then nothing is compared. If stage 12 was
  // entered and the player now stands at 13, the button is hidden and the map shows its star
  // instead; the same happens when the map says that the puzzle cannot be stepped into. The button
  // and the star are always switched as a pair, so never both at once.
  if ((player.EnterPuzzleStageOrderID != -1 && player.EnterPuzzleStageOrderID != current) ||
      (m_CityCtrl && !m_CityCtrl->CanStepGotoPuzzle())) {
    m_CityLayout->HideStageButton();
    if (m_CityCtrl) m_CityCtrl->ShowStageButtonStar();
  } else {
    m_CityLayout->ShowStageButton();
    if (m_CityCtrl) m_CityCtrl->HideStageButtonStar();
  }
  m_CityLayout->HideArrow();
  m_CityLayout->CountOfRemainJorvelModeAsync();
  // The layout is checked on every pass because it can go away while its animations run; the wait
  // then ends, and the bit is cleared just the same.
  StartTask(context->ct, [this, done]() -> Task<> {
    co_await WaitWhile([this] { return m_CityLayout && m_CityLayout->IsBusy(); });
    done();
  });
}

// Puts the footer between the Backward and the Middle layer, in depth and in sibling order. It
// reads the depths that CreateScreen has filled in, so it must not run before them.
void CitySceneController::CreateFooter(const std::shared_ptr<const Prefab>& prefab, const StartUpContext& context) {
  if (prefab) m_Footer = ResManager::InstantiateGameObject(prefab, BarParent())->GetComponent<CockpitFooter>();
  if (m_Footer) {
    Vector3 at = m_Footer->transform().localPosition();
    // Halfway between the two layers: depths of 300 and 100 give 200. If Middle is missing, its
    // depth equals Backward's and the footer lies level with that.
    at.z = (context.depth[0] + context.depth[1]) / 2;
    m_Footer->transform().SetLocalPosition(at);
    m_Footer->Show();
    // Backward is the preferred neighbour, with the footer right behind it in sibling order.
    // Failing that, it takes an index one below Middle's or Forward's, held at 0 because a layer
    // in first place would give -1.
    if (m_Backward) {
      m_Footer->transform().SetSiblingIndex(SiblingOf(m_Backward, 1));
    } else if (m_Middle) {
      m_Footer->transform().SetSiblingIndex(std::max(SiblingOf(m_Middle, -1), 0));
    } else if (m_Forward) {
      m_Footer->transform().SetSiblingIndex(std::max(SiblingOf(m_Forward, -1), 0));
    }
  }
  // Subscribed even when no footer was made; the check inside covers that, as well as a footer
  // that has gone in the meantime.
  RxDisposable() += m_OnDestroy.Subscribe(this, [this] {
    if (m_Footer) m_Footer->sceneObject().Destroy();
    m_Footer = nullptr;
  });
}

// The counterpart of CreateFooter, one layer further forward: the depth lies halfway between
// Middle and Forward, and the sibling order is taken from Middle first.
void CitySceneController::CreateHeader(const std::shared_ptr<const Prefab>& prefab, const StartUpContext& context) {
  if (prefab) m_Header = ResManager::InstantiateGameObject(prefab, BarParent())->GetComponent<CockpitHeader>();
  // Without a header there is nothing to bind or destroy, and BindHeader uses `m_Header`
  // unchecked.
  if (!m_Header) return;
  Vector3 at = m_Header->transform().localPosition();
  at.z = (context.depth[1] + context.depth[2]) / 2;
  m_Header->transform().SetLocalPosition(at);
  if (m_Middle) {
    m_Header->transform().SetSiblingIndex(SiblingOf(m_Middle, 1));
  } else if (m_Backward) {
    m_Header->transform().SetSiblingIndex(SiblingOf(m_Backward, 1));
  } else if (m_Forward) {
    m_Header->transform().SetSiblingIndex(std::max(SiblingOf(m_Forward, -1), 0));
  }
  BindHeader();
  RxDisposable() += m_OnDestroy.Subscribe(this, [this] {
    if (m_Header) m_Header->sceneObject().Destroy();
    m_Header = nullptr;
  });
}

// A scene without a map passes, so its buttons still work.
bool CitySceneController::PassesMapGate() const { return !m_CityCtrl || !m_CityCtrl->IsBusy(); }

// The stricter gate: the scene itself must be idle as well as the map.
bool CitySceneController::PassesSceneGate() const { return !IsBusy() && PassesMapGate(); }

// Header clicks are held back only while the map is busy, not while the scene is. The gate is
// asked at each click, not once at binding. The subscriptions go into RxDisposable and end with
// it.
void CitySceneController::BindHeader() {
  const auto bind = [this](Contents contents, auto action) {
    RxDisposable() += m_Header->OnClickContentsButtonAsObservable(contents)
                          .Where([this] { return PassesMapGate(); })
                          .Subscribe(this, action);
  };
  bind(Contents::Heart, [this] {
    const Data::User::Item& items = *Data::UserData::Instance().mItem;
    // With full or unlimited hearts there is nothing to buy, so the header shows a notice and the
    // mode stays as it is.
    if (items.IsNormalLifeFull() || items.IsInfinityLifeEnable()) return m_Header->ShowHeartIsFull();
    ChangeMode(StateMode::BuyHeart);
  });
  bind(Contents::Coin, [this] { ChangeMode(StateMode::BuyCoin); });
  bind(Contents::UserIcon, [this] { ChangeMode(StateMode::MyRoom); });
  bind(Contents::StarTrunk, [this] { ChangeMode(StateMode::StarTrunk); });
}

void CitySceneController::ShowMapJorvelImage(bool shown) {
  if (!m_CityLayout) return;
  shown ? m_CityLayout->ShowMapJorvelImage() : m_CityLayout->HideMapJorvelImage();
}

void CitySceneController::HideOverlayForLanding() {
  if (!m_CityLayout) return;
  m_CityLayout->HideStageButton();
  // Not awaited: the caller goes on while the overlay is still fading out.
  StartTask(m_CityLayout->DisappearAsync());
}

// Wires the overlay's buttons to the state machine. Four of them pass the stricter scene gate
// through `gated`; the stage button, the watch button and the end of the special mode have rules
// of their own. The handlers read `m_CityLayout` afresh instead of keeping the local reference,
// since the layout may be gone by then.
void CitySceneController::BindOverlay() {
  CityLayout& layout = *m_CityLayout;
  const auto gated = [this](Observable<> clicks, auto action) {
    RxDisposable() += clicks.Where([this] { return PassesSceneGate(); }).Subscribe(this, action);
  };
  gated(layout.OnClickTimeZoneButton(), [this] { OnClickTimeZone(); });
  gated(layout.OnClickSouvenirBoxButton(), [this] { ChangeMode(StateMode::SouvenirBox); });
  gated(layout.OnClickPhotographButton(), [this] { OnClickPhotograph(); });
  gated(layout.OnClickMapButton(), [this] { ChangeMode(StateMode::Map); });
  // The sound is heard even when a state is running and the change is refused.
  RxDisposable() += layout.OnClickStageButton().Subscribe(this, [this] {
    PlayButtonSound(Define::Jorvel::Port::SE2);
    ChangeMode(StateMode::GotoPuzzle);
  });
  RxDisposable() += layout.OnClickWatchButton().Subscribe(this, [this] {
    // The video starts only from the idle hub. Any other click turns the button's animation on
    // again and changes no mode.
    if (PassesSceneGate() && mMode == StateMode::City) return ChangeMode(StateMode::WatchVideoAd);
    if (m_CityLayout) m_CityLayout->EnableWatchingButtonAnimation();
  });
  // Only leaves a flag for later, and only while the player is in the special city; no mode
  // changes here.
  RxDisposable() += layout.OnEndJorvelMode().Subscribe(this, [this] {
    if (ThePlayer().mCurrentCityID == Define::City::CITY_ID_JORVEL) m_HasEndOfJorvelMode = true;
  });
}

void CitySceneController::PlayButtonSound(Define::Jorvel::Port port) {
  SoundManager::Instance().Play(AddressableKeyEnum::JV_SE_001, {.port = port});
}

void CitySceneController::ShowCantPlayDialog(int stageId, PopupManager::CloseType closeType) {
  // A stage of another city is named with its city, or the player would look for it here.
  const int display = StageIDHelper::StageIDToDisplayID(stageId);
  const int city = StageIDHelper::ExtractionCityIDFromStageID(stageId);
  // The text is finished before the popup is asked for and captured by value, so the popup does
  // not depend on the player's state at the time it opens. City 3 takes its name from the wording
  // "CITYNAME_3".
  const std::string body = StageIDHelper::IsCityStageID(stageId, ThePlayer().mCurrentCityID)
                               ? Format(LocalizeManager::GetWording("CITY_CANT_PLAY_STAGE_BODY_FORMAT"), display)
                               : Format(LocalizeManager::GetWording("CITY_CANT_PLAY_CITYSTAGE_BODY_FORMAT"),
                                        LocalizeManager::GetWording(fmt::format("CITYNAME_{}", city)), display);
  PopupManager::Instance().Show<CommonPopup>(AddressableKeyEnum::CommonPopupSS, closeType, [body](CommonPopup& popup) {
    popup.InitPopup(CommonPopup::ButtonType::Ok, LocalizeManager::GetWording("CITY_CANT_PLAY_STAGE_TITLE"), body);
  });
}

// Has three outcomes: a dialog while night mode is still closed, a switch of zone within this
// city, or the offer of another city whose night can be played.
void CitySceneController::OnClickTimeZone() {
  Data::User::Player& player = ThePlayer();
  if (!player.OtherFlag.IsOn(Define::OtherFlag::Id::OpenNightMode)) {
    return ShowCantPlayDialog(Define::City::STAGE_ID_OPEN_NIGHTMODE, PopupManager::CloseType::Back);
  }
  Data::User::CitySaves& cities = *TheSave().mCitys;
  const std::shared_ptr<Data::User::CitySave> save = cities.GetCitySaveData(player.mCurrentCityID);
  // From night the way back to day is always open. From day, this city's day must be cleared and
  // the city must lie within the reach of night: with `mMaxCityIDNight` at 3, city 4 fails even
  // with its day cleared, and the search below begins.
  if (player.mCurrentTimeZone == TimeZone::Night ||
      (save->IsCleared(TimeZone::Day) && player.mMaxCityIDNight >= player.mCurrentCityID)) {
    PlayButtonSound(Define::Jorvel::Port::SE3);
    m_JumpToChangeNightModeCityID = player.mCurrentCityID;
    const TimeZone target = player.mCurrentTimeZone == TimeZone::Day ? TimeZone::Night : TimeZone::Day;
    // The player keeps the same stage order where the other zone has it unlocked, otherwise the
    // last one unlocked there: from day stage 20, with night open up to 5, the stay becomes 5. It
    // is stored before the mode changes, so the new state finds it.
    int order = player.CurrentStageOrderID();
    if (!save->IsUnlockStage(order, target)) order = save->GetLastUnlockStageOrderId(target);
    save->SetStayOrderStage(target, order);
    return ChangeMode(StateMode::ChangeTimeZone);
  }
  int nightModeCityID = -1;
  int lastAllCleared = -1;
  const int lastCity = StageIDHelper::ExtractionCityIDFromStageID(player.mLatestClearStageID);
  // Looks for the first city with its day cleared and its night not, and remembers the last fully
  // cleared one in case there is none. With night reaching city 4, cities 1 and 2 fully cleared
  // and city 3 cleared only by day, the answer is 3; if 3 had not cleared its day either, and
  // neither had 4, it would be 2.
  for (int city = 1; city <= lastCity; ++city) {
    const std::shared_ptr<Data::User::CitySave> other = cities.GetCitySaveData(city);
    if (city > player.mMaxCityIDNight) continue;
    if (nightModeCityID == -1 && other->IsCleared(TimeZone::Day) && !other->IsCleared(TimeZone::Night)) {
      nightModeCityID = city;
    } else if (other->IsAllCleared()) {
      lastAllCleared = city;
    }
  }
  if (nightModeCityID == -1) nightModeCityID = lastAllCleared;
  // Neither kind of city exists, so the player gets the same dialog as before night mode opens.
  if (nightModeCityID == -1) {
    return ShowCantPlayDialog(Define::City::STAGE_ID_OPEN_NIGHTMODE, PopupManager::CloseType::Back);
  }
  OfferNightOfAnotherCity(nightModeCityID);
}

void CitySceneController::OnClickPhotograph() {
  Data::User::Player& player = ThePlayer();
  // Either mark is enough: photo mode has been opened before, or the player's flag for it is on.
  if (!TheSave().mCitys->OpenedPhotoMode && !player.OtherFlag.IsOn(Define::OtherFlag::Id::OpenPhotoMode)) {
    return ShowCantPlayDialog(Define::City::STAGE_ID_OPEN_PHOTOMODE, PopupManager::CloseType::Close);
  }
  // Strictly below the limit, as one more photograph must still fit: with room for 30, a count of
  // 29 enters photo mode and 30 leads to the full-album popup.
  if (PhotographManager::Instance().Count(PhotographManager::PhotographType::Manual) <
      TheSave().mPhotograph->MaxManualPhotographCount()) {
    PlayButtonSound(Define::Jorvel::Port::SE3);
    return ChangeMode(StateMode::Photogram);
  }
  ShowFullAlbumPopup();
}

// Brings the schedules up to date, then settles the finished events; it returns only when both are
// done or the token is cancelled.
Task<> CitySceneController::UpdateScheduleAsync(CancellationToken ct) {
  ScheduleManager& schedules = ScheduleManager::Instance();
  // A fetch of another caller that is still open is joined, so the wait always ends.
  if (schedules.NeedUpdate()) {
    co_await WithCancellation(ct, schedules.Refresh());
  } else {
    // Nothing needs fetching, so only the change actions are marked dirty.
    schedules.SetDirtyChangeActions();
  }
  // Turns the callback of the check into something that can be awaited. The callback holds a copy
  // that shares its state with this one.
  const Completion<> checked;
  schedules.StartCheckFinishedEvents(
      Bind(this,
           [this](const ScheduleManager::Schedule& schedule, std::shared_ptr<Data::User::IEventSave> save,
                  std::shared_ptr<PresentCarnivalData> data) {
             GrantClosingRewards(schedule, std::move(save), std::move(data));
           }),
      [checked](bool changed) {
        // Saved only when the check changed something, and before the completion fires, so whoever
        // awaits this method goes on after the save has been asked for.
        if (changed) UserDataManager::Instance().Save(false);
        checked();
      });
  co_await WithCancellation(ct, AsTask(checked));
}

// Runs until its token is cancelled and refreshes only in the idle hub. Idleness is awaited again
// after each interval because the player may have left meanwhile: with an interval of 60 seconds,
// a player who leaves at 50 and is idle in the hub again at 90 gets the refresh at 90.
Task<> CitySceneController::SubscribeSchedule() {
  const auto [key, token] = GetCancellationToken();
  const auto idle = [this] { return mMode == StateMode::City && !IsBusy(); };
  co_await WithCancellation(token, WaitUntilTimeless(idle));
  while (!token.IsCancelled()) {
    co_await WithCancellation(token, WaitRealSeconds(m_SubscribeScheduleSecondInterval));
    co_await WithCancellation(token, WaitUntilTimeless(idle));
    // Both are cleared before the update, whose first step is to ask whether a fetch is needed.
    ScheduleManager::Instance().ClearResponce();
    NoticeBoard::Clear();
    co_await UpdateScheduleAsync(token);
  }
}

}  // namespace jorvel
