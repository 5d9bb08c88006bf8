// All that the game knows of other players, and its only road to the server's friend calls (see docs/social.md).
// Nothing here is saved.
//
// The `Connect...Async` operations take turns, so that one talks to the server at a time. One that has been asked for
// belongs to the manager: dropping or cancelling its task ends the caller's wait and nothing else. An operation is
// silently refused while offline, and while another of its type runs or waits.
#pragma once

#include <deque>
#include <map>
#include <set>

#include "engine/async/completion.h"
#include "game/core/lifetime/singleton_component.h"
#include "game/save/player/user_info.h"

namespace jorvel {

namespace Jorvel_App_API {
struct ReqUserInfo;
struct UserInfoResponse;
}  // namespace Jorvel_App_API

class FriendManager : public SingletonComponent<FriendManager> {
 public:
  using User = std::shared_ptr<Data::User::UserInfoOther>;
  // Holds no null, and never the player.
  using UserList = std::vector<User>;

  enum class ConnectType : int32_t {
    GetFrields = 1,
    PutFriendsCancel,
    GetUsersRecommend,
    GetUsersSearch,
    GetFriendRequestsFromMe,
    GetFriendRequestsToMe,
    PostFriendRequestsFromMeSend,
    PutFriendRequestsFromMeCancel,
    PutFriendRequestsToMeAccept,
    PutFriendRequestsToMeRefuse,
    GetMapsStayers,
  };

  // The refusals that the changes of a friendship answer themselves.
  enum class ServerErrorCodeType : uint16_t {
    AlreadyPendingFriend_0 = 21,
    AlreadyPendingFriend_1 = 27,
    OwnFriendIsFull_0 = 28,
    TargetsFriendIsFull_0 = 29,
    AlreadyReqesting = 30,
    Purpose_0 = 4000,
    Purpose_1 = 4001,
  };

  // Between two successful calls for recommendations, or for stayers.
  static constexpr int CONNECT_INTERVAL_MINUTES = 10;
  // Recommendations are asked for again, so many times, while there are fewer than so many.
  static constexpr int COLLECT_CONNECT_RETRY_MAX = 2;
  static constexpr int COLLECT_UNIT_USER_MAX = 10;
  static constexpr int REQUEST_VALID_DAY = 3;
  static constexpr int FRIEND_CODE_LENGTH = 12;

  // Each is empty until it has been fetched. Copy one to keep it across a wait.
  const UserList& Friend() const { return m_Friend; }
  const UserList& Recommend() const { return m_Recommend; }
  // Those whom the player has asked, and those who have asked the player.
  const UserList& Requesting() const { return m_Requesting.users; }
  const UserList& Pending() const { return m_Pending.users; }
  // Anyone met in this run, or null.
  User GetUser(std::string_view friendId) const;

  // Whether that operation has ended, well or badly. Always true offline, so that nobody waits for it.
  bool HaveConnected(ConnectType type) const;
  // Forgets that it has ended, and lifts its interval.
  void ResetConnectTime(ConnectType type);
  // Drops the received requests that are too old.
  void OptimizePendingUser() { m_Pending.OptimizeUser(); }
  // For when the save is replaced: forgets everything, and ends the operations under way as refused.
  void Reset();

  // A failure leaves the list as it was.
  Task<> ConnectFriendUserAsync();
  Task<> ConnectRequestingUserAsync();
  Task<> ConnectPendingUserAsync();
  Task<> ConnectRecommendUserAsync();
  // Null when nobody has that code.
  Task<User> ConnectSearchUserAsync(std::string friendId, bool cacheOnly = false);
  // The players who stay in that city, for its map.
  Task<UserList> ConnectRandomUserAsync(int cityId, Define::City::TimeZone timeZone, bool mightStoreSave = false);

  // These two explain a refusal in a dialog, and end once that has closed. True when there is nothing more to do.
  Task<bool> ConnectRequestFriendAsync(User user);
  Task<bool> ConnectAcceptFriendAsync(User user);
  // Withdraws the player's request; refuses the other's; ends the friendship.
  Task<> ConnectCancelFriendAsync(User user);
  Task<> ConnectDenialFriendAsync(User user);
  Task<> ConnectKickFriendUserAsync(User user);

 private:
  enum class Outcome { Refused, Failed, Done };
  // Runs while its type has the turn. False when it ended in an error.
  using Operation = std::function<Task<bool>()>;

  // The open requests of one direction.
  struct Requests {
    UserList users;
    // When each was made, by friend code.
    std::map<std::string, DateTime> reqTimes;

    void Add(const User& user, DateTime made);
    void Remove(const std::string& friendId);
    void OptimizeUser();
  };

  // The stayers of one city.
  struct RandomUserInfo {
    std::map<Define::City::TimeZone, UserList> m_User;

    UserList Get(Define::City::TimeZone timeZone) const;
  };

  static bool IsOtherPlayer(std::string_view friendId);
  static UserList OtherPlayers(const std::vector<Jorvel_App_API::UserInfoResponse>& entries,
                               Define::City::TimeZone timeZone);
  static User Find(const UserList& list, std::string_view friendId);
  static void Remove(UserList& list, const std::string& friendId);
  void AddCacheIfNeed(const User& user);

  Task<Outcome> Connect(ConnectType type, Operation operation);
  Task<Outcome> Connect(ConnectType type, User other, Task<bool> (FriendManager::*operation)(User));
  bool BeginConnect(ConnectType type);
  Task<> RunInTurn(ConnectType type, Operation operation, Completion<Outcome> outcome);
  void FinishConnect(ConnectType type, bool error);
  bool IsThrottled(ConnectType type) const;

  Task<bool> FetchFriends();
  Task<bool> CollectRecommendations();
  Requests ReadRequests(const std::vector<Jorvel_App_API::ReqUserInfo>& entries);
  Task<bool> FetchStayers(int cityId, bool mightStoreSave);
  void AddStayers(const std::vector<Jorvel_App_API::UserInfoResponse>& entries, Define::City::TimeZone timeZone);

  Task<bool> SendRequest(User user);
  // A request that the server has made: listed as sent, logged, and counted for the to-dos.
  void BookSent(const User& user);
  Task<bool> WithdrawRequest(User user);
  Task<bool> AcceptRequest(User user);
  Task<bool> RefuseRequest(User user);
  void SettleFriendship(const User& user, bool accepted);
  Task<bool> EndFriendship(User user);

  UserList m_Friend;
  UserList m_Recommend;
  Requests m_Requesting;
  Requests m_Pending;
  std::map<std::string, User, std::less<>> m_Cached;
  std::map<int, RandomUserInfo> m_RandomUser;

  // When each type last ended without an error.
  std::map<ConnectType, DateTime> m_ConnectRecommendTime;
  std::set<ConnectType> m_HaveConnected;
  // The first has the turn.
  std::deque<ConnectType> m_ConnectQueue;
  CancellationSource mUntilReset;
};

}  // namespace jorvel
