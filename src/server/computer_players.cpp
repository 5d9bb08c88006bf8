/*
 * Gives the content's computer players accounts and profiles, accepts the friend requests sent to
 * them, and works out their logins, scores and points. Those figures are not stored: Pick derives
 * them from the player's number and, for a score, the stage and mode, so that repeated requests
 * agree. Find builds a ComputerPlayer from the account's row and the present time, and the const
 * methods work from that.
 */
#include "server/computer_players.h"

#include "server/accounts.h"
#include "server/identifiers.h"

namespace jorvel::server {
namespace {

constexpr int64_t kSecondsToAccept = 60;
constexpr int32_t kStagesPerCity = 60;
constexpr int32_t kDayMode = 1;
constexpr int kLowestScore = 4000;
constexpr int kHighestScore = 30'000;
constexpr int kScoreStep = 10;

int Pick(std::initializer_list<int64_t> inputs, int lowest, int highest) {
  // Both ends can come up: for 2 to 24 the remainder is taken by 23.
  return lowest + static_cast<int>(Scramble(inputs) % (highest - lowest + 1));
}

// A stage id is 1000000 + 1000 * city + order.
int32_t StagesUpTo(int32_t stage) { return stage == 0 ? 0 : (stage / 1000 % 1000 - 1) * kStagesPerCity + stage % 1000; }

// A player at stage 1002005 with no night stage has cleared 60 + 5 = 65 stages, which gives 162
// stars, 2 partners and 5 photos, each rounded down.
void WriteProfile(Database& db, const Value& account, const ComputerPlayerSource& source) {
  const int32_t cleared = StagesUpTo(source.stage) + StagesUpTo(source.nightStage);
  const int32_t stars = cleared * 5 / 2;
  const int32_t partners = 1 + cleared / kStagesPerCity;
  const int32_t photos = cleared / 12;
  db.Run(
      "UPDATE profiles SET Name = ?2, IconID = ?3, PartnerID = ?4, LatestClearStageID = ?5,"
      " LatestNightModeStageID = ?6, StarNum = ?7, PartnerNum = ?8, PhotoNum = ?9 WHERE account = ?1",
      {account, source.name, source.icon, source.partner, source.stage, source.nightStage, stars, partners, photos});
}

}  // namespace

void ComputerPlayer::EnrolAll(Context& context) {
  for (int number = 0; const ComputerPlayerSource& source : context.content.computerPlayers) {
    // The number is the player's place in the content's list, from 1, and the one link to its
    // account: reordering the list would give accounts each other's profiles.
    Value account = context.db.Scalar("SELECT id FROM accounts WHERE computer = ?1", {++number});
    if (account.IsNull()) {
      account = CreateAccount(context);
      context.db.Run("UPDATE accounts SET computer = ?2 WHERE id = ?1", {account, number});
    }
    WriteProfile(context.db, account, source);
  }
}

void ComputerPlayer::AcceptRequestsOf(Context& context, AccountId sender) {
  const std::vector<Value> receivers = context.db.Column(
      "SELECT receiver FROM friend_requests JOIN accounts ON id = receiver"
      " WHERE sender = ?1 AND computer IS NOT NULL AND time <= ?2 ORDER BY friend_requests.rowid",
      {sender, context.now - kSecondsToAccept});
  for (const Value& receiver : receivers) {
    // Asked again for each receiver, as the friend made just before may have taken the sender's
    // last place. Without room the request is passed over.
    if (HasRoomForFriend(context.db, sender) && HasRoomForFriend(context.db, receiver.AsInt64())) {
      MakeFriends(context.db, sender, receiver.AsInt64());
    }
  }
}

std::optional<ComputerPlayer> ComputerPlayer::Find(Context& context, AccountId account) {
  const Value row = context.db.Row("SELECT computer, created FROM accounts WHERE id = ?1", {account});
  if (row["computer"].IsNull()) return std::nullopt;
  return ComputerPlayer(row["computer"].AsInt64(), row["created"].AsInt64(), context.now);
}

// Each has its own time of day.
int64_t ComputerPlayer::LastLogin() const {
  // The latest moment, not after now, that falls on the player's time of day. With a pick of 3600
  // and now at 100000, 103600 % 86400 is 17200, so the login was at 82800.
  return mNow - (mNow + Pick({mNumber}, 0, kSecondsPerDay)) % kSecondsPerDay;
}

std::optional<int32_t> ComputerPlayer::Score(const PublicProfile& profile, int32_t stage, int32_t mode) const {
  if (stage > (mode == kDayMode ? profile.LatestClearStageID : profile.LatestNightModeStageID)) return std::nullopt;
  // Picks from 400 to 3000 and multiplies by 10, so that scores are round tens.
  return Pick({mNumber, stage, mode}, kLowestScore / kScoreStep, kHighestScore / kScoreStep) * kScoreStep;
}

int64_t ComputerPlayer::RankingPoints() const { return EarnedSince(mCreated, 2, 24); }

int64_t ComputerPlayer::EventPoints(int64_t eventStart) const { return EarnedSince(eventStart, 5, 30); }

int64_t ComputerPlayer::EarnedSince(int64_t start, int slowestPerDay, int fastestPerDay) const {
  // Multiplied before dividing, so that part of a day counts: 12 hours at 5 a day give 2. A start
  // still ahead gives 0.
  return std::max<int64_t>(mNow - start, 0) * Pick({mNumber}, slowestPerDay, fastestPerDay) / kSecondsPerDay;
}

}  // namespace jorvel::server
