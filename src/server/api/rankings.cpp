// Stage scores among friends, the special mode's ranking periods, and the present carnival's points.

#include "server/accounts.h"
#include "server/computer_players.h"
#include "wire/ranking_records.h"

namespace jorvel::server {
namespace {

// Runs three rankings on one pattern: a result is stored so that a lower one does not replace a
// higher, and totals are added up when asked for. Stage scores and carnival points are compared
// among friends, the special mode's points with opponents chosen once per period. The figures of
// computer players come from ComputerPlayer, so the lookups of scores and points ask it before
// they turn to the tables.
constexpr size_t kMaxScoresInRequest = 10;
constexpr int kOpponents = 9;

// Sums are 64-bit here but 32-bit in the reply: 3,000,000,000 is sent as 2,147,483,647, where a
// bare cast would make it negative.
int32_t WirePoints(int64_t points) {
  return static_cast<int32_t>(std::min<int64_t>(points, std::numeric_limits<int32_t>::max()));
}

ResponseBase PutStagesScores(Call& call) {
  const auto request = call.Body<PutStageScoreRequest>();
  Require(request.StageScores.size() <= kMaxScoresInRequest, "too many scores");
  for (const StageScore& score : request.StageScores) {
    Require(score.Score >= 0 && (score.StageMode == 1 || score.StageMode == 2), "no such score or time zone");
    // A score of 500 after one of 800 leaves 800, so a request sent twice changes nothing.
    call.db.Run("INSERT INTO scores VALUES(?1, ?2, ?3, ?4) ON CONFLICT DO UPDATE SET score = max(score, ?4)",
                {call.account, score.StageID, score.StageMode, score.Score});
  }
  return {};
}

std::optional<int32_t> ScoreOf(Call& call, AccountId account, const PublicProfile& profile, int32_t stage,
                               int32_t mode) {
  if (const auto computer = ComputerPlayer::Find(call, account)) return computer->Score(profile, stage, mode);
  const Value score = call.db.Scalar("SELECT score FROM scores WHERE account = ?1 AND stage = ?2 AND mode = ?3",
                                     {account, stage, mode});
  // No score and a score of 0 differ: GetStagesRanking leaves out a friend who has none.
  return score.IsNull() ? std::nullopt : std::optional(score.AsInt());
}

RankingResponse GetStagesRanking(Call& call) {
  const int32_t mode = Call::Number(call.arguments[0]);
  const int32_t stage = Call::Number(call.arguments[1]);
  RankingResponse response;
  for (const Value& account : FriendsOf(call.db, call.account)) {
    const UserInfoResponse profile = ProfileOf(call, account.AsInt64());
    if (const auto score = ScoreOf(call, account.AsInt64(), profile, stage, mode)) {
      response.UserScores.push_back({profile.FriendID, profile.Name, profile.IconID, *score});
    }
  }
  // The sort is stable, so friends with equal scores keep the order that FriendsOf gave.
  std::ranges::stable_sort(response.UserScores, std::greater(), &UserScore::Score);
  return response;
}

// The player's own count of rankings, within one version of the mode.
struct Period {
  // Both numbers are read from the path, so this fits only routes that carry the version and the
  // count there.
  explicit Period(const Call& call)
      : version(Call::Number(call.arguments[0])), count(Call::Number(call.arguments[1])) {}

  int32_t version;
  int32_t count;
};

int32_t RankingPointsOf(Call& call, AccountId account, Period period) {
  if (const auto computer = ComputerPlayer::Find(call, account)) return WirePoints(computer->RankingPoints());
  // The sum covers the version, not the one period, which is why MatchOpponents notes a starting
  // figure: an opponent matched at 500 who now stands at 800 has gained 300. Without rows sum() is
  // NULL, and coalesce makes it 0.
  return WirePoints(
      call.db
          .Scalar("SELECT coalesce(sum(points), 0) FROM ranking_points WHERE account = ?1 AND version = ?2",
                  {account, period.version})
          .AsInt64());
}

std::vector<Value> OpponentsIn(Call& call, Period period) {
  return call.db.Rows(
      "SELECT opponent, start_points FROM opponents WHERE account = ?1 AND version = ?2 AND period = ?3 ORDER BY rowid",
      {call.account, period.version, period.count});
}

// Those who have played the mode come first, then those whom the player has met least often.
void MatchOpponents(Call& call, Period period) {
  // Meetings are counted over all versions and periods, so opponents rotate: among those who have
  // played the mode, somebody met twice comes after somebody never met, however recent the login.
  // The id settles the last ties.
  const std::vector<Value> chosen = call.db.Column(
      "SELECT id FROM players WHERE id != ?1"
      " ORDER BY JorvelClearNum > 0 OR id IN (SELECT account FROM ranking_points WHERE version = ?2) DESC,"
      " (SELECT count(*) FROM opponents WHERE account = ?1 AND opponent = id), LastLogin DESC, id LIMIT ?3",
      {call.account, period.version, kOpponents});
  for (const Value& opponent : chosen) {
    call.db.Run(
        "INSERT INTO opponents VALUES(?1, ?2, ?3, ?4, ?5)",
        {call.account, period.version, period.count, opponent, RankingPointsOf(call, opponent.AsInt64(), period)});
  }
}

JorvelRankingMatchingResponse PostJorvelRankingMatching(Call& call) {
  const Period period(call);
  // Matching happens once for a version and count; a repeated request finds the rows and returns
  // the same opponents with the same starting points. While there is no other player the list
  // stays empty, and the next request tries again.
  if (OpponentsIn(call, period).empty()) MatchOpponents(call, period);
  JorvelRankingMatchingResponse response;
  for (const Value& row : OpponentsIn(call, period)) {
    const UserInfoResponse profile = ProfileOf(call, row["opponent"].AsInt64());
    response.Opponents.push_back({profile.FriendID, profile.Name, profile.IconID, row["start_points"].AsInt()});
  }
  return response;
}

GetJorvelRankingPointsResponse GetJorvelRankingPoints(Call& call) {
  const Period period(call);
  GetJorvelRankingPointsResponse response;
  // Nobody is matched here, so before PostJorvelRankingMatching has run for this period the list
  // is empty.
  for (const Value& row : OpponentsIn(call, period)) {
    const AccountId opponent = row["opponent"].AsInt64();
    response.Points.push_back({ProfileOf(call, opponent).FriendID, RankingPointsOf(call, opponent, period)});
  }
  return response;
}

ResponseBase PostJorvelRankingPoints(Call& call) {
  const auto request = call.Body<PostJorvelRankingPointsRequest>();
  Require(request.Point >= 0, "points cannot be negative");
  call.db.Run("INSERT INTO ranking_points VALUES(?1, ?2, ?3, ?4) ON CONFLICT DO UPDATE SET points = max(points, ?4)",
              {call.account, Period(call).version, request.StageCount, request.Point});
  return {};
}

int32_t EventPointsOf(Call& call, AccountId account, const std::string& scheduleId) {
  if (const auto computer = ComputerPlayer::Find(call, account)) {
    for (const ScheduleSource& schedule : call.content.schedules) {
      for (const Occurrence& run : schedule.when.Around(call.now)) {
        // The id belongs to one run of a schedule, so the runs around now are searched for it, and
        // the start of the one found decides the points. Without a match the stored sum below
        // answers.
        if (schedule.IdOf(run) == scheduleId) return WirePoints(computer->EventPoints(run.validAt));
      }
    }
  }
  return WirePoints(
      call.db
          .Scalar("SELECT coalesce(sum(points), 0) FROM event_points WHERE account = ?1 AND schedule = ?2",
                  {account, scheduleId})
          .AsInt64());
}

GetPresentCarnivalPointsResponse GetEventsPresentCarnivalPoints(Call& call) {
  GetPresentCarnivalPointsResponse response;
  for (const Value& account : FriendsOf(call.db, call.account)) {
    // A friend without points is listed with 0, unlike in the stage ranking.
    response.FriendPointList.push_back(
        {ProfileOf(call, account.AsInt64()).FriendID, EventPointsOf(call, account.AsInt64(), call.arguments[0])});
  }
  return response;
}

ResponseBase PostEventsPresentCarnivalPoints(Call& call) {
  const auto request = call.Body<PostPresentCarnivalPointsRequest>();
  Require(request.Point >= 0, "points cannot be negative");
  // Where the row exists already, 300 after 200 raises the sum in EventPointsOf by 100, not by
  // 300.
  call.db.Run("INSERT INTO event_points VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT DO UPDATE SET points = max(points, ?5)",
              {call.account, call.arguments[0], request.Mode, request.StageID, request.Point});
  return {};
}

}  // namespace

std::vector<Route> RankingRoutes() {
  using enum wire::API;
  return {{PUTSTAGESSCORES, PutStagesScores},
          {GETSTAGESRANKING, GetStagesRanking},
          {POSTJORVELRANKINGMATCHING, PostJorvelRankingMatching},
          {GETJORVELRANKINGPOINTS, GetJorvelRankingPoints},
          {POSTJORVELRANKINGPOINTS, PostJorvelRankingPoints},
          {GETEVENTSPRESENTCARNIVALPOINTS, GetEventsPresentCarnivalPoints},
          {POSTEVENTSPRESENTCARNIVALPOINTS, PostEventsPresentCarnivalPoints}};
}

}  // namespace jorvel::server
