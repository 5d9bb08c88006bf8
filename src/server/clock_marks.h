// The marks that the server's clock leaves in its tables, and what becomes of those that it left while it was far
// ahead. This is the server's form of the game's rule for its own save (engine/base/far_marks.h): a mark more than a
// day beyond the present is taken back to the present's. The server keeps game days where the game keeps times, and
// remembers what it did on the days ahead, so that a clock moved back and forth does nothing twice.
//
// The built-in server reads the same clock as the game: it cannot tell a clock set right from time gone by, nor a
// clock set back from one set right. Where the two differ it loses the player least: the login on which a far mark is
// taken back has nothing of its own that day, and each day after has its own once.
#pragma once

#include "engine/base/far_marks.h"
#include "server/call.h"

namespace jorvel::server {

// How far beyond the present a mark may lie before it is taken as left by a clock once ahead: the game's own limit.
inline constexpr int64_t kFarAhead = kFarAheadSeconds;

// The game days on which something once a day was done, such as a login bonus paid or a gift sent.
class DaysDone {
 public:
  // Nothing done yet.
  DaysDone() = default;
  // The latest day done as the present sees it, and the days done, as `Text` wrote them; empty where only the latest
  // is known.
  DaysDone(int64_t latest, std::string_view text);

  // Whether today may have its own: it is later than the latest day done, and nothing was done on it while the clock
  // was ahead. A latest day more than a day beyond today is first taken back to today, which makes today have none.
  bool IsDue(int64_t today);
  void Do(int64_t today);

  // Nullopt while nothing was done.
  std::optional<int64_t> Latest() const { return mLatest; }
  // The days done that are kept, latest first and comma-separated.
  std::string Text() const;

 private:
  // The most days kept: every day done on a clock ahead that the present may yet reach, beside the latest ones.
  static constexpr size_t kKept = 64;

  bool Has(int64_t day) const;

  std::optional<int64_t> mLatest;
  // Latest first.
  std::vector<int64_t> mDone;
};

// Takes back every time in the server's tables that lies more than a day beyond now and needs no more than that: the
// times of friend requests, restores, wrong transfer codes and handovers, when each account was made (from which a
// computer player's progress counts), and the last logins that other players see.
void TakeBackFarTimes(Context& context);
// The times at which the account's mails were received and at which they expire, which the game shows.
void TakeBackFarMails(Context& context, AccountId account);

}  // namespace jorvel::server
