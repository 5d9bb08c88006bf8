// The server's marks after one launch with the clock far ahead and the next with it set right.

#include "support/stand_in_test.h"

namespace jorvel::server {
namespace {

using testing::ElementsAre;

class ServerFarClockTest : public StandInTest {
 protected:
  static constexpr int64_t kFar = kStart + 400 * kSecondsPerDay;

  void SetUp() override {
    mOptions.computerPlayers = true;
    Start(R"(
computerPlayers: [{name: Pippa, stage: 1002010, nightStage: 1001005}]
loginBonuses:
  - {repeats: true, table: {GroupID: 1, Items: [{Idx: 1, ItemID: 2, ItemNum: 5}, {Idx: 2, ItemID: 3, ItemNum: 1}]}})");
  }

  // Whether the launch's fetch of the login bonus paid a day.
  static bool IsBonusPaid(Caller& player) {
    return player.Get("/login/bonuses").Each("LoginBonus", "NowGranted") == std::vector<Value>{true};
  }
};

// Each mark does its thing once with the clock far ahead. Set right, it has done it on that day, and does it again
// once its time has come by the present's clock, not by the far one's.
TEST_F(ServerFarClockTest, AMarkLeftByAClockFarAheadHoldsNothingBackOnceTheClockIsSetRight) {
  Caller ann = Join("ann");
  const Caller bob = Join("bob");
  Befriend(ann, bob);
  const std::string pippa = ann.Get("/users/recommend").Each("Users", "FriendID").at(0).AsString();
  const auto giftToBob = [&] {
    return ann.Post("/gifts", R"({"Friends":[")" + bob.friendId + "\"]}")["CouldntSendIDList"].AsArray().empty();
  };
  const auto isFriendOf = [&](const std::string& friendId) {
    for (const Value& id : ann.Get("/friends").Each("Users", "FriendID")) {
      if (id == friendId) return true;
    }
    return false;
  };
  const Caller cal = Join("cal");
  const struct {
    const char* mark;
    // Done with the clock far ahead.
    std::function<bool()> far;
    // Seconds after the launch that sets the clock right, and whether the mark then does its thing.
    std::vector<std::pair<int64_t, bool>> after;
    std::function<bool()> does;
  } cases[] = {
      {"welcome back",
       [&] { return ann.LogInAfresh()["IsComeback"] == true; },
       {{0, false}, {kSecondsPerDay, false}, {15 * kSecondsPerDay, true}},
       [&] { return ann.LogInAfresh()["IsComeback"] == true; }},
      {"login bonus",
       [&] { return ann.LogInAfresh(), IsBonusPaid(ann); },
       {{0, false}, {kSecondsPerHour, false}, {kSecondsPerDay, true}, {kSecondsPerDay, false}},
       [&] { return ann.LogInAfresh(), IsBonusPaid(ann); }},
      {"gift to a friend", giftToBob, {{0, false}, {kSecondsPerDay, true}, {kSecondsPerDay, false}}, giftToBob},
      // Asked while ahead, a computer player accepts a minute after the clock is set right, not when the far one comes.
      {"request to a computer player",
       [&] { return ann.Post("/friend-requests/from-me/" + pippa + "/send").code() == 0; },
       {{0, false}, {61, true}},
       [&] { return isFriendOf(pippa); }},
      // A request lasts three days from the login that set the clock right.
      {"friend request",
       [&] { return cal.Post("/friend-requests/from-me/" + ann.friendId + "/send").code() == 0; },
       {{2 * kSecondsPerDay, true}, {4 * kSecondsPerDay, false}},
       [&] { return !ann.Get("/friend-requests/to-me").Each("Users", "FriendID").empty(); }},
      // Received while ahead, a mail runs its thirty days from the login that set the clock right.
      {"mail",
       [&] {
         ann.Get("/mails");
         ann.Post("/mails/ack");
         return bob.Post("/gifts", R"({"Friends":[")" + ann.friendId + "\"]}").code() == 0;
       },
       {{0, true}},
       [&] {
         const std::vector<Value> ends = ann.Get("/mails").Each("Mails", "Expiration");
         return ends.size() == 1 && ends[0].AsInt64() == mNow + 30 * kSecondsPerDay;
       }},
  };
  int64_t present = kStart + kSecondsPerHour;
  for (const auto& [mark, far, after, does] : cases) {
    mNow = kFar;
    EXPECT_TRUE(far()) << mark;
    mNow = present;
    ann.LogInAfresh();
    for (const auto& [seconds, done] : after) {
      mNow = present + seconds;
      EXPECT_EQ(does(), done) << mark << " " << seconds;
    }
    // The next case's present comes after this one's, as time goes on.
    present = mNow + kSecondsPerDay;
  }
}

// Two launches ahead, a month and then a year, and the next with the clock set right: the launch that sets it right
// pays nothing, each real day after pays once, and the days paid ahead are not paid again when they come.
TEST_F(ServerFarClockTest, TwoJumpsAheadThenSetRightPayEachRealDayAfterOnce) {
  Caller player = Join("player");
  std::vector<int> paid;
  for (const int day : {0, 30, 365, 1, 1, 2, 3, 30, 29, 30, 31, 364, 365, 366}) {
    mNow = kStart + day * kSecondsPerDay;
    player.LogInAfresh();
    if (IsBonusPaid(player)) paid.push_back(day);
  }
  EXPECT_THAT(paid, ElementsAre(0, 30, 365, 2, 3, 29, 31, 364, 366));
  // Every day between the set right and the month ahead pays.
  Caller other = Join("other");
  for (const int day : {0, 30, 365}) {
    mNow = kStart + day * kSecondsPerDay;
    other.LogInAfresh();
    ASSERT_TRUE(IsBonusPaid(other)) << day;
  }
  int days = 0;
  for (int day = 1; day <= 30; ++day) {
    mNow = kStart + day * kSecondsPerDay + kSecondsPerHour;
    other.LogInAfresh();
    days += IsBonusPaid(other);
  }
  EXPECT_EQ(days, 28);
}

// As the game logs in: it tells what it last heard of the login bonus, which after a launch far ahead was heard at
// that far time. The clock moved ahead and back twice and then set right on the next real day: that day pays, and the
// far day, paid once, pays no second time when the clock goes forth to it again.
TEST_F(ServerFarClockTest, WhatTheGameHeardAheadHoldsBackNoRealDayAndForgetsNoDayPaidAhead) {
  Caller player = Join("player");
  Value::Array heard;
  const auto launch = [&](int64_t day) {
    mNow = kStart + day * kSecondsPerDay + kSecondsPerHour;
    player.session.clear();
    player.session =
        player
            .Post("/login",
                  WriteJson(Value::Map{{"Uuid", player.installation}, {"HeardLoginBonuses", heard}}))["SessionID"]
            .AsString();
    const Answer answer = player.Get("/login/bonuses");
    heard = HeardLoginBonuses(answer);
    return answer.Each("LoginBonus", "NowGranted") == std::vector<Value>{true};
  };
  std::vector<int> paid;
  for (const int day : {0, 400, 0, 400, 1, 400, 2}) {
    if (launch(day)) paid.push_back(day);
  }
  EXPECT_THAT(paid, ElementsAre(0, 400, 1, 2));
}

}  // namespace
}  // namespace jorvel::server
