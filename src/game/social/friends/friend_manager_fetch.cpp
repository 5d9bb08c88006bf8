// The operations that fill the lists.

#include "game/core/time/date_time_util.h"
#include "game/core/values/stage_id_helper.h"
#include "game/save/progress/city_saves.h"
#include "game/save/user_data.h"
#include "game/social/answer_of.h"
#include "game/social/friends/friend_manager.h"

namespace jorvel {

using namespace Jorvel_App_API;
using Data::User::UserInfoOther;
using Define::City::TimeZone;

FriendManager::UserList FriendManager::OtherPlayers(const std::vector<UserInfoResponse>& entries, TimeZone timeZone) {
  UserList users;
  for (const UserInfoResponse& entry : entries) {
    const User user = UserInfoOther::Create(entry, timeZone);
    // Dropping nulls, empty codes and the player here upholds the rule of `UserList` for the lists
    // built from these entries.
    if (user && IsOtherPlayer(user->FriendID)) users.push_back(user);
  }
  return users;
}

Task<> FriendManager::ConnectFriendUserAsync() {
  co_await Connect(ConnectType::GetFrields, [this] { return FetchFriends(); });
}

Task<bool> FriendManager::FetchFriends() {
  const auto reply = co_await AnswerOf(ApiRequest::GetFriends());
  if (!reply) co_return false;
  // The list is replaced as a whole, and only once a reply has arrived. Friends missing from the
  // reply drop out of it, though the cache still keeps them.
  m_Friend = OtherPlayers(reply->Users, TimeZone::Day);
  for (const User& user : m_Friend) AddCacheIfNeed(user);
  co_return true;
}

Task<> FriendManager::ConnectRecommendUserAsync() {
  co_await Connect(ConnectType::GetUsersRecommend, [this] { return CollectRecommendations(); });
}

Task<bool> FriendManager::CollectRecommendations() {
  m_Recommend.clear();
  // There are at most three calls, the first and two retries. With 6 users kept from the first and
  // 3 from the second, 9 is below 10 and a third follows. The limit is checked between calls only,
  // so the list may end above 10.
  for (int call = 0; call <= COLLECT_CONNECT_RETRY_MAX && std::ssize(m_Recommend) < COLLECT_UNIT_USER_MAX; ++call) {
    const auto reply = co_await AnswerOf(ApiRequest::GetUsersRecommend());
    if (!reply) co_return false;
    for (const User& user : OtherPlayers(reply->Users, TimeZone::Day)) {
      const std::string& id = user->FriendID;
      // Checking `m_Recommend` too drops a user who comes twice, in one reply or over several
      // calls.
      if (Find(m_Recommend, id) || Find(m_Friend, id) || Find(Requesting(), id) || Find(Pending(), id)) continue;
      m_Recommend.push_back(user);
      AddCacheIfNeed(user);
    }
  }
  co_return true;
}

Task<> FriendManager::ConnectRequestingUserAsync() {
  co_await Connect(ConnectType::GetFriendRequestsFromMe, [this]() -> Task<bool> {
    const auto reply = co_await AnswerOf(ApiRequest::GetFriendRequestsFromMe());
    if (reply) m_Requesting = ReadRequests(reply->Users);
    co_return static_cast<bool>(reply);
  });
}

Task<> FriendManager::ConnectPendingUserAsync() {
  co_await Connect(ConnectType::GetFriendRequestsToMe, [this]() -> Task<bool> {
    const auto reply = co_await AnswerOf(ApiRequest::GetFriendRequestsToMe());
    if (reply) m_Pending = ReadRequests(reply->Users);
    co_return static_cast<bool>(reply);
  });
}

FriendManager::Requests FriendManager::ReadRequests(const std::vector<ReqUserInfo>& entries) {
  Requests requests;
  for (const ReqUserInfo& entry : entries) {
    if (!IsOtherPlayer(entry.FriendID)) continue;
    const User user = UserInfoOther::Create(entry);
    requests.Add(user, DateTimeUtil::UnixTimeStampToDateTime(entry.ReqTime));
    AddCacheIfNeed(user);
  }
  // Expired requests are dropped after the loop, so their users are in the cache though not in the
  // list.
  requests.OptimizeUser();
  return requests;
}

Task<FriendManager::User> FriendManager::ConnectSearchUserAsync(std::string friendId, bool cacheOnly) {
  // The operation can outlive this caller, so both share the result through a heap object; a
  // reference to a local could dangle.
  const auto found = std::make_shared<User>(GetUser(friendId));
  if (*found || cacheOnly || !IsOtherPlayer(friendId)) co_return *found;

  co_await Connect(ConnectType::GetUsersSearch, [this, friendId, found]() -> Task<bool> {
    const auto reply = co_await AnswerOf(ApiRequest::GetUsersSearch(friendId));
    if (!reply) co_return false;
    // The list holds one user or none. With none, `*found` stays null and the operation still
    // counts as done.
    for (const User& user : OtherPlayers({*reply.record}, TimeZone::Day)) AddCacheIfNeed(*found = user);
    co_return true;
  });
  co_return *found;
}

Task<FriendManager::UserList> FriendManager::ConnectRandomUserAsync(int cityId, TimeZone timeZone,
                                                                    bool mightStoreSave) {
  const Outcome outcome =
      co_await Connect(ConnectType::GetMapsStayers, [=, this] { return FetchStayers(cityId, mightStoreSave); });
  // A refused call, such as one within the interval, is still answered from the stayers fetched
  // earlier; a failed one gives an empty list.
  if (outcome == Outcome::Failed || !m_RandomUser.contains(cityId)) co_return {};
  co_return m_RandomUser.at(cityId).Get(timeZone);
}

Task<bool> FriendManager::FetchStayers(int cityId, bool mightStoreSave) {
  const bool updateIsDue = Data::UserData::Instance().mCitys->GetCitySaveData(cityId)->CanUpdateMapUser();
  // This counts as a success without a server call, so it also starts the interval anew.
  if (m_RandomUser.contains(cityId) && !updateIsDue) co_return true;

  const auto reply = co_await AnswerOf(ApiRequest::GetMapsStayers(std::to_string(cityId)));
  if (!reply) co_return false;
  // All cities go, not just the one asked for, since `AddStayers` may file the new users under
  // other cities and would otherwise append to their old lists.
  m_RandomUser.clear();
  AddStayers(reply->DayModeUsers, TimeZone::Day);
  AddStayers(reply->NightModeUsers, TimeZone::Night);
  if (mightStoreSave) Data::UserData::Instance().SaveCityData();
  co_return true;
}

// Each stays in the city of their latest stage, which need not be the one that was asked for.
void FriendManager::AddStayers(const std::vector<UserInfoResponse>& entries, TimeZone timeZone) {
  for (const User& user : OtherPlayers(entries, timeZone)) {
    m_RandomUser[StageIDHelper::ExtractionCityIDFromStageID(user->LatestStageID)].m_User[timeZone].push_back(user);
    // The cache shows everybody's progress by day.
    if (timeZone == TimeZone::Day) AddCacheIfNeed(user);
  }
}

}  // namespace jorvel
