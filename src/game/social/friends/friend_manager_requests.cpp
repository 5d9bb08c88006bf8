// The operations that change a friendship.

#include "game/actionlog/action_log_manager.h"
#include "game/core/time/date_time_util.h"
#include "game/events/missions/mission_manager.h"
#include "game/save/player/player.h"
#include "game/save/user_data.h"
#include "game/social/answer_of.h"
#include "game/social/friends/friend_manager.h"
#include "game/ui/popups/common_popup.h"
#include "game/ui/popups/popup_manager.h"
#include "game/ui/wording/localize_manager.h"

namespace jorvel {
namespace {

using Code = FriendManager::ServerErrorCodeType;
using Jorvel_App_API::ErrorResponse;

// The `type` of the two log records.
constexpr int kSent = 0, kWithdrawn = 1;
constexpr int kAccepted = 0, kRefused = 1;

bool Is(const ErrorResponse& error, std::same_as<Code> auto... codes) {
  // The fold is true when one of the codes matches, so `IsUnavailable` below holds for 4000 and
  // for 4001.
  return ((error.Code == static_cast<int32_t>(codes)) || ...);
}

bool IsUnavailable(const ErrorResponse& error) { return Is(error, Code::Purpose_0, Code::Purpose_1); }

// `taken` excludes the newcomer: with a limit of 50, 49 passes and 50 does not. `std::cmp_less`
// compares by value across signedness, so a negative limit gives false instead of turning into a
// huge unsigned number.
bool HasRoomAfter(size_t taken) { return std::cmp_less(taken, Data::UserData::Instance().mPlayer->FriendMaxNum); }

Task<> Explain(std::string wordingKey) {
  // Called from within an operation, this holds the turn until the dialog closes, so queued calls
  // wait that long too.
  co_await PopupManager::Instance().ShowAndWait<CommonPopup>(
      AddressableKeyEnum::CommonPopupSS, PopupManager::CloseType::Back, [wordingKey](CommonPopup& popup) {
        popup.InitPopup(CommonPopup::ButtonType::Ok, "", LocalizeManager::GetWording(wordingKey));
      });
}

}  // namespace

// Only `Done` gives true. A refusal by the queue and a failure both give false, and the queue's
// refusal shows no dialog.
Task<bool> FriendManager::ConnectRequestFriendAsync(User user) {
  co_return co_await Connect(ConnectType::PostFriendRequestsFromMeSend, user, &FriendManager::SendRequest) ==
      Outcome::Done;
}

Task<bool> FriendManager::SendRequest(User user) {
  // Open requests take up room as well as friends: with a limit of 50, 47 friends and 3 requests
  // leave no place.
  if (!HasRoomAfter(m_Friend.size() + Requesting().size())) {
    co_await Explain("COMMON_FRIEND_FULL");
    co_return false;
  }
  const auto reply = co_await AnswerOf(ApiRequest::PostFriendRequestsFromMeSend(user->FriendID));
  if (!reply) {
    if (Is(reply.error, Code::AlreadyPendingFriend_0, Code::AlreadyPendingFriend_1))
      co_await Explain("COMMON_FRIEND_ALREADY_PENDING");
    if (IsUnavailable(reply.error)) co_await Explain("COMMON_FRIEND_FULL_2");
    if (!Is(reply.error, Code::AlreadyReqesting)) co_return false;
    // Made earlier, its answer lost on the way: the server holds it while this save does not. It is booked now, once,
    // as an answered request is; one that the save lists was booked when it was made.
    if (!Find(Requesting(), user->FriendID)) BookSent(user);
    co_await Explain("COMMON_FRIEND_ALREADY_REQUESTING");
    co_return true;
  }
  BookSent(user);
  co_return true;
}

void FriendManager::BookSent(const User& user) {
  m_Requesting.Add(user, DateTimeUtil::Now());
  m_Requesting.OptimizeUser();
  Remove(m_Recommend, user->FriendID);
  AddCacheIfNeed(user);
  ActionLogManager::Send_friend_req({.type = kSent, .friends = std::ssize(m_Friend), ._friend_id = user->FriendID},
                                    true);
  MissionManager::Instance().FriendRequest();
  Data::UserData::Instance().SaveMissionData();
}

Task<> FriendManager::ConnectCancelFriendAsync(User user) {
  co_await Connect(ConnectType::PutFriendRequestsFromMeCancel, user, &FriendManager::WithdrawRequest);
}

Task<bool> FriendManager::WithdrawRequest(User user) {
  const auto reply = co_await AnswerOf(ApiRequest::PutFriendRequestsFromMeCancel(user->FriendID));
  // An unavailable answer is treated as nothing left to withdraw: the local entry goes and the
  // result is a success, but no log record is sent.
  if (!reply && !IsUnavailable(reply.error)) co_return false;
  m_Requesting.Remove(user->FriendID);
  AddCacheIfNeed(user);
  if (reply) {
    ActionLogManager::Send_friend_req(
        {.type = kWithdrawn, .friends = std::ssize(m_Friend), ._friend_id = user->FriendID}, true);
  }
  co_return true;
}

Task<bool> FriendManager::ConnectAcceptFriendAsync(User user) {
  co_return co_await Connect(ConnectType::PutFriendRequestsToMeAccept, user, &FriendManager::AcceptRequest) ==
      Outcome::Done;
}

Task<bool> FriendManager::AcceptRequest(User user) {
  // Here only friends count, not the player's own open requests, so accepting can go ahead where
  // `SendRequest` would find no room.
  if (!HasRoomAfter(m_Friend.size())) {
    co_await Explain("COMMON_FRIEND_FULL");
    co_return false;
  }
  const auto reply = co_await AnswerOf(ApiRequest::PutFriendRequestsToMeAccept(user->FriendID));
  if (!reply && !IsUnavailable(reply.error)) {
    if (Is(reply.error, Code::OwnFriendIsFull_0)) co_await Explain("COMMON_FRIEND_FULL");
    if (Is(reply.error, Code::TargetsFriendIsFull_0)) co_await Explain("COMMON_FRIEND_FULL_2");
    co_return false;
  }
  // Reached on success and on an unavailable answer alike. The pending entry goes in both cases,
  // but only a successful reply adds the friend.
  m_Pending.Remove(user->FriendID);
  AddCacheIfNeed(user);
  if (reply) SettleFriendship(user, true);
  co_return true;
}

Task<> FriendManager::ConnectDenialFriendAsync(User user) {
  co_await Connect(ConnectType::PutFriendRequestsToMeRefuse, user, &FriendManager::RefuseRequest);
}

Task<bool> FriendManager::RefuseRequest(User user) {
  const auto reply = co_await AnswerOf(ApiRequest::PutFriendRequestsToMeRefuse(user->FriendID));
  if (!reply && !IsUnavailable(reply.error)) co_return false;
  // Removed only after the server has answered, so a call that failed otherwise leaves the request
  // in the list to be refused again.
  m_Pending.Remove(user->FriendID);
  AddCacheIfNeed(user);
  if (reply) SettleFriendship(user, false);
  co_return true;
}

void FriendManager::SettleFriendship(const User& user, bool accepted) {
  // Counted before `Remove`, so that the log has the size on both sides of the change. Accepting
  // with 12 friends logs 12 and 13, refusing logs 12 and 12. Removing before adding keeps a user
  // who is already listed from appearing twice.
  const int64_t before = std::ssize(m_Friend);
  Remove(m_Friend, user->FriendID);
  if (accepted) m_Friend.push_back(user);
  ActionLogManager::Send_friend_app({._friend_id = user->FriendID,
                                     .type = accepted ? kAccepted : kRefused,
                                     .friends_before = before,
                                     .friends_after = std::ssize(m_Friend)},
                                    true);
}

Task<> FriendManager::ConnectKickFriendUserAsync(User user) {
  co_await Connect(ConnectType::PutFriendsCancel, user, &FriendManager::EndFriendship);
}

Task<bool> FriendManager::EndFriendship(User user) {
  // Unlike in the withdrawal and the answers above, no error code is excused here: without a
  // successful reply the friend stays listed. After a success the user can still be found through
  // `GetUser`.
  if (!co_await AnswerOf(ApiRequest::PutFriendsCancel(user->FriendID))) co_return false;
  Remove(m_Friend, user->FriendID);
  AddCacheIfNeed(user);
  co_return true;
}

}  // namespace jorvel
