/*
 * Keeps the days on which a once-a-day thing was done, and takes back stored times that lie too
 * far ahead. A DaysDone is built from its stored form, asked through IsDue and marked through Do;
 * IsDue may move the latest day even when it answers no.
 */
#include "server/clock_marks.h"

#include <charconv>

#include "engine/base/log.h"

namespace jorvel::server {

DaysDone::DaysDone(int64_t latest, std::string_view text) : mLatest(latest) {
  for (const auto part : std::views::split(text, ',')) {
    int64_t day = 0;
    const std::string_view digits(part.begin(), part.end());
    if (std::from_chars(digits.data(), digits.data() + digits.size(), day).ec == std::errc()) mDone.push_back(day);
  }
  // Text that is empty or lacks the latest day still leaves that day among those done.
  if (!Has(latest)) mDone.push_back(latest);
  std::ranges::sort(mDone, std::greater());
}

bool DaysDone::IsDue(int64_t today) {
  if (!mLatest) return true;
  if (*mLatest > today + kFarAhead / kSecondsPerDay) {
    Log::Info("A game day done {} days ahead of today is taken back to today", *mLatest - today);
    // With 110 as the latest day and 100 as today, the latest becomes 100 and today is not due.
    // Day 101 is due, but 110 is not when it comes, since mDone still holds it.
    mLatest = today;
  }
  return today > *mLatest && !Has(today);
}

void DaysDone::Do(int64_t today) {
  mLatest = today;
  mDone.insert(std::ranges::upper_bound(mDone, today, std::greater()), today);
  // The list runs from latest to earliest, so the earliest days are dropped.
  if (mDone.size() > kKept) mDone.resize(kKept);
}

bool DaysDone::Has(int64_t day) const { return std::ranges::find(mDone, day) != mDone.end(); }

std::string DaysDone::Text() const { return fmt::format("{}", fmt::join(mDone, ",")); }

void TakeBackFarTimes(Context& context) {
  Database& db = context.db;
  const Database::Parameters times{context.now, context.now + kFarAhead};
  // Looked for first, so that a request that only reads stays with a reader.
  const auto takeBack = [&](Sql find, Sql update) {
    if (db.Exists(find, times)) db.Run(update, times);
  };
  takeBack("SELECT 1 FROM friend_requests WHERE time > ?2", "UPDATE friend_requests SET time = ?1 WHERE time > ?2");
  takeBack("SELECT 1 FROM restores WHERE started > ?2", "UPDATE restores SET started = ?1 WHERE started > ?2");
  takeBack("SELECT 1 FROM wrong_codes WHERE time > ?2", "UPDATE wrong_codes SET time = ?1 WHERE time > ?2");
  takeBack("SELECT 1 FROM handed_over WHERE time > ?2", "UPDATE handed_over SET time = ?1 WHERE time > ?2");
  takeBack("SELECT 1 FROM accounts WHERE created > ?2", "UPDATE accounts SET created = ?1 WHERE created > ?2");
  takeBack("SELECT 1 FROM profiles WHERE LastLogin > ?2", "UPDATE profiles SET LastLogin = ?1 WHERE LastLogin > ?2");
}

// SQLite works out every right-hand side from the old row, so both columns move by the same
// distance: with now at 1000, a mail received at 500000 and expiring at 500600 becomes 1000 and
// 1600.
void TakeBackFarMails(Context& context, AccountId account) {
  // Received now, a mail keeps the time that it had to run. One that is not JSON is the mail box's to leave out.
  context.db.Run(
      "UPDATE mails SET expires = expires - (json_extract(mail, '$.ReceiveDate') - ?2),"
      " mail = json_set(mail, '$.ReceiveDate', ?2, '$.Expiration',"
      " json_extract(mail, '$.Expiration') - (json_extract(mail, '$.ReceiveDate') - ?2))"
      " WHERE account = ?1 AND iif(json_valid(mail), json_extract(mail, '$.ReceiveDate'), 0) > ?3",
      {account, context.now, context.now + kFarAhead});
}

}  // namespace jorvel::server
