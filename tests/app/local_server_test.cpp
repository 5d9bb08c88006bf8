/*
 * Logs in to the game's own server at its real address, restarts the game without that server's
 * data, and logs in again to see what comes back. The save outlives the restart, so the tests that
 * expect the old account first write its friend code, support ID and login flag there. The last
 * test steers the server through driver commands and reads the effect from its replies.
 */
#include "app/local_server.h"

#include <sstream>

#include "engine/http/http.h"
#include "engine/scene/time.h"
#include "game/core/define/flags.h"
#include "game/flow/title/server_data_notice.h"
#include "game/native/qtx_native.h"
#include "game/save/player/connection_saves.h"
#include "platform/settings.h"
#include "support/game_test.h"
#include "support/stand_in_test.h"
#include "tools/drive/driver.h"
#include "wire/schedule_records.h"

namespace jorvel {
namespace {

class LocalServerTest : public GameTest {
 protected:
  // Asks for the address on each call, so that it also works after LoseDatabase has restarted the
  // game.
  static server::Answer Login() {
    return server::Caller{Engine::Get<LocalServer>().server().url(), QTXNative::getInstallationUUID()}.Login();
  }

  // Removes only the "Server" folder; a save written to the data folder before this is still there
  // afterwards.
  void LoseDatabase() {
    RestartGame([] { std::filesystem::remove_all(Settings::Current().DataFolder() / "Server"); });
  }

  HttpResponse CheckVersion() {
    return Finish(Http::Fetch({.url = Settings::Current().serverUrl + "/api/version-check/v1040"}));
  }

  static bool Drive(const std::string& script) {
    std::istringstream lines(script);
    std::ostringstream answers;
    return Driver(answers).RunScript(lines);
  }
};

TEST_F(LocalServerTest, TheSeedDecidesTheIdsButNotTheSecrets) {
  const server::Answer first = Login();
  LoseDatabase();
  const server::Answer second = Login();
  EXPECT_EQ(second["IsNew"], true);
  EXPECT_EQ(first["FriendID"], second["FriendID"]);
  EXPECT_NE(first["SessionID"], second["SessionID"]);
}

TEST_F(LocalServerTest, ALostDatabaseDoesNotWipeASaveThatHasLoggedIn) {
  const server::Answer first = Login();
  // Without these two codes and the flag on disk before the restart, the next login would count as
  // new, as in the test above.
  player().FriendCode = first["FriendID"].AsString();
  player().SupportID = first["SupportID"].AsString();
  player().OtherFlag.On(Define::OtherFlag::Id::FirstLogined);
  ASSERT_TRUE(save().SaveAll(true));

  LoseDatabase();
  const server::Answer second = Login();
  EXPECT_EQ(second["IsNew"], false);
  EXPECT_EQ(second["FriendID"], first["FriendID"]);
  EXPECT_EQ(second["SupportID"], first["SupportID"]);
}

// The account made anew from the save takes back the login bonuses that the save heard of, so that today's day is not
// paid again; and the title is to tell the player.
TEST_F(LocalServerTest, AnAccountMadeAnewTakesBackItsLoginBonusesAndIsToldOf) {
  server::Caller caller{Engine::Get<LocalServer>().server().url(), QTXNative::getInstallationUUID()};
  caller.Login();
  caller.Acknowledge();
  const server::Answer paid = caller.Get("/login/bonuses");
  save().mConnectionSaves->HearLoginBonuses(FromJson<Jorvel_App_API::GetLoginBonusResponse>(paid.text));
  player().FriendCode = caller.friendId;
  player().SupportID = caller.supportId;
  player().OtherFlag.On(Define::OtherFlag::Id::FirstLogined);
  ASSERT_TRUE(save().SaveAll(true));
  ASSERT_THAT(paid.Each("LoginBonus", "NowGranted"), testing::Each(true));
  ASSERT_FALSE(ServerDataNotice::IsMarked());

  LoseDatabase();
  // The caller outlives the restart, so its address is set again. The notice is checked before the
  // new login: the restart alone must mark it.
  caller.url = Engine::Get<LocalServer>().server().url();
  EXPECT_TRUE(ServerDataNotice::IsMarked());
  EXPECT_EQ(caller.LogInAfresh()["IsNew"], false);
  const server::Answer again = caller.Get("/login/bonuses");
  EXPECT_EQ(again.Each("LoginBonus", "GrantedIdx"), paid.Each("LoginBonus", "GrantedIdx"));
  EXPECT_THAT(again.Each("LoginBonus", "NowGranted"), testing::Each(false));
}

TEST_F(LocalServerTest, TheDriverRulesItsClockAndItsSwitches) {
  Engine::Get<LocalServer>();
  ASSERT_TRUE(Drive("skip 86400\nserver update required\nserver delay 5"));
  // Read after the skip of a day, so a server that did not share the game's clock would be far
  // off; only the delay of 5 s may lie between them.
  const double sent = Time::wallClock();
  const Value reply = ParseJson(CheckVersion().text());
  EXPECT_NEAR(reply["ServerTime"].AsDouble(), sent + 5, 1.1);
  EXPECT_EQ(reply["Status"], 3);

  ASSERT_TRUE(Drive("server maintenance on"));
  EXPECT_EQ(CheckVersion().status, 503);
  // Maintenance is still on here, yet no 503 arrives: a dropped request ends without an answer.
  ASSERT_TRUE(Drive("server drop on"));
  EXPECT_EQ(CheckVersion().outcome, HttpOutcome::Error);
  EXPECT_FALSE(Drive("server drop maybe"));
}

}  // namespace
}  // namespace jorvel
