// Players that the server runs, so that one person alone sees the social screens work. They have accounts like anyone
// else, but never play: their scores and points follow from their number and the clock.
#pragma once

#include "server/call.h"

namespace jorvel::server {

class ComputerPlayer {
 public:
  // Gives each of the content's computer players an account, or brings the one it has up to date.
  static void EnrolAll(Context& context);
  // They take a minute to think it over.
  static void AcceptRequestsOf(Context& context, AccountId sender);
  // Nothing for a person.
  static std::optional<ComputerPlayer> Find(Context& context, AccountId account);

  int64_t LastLogin() const;
  // Nothing for a stage that it has not reached.
  std::optional<int32_t> Score(const PublicProfile& profile, int32_t stage, int32_t mode) const;
  int64_t RankingPoints() const;
  int64_t EventPoints(int64_t eventStart) const;

 private:
  ComputerPlayer(int64_t number, int64_t created, int64_t now) : mNumber(number), mCreated(created), mNow(now) {}

  int64_t EarnedSince(int64_t start, int slowestPerDay, int fastestPerDay) const;

  int64_t mNumber;
  int64_t mCreated;
  int64_t mNow;
};

}  // namespace jorvel::server
