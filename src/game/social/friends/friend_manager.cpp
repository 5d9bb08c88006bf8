// The lists, and the taking of turns.

#include "game/social/friends/friend_manager.h"

#include "engine/prefab/fields.h"
#include "game/core/time/date_time_util.h"
#include "game/flow/game_main.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"

namespace jorvel {

REGISTER_COMPONENT(FriendManager);

bool FriendManager::IsOtherPlayer(std::string_view friendId) {
  return !friendId.empty() && friendId != Data::UserData::Instance().mPlayer->FriendCode;
}

FriendManager::User FriendManager::Find(const UserList& list, std::string_view friendId) {
  const auto found = std::ranges::find(list, friendId, &Data::User::UserInfoOther::FriendID);
  return found == list.end() ? nullptr : *found;
}

// `friendId` must not refer to a user whom only this list keeps alive, since erasing that user
// would destroy the string while it is still being compared.
void FriendManager::Remove(UserList& list, const std::string& friendId) {
  std::erase_if(list, [&](const User& user) { return user->FriendID == friendId; });
}

FriendManager::User FriendManager::GetUser(std::string_view friendId) const {
  const auto found = m_Cached.find(friendId);
  return found == m_Cached.end() ? nullptr : found->second;
}

void FriendManager::AddCacheIfNeed(const User& user) { m_Cached[user->FriendID] = user; }

void FriendManager::Requests::Add(const User& user, DateTime made) {
  // Removing first keeps one entry per friend code: a repeated request moves to the back and takes
  // the new time.
  Remove(user->FriendID);
  users.push_back(user);
  reqTimes[user->FriendID] = made;
}

void FriendManager::Requests::Remove(const std::string& friendId) {
  FriendManager::Remove(users, friendId);
  reqTimes.erase(friendId);
}

void FriendManager::Requests::OptimizeUser() {
  const DateTime now = DateTimeUtil::Now();
  // The loop walks a copy because `Remove` erases from `reqTimes`; the ids it passes belong to the
  // copy too. A request exactly three days old goes, one of two days stays.
  for (const auto& [friendId, made] : std::map(reqTimes)) {
    if ((now - made).totalDays() >= REQUEST_VALID_DAY) Remove(friendId);
  }
}

FriendManager::UserList FriendManager::RandomUserInfo::Get(Define::City::TimeZone timeZone) const {
  return m_User.contains(timeZone) ? m_User.at(timeZone) : UserList();
}

bool FriendManager::HaveConnected(ConnectType type) const {
  return m_HaveConnected.contains(type) || GameMain::Instance().OfflineMode;
}

void FriendManager::ResetConnectTime(ConnectType type) {
  m_ConnectRecommendTime.erase(type);
  m_HaveConnected.erase(type);
}

void FriendManager::Reset() {
  m_Friend.clear();
  m_Recommend.clear();
  m_Requesting = {};
  m_Pending = {};
  m_Cached.clear();
  m_RandomUser.clear();
  m_ConnectRecommendTime.clear();
  m_HaveConnected.clear();
  // The queue is emptied before the cancel, so that no old call still holds a turn. The exchange
  // puts a fresh source in place before the old one is cancelled, so calls made from then on are
  // not tied to it.
  m_ConnectQueue.clear();
  // Their answers would be about the player of the old save.
  std::exchange(mUntilReset, {}).Cancel();
}

Task<FriendManager::Outcome> FriendManager::Connect(ConnectType type, Operation operation) {
  if (!BeginConnect(type)) co_return Outcome::Refused;
  const Completion<Outcome> outcome;
  StartTask(mUntilReset.token(), RunInTurn(type, std::move(operation), outcome));
  co_return co_await outcome;
}

Task<FriendManager::Outcome> FriendManager::Connect(ConnectType type, User other,
                                                    Task<bool> (FriendManager::*operation)(User)) {
  if (!other || !IsOtherPlayer(other->FriendID)) co_return Outcome::Refused;
  co_return co_await Connect(type, std::bind_front(operation, this, other));
}

bool FriendManager::IsThrottled(ConnectType type) const {
  if (type != ConnectType::GetUsersRecommend && type != ConnectType::GetMapsStayers) return false;
  const auto last = m_ConnectRecommendTime.find(type);
  // After a success at 12:00, a call at 12:09 is refused and one at 12:10 goes through. A failure
  // records no time, so it does not start the interval.
  return last != m_ConnectRecommendTime.end() &&
         (DateTimeUtil::Now() - last->second).totalMinutes() < CONNECT_INTERVAL_MINUTES;
}

// A type is queued at most once, which lets `RunInTurn` recognise its turn by the type alone and
// `FinishConnect` erase by type.
bool FriendManager::BeginConnect(ConnectType type) {
  if (IsThrottled(type) || GameMain::Instance().OfflineMode || std::ranges::count(m_ConnectQueue, type) > 0)
    return false;
  m_ConnectQueue.push_back(type);
  return true;
}

Task<> FriendManager::RunInTurn(ConnectType type, Operation operation, Completion<Outcome> outcome) {
  bool succeeded = false;
  try {
    co_await WaitUntil([this, type] { return !m_ConnectQueue.empty() && m_ConnectQueue.front() == type; });
    succeeded = co_await operation();
  } catch (const Cancelled&) {
    // By `Reset` the queue is gone, and the call is refused; the game's close reaches the caller as a close.
    if (Engine::Current().shuttingDown()) {
      outcome.Fail(std::current_exception());
    } else {
      outcome.Set(Outcome::Refused);
    }
    // `FinishConnect` is skipped: after a reset the queue may already hold a new call of the same
    // type, which it would erase.
    co_return;
  } catch (...) {
    // Any other exception counts as a failure and goes on to `FinishConnect`; otherwise the type
    // would stay at the front and block the rest.
    ReportException(std::current_exception(), this);
  }
  // The turn ends before the outcome is set, so a caller that resumes can ask for the same type
  // again.
  FinishConnect(type, !succeeded);
  outcome.Set(succeeded ? Outcome::Done : Outcome::Failed);
}

void FriendManager::FinishConnect(ConnectType type, bool error) {
  std::erase(m_ConnectQueue, type);
  m_HaveConnected.insert(type);
  if (!error) m_ConnectRecommendTime[type] = DateTimeUtil::Now();
}

}  // namespace jorvel
