// The operations that need the API client.

#include "game/core/not_built_yet.h"
#include "game/social/friends/friend_manager.h"
#include "game/social/mail/mail_data_manager.h"

namespace jorvel {
namespace {

template <class T = void>
Task<T> Missing() {
  NotBuiltYet("the server calls of friends and mail");
  // With `T` left as void, `T()` is a void expression, which `co_return` accepts; any other `T`
  // gives a value-initialized result.
  co_return T();
}

}  // namespace

// None of these goes through `Connect`, so they take no turn in the queue and mark no type as
// connected.
Task<> FriendManager::ConnectFriendUserAsync() { return Missing(); }
Task<> FriendManager::ConnectRequestingUserAsync() { return Missing(); }
Task<> FriendManager::ConnectPendingUserAsync() { return Missing(); }
Task<> MailDataManager::ConnectRequestReceiveMailDataAsync() { return Missing(); }
void MailDataManager::RecallUnacknowledged() {}
void MailDataManager::Receive_Support_Data(const ReceiveHide&, int) { NotBuiltYet("the support-data records"); }

}  // namespace jorvel
