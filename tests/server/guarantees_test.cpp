/*
 * Drives a server over HTTP and its database by SQL, and checks which requests are refused and
 * what outlasts a restart, a kill, a full disk or a damaged file. The HTTP tests speak to mServer
 * through a Caller, which carries the address, the installation and the session, so a test that
 * starts the server again with the same Caller must give it the new address. Changes to mOptions
 * are made before the server that is to use them is started. The DatabaseTest cases open a
 * Database on a file in a folder of their own. ServerProcess runs the built program instead, since
 * a server inside the test's process could not be killed without the test.
 */
#include <sqlite3.h>

#include <csignal>
#include <random>
#include <set>
#include "engine/base/files.h"
#include "engine/base/on_exit.h"
#include "engine/http/http.h"
#include "server/database.h"
#include "server/schema.h"
#include "support/engine_test.h"
#include "support/logged_errors.h"
#include "support/loopback_server.h"
#include "support/stand_in_test.h"
#include "tools/load/raw_connection.h"
#include "wire/endpoints.h"

namespace jorvel::server {
namespace {

using testing::AllOf;
using testing::AnyOf;
using testing::AnyOfArray;
using testing::Contains;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;
using testing::ThrowsMessage;
using namespace Jorvel_App_API::ErrorCode;

using ServerGuaranteesTest = StandInTest;

// The method's number is the index into the array, so wire::Method must count Get, Post, Put from
// 0 in this order.
std::string MethodName(const wire::Endpoint& endpoint) {
  return std::array{"GET", "POST", "PUT"}[static_cast<int>(endpoint.method)];
}

// Both places in a path are filled with 1. A path with one place or none takes what it needs, as
// fmt ignores arguments left over. The path is known only at run time, hence fmt::runtime. A GET
// goes without the body given.
Answer CallEndpoint(const Caller& caller, const wire::Endpoint& endpoint, const std::string& body) {
  const std::string base = endpoint.base == wire::Base::Versioned ? "/api/v1040" : "/api";
  return Exchange(caller.url, MethodName(endpoint), base + fmt::format(fmt::runtime(endpoint.path), 1, 1),
                  endpoint.method == wire::Method::Get ? "" : body,
                  {{std::string(wire::kSessionHeader), caller.session}});
}

bool IsDebug(const wire::Endpoint& endpoint) { return endpoint.path.starts_with("/debugs"); }

TEST_F(ServerGuaranteesTest, EveryEndpointAnswersInAStatusThatItsClientReads) {
  const Caller player = Join("player");
  // The count is pinned so that the loops over the table cannot pass by running over an empty or
  // shortened one. An endpoint added or taken away changes this number too.
  ASSERT_EQ(wire::Endpoints().size(), 47u);
  for (const bool maintenance : {false, true}) {
    mServer->SetSwitches({.maintenance = maintenance});
    for (const wire::Endpoint& endpoint : wire::Endpoints()) {
      const Answer answer = CallEndpoint(player, endpoint, "{}");
      // Debug paths are not served, in maintenance or out of it, and their 404 is checked here
      // because the checks below would not fit it.
      if (IsDebug(endpoint)) {
        EXPECT_EQ(answer.status, 404);
        continue;
      }
      // The two lists come from the table that describes the endpoints, so a status outside both
      // is one that the client has no reading for.
      EXPECT_THAT(answer.status, AnyOf(AnyOfArray(endpoint.recordStatuses), AnyOfArray(endpoint.errorStatuses)))
          << endpoint.name;
      EXPECT_EQ(answer["ServerTime"], kStart) << endpoint.name;
      // Comparing two truths checks both ways: in maintenance each endpoint but POSTACTIONLOG must
      // answer kMaintenance, and out of it none may.
      EXPECT_EQ(answer.code() == kMaintenance, maintenance && endpoint.api != wire::API::POSTACTIONLOG)
          << endpoint.name;
    }
  }
}

TEST_F(ServerGuaranteesTest, RefusesUnknownSessionsAndMalformedBodies) {
  using enum wire::API;
  const Caller player = Join("player");
  // The third value is a session that no login gave out.
  const Caller stranger{mServer->url(), "stranger", "made-up"};
  for (const wire::Endpoint& endpoint : wire::Endpoints()) {
    if (IsDebug(endpoint)) continue;
    // These three are left out of the check for 401, as they are called without a valid session: a
    // login, for one, is what makes the session.
    if (endpoint.api != POSTLOGIN && endpoint.api != GETVERSIONCHECK && endpoint.api != POSTACTIONLOG) {
      EXPECT_EQ(CallEndpoint(stranger, endpoint, "{}").status, 401) << endpoint.name;
    }
    // CallEndpoint drops the body of a GET, so there is nothing malformed to send.
    if (endpoint.method == wire::Method::Get) continue;
    // In turn: an object cut short, JSON that is an array and not an object, a byte that is not
    // UTF-8, and 9999 arrays opened within each other, which would take a recursive reader very
    // deep.
    for (const std::string& body :
         {std::string("{\"a\":"), std::string("[]"), std::string("\xff"), std::string(9999, '[')}) {
      EXPECT_EQ(CallEndpoint(player, endpoint, body).status, 400) << endpoint.name;
    }
  }
  // This body is sound JSON with a string where a number belongs, so it must be refused by the
  // type of the field and not by the parser.
  EXPECT_EQ(player.Put("/stages/scores", R"({"StageScores":[{"Score":"high"}]})").status, 400);
  // 99999999999 does not fit in 32 bits, and must be refused, not cut down to another stage's
  // number.
  EXPECT_EQ(player.Get("/stages/ranking/1/99999999999").status, 400);
}

TEST_F(ServerGuaranteesTest, BoundsBodies) {
  const Caller player = Join("player");
  const auto padded = [](size_t size) { return R"({"Uuid":"x","pad":")" + std::string(size, 'x') + "\"}"; };
  // The bound depends on the endpoint: a login with 100,000 bytes of padding is refused, while a
  // backup ten times as long is taken. A backup of 17 << 20, or 17,825,792, bytes is beyond its
  // bound too.
  EXPECT_EQ(player.Post("/login", padded(100'000)).code(), kMalformed);
  EXPECT_EQ(player.Backup({"MAIN"}, std::string(1'000'000, 'A')).code(), 0);
  EXPECT_EQ(player.Backup({"MAIN"}, std::string(17 << 20, 'A')).status, 400);
  for (const char* header : {"Content-Encoding", "Transfer-Encoding"}) {
    EXPECT_EQ(Exchange(player.url, "POST", "/api/v1040/login", "", {{header, "gzip"}}).code(), kMalformed);
  }
}

// A request that a proxy before the server could read otherwise, and a body whose JSON a reader could take for less
// than it is: refused, and nothing of them carried out.
TEST_F(ServerGuaranteesTest, RefusesAmbiguousRequests) {
  const std::string login = R"({"Uuid":"x"})";
  // The head is left open, without its blank line, so that each case can add its own length
  // headers and then the "\r\n" that ends it.
  const std::string head = "POST /api/v1040/login HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  const auto lengthOf = [](std::string_view body) { return fmt::format("Content-Length: {}\r\n", body.size()); };
  const auto whole = [&](std::string_view body) { return head + lengthOf(body) + "\r\n" + std::string(body); };
  const std::string chunked = "Transfer-Encoding: chunked\r\n";
  // One chunk with its size in hexadecimal, then the chunk of size 0 that ends the body. The login
  // is 12 bytes long, so the text begins with "c".
  const std::string chunks = fmt::format("{:x}\r\n{}\r\n0\r\n\r\n", login.size(), login);
  // Each case holds the valid login, so its refusal comes from the framing or from what follows
  // the JSON. The NUL case gives its length, 3, to std::string, which would otherwise stop at the
  // NUL and add nothing.
  const std::pair<std::string_view, std::string> cases[] = {
      {"two lengths that disagree", head + lengthOf(login) + "Content-Length: 3\r\n\r\n" + login},
      {"a short length before the right one", head + "Content-Length: 3\r\n" + lengthOf(login) + "\r\n" + login},
      {"a length, then chunks", head + lengthOf(login) + chunked + "\r\n" + chunks},
      {"chunks, then a length", head + chunked + lengthOf(login) + "\r\n" + chunks},
      {"a NUL and more after the JSON", whole(login + std::string("\0{}", 3))},
      {"a second value after the JSON", whole(login + "{}")},
  };
  // The bytes go out as written over a raw connection, since an HTTP client would set the length
  // headers itself.
  const auto exchange = [this](const std::string& request) {
    RawConnection connection(mServer->url());
    connection.Send(request);
    return RawAnswer::Of(connection.ReceiveAll(std::chrono::seconds(10)));
  };
  for (const auto& [what, request] : cases) {
    const RawAnswer answer = exchange(request);
    EXPECT_EQ(answer.status, 400) << what;
    EXPECT_EQ((Answer{answer.status, answer.body}.code()), kMalformed) << what;
  }
  // This has to come before the last request, which is a login that succeeds.
  EXPECT_THAT(mServer->Served(), IsEmpty()) << "no account was made";
  // Repeating the same length is not ambiguous. The 200 also shows that the head and the login
  // used above are acceptable in themselves.
  EXPECT_EQ(exchange(head + lengthOf(login) + lengthOf(login) + "\r\n" + login).status, 200) << "two that agree";
}

TEST_F(ServerGuaranteesTest, BoundsTheHeadOfARequest) {
  std::map<std::string, std::string> headers;
  // Ten values of 2000 bytes make 20,000 bytes of head, though no single header is longer than
  // about 2000. The test asks only that the answer is not a 200, and leaves open how the request
  // is turned away.
  for (int i = 0; i < 10; ++i) headers[fmt::format("Padding-{}", i)] = std::string(2000, 'x');
  EXPECT_NE(Exchange(mServer->url(), "GET", "/api/version-check/v1040", "", headers).status, 200);
}

TEST_F(ServerGuaranteesTest, ServesOnlyTheServedFolder) {
  WriteFile(mFolder / "tree/served/Web/help/en.html", "help");
  // The secret lies beside the served folder, so "/Web/../../secret" would reach it: the first
  // ".." leads from Web to served, the second from served to tree.
  WriteFile(mFolder / "tree/secret", "secret");
  const std::string& url = mServer->url();
  EXPECT_EQ(Exchange(url, "GET", "/Web/help/en.html?id=1").text, "help");
  // The file has four bytes, so the second range lies wholly beyond its end. The answer is then
  // the whole text, not the two bytes of the first range.
  EXPECT_EQ(Exchange(url, "GET", "/Web/help/en.html", "", {{"Range", "bytes=0-1,900-999"}}).text, "help");
  // Besides the climbs, plain and percent-encoded, these are an absolute path after a double
  // slash, a folder, a name with a NUL behind it, and a file outside the served paths.
  for (const char* target : {"/Web/../../secret", "/Web/%2e%2e/%2e%2e/secret", "/AppResource/..%2f..%2fsecret",
                             "/Web//etc/passwd", "/Web/help", "/Web/help/en.html%00", "/server/content.bytes"}) {
    EXPECT_EQ(Exchange(url, "GET", target).status, 404) << target;
  }
}

TEST_F(ServerGuaranteesTest, APlayerIsNewUntilTheirOwnAcknowledgement) {
  Caller player{mServer->url(), "player"};
  EXPECT_EQ(player.Login()["IsNew"], true);
  const std::string friendId = player.friendId;
  EXPECT_THAT(friendId, SizeIs(12));

  // The other player has a valid session but names the first one's installation. That is refused,
  // and the login below shows that it did not acknowledge the first player in their stead.
  Caller other = Join("other");
  other.installation = "player";
  EXPECT_EQ(other.Acknowledge().status, 400);
  EXPECT_EQ(player.Login()["IsNew"], true);

  player.Acknowledge();
  // Starting again shows that the acknowledgement and the friend id were stored and not just held
  // in memory.
  Start();
  player.url = mServer->url();
  EXPECT_EQ(player.Login()["IsNew"], false);
  EXPECT_EQ(player.friendId, friendId);
}

TEST_F(ServerGuaranteesTest, ABanEndsTheSessionAndRefusesTheLogin) {
  Caller player = Join("player");
  // The session from before the ban stops working at once, with a 401, while a new login is told
  // the reason by a code. Lifting the ban gives back the same account, hence IsNew is false.
  ASSERT_TRUE(mServer->SetBanned(player.friendId, true));
  EXPECT_EQ(player.Get("/friends").status, 401);
  EXPECT_EQ(player.Login().code(), kBanned);
  mServer->SetBanned(player.friendId, false);
  EXPECT_EQ(player.Login()["IsNew"], false);
}

TEST_F(ServerGuaranteesTest, KeepsNoSecretInTheClear) {
  const Caller player = Join("installation-secret");
  const std::string code = player.Post("/terminal/backup-code")["BackupCode"].AsString();
  // The record is JSON written as text into the FlagBody of another JSON, so the server must parse
  // that text to find the code and the installation in it. Of its three entries only the stage is
  // kept.
  const std::string record =
      WriteJson(Value::Map{{"restore_code", code}, {"device", player.installation}, {"stage", 7}});
  const Value batch = Value::Map{{"UUID", player.installation},
                                 {"Logs", Value::Array{Value::Map{{"FlagName", "restores"}, {"FlagBody", record}}}}};
  EXPECT_EQ(Exchange(player.url, "POST", "/api/action-log/v1040", WriteJson(batch)).code(), 0);
  EXPECT_THAT(mServer->LoggedActions(), ElementsAre(FieldsAre(player.friendId, "restores", R"({"stage":7})")));

  // The log that is written ahead of the file holds the latest changes.
  std::string stored;
  // The server is still running, so its latest changes may be in the log beside the database. Each
  // file in the data folder is therefore searched.
  for (const auto& file : std::filesystem::directory_iterator(mOptions.dataFolder)) {
    stored += AsText(*ReadFile(file.path()));
  }
  // Finding the friend id proves that the search reads the stored data. Without it, the secrets
  // would also be "not found" in an empty text.
  ASSERT_NE(stored.find(player.friendId), stored.npos);
  for (const std::string& secret : {player.installation, player.session, code})
    EXPECT_EQ(stored.find(secret), stored.npos);
}

// A record that the game posts again, as after a restore or an answer that never came, is kept once; a record that
// came without an id, from an older game's file, is kept each time.
TEST_F(ServerGuaranteesTest, ARecordPostedAgainIsKeptOnce) {
  const Caller player = Join("player");
  const auto post = [&](const std::vector<std::pair<std::string, std::string>>& logs) {
    Value::Array batch;
    for (const auto& [name, id] : logs) {
      Value log = Value::Map{{"FlagName", name}, {"FlagBody", "{}"}};
      // An empty id stands for a record that has no LogID at all, not for one whose LogID is
      // empty.
      if (!id.empty()) log.Set("LogID", id);
      batch.push_back(std::move(log));
    }
    const Value request = Value::Map{{"UUID", player.installation}, {"Logs", std::move(batch)}};
    EXPECT_EQ(Exchange(player.url, "POST", "/api/action-log/v1040", WriteJson(request)).code(), 0);
  };
  post({{"sns_posts", "0123"}, {"enter", ""}});
  post({{"sns_posts", "0123"}, {"enter", ""}, {"star_gets", "4567"}});
  std::vector<std::string> names;
  for (const LoggedAction& action : mServer->LoggedActions()) names.push_back(action.name);
  // The first batch stores sns_posts and enter. Of the second, sns_posts is dropped since its id
  // 0123 is known, enter is stored again for want of an id, and star_gets is new: four in all.
  EXPECT_THAT(names, ElementsAre("sns_posts", "enter", "enter", "star_gets"));
}

// The ways in which a database can be lost: each a main file, and a log beside it or none.
struct Damage {
  std::string name;
  // The bytes of the main file, not its path.
  std::string file;
  // The bytes of the log; nullopt means that none is written.
  std::optional<std::string> log;
};

class DamagedDatabaseTest : public StandInTest {
 protected:
  // A player who has logged in, and the damage done to a sound file of theirs, with the server stopped.
  std::vector<Damage> Damages() {
    mPlayer = Join("player");
    // The server must be gone before the file is read: SQLite moves the log into the main file
    // when the last connection closes, so only then does the main file hold everything.
    mServer.reset();
    const std::string sound(AsText(*ReadFile(DatabaseFile())));
    std::string random(5000, '\0');
    // The fixed seed gives the same bytes on each run.
    std::mt19937 bytes(7);
    for (char& byte : random) byte = static_cast<char>(bytes());
    constexpr size_t kPage = 4096;
    constexpr size_t kHeader = 100;
    // "Scribbled over" leaves the first page as it was, with the header and the schema's root, so
    // a look at the header alone would not find the damage. In the last case the main file is
    // sound, and only the log beside it is wrong.
    return {{"nothing", "", std::nullopt},
            {"random bytes", random, std::nullopt},
            {"cut at a page", sound.substr(0, 2 * kPage), std::nullopt},
            {"cut half-way", sound.substr(0, sound.size() / 2), std::nullopt},
            {"a header alone", sound.substr(0, kHeader), std::nullopt},
            {"scribbled over", std::string(sound).replace(kPage, 2 * kPage, 2 * kPage, 'x'), std::nullopt},
            {"a log of another file", sound, ForeignLog()}};
  }

  // A log left from an earlier case is not removed here. The caller sees to it that none remains,
  // or it would be taken as part of the next damage.
  void Inflict(const Damage& damage) {
    WriteFile(DatabaseFile(), damage.file);
    if (damage.log) WriteFile(LogOf(DatabaseFile()), *damage.log);
  }

  static std::filesystem::path LogOf(const std::filesystem::path& file) {
    // The suffix is appended to the whole name, as SQLite does: server.sqlite3 gives
    // server.sqlite3-wal.
    return std::filesystem::path(file) += "-wal";
  }

  Caller mPlayer;

 private:
  // The log that a crash left beside a database of something else, whose every change is still in it.
  std::string ForeignLog() const {
    const std::filesystem::path other = mFolder / "other.sqlite3";
    sqlite3* connection = nullptr;
    EXPECT_EQ(sqlite3_open(other.c_str(), &connection), SQLITE_OK);
    // With automatic checkpoints off, the changes stay in the log. The 200 rows of 64 characters
    // are 12,800 bytes, so the log holds several pages that could be laid over another file.
    EXPECT_EQ(sqlite3_exec(connection,
                           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; BEGIN; CREATE TABLE notes(note);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
                           "INSERT INTO notes SELECT printf('%.64c', 'n') FROM n; COMMIT",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The log is read while the connection is open, because closing the last connection would move
    // the changes into the main file and delete the log.
    std::string log(AsText(*ReadFile(LogOf(other))));
    sqlite3_close(connection);
    return log;
  }
};

// An operator's server refuses to start on a damaged file, and touches neither it nor its log.
TEST_F(DamagedDatabaseTest, StopsTheServerAndIsLeftAlone) {
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    Inflict(damage);
    // The message must also be a single line.
    EXPECT_THAT([&] { Start(); },
                ThrowsMessage<DamagedDatabaseError>(AllOf(HasSubstr("is damaged"), Not(HasSubstr("\n")))));
    EXPECT_TRUE(ReadFile(DatabaseFile()) == ToBytes(damage.file));
    if (damage.log) EXPECT_TRUE(ReadFile(LogOf(DatabaseFile())) == ToBytes(*damage.log));
    // Clears the log for the next case; where there was none, remove does nothing.
    std::filesystem::remove(LogOf(DatabaseFile()));
  }
}

// The player's own server keeps each damaged file with its log, under a name of its own, makes a new one and brings the
// player back from what the save remembers.
TEST_F(DamagedDatabaseTest, IsSetAsideWhenThePlayersOwnAndThePlayerComesBack) {
  // This comes first because it logs in mPlayer, whose ids the former account below is made of.
  const std::vector<Damage> damages = Damages();
  mOptions.setsDamagedDatabaseAside = true;
  mOptions.formerAccount = FormerAccount{.installationId = mPlayer.installation,
                                         .friendId = mPlayer.friendId,
                                         .supportId = mPlayer.supportId,
                                         .name = "Ayu"};
  std::set<std::filesystem::path> kept;
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    ExpectLoggedWarning("The server's database was damaged and is kept as");
    Inflict(damage);
    Start();
    const std::filesystem::path copy = mServer->damagedCopy();
    // insert tells whether the path is new, so a copy that took the name of an earlier one, and so
    // overwrote it, fails here.
    EXPECT_TRUE(kept.insert(copy).second) << copy;
    EXPECT_TRUE(ReadFile(copy) == ToBytes(damage.file));
    // With its own log, and none that the check began.
    EXPECT_EQ(std::filesystem::exists(LogOf(copy)), damage.log.has_value());
    if (damage.log) EXPECT_TRUE(ReadFile(LogOf(copy)) == ToBytes(*damage.log));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(copy) += "-shm"));

    EXPECT_TRUE(mServer->recreatedFormerAccount());
    // The new Caller knows only the installation id. That the login answers with the old friend
    // and support ids shows that the account was made anew from formerAccount.
    Caller player{mServer->url(), mPlayer.installation};
    const Answer login = player.Login();
    EXPECT_EQ(login["IsNew"], false);
    EXPECT_EQ(login["FriendID"], mPlayer.friendId);
    EXPECT_EQ(login["SupportID"], mPlayer.supportId);
    // As the game does once it has its own mark of the notice.
    mServer->ForgetMadeAnew();
    // Stops the server, so that the next case writes over a file that nothing has open.
    mServer.reset();
  }
  // Seven cases leave seven copies: one has the plain name, and the numbers of the others reach 7.
  EXPECT_THAT(kept, Contains(mFolder / "data" / "server.damaged.sqlite3"));
  EXPECT_THAT(kept, Contains(mFolder / "data" / "server.damaged-7.sqlite3"));
  // The log says what was done, and asks nothing more of the player.
  EXPECT_EQ(CountLogged(Log::Level::Warning, "move it away"), 0);

  // The database that the last round made is sound, so this start sets nothing aside, and the
  // notice forgotten above does not come back.
  Start();
  EXPECT_TRUE(mServer->damagedCopy().empty());
  EXPECT_FALSE(mServer->recreatedFormerAccount());
}

// A full disk refuses each request that would change the database, with a code of its own and as the world's doing: a
// warning, and no error. What only reads is answered, nothing is half done, and with room again the same request is
// carried out.
TEST_F(ServerGuaranteesTest, AFullDiskRefusesOnlyWhatWouldChangeTheDatabase) {
  Caller player = Join("player");
  ExpectLoggedWarning("its disk being full");
  SimulateFullDisk(true);
  const Answer refused = player.Backup({"MAIN"}, "1");
  EXPECT_EQ(refused.status, 500);
  EXPECT_EQ(refused.code(), kDiskFull);
  // Asked while the disk is still full: reading works, and nothing of the refused backup was
  // stored.
  EXPECT_THAT(player.RecoveredBodies(), testing::IsEmpty());
  // A login writes to the database as well, so it is refused with the same code.
  EXPECT_EQ(player.LogInAfresh().code(), kDiskFull);
  SimulateFullDisk(false);

  EXPECT_EQ(player.Login()["IsNew"], false);
  EXPECT_EQ(player.Backup({"MAIN"}, "1").code(), 0);
  EXPECT_THAT(player.RecoveredBodies(), ElementsAre("MAIN1"));
}

// A real full disk, where SQLite itself finds no room, is told apart from other failures in the same way.
TEST(DatabaseTest, ADatabaseWithNoRoomLeftFailsAsAFullDisk) {
  const TempDir folder;
  Database database(folder / "full.sqlite3");
  // It cannot grow beyond what it has now.
  database.Run("PRAGMA max_page_count = 1");
  // SQLite raises a maximum of 1 page to the file's present size, and a new table needs a page of
  // its own. The statement therefore fails with SQLite's own error for a full disk, with no
  // simulation.
  EXPECT_THROW(database.Transact([&] { database.Run("CREATE TABLE filler (x)"); }), DiskFullError);
  EXPECT_THROW(database.Run("SELECT * FROM no_such_table"), DatabaseError);
  // The failed transaction must leave no trace of the table in the schema either.
  EXPECT_FALSE(database.Exists("SELECT 1 FROM sqlite_master WHERE name = 'filler'"));
}

// A database of the first version is brought up to date when it is opened, and keeps its rows.
TEST(DatabaseTest, AnOlderDatabaseIsBroughtUpToDate) {
  const TempDir folder;
  const std::filesystem::path file = folder / "server.sqlite3";
  // The second insert with the same log_id is ignored only if a unique index covers that column,
  // so calling this twice tests that opening the file brought the index back.
  const auto logOnce = [](Database& database) {
    database.Run("INSERT OR IGNORE INTO action_logs(account, time, name, body, log_id) VALUES(1, 0, 'enter', '', 'a')");
  };
  {
    // Opening a new file gives it the present schema. The statements below then take it back to
    // the first version, and the end of the block closes it so that it can be opened again as an
    // old one.
    Database database(file);
    database.Run("INSERT INTO accounts(friend_id, support_id, created) VALUES('f', 's', 0)");
    database.Run("INSERT INTO action_logs(account, time, name, body) VALUES(1, 0, 'installs', '')");
    // The index goes before its column, as SQLite refuses to drop a column that an index uses.
    database.Run("DROP INDEX action_logs_once");
    database.Run("ALTER TABLE action_logs DROP COLUMN log_id");
    database.Run("DROP TABLE handed_over");
    database.Run("ALTER TABLE accounts DROP COLUMN transfer_codes");
    database.Run("ALTER TABLE accounts DROP COLUMN welcomed_day");
    database.Run("ALTER TABLE login_bonuses DROP COLUMN done");
    database.Run("ALTER TABLE gifts DROP COLUMN done");
    // The row names no columns, so its five values fit only after the column "done" has been
    // dropped.
    database.Run("INSERT INTO login_bonuses VALUES(1, 1, 0, 3, 20000)");
    database.Run("DROP TABLE wrong_codes");
    database.Run(
        "CREATE TABLE wrong_codes(account INTEGER NOT NULL REFERENCES accounts, target INTEGER, time INTEGER)");
    database.Run("INSERT INTO wrong_codes VALUES(1, 1, 0), (1, NULL, 0)");
    // Opening a database goes by this number, so it must be set back for the file to be brought up
    // to date.
    database.Run("PRAGMA user_version = 1");
  }
  Database database(file);
  EXPECT_EQ(database.Scalar("PRAGMA user_version"), kSchemaVersion);
  EXPECT_TRUE(database.Exists("SELECT 1 FROM sqlite_master WHERE name = 'handed_over'", {}));
  logOnce(database);
  logOnce(database);
  // The old row without an id is still there, and of the two inserts with id 'a' one was kept.
  EXPECT_EQ(database.Scalar("SELECT group_concat(name) FROM action_logs"), "installs,enter");
  // The new column is filled from the row's own last value, 20000, and not left at a default.
  EXPECT_EQ(database.Scalar("SELECT done FROM login_bonuses"), "20000");
  // A target was an account's number and is now its support id: 1 becomes 's', the support id of
  // the account inserted above, and NULL becomes an empty text. quote makes the empty one visible.
  EXPECT_EQ(database.Scalar("SELECT group_concat(quote(target)) FROM wrong_codes"), "'s',''");
}

// Tables and views of another program's beside the server's are no damage, even a view that reads nothing: no statement
// of the server's reads them, and the file keeps them.
TEST(DatabaseTest, TablesOfItsOwnBesideTheServersAreLeftAlone) {
  const TempDir folder;
  const std::filesystem::path file = folder / "server.sqlite3";
  {
    Database database(file);
    database.Run("CREATE TABLE notes(body TEXT)");
    database.Run("INSERT INTO notes VALUES('mine')");
    database.Run("CREATE TABLE drafts(body TEXT)");
    database.Run("CREATE VIEW old_drafts AS SELECT body FROM drafts");
    // With its table gone, the view stays in the schema, and a query of it would fail. Opening the
    // file below must not stumble over it.
    database.Run("DROP TABLE drafts");
  }
  Database database(file);
  EXPECT_EQ(database.Scalar("SELECT body FROM notes"), "mine");
}

// The tools cut the game right after a write: a database's is told once the file is named or a commit that changed
// something is on the disk, where another connection reads it; one that changed nothing or was undone is none.
TEST(DatabaseTest, ACommitIsToldAsAWriteOnceItHolds) {
  const TempDir folder;
  const std::filesystem::path file = folder / "server.sqlite3";
  std::vector<Value> accountsSeen;
  WatchCompletedWrites([&](const std::filesystem::path& written) {
    ASSERT_EQ(written, file);
    // When the file is named there is no log yet, so "named" is noted. After a commit the log
    // exists, and a second connection counts the accounts, which shows that the commit is already
    // visible outside the first.
    accountsSeen.push_back(std::filesystem::exists(file.string() + "-wal")
                               ? Database(file, Database::Access::Reads).Scalar("SELECT count(*) FROM accounts")
                               : Value("named"));
  });
  // The watcher refers to variables of this test, so it must be removed before they go. Being
  // declared after them, this runs first, even when the test ends early.
  const OnExit unwatched([] { WatchCompletedWrites({}); });
  Database database(file);
  const auto addAccount = [&](std::string id) {
    database.Run("INSERT INTO accounts(friend_id, support_id, created) VALUES(?1, ?1, 0)", {std::move(id)});
  };
  database.Transact([&] { addAccount("a"); });
  database.Transact([&] { database.Scalar("SELECT count(*) FROM accounts"); });
  EXPECT_THROW(database.Transact([&] {
    addAccount("b");
    throw DatabaseError("undone");
  }),
               DatabaseError);
  database.Transact([&] { addAccount("c"); });
  // Naming the file is told first. Adding "a" gives 1, the transaction that only reads and the one
  // that is undone tell nothing, and adding "c" gives 2, not 3, since "b" was rolled back.
  EXPECT_EQ(accountsSeen, (std::vector<Value>{Value("named"), Value(1), Value(2)}));
}

// A database is named only once it is whole: a draft that a crash cut short, with its journal, gives way to a new one.
TEST(DatabaseTest, ADraftThatACrashCutShortIsMadeAnew) {
  const TempDir folder;
  const std::filesystem::path file = folder / "server.sqlite3";
  // The unnamed database is closed again at the end of this line, so the file read next is
  // complete.
  Database(folder / "sound.sqlite3");
  const std::string sound(AsText(*ReadFile(folder / "sound.sqlite3")));
  // The names must be the ones that Database uses for its draft and that draft's journal, or the
  // test would leave nothing in its way.
  ASSERT_FALSE(ReplaceFile(folder / "server.sqlite3.new", AsBytes(sound.substr(0, sound.size() / 2))));
  ASSERT_FALSE(ReplaceFile(folder / "server.sqlite3.new-journal", AsBytes(std::string("cut"))));

  Database database(file);
  // A file made from the half draft would not pass SQLite's own check.
  EXPECT_EQ(database.Scalar("PRAGMA integrity_check(1)"), "ok");
  EXPECT_EQ(database.Scalar("PRAGMA journal_mode"), "wal");
  EXPECT_FALSE(std::filesystem::exists(folder / "server.sqlite3.new"));
  EXPECT_FALSE(std::filesystem::exists(folder / "server.sqlite3.new-journal"));
}

// The real program, which is killed when this goes.
class ServerProcess {
 public:
  // The shell prints its process id and then becomes the server through exec, which keeps that id.
  // Without exec the id would be the shell's, and killing it would leave the server running.
  explicit ServerProcess(const Options& options)
      : mOutput(popen(fmt::format("echo $$; exec '{}/bin/jorvel-server' --data-dir '{}' --content '{}'",
                                  BuildDir().string(), options.dataFolder.string(), options.contentFolder.string())
                          .c_str(),
                      "r")) {
    char url[100] = "";
    // Waits until the server has written its line, so the url can be used as soon as the
    // constructor returns. The width 99 leaves room in the array for the closing NUL.
    EXPECT_EQ(std::fscanf(mOutput, "%d listening on %99s", &mProcess, url), 2);
    mUrl = url;
  }
  ~ServerProcess() {
    // The id is still 0 if none was read, and kill with 0 would signal the test's own process
    // group. The kill comes before pclose, which waits for the process to end and would otherwise
    // wait on a running server.
    if (mProcess > 0) kill(mProcess, SIGKILL);
    pclose(mOutput);
  }

  const std::string& url() const { return mUrl; }

 private:
  FILE* mOutput;
  pid_t mProcess = 0;
  std::string mUrl;
};

TEST_F(ServerGuaranteesTest, AKilledServerKeepsAllThatItAcknowledged) {
  // The fixture's server has to let go of the data folder before the program opens the same one.
  mServer.reset();
  std::optional<ServerProcess> process(mOptions);
  Caller player{process->url(), "player"}, friendly{process->url(), "friend"};
  for (Caller* caller : {&player, &friendly}) {
    caller->Login();
    caller->Acknowledge();
  }
  ASSERT_EQ(player.Backup({"MAIN"}, "1").code(), 0);
  Befriend(player, friendly);
  ASSERT_EQ(friendly.Post("/gifts", R"({"Friends":[")" + player.friendId + "\"]}").code(), 0);
  ASSERT_EQ(friendly.Put("/stages/scores", R"({"StageScores":[{"StageID":8,"StageMode":1,"Score":420}]})").code(), 0);

  // emplace destroys the first process, and so kills it, before it starts the second on the same
  // folder. Nothing gets the chance to save at exit: what is found below was stored when it was
  // acknowledged.
  player.url = friendly.url = process.emplace(mOptions).url();
  EXPECT_THAT(player.RecoveredBodies(), ElementsAre("MAIN1"));
  EXPECT_THAT(player.Get("/friends").Each("Users", "FriendID"), ElementsAre(friendly.friendId));
  EXPECT_THAT(player.Get("/mails").Each("Mails", "SenderID"), ElementsAre(friendly.friendId));
  // The path gives the mode and then the stage: 1 and 8, as in the score sent above. The player
  // sees the friend's score.
  EXPECT_THAT(player.Get("/stages/ranking/1/8").Each("UserScores", "Score"), ElementsAre(420));
  EXPECT_EQ(player.Login()["IsNew"], false);
}

TEST_F(ServerGuaranteesTest, DoesNotShareItsPort) {
  // The port is what follows the last colon of the url. The fixture's server still listens there,
  // so the second one must fail rather than share it.
  mOptions.port = std::stoi(mServer->url().substr(mServer->url().rfind(':') + 1));
  EXPECT_THAT([&] { Server second(mOptions); }, ThrowsMessage<std::runtime_error>(HasSubstr("cannot listen")));
}

using ServerTlsTest = EngineTest;

TEST_F(ServerTlsTest, BeyondLoopbackOnlyTlsIsServed) {
  const TempDir folder;
  Options options{.dataFolder = folder.path(), .contentFolder = BuildDir() / "content", .address = "0.0.0.0"};
  EXPECT_THAT([&] { Server plain(options); }, ThrowsMessage<std::runtime_error>(HasSubstr("needs a certificate")));

  // Made for its certificate file, which here serves as both the certificate and the key.
  const LoopbackServer issuer({}, LoopbackServer::Protocol::Https);
  options.certificateFile = options.keyFile = issuer.certificateFile();
  const Server server(options);
  const std::string place = "://127.0.0.1" + server.url().substr(server.url().rfind(':')) + "/api/version-check/v1040";
  Http::SetCaFile(options.certificateFile);
  EXPECT_EQ(Finish(Http::Fetch({.url = "https" + place})).status, 200);
  // Plain HTTP on the same port must end in an error, with no answer read in the clear.
  EXPECT_EQ(Finish(Http::Fetch({.url = "http" + place})).outcome, HttpOutcome::Error);
}

}  // namespace
}  // namespace jorvel::server
