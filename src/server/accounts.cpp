/*
 * Stores an account as two rows, one in accounts for its ids and one in profiles for what other
 * players are shown, and does the reads and writes that several handlers share. CreateAccount
 * writes both rows; RecreateAccount first looks for known ids, then goes through CreateAccount and
 * lays the remembered login and bonuses over the result. The lookups turn a hashed secret or a
 * friend id into an account number. A friendship is two rows as well, one for each direction,
 * which MakeFriends writes together and AreFriends relies on.
 */
#include "server/accounts.h"

#include <fmt/format.h>

#include "server/computer_players.h"
#include "server/identifiers.h"

namespace jorvel::server {
namespace {

// As a new save has them, until the game sends its profile.
constexpr int32_t kFirstIcon = 30001;
constexpr int32_t kFirstPartner = 20001;
constexpr int64_t kMailLifetime = 30 * kSecondsPerDay;

AccountId IdOrZero(const Value& id) { return id.IsNull() ? 0 : id.AsInt64(); }

// Both ids come from one draw, and a clash on either moves on to the next number. Starting at the
// count of accounts passes over draws that are likely used: with 7 accounts the first try
// scrambles the seed with 7, the next with 8.
void DrawIds(Context& context, FormerAccount& account) {
  int64_t attempt = context.db.Scalar("SELECT count(*) FROM accounts").AsInt64();
  do {
    const uint64_t draw = Scramble({context.seed, attempt++});
    account.friendId = MakeFriendId(draw);
    account.supportId = MakeSupportId(draw);
  } while (context.db.Exists("SELECT 1 FROM accounts WHERE friend_id = ?1 OR support_id = ?2",
                             {account.friendId, account.supportId}));
}

}  // namespace

AccountId CreateAccount(Context& context, FormerAccount known) {
  if (known.friendId.empty()) DrawIds(context, known);
  // Must follow the draw, since the default name is made from the friend id.
  if (known.name.empty()) known.name = "PL" + known.friendId;
  // Null rather than the hash of an empty text, so accounts without an installation id share no
  // hash, and the `=` in AccountOfInstallation does not match them.
  const Value installation = known.installationId.empty() ? Value() : HashOf(known.installationId);
  const Value account = context.db.Scalar(
      "INSERT INTO accounts(friend_id, support_id, installation_hash, created) VALUES(?1, ?2, ?3, ?4) RETURNING id",
      {known.friendId, known.supportId, installation, context.now});
  context.db.Run("INSERT INTO profiles(account, Name, IconID, PartnerID, LastLogin) VALUES(?1, ?2, ?3, ?4, ?5)",
                 {account, known.name, kFirstIcon, kFirstPartner, context.now});
  return account.AsInt64();
}

bool RecreateAccount(Context& context, const FormerAccount& former, const std::function<void()>& beforeMaking) {
  if (context.db.Exists("SELECT 1 FROM accounts WHERE installation_hash = ?1 OR friend_id = ?2 OR support_id = ?3",
                        {HashOf(former.installationId), former.friendId, former.supportId})) {
    return false;
  }
  // Called past the check, so it does not run when the account is refused, and before the first
  // write.
  if (beforeMaking) beforeMaking();
  const AccountId account = CreateAccount(context, former);
  context.db.Run("UPDATE accounts SET acknowledged = 1 WHERE id = ?1", {account});
  // A welcome back is due as it was before, and friends to come see when the player last played.
  if (former.lastLogin > 0) {
    // CreateAccount has just set LastLogin to now, so min keeps a remembered time from lying in
    // the future: at 1000, a former login of 400 is stored as 400, and one of 1500 as 1000.
    context.db.Run("UPDATE profiles SET LastLogin = min(?2, LastLogin) WHERE account = ?1",
                   {account, former.lastLogin});
  }
  for (const FormerLoginBonus& bonus : former.loginBonuses) {
    // Advance in calendar.cpp finds this row by account, group and valid_at and goes on from
    // `granted`: with 3 stored, the next due day pays day 4 if the campaign has one.
    context.db.Run("REPLACE INTO login_bonuses(account, group_id, valid_at, granted, day) VALUES(?1, ?2, ?3, ?4, ?5)",
                   {account, bonus.groupId, bonus.validAt, bonus.granted, GameDayOf(bonus.heardAt)});
  }
  return true;
}

void GiveProfilesToAccountsWithout(Context& context) {
  context.db.Run(
      "INSERT INTO profiles(account, Name, IconID, PartnerID, LastLogin)"
      " SELECT id, 'PL' || friend_id, ?1, ?2, ?3 FROM accounts WHERE id NOT IN (SELECT account FROM profiles)",
      {kFirstIcon, kFirstPartner, context.now});
}

AccountId AccountOfInstallation(Database& db, std::string_view installationId) {
  return IdOrZero(db.Scalar("SELECT id FROM accounts WHERE installation_hash = ?1", {HashOf(installationId)}));
}

AccountId AccountOfSession(Database& db, std::string_view session) {
  return IdOrZero(db.Scalar("SELECT account FROM sessions WHERE session_hash = ?1", {HashOf(session)}));
}

AccountId AccountOfFriendId(Database& db, std::string_view friendId) {
  return IdOrZero(db.Scalar("SELECT id FROM accounts WHERE friend_id = ?1", {friendId}));
}

UserInfoResponse ProfileOf(Context& context, AccountId account) {
  const Value row = context.db.Row(
      "SELECT friend_id AS FriendID, Name, IconID, PartnerID, BestShotHash, LastLogin, LatestClearStageID,"
      " JorvelClearNum, LatestNightModeStageID, StarNum, PartnerNum, PhotoNum"
      " FROM accounts JOIN profiles ON account = id WHERE id = ?1",
      {account});
  if (row.IsNull()) return FromValue<UserInfoResponse>(row);
  std::optional<UserInfoResponse> read = ReadOrLeaveOut(fmt::format("the profile of account {}", account),
                                                        [&] { return FromValue<UserInfoResponse>(row); });
  // One that cannot be read is shown as a new account's, until the game sends its own.
  if (!read) {
    read.emplace();
    read->FriendID = row["FriendID"].AsString();
    read->Name = "PL" + read->FriendID;
    read->IconID = kFirstIcon;
    read->PartnerID = kFirstPartner;
    read->LastLogin = context.now;
  }
  UserInfoResponse& profile = *read;
  // Replaces the stored time, so a computer player's last login follows its own rule and not the
  // profiles row.
  if (const auto computer = ComputerPlayer::Find(context, account)) profile.LastLogin = computer->LastLogin();
  return profile;
}

std::vector<UserInfoResponse> ProfilesOf(Context& context, const std::vector<Value>& accounts) {
  std::vector<UserInfoResponse> profiles;
  for (const Value& account : accounts) profiles.push_back(ProfileOf(context, account.AsInt64()));
  return profiles;
}

std::vector<Value> FriendsOf(Database& db, AccountId account) {
  return db.Column("SELECT friend FROM friends WHERE account = ?1 ORDER BY rowid", {account});
}

// One direction is enough to ask for, because MakeFriends stores both.
bool AreFriends(Database& db, AccountId one, AccountId other) {
  return db.Exists("SELECT 1 FROM friends WHERE account = ?1 AND friend = ?2", {one, other});
}

// True up to 29 friends and false from 30. It looks at one side, so a new friendship needs a call
// for each player.
bool HasRoomForFriend(Database& db, AccountId account) { return std::ssize(FriendsOf(db, account)) < kMaxFriends; }

// Drops requests in either direction. Neither the limit nor an existing friendship is checked
// here; that is left to the caller.
void MakeFriends(Database& db, AccountId one, AccountId other) {
  db.Run("DELETE FROM friend_requests WHERE sender IN (?1, ?2) AND receiver IN (?1, ?2)", {one, other});
  db.Run("INSERT INTO friends VALUES(?1, ?2), (?2, ?1)", {one, other});
}

void SendMail(Context& context, AccountId receiver, Mail mail) {
  // The game wants the pair of titles twice: for players in Japan, and for the others.
  mail.Title = fmt::format("{0}|{0}", mail.Title);
  mail.ReceiveDate = context.now;
  mail.Expiration = context.now + kMailLifetime;
  // With the time in it, an id stays unique in a save that has outlived the database.
  const Value last = context.db.Scalar("SELECT coalesce(max(seq), 0) FROM sqlite_sequence WHERE name = 'mails'");
  // The time is followed by the number after the highest that the table has given out: at time
  // 1000 with 41 as the last, the id is "100042". SQLite does not lower that number when mails are
  // deleted, so a deleted mail's number does not come back.
  mail.MailID = fmt::format("{}{}", context.now, last.AsInt64() + 1);
  context.db.Run("INSERT INTO mails(account, mail, expires) VALUES(?1, ?2, ?3)",
                 {receiver, ToJson(mail), context.now + kMailLifetime});
}

}  // namespace jorvel::server
