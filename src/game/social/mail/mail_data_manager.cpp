// The start, the badges, and the tabs that list friends.

#include "game/social/mail/mail_data_manager.h"

#include "engine/async/timeless_wait.h"
#include "engine/base/far_marks.h"
#include "engine/prefab/fields.h"
#include "game/core/time/date_time_util.h"
#include "game/save/player/option.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/save/user_data_manager.h"
#include "game/social/friends/friend_manager.h"

namespace jorvel {
namespace {

using Define::Jorvel::BadgeType;

MailData::InfoBase RowFor(MailData::PrefabType kind, const FriendManager::User& user) {
  MailData::InfoBase row;
  row.PrefabID = kind;
  row.User = user;
  row.FriendID = user->FriendID;
  return row;
}

}  // namespace

REGISTER_COMPONENT(MailDataManager);

Data::User::Player& MailDataManager::player() { return *Data::UserData::Instance().mPlayer; }

void MailDataManager::LateAwake() {
  m_GiftIdRandom.emplace();
  RecallUnacknowledged();
  StartTask(Initialize());
}

Task<> MailDataManager::Initialize() {
  // By then the scene's other managers are awake.
  co_await NextFrame();
  // Only the game's own calls bring the friends, so the box looks after each frame that runs: without a server it may
  // wait for as long as the game runs.
  co_await WaitUntilTimeless([] {
    const FriendManager& friends = FriendManager::Instance();
    return friends.HaveConnected(FriendManager::ConnectType::GetFrields) &&
           friends.HaveConnected(FriendManager::ConnectType::GetFriendRequestsToMe) &&
           UserDataManager::Instance().IsInitilized;
  });
  StartTask(KeepBadge(MailType::Receive, 1));
  StartTask(KeepBadge(MailType::Send, 300));
  StartTask(KeepBadge(MailType::Accept, 1));
  mIsInit = true;
}

BadgeType MailDataManager::ConvertToBadgeType(MailType tab) {
  switch (tab) {
    case MailType::Receive: return BadgeType::Mail_Receive;
    case MailType::Send: return BadgeType::Mail_Send;
    case MailType::Accept: return BadgeType::Mail_Pending;
  }
  return {};
}

int MailDataManager::CountTab(MailType tab) {
  switch (tab) {
    case MailType::Receive: return static_cast<int>(player().MailReceiveShowData.size());
    case MailType::Send: return static_cast<int>(GetSendListData().size());
    case MailType::Accept: return static_cast<int>(FriendManager::Instance().Pending().size());
  }
  return 0;
}

void MailDataManager::UpdateBadge(MailType tab) {
  Data::User::Option& option = *Data::UserData::Instance().mOption;
  const auto store = [&](BadgeType badge, int count) {
    if (option.GetBadgeValue(badge) != count) option.SetBadgeValue(badge, count);
  };
  store(ConvertToBadgeType(tab), CountTab(tab));
  store(BadgeType::Mail, option.GetBadgeValue(BadgeType::Mail_Receive) + option.GetBadgeValue(BadgeType::Mail_Send) +
                             option.GetBadgeValue(BadgeType::Mail_Pending));
}

Task<> MailDataManager::KeepBadge(MailType tab, float intervalSeconds) {
  while (true) {
    m_ForceUpdateBadgeFlags.erase(tab);
    UpdateBadge(tab);
    const auto asked = [this, tab] { return m_ForceUpdateBadgeFlags.contains(tab); };
    // Looked at again each interval for as long as the game runs, so it must not allocate.
    static_assert(kHeldInPlace<decltype(asked)>);
    co_await WaitUntilTimeless(asked, intervalSeconds);
  }
}

// A gift day that a clock far ahead began is today's: who had a gift then has had today's.
void MailDataManager::BeginGiftDayIfDue() {
  if (TakeBackFarMark(player().MailSendedTimeStamp, DateTimeUtil::NowSeconds(), "The day of gifts to friends")) {
    Data::UserData::Instance().SavePlayerData();
  }
  const int64_t began = player().MailSendedTimeStamp;
  if (began != 0 && !DateTimeUtil::IsNextDayJorvel(ToDateTime(began), DateTimeUtil::Now())) return;
  player().MailSendedTimeStamp = DateTimeUtil::NowSeconds();
  player().MailSendedFriendCodeList.clear();
  Data::UserData::Instance().SavePlayerData();
}

std::vector<MailData::InfoBase> MailDataManager::GetSendListData() {
  const FriendManager::UserList& friends = FriendManager::Instance().Friend();
  if (!friends.empty()) BeginGiftDayIfDue();
  std::vector<InfoBase> rows;
  for (const FriendManager::User& user : friends) {
    const bool hasHadOne = std::ranges::count(player().MailSendedFriendCodeList, user->FriendID) > 0;
    if (!hasHadOne) rows.push_back(RowFor(PrefabType::Send, user));
  }
  return rows;
}

std::vector<MailData::InfoBase> MailDataManager::GetPendingListData() const {
  std::vector<InfoBase> rows;
  for (const auto& user : FriendManager::Instance().Pending()) rows.push_back(RowFor(PrefabType::Pending, user));
  return rows;
}

}  // namespace jorvel
