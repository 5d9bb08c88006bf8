// What the server's schedules bring to the city: the notices on the board, the banners of running events, the
// announcement of new cities, and the rewards that an event still owes when it has ended.
#include <fmt/format.h>

#include "engine/render/sprite_atlas.h"
#include "game/actionlog/action_log_manager.h"
#include "game/assets/res_manager.h"
#include "game/city/city_banner_address.h"
#include "game/city/city_constants.h"
#include "game/city/layout/city_layout.h"
#include "game/city/map/city_controller.h"
#include "game/city/scene/city_scene_controller.h"
#include "game/core/text/string_utils.h"
#include "game/core/text/text_extensions.h"
#include "game/core/time/date_time_util.h"
#include "game/events/campaign/campaigns.h"
#include "game/events/login_bonus.h"
#include "game/events/missions/mission_manager.h"
#include "game/events/notices/notice_board.h"
#include "game/events/present_carnival_data.h"
#include "game/events/schedules/schedule_manager.h"
#include "game/events/schedules/schedule_manifests.h"
#include "game/flow/game_main.h"
#include "game/flow/web/web_view.h"
#include "game/master/manifests.h"
#include "game/save/events/event_save.h"
#include "game/save/events/present_carnival_save.h"
#include "game/save/items/item.h"
#include "game/save/player/player.h"
#include "game/save/progress/city_saves.h"
#include "game/save/the_save.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/shop/sales/sale_notice_item.h"
#include "game/shop/shop_manager.h"
#include "game/ui/widgets/badge.h"
#include "game/ui/wording/localize_manager.h"
#include "wire/schedule_records.h"

namespace jorvel {
namespace {

using StateMode = CitySceneController::StateMode;
using EVENTTYPE = Define::Schedule::EVENTTYPE;
using NOTICETYPE = Define::Schedule::NOTICETYPE;
using Zone = Define::City::TimeZone;
using Item = NoticeBoard::ScheduleBase;
using Priority = NoticeBoard::Priority;

constexpr int kBoostRushBannerPriority = 100;
constexpr int kPresentCarnivalBannerPriority = 1000;
constexpr std::string_view kBoostRushSprite = "BoostRushIcon";
// Stands in the action log where a picture notice gives its banner's address, since a text notice
// has none.
constexpr std::string_view kTextNoticeBanner = "0";

// Escapes what may not stand in an address, and keeps its reserved characters as they are.
std::string EscapeUriString(std::string_view url) {
  // The percent sign is among the kept characters so that an address that is already escaped is
  // not escaped twice: "%20" stays as it is, while a plain space becomes "%20".
  constexpr std::string_view kKept = "-._~:/?#[]@!$&'()*+,;=%";
  std::string escaped;
  for (const char c : url) {
    // Without the cast, a byte above 127 could be a negative char, which std::isalnum must not be
    // given. Text outside ASCII is escaped byte by byte, so a UTF-8 "é" becomes "%C3%A9".
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || kKept.find(c) != std::string_view::npos) {
      escaped += c;
    } else {
      escaped += fmt::format("%{:02X}", byte);
    }
  }
  return escaped;
}

// This goes by the player's country, while MonthText goes by the language. A player in Japan who
// plays in English gets the Japanese choice of time and wording, but "Mar" for the month.
bool PlayerIsInJapan() { return ThePlayer().CountryIsJapanese(); }

// March is "3" in Japanese, where the wording supplies the rest, and the abbreviated name in every
// other language.
std::string MonthText(const DateTime& time) {
  if (CurrentLanguage() == LANGUAGE::JAPANESE) return std::to_string(time.month());
  return std::string(DateTimeUtil::AbbreviatedMonthName(time.month()));
}

// "Mar 1, 2025 15:00 - Mar 8, 2025 14:59", of times from `SecondsToDate`.
std::string PeriodText(DateTime from, DateTime to) {
  // The wording receives ten values in a fixed order: year, month, day, hour and minute of the
  // start, then the same of the end. Changing the order here would upset the wording of each
  // language.
  return Formats(LocalizeManager::GetWording(StringUtils::GetPeriodTimeText(PlayerIsInJapan())), from.year(),
                 MonthText(from), from.day(), from.hour(), from.minute(), to.year(), MonthText(to), to.day(), to.hour(),
                 to.minute());
}

DateTime SecondsToDate(int64_t seconds) { return DateTimeUtil::ShownTime(seconds, PlayerIsInJapan()); }

// An id that is not a number gives ID_NONE instead of an error, so its notice is still added to
// the board.
int32_t ScheduleNumber(const std::string& id) { return TryParse<int32_t>(id).value_or(NoticeBoard::ID_NONE); }

// The picture of a running event, as its schedule announced it; a tap leads to the event.
std::shared_ptr<NoticeBoard::ScheduleImage> EventNotice(EVENTTYPE type, const std::string& missionId, int64_t from,
                                                        int64_t to, NoticeBoard::DeepLink link) {
  // Fills in what the running events have in common. The caller still has to set ScheduleID and
  // TimeStamp, which come from different places for each kind of event.
  auto notice = std::make_shared<NoticeBoard::ScheduleImage>();
  notice->Header = NoticeBoard::ScheduleHeader{NoticeBoard::GetEventTitleColor(type, missionId),
                                               NoticeBoard::GetEventTitle(type, missionId)};
  notice->Footer = NoticeBoard::ScheduleFooter{PeriodText(SecondsToDate(from), SecondsToDate(to))};
  notice->ImageURL = NoticeBoard::GetEventBannerURL(type, missionId);
  notice->ImagePosY = NoticeBoard::GetEventBannerPosY(type, missionId);
  // The tap comes long after this function has returned, so the link is captured by value, and the
  // deep link is built only then.
  notice->Clicker.emplace().OnClick.Subscribe([link](NoticeBoard* board) {
    if (board) board->OpenDeepLinkIfNeeds(NoticeBoard::CreateDeepLink(link));
  });
  return notice;
}

// A tap on a notice of the server: its deep link, or its page in the game, or in the browser. Only web addresses are
// handed to the browser, which gets them as they are, never through a shell.
void FollowNoticeURL(NoticeBoard* board, int32_t scheduleId, const std::string& banner,
                     std::shared_ptr<NoticeScheduleManifest> manifest, bool escape) {
  const std::string url = manifest->GetURL(CurrentLanguage());
  // Logged before anything is tried, so that each tap counts, even one that leads nowhere. The log
  // and the deep link both get the address unescaped; only the browser and the page in the game
  // get the escaped form.
  ActionLogManager::Send_deeplink({.schedule_id = scheduleId, .banner = banner, .link = url}, true);
  if (board && board->OpenDeepLinkIfNeeds(url)) return;
  const std::string address = escape ? EscapeUriString(url) : url;
  switch (manifest->ExternalLink()) {
    case NoticeLinkType::Browser: OpenInBrowser(address); return;
    // The board has already turned this link down, or there is no board, so nothing is left to
    // open.
    case NoticeLinkType::Deep: return;
    case NoticeLinkType::WebView: break;
  }
  if (!board) return;
  // The board waits while its page shows, and takes taps again as the page closes, or at once if it never opened.
  // Only then: a page that was open may go with the scene, and the board with it.
  board->SetManualBusy(true);
  // Shared between the two callbacks below, which run after this function has returned. It tells
  // the second whether the page ever opened, and so whether the board still has to be released
  // there.
  const auto opened = std::make_shared<bool>(false);
  PopupManager::Instance().ShowThen<WebViewDialog>(
      AddressableKeyEnum::FullScreenWebViewPopup, PopupManager::CloseType::Back,
      [board, address, opened](WebViewDialog& web) {
        *opened = true;
        web.Open(Campaigns::SetUrlParameters(address), LocalizeManager::GetWording("COMMON_INFORMATION"));
        web.OnClose.Add(&web, [board] { board->SetManualBusy(false); });
      },
      [board, opened](PopupResult) {
        if (!*opened) board->SetManualBusy(false);
      });
}

// The reward is paid here and now; the list only receives a copy of it. Whoever reads the list
// later must not pay it again.
void GrantAndRemember(const ItemData& reward, int64_t now, std::vector<ItemData>& remembered) {
  UserDataManager::Instance().CheckAndAddEffectCoinHeart(reward.itemid, reward.num);
  TheSave().mItem->AddItem(reward.itemid, reward.num, now);
  remembered.push_back(reward);
}

}  // namespace

// The handlers work as a cycle. A change of schedules clears the banners and notices and has the
// active schedules updated; the load handlers put up banners and notices for what is running, and
// the last step adds what does not come from a single schedule.
void CitySceneController::SubscribeScheduleHandlers() {
  ScheduleManager& schedules = ScheduleManager::Instance();
  schedules.OnChangeValidSchedules.Add(this, [this] { OnChangeValidSchedules(); });
  schedules.OnFinishedUpdateSchedules.Add(this, [this] { OnFinishedUpdateSchedules(); });
  schedules.OnLoadFinishedEvent.Add(this,
                                    [this](EVENTTYPE type, const std::string& id) { OnLoadFinishedEvent(type, id); });
  schedules.OnLoadFinishedNotice.Add(
      this, [this](NOTICETYPE type, ScheduleManager::NoticePtr manifest, const std::string& id) {
        OnLoadFinishedNotice(type, std::move(manifest), id);
      });
  schedules.OnLoadFinishedControl.Add(
      this, [this](const std::vector<int>& day, const std::vector<int>& night) { OnLoadFinishedControl(day, night); });
}

void CitySceneController::OnChangeValidSchedules() {
  // The badge sits on the carnival's banner, which is removed just below, so the reference to it
  // is dropped as well.
  m_PresentCarnivalBannerBadge = nullptr;
  if (m_CityLayout) {
    m_CityLayout->RemoveBanner(m_BoostRushButtonBannerID);
    m_CityLayout->RemoveBanner(m_PresentCarnivalButtonBannerID);
    for (const int id : {m_BoostRushNoticeID, m_PresentCarnivalNoticeID, m_EventMissionNoticeID}) {
      if (id != NoticeBoard::ID_NONE) NoticeBoard::RemoveAtID(id);
    }
    m_CityLayout->HideStageEventBalloon();
  }
  // The ids are reset even when there is no layout. An old id left here could be taken for a
  // banner that still exists, or be used to remove something twice.
  m_BoostRushButtonBannerID = m_PresentCarnivalButtonBannerID = CityLayout::BANNER_ID_NONE;
  m_BoostRushNoticeID = m_PresentCarnivalNoticeID = m_EventMissionNoticeID = NoticeBoard::ID_NONE;
  if (m_CityCtrl) m_CityCtrl->ClearEventIcon();
  NoticeBoard::Clear();
  // This has to stay last: a banner or notice put up by the load handlers before the clearing
  // above would be lost again.
  ScheduleManager::Instance().UpdateActiveSchedules();
}

void CitySceneController::OnFinishedUpdateSchedules() {
  // The board was emptied when the schedules changed, so the login bonus notices are put back from
  // the response that was kept. Without one, nothing is added.
  if (const auto& bonus = GameMain::Statics().mGetLoginBonusResponse) LoginBonuses::AppendNotices(*bonus);
  // A sale that the schedules no longer hold takes its banner with it.
  if (!ShopManager::GetDailySaleItem(true)) DeleteDailySaleButtonBanner();
}

// An event mission gets a notice only. Any other type gets a notice and a banner, and is handled
// as the Boost Rush unless it is the carnival. The id is used for event missions alone; the other
// two find their schedule through their save.
void CitySceneController::OnLoadFinishedEvent(EVENTTYPE type, const std::string& id) {
  ScheduleManager& schedules = ScheduleManager::Instance();
  const int64_t now = DateTimeUtil::NowSeconds();
  if (type == EVENTTYPE::EVENTMISSION) {
    const ScheduleManager::SchedulePtr schedule = schedules.GetScheduleEventToDo(id);
    // The schedule may have run out by the time its event has loaded, so it is checked against the
    // present time.
    if (!schedule || !ScheduleManager::IsValid(*schedule, now)) return;
    const auto notice =
        EventNotice(type, id, schedule->ValidAt, schedule->InvalidAt, NoticeBoard::DeepLink::Todo_Event);
    notice->ScheduleID = ScheduleNumber(id);
    notice->TimeStamp = schedule->ValidAt;
    // The id is kept so that the next change of schedules can take the notice down.
    m_EventMissionNoticeID = NoticeBoard::Add(Priority::Open_MiniEvent, notice);
    return;
  }
  const bool carnival = type == EVENTTYPE::PRESENTCARNIVAL;
  const std::shared_ptr<Data::User::IEventSave> save =
      carnival ? std::shared_ptr<Data::User::IEventSave>(schedules.mCurrentSave_PresentCarnival())
               : std::shared_ptr<Data::User::IEventSave>(schedules.mCurrentSave_BoostRush());
  if (!save || !m_CityLayout) return;
  ResManager& res = ResManager::Instance();
  if (carnival) {
    const auto& data = GameMain::Statics().mPresentCarnivalData;
    // While the atlas loads, the banner id is still BANNER_ID_NONE and the layout knows of no
    // banner. The flag covers that gap; without it, a second call in the meantime would start a
    // second load and end in two banners.
    if (!m_PresentCarnivalButtonBannerCreating && !m_CityLayout->IsExistBanner(m_PresentCarnivalButtonBannerID) &&
        data) {
      m_PresentCarnivalButtonBannerCreating = true;
      res.AddressableLoadAsset<SpriteAtlas>(
          data->AtlasAdress,
          Bind(this, [this](std::shared_ptr<SpriteAtlas> atlas) { CreatePresentCarnivalBanner(std::move(atlas)); }),
          CachePriority::Scene);
    }
  } else if (!m_CityLayout->IsExistBanner(m_BoostRushButtonBannerID)) {
    res.AddressableLoadAsset<SpriteAtlas>(
        AddressableKeyEnum::HudAtlas,
        Bind(this, [this](std::shared_ptr<SpriteAtlas> atlas) { CreateBoostRushBanner(std::move(atlas)); }),
        CachePriority::Scene);
  }
  // The notice does not wait for the atlas, so it can be on the board before the banner shows, or
  // without one if the atlas fails to load. Its period comes from the schedule, its time stamp
  // from the save.
  const ScheduleManager::SchedulePtr schedule = schedules.GetSchedule(save->mID);
  if (!schedule) return;
  const auto notice =
      EventNotice(type, "", schedule->ValidAt, schedule->InvalidAt,
                  carnival ? NoticeBoard::DeepLink::Event_PresentCarnival : NoticeBoard::DeepLink::Event_BoostRush);
  notice->ScheduleID = ScheduleNumber(save->mID);
  notice->TimeStamp = save->ValidAt;
  (carnival ? m_PresentCarnivalNoticeID : m_BoostRushNoticeID) = NoticeBoard::Add(Priority::Open_MiniEvent, notice);
}

void CitySceneController::CreateBoostRushBanner(std::shared_ptr<SpriteAtlas> atlas) {
  const auto save = ScheduleManager::Instance().mCurrentSave_BoostRush();
  // The atlas arrives some time after it was asked for, so the layout and the save are looked up
  // afresh; either may have gone since.
  if (!atlas || !m_CityLayout || !save) return;
  m_BoostRushButtonBannerID = m_CityLayout->CreateBanner(atlas->GetSprite(kBoostRushSprite), kBoostRushBannerPriority);
  if (m_BoostRushButtonBannerID == CityLayout::BANNER_ID_NONE) return;
  m_CityLayout->SetBannerPriority(m_BoostRushButtonBannerID, kBoostRushBannerPriority);
  m_CityLayout->SetBannerName(m_BoostRushButtonBannerID, "BoostRush");
  // The gate is asked at each tap, not once when the banner is made, so a tap is dropped for as
  // long as the map does not let it through.
  m_CityLayout->OnClickBanner(m_BoostRushButtonBannerID)
      .Where([this] { return PassesMapGate(); })
      .Subscribe(this, [this] { ChangeMode(StateMode::BoostRush); });
  if (save->watchedStartPopup()) return;
  // The request is noted before the city's state is looked at. If the city is busy or in another
  // mode, the transition does not start now, but the request stands.
  m_BoostRushStartPopupRequest = true;
  if (!IsBusy() && PassesMapGate() && mMode == StateMode::City) ChangeMode(StateMode::EventStartTransition);
}

void CitySceneController::CreatePresentCarnivalBanner(std::shared_ptr<SpriteAtlas> atlas) {
  // Cleared ahead of the early returns, so that a failed load does not keep later calls from
  // trying again.
  m_PresentCarnivalButtonBannerCreating = false;
  const auto save = ScheduleManager::Instance().mCurrentSave_PresentCarnival();
  const auto& data = GameMain::Statics().mPresentCarnivalData;
  if (!atlas || !m_CityLayout || !save || !data) return;
  const int id =
      m_CityLayout->CreateBanner(atlas->GetSprite(data->MapBannerSpriteName), kPresentCarnivalBannerPriority);
  m_PresentCarnivalButtonBannerID = id;
  if (id == CityLayout::BANNER_ID_NONE) return;
  m_CityLayout->SetBannerPriority(id, kPresentCarnivalBannerPriority);
  m_CityLayout->SetBannerName(id, "PresentCarnival");
  m_PresentCarnivalBannerBadge =
      m_CityLayout->AddNumBannerBadge(id, Define::Jorvel::BadgeType::Manual, Alignment::UpperRight, 0, 0);
  if (m_PresentCarnivalBannerBadge) {
    // The badge counts each of the player's own rewards still to be received, and one more if the
    // big reward is due. Two of the first kind and the big one show 3.
    const int waiting = static_cast<int>(data->CheckMyRewardNeedRecive(save->mPoint, save->mLastPoint).size()) +
                        (data->CheckBigRewardNeedRecive(save->mFriendPoint, save->mLastFriendPoint) ? 1 : 0);
    m_PresentCarnivalBannerBadge->SetManualNum(waiting);
  }
  m_CityLayout->OnClickBanner(id).Where([this] { return PassesMapGate(); }).Subscribe(this, [this] {
    ChangeMode(StateMode::PresentCarnival);
  });
  m_EventIconAtlas = atlas;
  const Data::User::Player& player = ThePlayer();
  // The icon data is brought up to date for the player's present city and time zone before the
  // stage button's icon and the map's icons are taken. The atlas is stored ahead of that, so keep
  // this order.
  UpdateEventIconDictData(player.mCurrentCityID, player.mCurrentTimeZone);
  const CityEventIcon icon = GetStageButtonEventIcon();
  if (m_CityCtrl) {
    // The map controller gets the address of a local, which is gone at the end of this block, so
    // it can use the pointer only during the call.
    const OrderedMap<int, CityController::EventIcon> icons = GetConvertedEventIcon();
    m_CityCtrl->SetEventIcon(&icons);
  }
  m_CityLayout->SetStageEventBalloon(icon.balloon, icon.decoration, icon.ratio);
  if (save->watchedStartPopup()) return;
  // As long as the start pop-up has not been watched, the banner exists but is switched off.
  // Nothing in this method switches it on again, so what follows the request has to.
  if (const Ref<Transform> banner = m_CityLayout->GetBanner(id)) banner->sceneObject().SetActive(false);
  m_PresentCarnivalStartPopupRequest = true;
  if (!IsBusy() && PassesMapGate() && mMode == StateMode::City) ChangeMode(StateMode::EventStartTransition);
}

void CitySceneController::OnLoadFinishedNotice(NOTICETYPE type, std::shared_ptr<NoticeScheduleManifest> manifest,
                                               const std::string& id) {
  // Only these two types become notices here; the rest are passed over without a trace.
  if (!manifest || (type != NOTICETYPE::IMPORTANT && type != NOTICETYPE::OTHER)) return;
  const LANGUAGE language = CurrentLanguage();
  const bool hasTitle = !manifest->Title.empty();
  const bool hasLink = !manifest->URL.empty();
  // Whether the manifest has a banner decides the form: a picture with an optional footer, or a
  // text with an optional date at the top right.
  if (!manifest->Banner.empty()) {
    auto notice = std::make_shared<NoticeBoard::ScheduleImage>();
    notice->ImageURL = manifest->GetBanner(language);
    notice->ImagePosY = manifest->BannerPosY;
    notice->ScheduleID = ScheduleNumber(id);
    notice->TimeStamp = manifest->ValidAt;
    if (manifest->ShowTerm()) {
      // The term shown runs to BufferedAt, whereas the notices of running events end theirs at
      // InvalidAt.
      notice->Footer = NoticeBoard::ScheduleFooter{
          PeriodText(SecondsToDate(manifest->ValidAt), SecondsToDate(manifest->BufferedAt))};
    }
    if (hasTitle)
      notice->Header = NoticeBoard::ScheduleHeader{manifest->ConvertedColor(), manifest->GetTitle(language)};
    // Without a link the notice gets no clicker, so a tap on it has nothing to follow.
    if (hasLink) {
      notice->Clicker.emplace().OnClick.Subscribe(
          [scheduleId = notice->ScheduleID, banner = notice->ImageURL, manifest](NoticeBoard* board) {
            FollowNoticeURL(board, scheduleId, banner, manifest, true);
          });
    }
    NoticeBoard::Add(type == NOTICETYPE::IMPORTANT ? Priority::Important : Priority::Other, notice);
    return;
  }
  auto notice = std::make_shared<NoticeBoard::ScheduleText>();
  notice->Body = manifest->GetBody(language);
  notice->ScheduleID = ScheduleNumber(id);
  notice->TimeStamp = manifest->ValidAt;
  if (manifest->ShowTerm()) {
    // A text notice gives only its start, not a period. The country picks both the time and the
    // wording that names it, so the two have to be decided by the same test.
    const DateTime at = SecondsToDate(manifest->ValidAt);
    const std::string_view key = PlayerIsInJapan() ? "COMMON_INFO_UPDATE_TIME" : "COMMON_INFO_UPDATE_TIME_UTC";
    notice->TopRightText =
        Formats(LocalizeManager::GetWording(key), at.year(), MonthText(at), at.day(), at.hour(), at.minute());
  }
  if (hasTitle) notice->Header = NoticeBoard::ScheduleHeader{manifest->ConvertedColor(), manifest->GetTitle(language)};
  if (hasLink) {
    notice->Clicker.emplace().OnClick.Subscribe([scheduleId = notice->ScheduleID, manifest](NoticeBoard* board) {
      FollowNoticeURL(board, scheduleId, std::string(kTextNoticeBanner), manifest, false);
    });
  }
  // Text notices of both types get the lowest number there is, so an important one without a
  // banner is not added with the priority of an important one.
  NoticeBoard::Add(std::numeric_limits<int32_t>::min(), notice);
}

// The two lists hold the cities that the server has opened by day and by night. A new city is
// announced only to a player who can go there next, which their progress decides; without the
// settings nothing is announced, but the reachable cities are still settled below.
void CitySceneController::OnLoadFinishedControl(const std::vector<int>& day, const std::vector<int>& night) {
  if (const auto& settings = GameMain::Statics().mSettingManifest) {
    Data::User::CitySaves& cities = *TheSave().mCitys;
    for (const int city : day) {
      // A city's day follows the day of the city before it, so that is the one that has to be
      // cleared. It may have no save yet, which counts as not cleared.
      const auto before = cities.GetCitySaveDataIfExists(Data::User::CitySaves::CityBefore(city));
      if (before && before->IsCleared(Zone::Day)) AddNewMapNotice(Zone::Day, settings->maxcityid);
    }
    for (const int city : night) {
      // A city's night follows its own day, so here the same city is checked. The city
      // CITY_ID_JORVEL is left out.
      if (city != Define::City::CITY_ID_JORVEL && cities.GetCitySaveData(city)->IsCleared(Zone::Day)) {
        AddNewMapNotice(Zone::Night, settings->maxcityid_night);
      }
    }
  }
  if (day.empty() && night.empty()) return;
  CheckNoClearCity();
  SettleReachableCities(false);
  // The mode is already City; changing to it again enters it anew, now with the cities just
  // settled. This is not done while the city is busy.
  if (mMode == StateMode::City && !IsBusy()) ChangeMode(StateMode::City);
}

// With no settings schedule the notice is still added, with ID_NONE and a time stamp of 0. It has
// no clicker.
void CitySceneController::AddNewMapNotice(Zone zone, int city_id) {
  const ScheduleManager::SchedulePtr& setting = ScheduleManager::Instance().mCurrentSchedule_Setting;
  auto notice = std::make_shared<NoticeBoard::ScheduleImage>();
  notice->ImageURL = Define::City::GenerateCityBannerURL(city_id, zone);
  notice->ScheduleID = setting ? ScheduleNumber(setting->ScheduleID) : NoticeBoard::ID_NONE;
  notice->TimeStamp = setting ? setting->ValidAt : 0;
  notice->Header =
      NoticeBoard::ScheduleHeader{NoticeColorType::Edge_Red, LocalizeManager::GetWording("COMMON_INFO_NEWMAP")};
  NoticeBoard::Add(Priority::Open_NewCity, notice);
}

void CitySceneController::AddSaleNotice(const SaleNoticeItem& item) {
  auto notice = std::make_shared<NoticeBoard::ScheduleImage>();
  notice->ImageURL = item.BannerURL;
  notice->ImagePosY = item.BannerPosY;
  notice->ScheduleID = item.ID;
  notice->TimeStamp = item.TimeStamp;
  // A title of nothing but spaces counts as none, so the notice goes without a header instead of
  // showing an empty strip. The footer follows the same rule.
  if (const std::string title = item.GetTitle(CurrentLanguage()); !IsNullOrWhitespace(title)) {
    notice->Header = NoticeBoard::ScheduleHeader{item.Color, title};
  }
  if (!IsNullOrWhitespace(item.FooterText)) notice->Footer = NoticeBoard::ScheduleFooter{item.FooterText};
  // Zero means that the sale has no link. The number is copied into the callback because the item
  // is only borrowed for this call and may be gone when the tap comes.
  if (item.DeepLink != 0) {
    notice->Clicker.emplace().OnClick.Subscribe([link = item.DeepLink](NoticeBoard* board) {
      if (board) board->OpenDeepLinkIfNeeds(NoticeBoard::CreateDeepLink(static_cast<NoticeBoard::DeepLink>(link)));
    });
  }
  NoticeBoard::Add(Priority::Open_Sale, notice);
}

// Pays what an ended event still owes, up to its buffer time. Carnivals go their own way, event
// missions are paid here, and any other save, or none, gets nothing.
void CitySceneController::GrantClosingRewards(const Jorvel_App_API::Schedule& schedule,
                                              std::shared_ptr<Data::User::IEventSave> save,
                                              std::shared_ptr<PresentCarnivalData> data) {
  const int64_t now = DateTimeUtil::NowSeconds();
  // The limit itself is already too late: with BufferdAt at 1000, a call at 999 still pays and one
  // at 1000 does not.
  if (now >= schedule.BufferdAt) return;
  // The carnival's own settling pays and logs what it still owes.
  if (const auto carnival = std::dynamic_pointer_cast<Data::User::PresentCarnivalSave>(save)) {
    // Without its data a carnival is not settled in this call, and it returns all the same, so it
    // never reaches the event mission part.
    if (data) SettleEndedCarnival(schedule, *carnival, *data);
    return;
  }
  if (!std::dynamic_pointer_cast<Data::User::EventToDoSave>(save)) return;
  const auto manifest = ReadManifest<EventMissionManifest>(schedule);
  if (!manifest || manifest->address.empty()) return;
  // Each reward is added to the player's items and to m_RemainRewards in the same step, so the
  // list matches what was paid. The stacked logs go out once after the loop, not once per reward.
  for (const ItemData& reward : MissionManager::Instance().GetClosedEventMissionRewards(manifest->address)) {
    GrantAndRemember(reward, now, m_RemainRewards);
  }
  ActionLogManager::SendStack();
}

}  // namespace jorvel
