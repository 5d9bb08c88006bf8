// Login bonuses as the server reports them. Nothing here grants anything: it remembers what is still to be shown, logs
// what was granted, and puts banners on the notice board.
#pragma once

#include <set>

#include "game/core/define/anime.h"
#include "game/core/lifetime/game_static.h"
#include "wire/schedule_records.h"

namespace jorvel {

// One campaign of consecutive days, which is called a group.
class LoginBonusInfo {
 public:
  using Motion = Define::Anime::PATNER_ANIMIDX;

  // Sorts the table's own items by day, and keeps a copy.
  explicit LoginBonusInfo(Jorvel_App_API::LoginBonusTables& table);

  const std::vector<Jorvel_App_API::LoginBonusItems>& ItemList() const { return mServerSetting.Items; }
  // The day that was granted last; 0 before the first.
  int Progress() const { return mServerSetting.GrantedIdx; }
  bool IsComplete() const { return Progress() >= mDays; }

  // In the current language; empty when it has none.
  std::string TitleURL() const;
  std::string PresentURL() const;
  std::string DecoURL1() const;
  std::string DecoURL2() const;
  std::string BannerURL() const;

  // For the table's names of motions. An unknown one gives IDLE1.
  static Motion ParseMotion(std::string_view name);

  Jorvel_App_API::LoginBonusTables mServerSetting;
  // The stamp of the day just granted has yet to be played.
  bool mNeedShow = false;
  int mDays = 0;
  // At least one.
  std::vector<std::string> mMotionTap;
};

// What lasts the whole run. `ContinuousLoginPopup` derives from it. A group without items is ignored throughout.
class LoginBonuses {
 public:
  struct StaticData {
    // The groups whose popup the city has yet to show.
    std::set<int> mLoginBonusDisplayRequest;
    // The group that a deep link asks for; 0 is all of them.
    int mLoginBonusDisplayDirectTargetID = 0;
    // By group id, in the order of display.
    OrderedMap<int, std::shared_ptr<LoginBonusInfo>> mServerSetting;
  };

  static StaticData& Statics() { return GameStatic<StaticData>(); }

  // Both request the groups that this response has granted. The second also logs their items and posts the log.
  static void AppendDisplayRequests(const Jorvel_App_API::GetLoginBonusResponse& response);
  static void LoginBonusActionLog(const Jorvel_App_API::GetLoginBonusResponse& response);
  // Queues a banner on the notice board for each unfinished group.
  static void AppendNotices(const Jorvel_App_API::GetLoginBonusResponse& response);

  // Sorts the tables themselves, highest priority first.
  static void SetServerSetting(std::vector<Jorvel_App_API::LoginBonusTables>& tables);
  static void ClearServerSetting() { Statics().mServerSetting.clear(); }
  static void AddServerSetting(std::shared_ptr<LoginBonusInfo> info);
  static void SetShowedGroupId(int groupId);

  // Starts the downloads of the group's pictures.
  static void PreloadLinkBanner(const LoginBonusInfo& info);
};

}  // namespace jorvel
