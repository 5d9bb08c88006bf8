// The pass that turns the schedules into notices, campaigns, sales, settings and running events.
#include "game/assets/bundles/addressable_pseudo.h"
#include "game/city/city_constants.h"
#include "game/core/time/date_time_util.h"
#include "game/events/campaign/campaigns.h"
#include "game/events/missions/mission_manager.h"
#include "game/events/notices/notice_board.h"
#include "game/events/present_carnival_data.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/events/schedules/schedule_manifests.h"
#include "game/flow/game_main.h"
#include "game/flow/game_state_manager.h"
#include "game/master/manifests.h"
#include "game/master/master_tables.h"
#include "game/save/events/event_saves.h"
#include "game/save/player/player.h"
#include "game/save/progress/photograph_save.h"
#include "game/save/user_data.h"
#include "game/shop/shop_manager.h"

namespace jorvel {
namespace {

using namespace Define::Schedule;
using Define::City::TimeZone;

bool HasOpened(Define::OtherFlag::Id feature) { return Data::UserData::Instance().mPlayer->OtherFlag.IsOn(feature); }

void RegisterBanner(EVENTTYPE type, const EventManifest& manifest, const std::string& scheduleId = "") {
  // Without a banner text the event still runs; it only gets no entry on the notice board.
  const std::string banner = manifest.LocalizeBanner();
  if (IsNullOrWhitespace(banner)) return;
  NoticeBoard::RegisterEventInfo(type, banner, manifest.info_title, manifest.info_title_color, manifest.banner_y,
                                 scheduleId);
}

// Gives at most one city: the highest id of the zone that the setting names, and only while the
// opening is recent. If opencity names Night, the call for Day gives an empty list and the call
// for Night gives maxcityid_night.
std::vector<int> NewCities(const SettingManifest& setting, TimeZone zone, int64_t now) {
  const bool isRecent = setting.opencity_time >= now - Define::City::PERIOD_SHOW_NEW_CITY_NOTICE_SECOND;
  if (!isRecent || static_cast<TimeZone>(setting.opencity) != zone) return {};
  return {zone == TimeZone::Day ? setting.maxcityid : setting.maxcityid_night};
}

Task<> CheckForNewerCatalog() {
  AddressablePseudo::Instance().ResetUpdatableCatalogFlag();
  co_await AddressablePseudo::Instance().EqualsRemoteCatalog();
}

}  // namespace

// Builds the current schedules anew from the response that is held. Loads of carnivals and
// missions may outlast the pass; they announce themselves through OnLoadFinishedEvent when they
// end.
void ScheduleManager::UpdateActiveSchedules() {
  // A listener may drop the response in the middle of the pass.
  const auto response = mScheduleResponse;
  if (!response) return;

  // One reading of the clock serves the whole pass, so two schedules that meet at the same second
  // cannot both be judged in force because time moved on between them.
  DispatchPass pass{.now = DateTimeUtil::NowSeconds()};
  // DispatchPresentCarnival compares with the carnival that was current when the pass began, so
  // the id is taken before the loop can change it.
  if (mCurrentSchedule_PresentCarnival) pass.formerCarnivalId = mCurrentSchedule_PresentCarnival->ScheduleID;
  // The carnival is not reset here, because its loaded data can be used again. It is dropped after
  // the loop if no schedule claimed it.
  mCurrentSchedule_BoostRush = mCurrentSchedule_Setting = nullptr;
  mCurrentSchedule_ImportantNotice.clear();
  mCurrentSchedule_OtherNotice.clear();
  // The shop needs its start call before the first sale and its end call after the last one, so
  // both stay outside the loop.
  ShopManager::UpdateServerSaleSettingStart();
  Campaigns::UpdateServerSettingStart();

  for (Schedule& schedule : response->Schedules) {
    // The try stands inside the loop so that a manifest that throws ValueError costs only its own
    // schedule and the others are still dispatched.
    try {
      // This pointer leads to one element but shares ownership of the whole response, so a
      // schedule that is kept stays valid after the manager takes a newer response.
      Dispatch(SchedulePtr(response, &schedule), pass);
    } catch (const ValueError& error) {
      Log::Warning("Schedule {} is skipped: {}", schedule.ScheduleID, error.what());
    }
  }

  // A carnival that has ended, is settled or names no data address leaves sawCarnival false. With
  // the pointer gone, a later carnival is loaded afresh even if its id is the same.
  if (!pass.sawCarnival) mCurrentSchedule_PresentCarnival = nullptr;
  ShopManager::UpdateServerSaleSettingEnd();
  Data::UserData::Instance().mEventSaves->SyncSchedules(*response);
  Data::UserData::Instance().mPhotograph->SyncSchedules();
  // Listeners hear of the pass last, when the sales are closed and the saves have been
  // synchronised.
  OnFinishedUpdateSchedules.Emit();
}

void ScheduleManager::Dispatch(const SchedulePtr& schedule, DispatchPass& pass) {
  // A category text outside the table comes out as NOTICE and is read as a notice.
  switch (ScheduleHelper::GetTypeFromScheduleCategory(schedule->ScheduleCategory)) {
    case CATEGORY::NOTICE:
      if (IsValid(*schedule, pass.now)) DispatchNotice(*schedule);
      break;
    case CATEGORY::CAMPAIGN:
      // A campaign has a period of its own.
      DispatchCampaign(*schedule);
      break;
    case CATEGORY::SALE:
      // A sale's last second counts.
      if (schedule->ValidAt <= pass.now && pass.now <= schedule->InvalidAt) DispatchSale(*schedule);
      break;
    case CATEGORY::CONTROL:
      if (IsValid(*schedule, pass.now)) DispatchSetting(schedule, pass.now);
      break;
    // No period is tested here, because the kinds of event differ in when they end; DispatchEvent
    // tests each one.
    case CATEGORY::EVENT: DispatchEvent(schedule, pass); break;
  }
}

void ScheduleManager::DispatchNotice(const Schedule& schedule) {
  const NOTICETYPE type = ScheduleHelper::GetNoticeTypeFromScheduleType(schedule.ScheduleType);
  const auto notice = std::make_shared<NoticeScheduleManifest>(ReadPackedManifest<NoticeScheduleManifest>(schedule));
  // The period belongs to the schedule, so it is copied into the notice; the lists and the
  // listeners receive the notice without the schedule itself.
  notice->ValidAt = schedule.ValidAt;
  notice->InvalidAt = schedule.InvalidAt;
  notice->BufferedAt = schedule.BufferdAt;
  (type == NOTICETYPE::IMPORTANT ? mCurrentSchedule_ImportantNotice : mCurrentSchedule_OtherNotice).push_back(notice);
  OnLoadFinishedNotice.Emit(type, notice, schedule.ScheduleID);
}

void ScheduleManager::DispatchCampaign(const Schedule& schedule) {
  Campaigns::UpdateServerSetting(ReadPackedManifest<CampaignManifest>(schedule));
  OnLoadFinishedCampaign.Emit(ScheduleHelper::GetCampaignTypeFromScheduleType(schedule.ScheduleType),
                              schedule.ScheduleID, schedule.ValidAt);
}

void ScheduleManager::DispatchSale(const Schedule& schedule) {
  const SALETYPE type = ScheduleHelper::GetSaleTypeFromScheduleType(schedule.ScheduleType);
  switch (type) {
    case SALETYPE::SALE: {
      // The shop takes this id as a number: "1204" passes as 1204, while "summer" leaves the
      // method before the shop or any listener hears of the sale.
      const std::optional<int> id = TryParse<int>(schedule.ScheduleID);
      if (!id) return Log::Warning("Sale {} is skipped: its id is not a number", schedule.ScheduleID);
      const auto sale = ReadPackedManifest<SaleSettingDatas::SaleSettingData>(schedule);
      ShopManager::UpdateServerSaleSetting(sale, schedule.ValidAt, schedule.InvalidAt, *id);
      break;
    }
    case SALETYPE::ORDER: ShopManager::UpdateServerOrderSetting(ReadPackedManifest<SaleSettingOrder>(schedule)); break;
    case SALETYPE::DAILY: ShopManager::UpdateServerDailySetting(ReadPackedManifest<SaleSettingDaily>(schedule)); break;
    case SALETYPE::OFFER_ORDER:
      ShopManager::UpdateServerOfferOrderSetting(ReadPackedManifest<SaleSettingOfferOrder>(schedule));
      break;
  }
  OnLoadFinishedSale.Emit(type, schedule.ScheduleID, schedule.ValidAt);
}

void ScheduleManager::DispatchSetting(const SchedulePtr& schedule, int64_t now) {
  const auto setting = ReadManifest<SettingManifest>(*schedule);
  mCurrentSchedule_Setting = schedule;
  // Stored before the null test, so a setting without a manifest replaces the former one with null
  // instead of leaving it in force.
  GameMain::Statics().mSettingManifest = setting;
  if (!setting) return;
  // The catalog check runs as a task of its own and the pass does not wait for it.
  StartTask(CheckForNewerCatalog());
  OnLoadFinishedControl.Emit(NewCities(*setting, TimeZone::Day, now), NewCities(*setting, TimeZone::Night, now));
}

void ScheduleManager::DispatchEvent(const SchedulePtr& schedule, DispatchPass& pass) {
  using Define::OtherFlag::Id;
  // Over for good, whatever the clock now says.
  if (Data::UserData::Instance().mEventSaves->IsSettled(schedule->ScheduleID)) return;
  switch (ScheduleHelper::GetEventTypeFromScheduleType(schedule->ScheduleType)) {
    case EVENTTYPE::BOOSTRUSH:
      // The feature flag is asked in each pass, so an event passed over while its feature is
      // closed can start in a later one.
      if (HasOpened(Id::OpenEvent_BoostRush) && IsValid(*schedule, pass.now)) DispatchBoostRush(schedule);
      break;
    case EVENTTYPE::PRESENTCARNIVAL:
      if (HasOpened(Id::OpenEvent) && IsValid(*schedule, pass.now)) DispatchPresentCarnival(schedule, pass);
      break;
    // InvalidAt plays no part in this test. With ValidAt 100, InvalidAt 200 and BufferdAt 300, the
    // missions can load from second 100 up to and including second 299.
    case EVENTTYPE::EVENTMISSION:
      // Its missions are still needed after the end, for the rewards that were not taken.
      if (schedule->ValidAt > pass.now || pass.now >= schedule->BufferdAt) break;
      if (GameStateManager::Instance().IsRemoteDataLoaded) DispatchEventMission(schedule);
      break;
  }
}

void ScheduleManager::DispatchBoostRush(const SchedulePtr& schedule) {
  // The manifest serves only the banner; without one the boost rush still becomes current and is
  // announced.
  if (const auto manifest = ReadManifest<BoostRushManifest>(*schedule)) RegisterBanner(EVENTTYPE::BOOSTRUSH, *manifest);
  mCurrentSchedule_BoostRush = schedule;
  OnLoadFinishedEvent.Emit(EVENTTYPE::BOOSTRUSH, schedule->ScheduleID);
}

void ScheduleManager::DispatchPresentCarnival(const SchedulePtr& schedule, DispatchPass& pass) {
  // Both the schedule and its data must be there before the carnival counts as loaded. If it is
  // also the one from before the pass, it is announced again without a second load.
  const bool isLoaded = mCurrentSchedule_PresentCarnival && GameMain::Statics().mPresentCarnivalData;
  if (isLoaded && schedule->ScheduleID == pass.formerCarnivalId) {
    pass.sawCarnival = true;
    return OnLoadFinishedEvent.Emit(EVENTTYPE::PRESENTCARNIVAL, schedule->ScheduleID);
  }

  const auto manifest = ReadManifest<PresentCarnivalManifest>(*schedule);
  if (!manifest) return;
  RegisterBanner(EVENTTYPE::PRESENTCARNIVAL, *manifest);
  if (manifest->address.empty()) return;
  // Set when the load begins, not when it ends, so the end of the pass does not clear the pointer.
  // A former carnival therefore stays current until the new data arrives.
  pass.sawCarnival = true;
  // ProcessFinishedEvents waits for this count to reach 0, so each load that raises it must lower
  // it exactly once, whether it succeeds or fails.
  ++mLoadingCount;
  const auto loaded = [this, schedule, manifest](const std::shared_ptr<PresentCarnivalData>& carnival) {
    // Lowered before the null test; otherwise a failed load would hold up the settling of ended
    // events for good.
    --mLoadingCount;
    if (!carnival) return;
    // The schedule's bonus values go in before the data is published, and data and schedule are
    // both set before the event goes out, so a listener finds all of them in place.
    carnival->ApplyScheduleArguments(manifest->args);
    GameMain::Statics().mPresentCarnivalData = carnival;
    mCurrentSchedule_PresentCarnival = schedule;
    OnLoadFinishedEvent.Emit(EVENTTYPE::PRESENTCARNIVAL, schedule->ScheduleID);
  };
  LoadMasterTable<PresentCarnivalData>(manifest->address, Bind(this, loaded));
}

void ScheduleManager::DispatchEventMission(const SchedulePtr& schedule) {
  const auto manifest = ReadManifest<EventMissionManifest>(*schedule);
  if (!manifest || manifest->address.empty()) return;
  ++mLoadingCount;
  const auto loaded = [this, schedule, manifest](const MissionManager::SetPtr&) {
    // Kept by schedule id, so several mission events can run side by side, unlike the single boost
    // rush and carnival.
    mCurrentSchedule_EventToDo[schedule->ScheduleID] = schedule;
    RegisterBanner(EVENTTYPE::EVENTMISSION, *manifest, schedule->ScheduleID);
    OnLoadFinishedEvent.Emit(EVENTTYPE::EVENTMISSION, schedule->ScheduleID);
    // Lowered last, when the schedule is in the map and the listeners have run. The failure
    // callback below lowers the count instead when the load fails.
    --mLoadingCount;
  };
  MissionManager::Instance().LoadEventMission(manifest->address, Bind(this, loaded),
                                              Bind(this, [this] { --mLoadingCount; }),
                                              {schedule->ScheduleID, schedule->ValidAt, schedule->InvalidAt});
}

}  // namespace jorvel
