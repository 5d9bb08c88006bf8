// Accounts, and what the handlers of several topics do with them.
#pragma once

#include "server/call.h"

namespace jorvel::server {

// The ids that `known` leaves empty are drawn.
AccountId CreateAccount(Context& context, FormerAccount known = {});
// Makes the account, acknowledged, unless any of its ids is known, with what the save remembers of its last login and
// its login bonuses, calling `beforeMaking` first, if any. True when it did.
bool RecreateAccount(Context& context, const FormerAccount& former, const std::function<void()>& beforeMaking = {});
// An account without a profile, as one taken over from a database whose profiles could not be read, gets the one that
// a new account has, until the game sends its own.
void GiveProfilesToAccountsWithout(Context& context);

// Each is 0 when there is none.
AccountId AccountOfInstallation(Database& db, std::string_view installationId);
AccountId AccountOfSession(Database& db, std::string_view session);
AccountId AccountOfFriendId(Database& db, std::string_view friendId);

UserInfoResponse ProfileOf(Context& context, AccountId account);
std::vector<UserInfoResponse> ProfilesOf(Context& context, const std::vector<Value>& accounts);

inline constexpr int kMaxFriends = 30;

// In the order in which they became friends.
std::vector<Value> FriendsOf(Database& db, AccountId account);
bool AreFriends(Database& db, AccountId one, AccountId other);
bool HasRoomForFriend(Database& db, AccountId account);
// Also drops the requests between the two.
void MakeFriends(Database& db, AccountId one, AccountId other);

// Fills in the id and the times. The title is "Japanese|English".
void SendMail(Context& context, AccountId receiver, Mail mail);

}  // namespace jorvel::server
