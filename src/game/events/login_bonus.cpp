/*
 * Turns the server's login bonus tables into shared `LoginBonusInfo` records, and derives log
 * entries, display requests and notice banners from the same response. `LoginBonusActionLog` and
 * `AppendNotices` only read the response, while `SetServerSetting` sorts the tables it is given
 * and replaces the shared records. Those are kept by group id, which is also how a group is later
 * marked as shown.
 */
#include "game/events/login_bonus.h"

#include "game/actionlog/action_log_manager.h"
#include "game/core/text/text_extensions.h"
#include "game/events/link_banner_manager.h"
#include "game/events/notices/notice_board.h"
#include "game/master/master_text.h"

namespace jorvel {
namespace {

using Jorvel_App_API::GetLoginBonusResponse;
using Jorvel_App_API::LoginBonusItems;
using Jorvel_App_API::LoginBonusTables;

// The notice priorities that follow `Open_LoginBonus`, and belong to login bonuses.
constexpr int kNoticePriorities = 1000;

void LogGrantedItems(const LoginBonusTables& group) {
  for (const LoginBonusItems& item : group.Items) {
    // One day may hold several items with the same `Idx`; each of them gets its own entry.
    if (item.Idx != group.GrantedIdx) continue;
    ActionLogManager::Send_login_bonuses({.login_bonus_id = group.GroupID,
                                          .item_id = item.ItemID,
                                          .item_num = item.ItemNum,
                                          .login_type = "1",
                                          .bonus_no = group.GrantedIdx,
                                          .is_omit_results = 1},
                                         false);
  }
}

bool IsUnfinished(const LoginBonusTables& group) {
  // True while some item lies after the granted day: with days 1 to 7, a `GrantedIdx` of 6 gives
  // true and 7 gives false. A group without items counts as finished.
  return std::ranges::any_of(group.Items, [&](const LoginBonusItems& item) { return item.Idx > group.GrantedIdx; });
}

void QueueBanner(const LoginBonusTables& group, std::string imageUrl) {
  const auto notice = std::make_shared<NoticeBoard::ScheduleImage>();
  notice->ImageURL = std::move(imageUrl);
  // Added in 64 bits and narrowed afterwards, so the addition itself cannot overflow a 32-bit
  // integer.
  notice->ScheduleID = static_cast<int32_t>(int64_t{group.GroupID} + Define::Schedule::SCHEDULEID_LOGINBONUS_BOTTOM);
  notice->TimeStamp = group.ValidAt;
  const std::string link =
      fmt::format("{}?GroupID={}", NoticeBoard::CreateDeepLink(NoticeBoard::DeepLink::LoginBonus), group.GroupID);
  // The link is captured by value because the handler runs long after this function has returned.
  notice->Clicker.emplace().OnClick.Subscribe([link](NoticeBoard* board) { board->OpenDeepLinkIfNeeds(link); });
  // The remainder keeps a non-negative priority within 0 to 999, inside the band reserved for
  // login bonuses: 2500 becomes 500.
  NoticeBoard::Add(NoticeBoard::Priority::Open_LoginBonus, group.DisplayPriority % kNoticePriorities, notice);
}

}  // namespace

LoginBonusInfo::LoginBonusInfo(LoginBonusTables& table) {
  // Sorts the caller's table in place, by day and then by item within the day. This must come
  // before the copy and before `mDays`, which takes the last `Idx` as the highest: days 3, 1, 2
  // give 3.
  std::ranges::stable_sort(table.Items, {},
                           [](const LoginBonusItems& item) { return std::pair(item.Idx, item.ItemIdx); });
  mServerSetting = table;
  mNeedShow = table.NowGranted;
  mDays = table.Items.empty() ? 0 : table.Items.back().Idx;
  for (const std::string_view motion : SplitAt(table.MotionTap, ',')) mMotionTap.emplace_back(motion);
}

std::string LoginBonusInfo::TitleURL() const { return MasterText::PartInLanguage(mServerSetting.TitleImage); }
std::string LoginBonusInfo::PresentURL() const { return MasterText::PartInLanguage(mServerSetting.PresentImage); }
std::string LoginBonusInfo::DecoURL1() const { return MasterText::PartInLanguage(mServerSetting.DecorationImage1); }
std::string LoginBonusInfo::DecoURL2() const { return MasterText::PartInLanguage(mServerSetting.DecorationImage2); }
std::string LoginBonusInfo::BannerURL() const { return MasterText::PartInLanguage(mServerSetting.Banner); }

LoginBonusInfo::Motion LoginBonusInfo::ParseMotion(std::string_view name) {
  // A name that matches no motion falls back to `IDLE1`, so a bad table entry still yields a
  // playable value.
  return EnumFromName<Motion>(name).value_or(Motion::IDLE1);
}

void LoginBonuses::AppendDisplayRequests(const GetLoginBonusResponse& response) {
  for (const LoginBonusTables& group : response.LoginBonus) {
    // Groups without items are left out here just as in `SetServerSetting`, so no display is
    // requested for a group that has no record.
    if (group.NowGranted && !group.Items.empty()) Statics().mLoginBonusDisplayRequest.insert(group.GroupID);
  }
}

void LoginBonuses::LoginBonusActionLog(const GetLoginBonusResponse& response) {
  if (response.LoginBonus.empty()) return;
  AppendDisplayRequests(response);
  for (const LoginBonusTables& group : response.LoginBonus) {
    if (group.NowGranted) LogGrantedItems(group);
  }
  // Sent once after the loop, not per item; an empty response returns earlier and sends nothing.
  ActionLogManager::SendStack();
}

void LoginBonuses::AppendNotices(const GetLoginBonusResponse& response) {
  for (const LoginBonusTables& group : response.LoginBonus) {
    std::string banner = MasterText::PartInLanguage(group.Banner);
    // Does not depend on `NowGranted`: a group keeps its banner on any login while days remain,
    // provided it has a banner address.
    if (!IsNullOrWhitespace(banner) && IsUnfinished(group)) QueueBanner(group, std::move(banner));
  }
}

void LoginBonuses::SetServerSetting(std::vector<LoginBonusTables>& tables) {
  // Clearing first drops groups that the new tables no longer contain.
  ClearServerSetting();
  // Highest priority first; groups of equal priority keep the server's order, so 10, 30, 30
  // becomes 30, 30, 10 with the two 30s unswapped.
  std::ranges::stable_sort(tables, std::greater(), &LoginBonusTables::DisplayPriority);
  for (LoginBonusTables& group : tables) {
    if (!group.Items.empty()) AddServerSetting(std::make_shared<LoginBonusInfo>(group));
  }
}

void LoginBonuses::AddServerSetting(std::shared_ptr<LoginBonusInfo> info) {
  const int groupId = info->mServerSetting.GroupID;
  Statics().mServerSetting[groupId] = std::move(info);
}

void LoginBonuses::SetShowedGroupId(int groupId) {
  // An unknown id is ignored. The record is shared, so whoever already holds it sees the change
  // too.
  if (const auto* info = Statics().mServerSetting.Find(groupId)) (*info)->mNeedShow = false;
}

void LoginBonuses::PreloadLinkBanner(const LoginBonusInfo& info) {
  std::vector urls{info.TitleURL(), info.PresentURL(), info.DecoURL1(), info.DecoURL2()};
  for (const LoginBonusItems& item : info.ItemList()) urls.push_back(item.PickupImage);
  for (const std::string& url : urls) {
    // The returned observable is dropped on purpose: the request alone starts the download, and a
    // later one for the same address joins it or finds the cache. Empty addresses are filtered
    // here because `GetSprite` does not do so.
    if (!url.empty()) LinkBannerManager::Instance().GetSprite(url);
  }
}

}  // namespace jorvel
