// Friend requests and friendships. The other player is the friend code in the path.

#include "server/accounts.h"
#include "server/clock_marks.h"

namespace jorvel::server {
namespace {

// Holds pending requests as rows of sender, receiver and time, and turns one into a friendship
// only when its receiver accepts it. The handlers that send, cancel, refuse or accept find the
// other player through OtherPlayer, which clears lapsed requests first, so the checks and counts
// that follow see live ones alone. The two request lists clear them before reading as well. A rule
// that does not hold ends the call with a thrown Refusal.
constexpr int64_t kRequestLifetime = 3 * kSecondsPerDay;
constexpr int kMaxRequestsReceived = 50;

void DropExpiredRequests(Call& call) {
  TakeBackFarTimes(call);
  // The bound is inclusive and covers the requests of all players: one stamped exactly three days
  // before now goes, one stamped a second later stays.
  call.db.Run("DELETE FROM friend_requests WHERE time <= ?1", {call.now - kRequestLifetime});
}

// The result is a known account other than the caller's, so the handlers below need no guard of
// their own against a request to oneself.
AccountId OtherPlayer(Call& call) {
  DropExpiredRequests(call);
  const AccountId other = AccountOfFriendId(call.db, call.arguments[0]);
  if (!other || other == call.account) throw Refusal{ErrorCode::kNoSuchUser, "no such player"};
  return other;
}

bool HasAsked(Database& db, AccountId sender, AccountId receiver) {
  return db.Exists("SELECT 1 FROM friend_requests WHERE sender = ?1 AND receiver = ?2", {sender, receiver});
}

void DropRequest(Database& db, AccountId sender, AccountId receiver) {
  // A delete that hits no row is the sign that there was no request, which includes one that
  // OtherPlayer has just removed as expired.
  if (!db.Run("DELETE FROM friend_requests WHERE sender = ?1 AND receiver = ?2", {sender, receiver})) {
    throw Refusal{ErrorCode::kRequestUnavailable, "no such request"};
  }
}

// The statement gives the `other` player and the `time` of each request.
ReqUserListResponse ListRequests(Call& call, Sql requests) {
  DropExpiredRequests(call);
  ReqUserListResponse response;
  using Listed = decltype(response.Users)::value_type;
  for (const Value& row : call.db.Rows(requests, {call.account})) {
    const auto listed = ReadOrLeaveOut(
        "a friend request", [&] { return Listed{ProfileOf(call, row["other"].AsInt64()), row["time"].AsInt64()}; });
    if (listed) response.Users.push_back(*listed);
  }
  return response;
}

ReqUserListResponse GetFriendRequestsFromMe(Call& call) {
  return ListRequests(call, "SELECT receiver AS other, time FROM friend_requests WHERE sender = ?1 ORDER BY rowid");
}

ReqUserListResponse GetFriendRequestsToMe(Call& call) {
  return ListRequests(call, "SELECT sender AS other, time FROM friend_requests WHERE receiver = ?1 ORDER BY rowid");
}

ResponseBase PostFriendRequestsFromMeSend(Call& call) {
  Database& db = call.db;
  const AccountId other = OtherPlayer(call);
  if (AreFriends(db, call.account, other)) throw Refusal{ErrorCode::kAlreadyFriends, "already friends"};
  // With the check after it this covers both directions, so two players have at most one request
  // pending between them.
  if (HasAsked(db, other, call.account)) throw Refusal{ErrorCode::kAlreadyPending, "this player has asked you"};
  if (HasAsked(db, call.account, other)) throw Refusal{ErrorCode::kAlreadyRequesting, "already asked"};

  const int sent = db.Scalar("SELECT count(*) FROM friend_requests WHERE sender = ?1", {call.account}).AsInt();
  // Requests under way take up places too: with two places left and two requests sent, a third is
  // refused, as both might still be accepted.
  if (std::ssize(FriendsOf(db, call.account)) + sent >= kMaxFriends) {
    throw Refusal{ErrorCode::kOwnFriendsFull, "you have no room for a friend"};
  }
  const int received = db.Scalar("SELECT count(*) FROM friend_requests WHERE receiver = ?1", {other}).AsInt();
  if (!HasRoomForFriend(db, other) || received >= kMaxRequestsReceived) {
    throw Refusal{ErrorCode::kRequestUnavailable, "this player has no room for a friend"};
  }
  db.Run("INSERT INTO friend_requests VALUES(?1, ?2, ?3)", {call.account, other, call.now});
  return {};
}

ResponseBase PutFriendRequestsFromMeCancel(Call& call) {
  DropRequest(call.db, call.account, OtherPlayer(call));
  return {};
}

ResponseBase PutFriendRequestsToMeRefuse(Call& call) {
  DropRequest(call.db, OtherPlayer(call), call.account);
  return {};
}

ResponseBase PutFriendRequestsToMeAccept(Call& call) {
  const AccountId other = OtherPlayer(call);
  // The game sends a request again when its answer was lost.
  if (AreFriends(call.db, call.account, other)) return {};
  // Taking the request away also proves that there was one; without it DropRequest throws and no
  // friendship is made.
  DropRequest(call.db, other, call.account);
  // Room was checked when the request was sent, but either side may have filled up since.
  if (!HasRoomForFriend(call.db, call.account))
    throw Refusal{ErrorCode::kOwnFriendsFull, "you have no room for a friend"};
  if (!HasRoomForFriend(call.db, other))
    throw Refusal{ErrorCode::kOtherFriendsFull, "this player has no room for a friend"};
  MakeFriends(call.db, call.account, other);
  return {};
}

FriendListResponse GetFriends(Call& call) {
  FriendListResponse response;
  response.Users = ProfilesOf(call, FriendsOf(call.db, call.account));
  return response;
}

// Succeeds also when the other side has ended the friendship first.
ResponseBase PutFriendsCancel(Call& call) {
  // The two IN lists match the row of either direction, (a, b) and (b, a), so both sides lose the
  // friendship at once.
  call.db.Run("DELETE FROM friends WHERE account IN (?1, ?2) AND friend IN (?1, ?2)",
              {call.account, AccountOfFriendId(call.db, call.arguments[0])});
  return {};
}

}  // namespace

std::vector<Route> FriendRoutes() {
  using enum wire::API;
  return {{GETFRIENDS, GetFriends},
          {PUTFRIENDSCANCEL, PutFriendsCancel},
          {GETFRIENDREQUESTSFROMME, GetFriendRequestsFromMe},
          {GETFRIENDREQUESTSTOME, GetFriendRequestsToMe},
          {POSTFRIENDREQUESTSFROMMESEND, PostFriendRequestsFromMeSend},
          {PUTFRIENDREQUESTSFROMMECANCEL, PutFriendRequestsFromMeCancel},
          {PUTFRIENDREQUESTSTOMEACCEPT, PutFriendRequestsToMeAccept},
          {PUTFRIENDREQUESTSTOMEREFUSE, PutFriendRequestsToMeRefuse}};
}

}  // namespace jorvel::server
