// The mail box, and gifts between friends.

#include <fmt/format.h>

#include "server/accounts.h"
#include "server/clock_marks.h"
#include "server/computer_players.h"

namespace jorvel::server {
namespace {

// Delivers mail in two steps, so that a lost answer loses no mail: a fetch marks what the box
// holds, and a later acknowledgement deletes the marked mails alone. Gifts are allowed once a game
// day for each direction of a friendship, and the day is recorded before the gift's mail is sent.
// A gift to a computer player brings one straight back instead of a mail to it.
GetMailsResponse GetMails(Call& call) {
  call.db.Run("DELETE FROM mails WHERE account = ?1 AND expires <= ?2", {call.account, call.now});
  call.db.Run("UPDATE mails SET fetched = 1 WHERE account = ?1 AND NOT fetched", {call.account});
  GetMailsResponse response;
  for (const Value& row : call.db.Rows("SELECT id, mail FROM mails WHERE account = ?1 ORDER BY id", {call.account})) {
    const auto mail = ReadOrLeaveOut(fmt::format("mail {}", row["id"].AsInt64()),
                                     [&] { return FromJson<Mail>(row["mail"].AsString()); });
    if (mail) response.Mails.push_back(*mail);
  }
  return response;
}

// What has come since the fetch stays.
ResponseBase PostMailsACK(Call& call) {
  call.db.Run("DELETE FROM mails WHERE account = ?1 AND fetched", {call.account});
  return {};
}

// Whether the sender may give the receiver a gift today (server/clock_marks.h), which it then has.
bool TakeGiftDay(Call& call, AccountId sender, AccountId receiver) {
  const Value last = call.db.Row("SELECT day, done FROM gifts WHERE sender = ?1 AND receiver = ?2", {sender, receiver});
  DaysDone given;
  if (!last.IsNull()) given = DaysDone(last["day"].AsInt64(), last["done"].IsNull() ? "" : last["done"].AsString());
  const bool due = given.IsDue(call.GameDay());
  if (due) given.Do(call.GameDay());
  // The row is also written when no gift is due but DaysDone has settled on another latest day
  // than the stored one, so that this change is kept.
  if (due || *given.Latest() != last["day"].AsInt64()) {
    call.db.Run("REPLACE INTO gifts VALUES(?1, ?2, ?3, ?4)", {sender, receiver, *given.Latest(), given.Text()});
  }
  return due;
}

// One a game day, and only to a friend.
bool SendGift(Call& call, AccountId sender, AccountId receiver) {
  // The order matters, as TakeGiftDay uses up the day: someone who is no friend must not get that
  // far.
  if (!AreFriends(call.db, sender, receiver) || !TakeGiftDay(call, sender, receiver)) return false;
  if (ComputerPlayer::Find(call, receiver)) {
    // The swapped call has the player as its receiver and so ends at the mail; its result does not
    // alter that the player's own gift was given.
    SendGift(call, receiver, sender);
  } else {
    SendMail(call, receiver,
             {.Title = "フレンドからのギフト|A gift from a friend",
              .SenderID = ProfileOf(call, sender).FriendID,
              .MailType = Mail::kGift});
  }
  return true;
}

PostGiftsResponse PostGifts(Call& call) {
  PostGiftsResponse response;
  for (const std::string& friendId : call.Body<PostGiftsRequest>().Friends) {
    // A friend code named twice in one request succeeds once and is then listed as not sent, since
    // the day is taken.
    if (!SendGift(call, call.account, AccountOfFriendId(call.db, friendId)))
      response.CouldntSendIDList.push_back(friendId);
  }
  return response;
}

}  // namespace

std::vector<Route> MailRoutes() {
  using enum wire::API;
  return {{GETMAILS, GetMails}, {POSTMAILSACK, PostMailsACK}, {POSTGIFTS, PostGifts}};
}

}  // namespace jorvel::server
