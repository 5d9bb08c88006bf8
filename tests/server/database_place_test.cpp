// What stands where the database should be, as a server starts: a folder in the file's place, a file in the folder's,
// a file or a folder that nothing can write, a database whose tables, keys or views are not this server's, one that
// another program holds or is writing, and one of a newer version. An operator's server refuses each with one line and
// touches nothing; the player's own sets aside what it can, and says where nothing can be written or what holds the
// file.

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/files.h"
#include "engine/base/on_exit.h"
#include "server/database.h"
#include "server/schema.h"
#include "support/logged_errors.h"
#include "support/stand_in_test.h"
#include "support/test_files.h"

namespace jorvel::server {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// As another program would change the file.
bool Execute(const fs::path& file, const std::string& script) {
  sqlite3* connection = nullptr;
  const bool done = sqlite3_open(file.c_str(), &connection) == SQLITE_OK &&
                    sqlite3_exec(connection, script.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  EXPECT_TRUE(done) << sqlite3_errmsg(connection);
  sqlite3_close(connection);
  return done;
}

void SetVersion(const fs::path& file, int version) { Execute(file, fmt::format("PRAGMA user_version = {}", version)); }

// Opens the file as another program would, until it is closed: by default one that keeps every other connection out,
// reading as well as writing.
sqlite3* Hold(const fs::path& file, const char* script = "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE") {
  sqlite3* connection = nullptr;
  sqlite3_open(file.c_str(), &connection);
  EXPECT_EQ(sqlite3_exec(connection, script, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(connection);
  return connection;
}

// Every file under the folder, with its bytes.
std::map<fs::path, std::string> Contents(const fs::path& folder) {
  std::map<fs::path, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[entry.path()] = AsText(*ReadFile(entry.path()));
  }
  return files;
}

class DatabasePlaceTest : public StandInTest {
 protected:
  // A player who has logged in and has a friend, with the server stopped.
  void MakePlayers() {
    mPlayer = Join("player");
    mFriend = Join("friend");
    Befriend(mPlayer, mFriend);
    mServer.reset();
  }

  // On the content of the last `Start`, which a disk that refuses writes could not write again.
  void StartAgain(bool playersOwn) {
    mOptions.setsDamagedDatabaseAside = playersOwn;
    mOptions.formerAccount.reset();
    if (playersOwn) {
      mOptions.formerAccount = FormerAccount{.installationId = mPlayer.installation,
                                             .friendId = mPlayer.friendId,
                                             .supportId = mPlayer.supportId,
                                             .name = "Ayu"};
    }
    mServer.reset();
    mServer.emplace(mOptions);
  }

  // The save's player logs in as before.
  void ExpectThePlayerBack() {
    Caller player{mServer->url(), mPlayer.installation};
    const Answer login = player.Login();
    EXPECT_EQ(login["IsNew"], false);
    EXPECT_EQ(login["FriendID"], mPlayer.friendId);
    EXPECT_EQ(login["SupportID"], mPlayer.supportId);
  }

  fs::path Folder() const { return mOptions.dataFolder; }

  Caller mPlayer;
  Caller mFriend;
};

TEST_F(DatabasePlaceTest, WhatStandsInTheWayIsSetAsideWhereItCanBeAndTheRestSaysWhere) {
  const fs::path file = DatabaseFile();
  sqlite3* holder = nullptr;
  struct Case {
    std::string name;
    std::function<bool()> block;
    // What the operator's server says, in one line.
    std::string refusal;
    // What the player's own keeps aside; empty when it can keep nothing aside, and says what refused.
    fs::path keptAs;
    fs::path refused = {};
    std::errc reason = {};
  };
  // A database whose tables `sql` changes: damage, which the player's own server keeps aside.
  const auto tablesChanged = [&](std::string name, std::string sql, std::string refusal) {
    return Case{std::move(name), [&file, sql] { return Execute(file, sql); }, std::move(refusal),
                Folder() / "server.damaged.sqlite3"};
  };
  const Case cases[] = {
      {"a folder in the file's place",
       [&] {
         fs::remove(file);
         WriteFile(file / "note", "mine");
         return true;
       },
       "cannot be opened for writing: a folder stands in its place", Folder() / "server.damaged.sqlite3"},
      {"a file in the folder's place",
       [&] {
         fs::remove_all(Folder());
         WriteFile(Folder(), "a file");
         return true;
       },
       "is not a folder", mFolder / "data.damaged"},
      {"a file that can be neither written nor moved", [&] { return SetImmutable(file, true); },
       "cannot be opened for writing: Operation not permitted", "", file, std::errc::operation_not_permitted},
      {"a folder that nothing can be written in", [&] { return SetImmutable(Folder(), true); }, "cannot write to", "",
       Folder(), std::errc::operation_not_permitted},
      {"a disk that may not be written",
       [] {
         SimulateDiskFailure(std::make_error_code(std::errc::read_only_file_system));
         return true;
       },
       "cannot write to", "", Folder(), std::errc::read_only_file_system},
      tablesChanged("a database without one of its tables", "DROP TABLE mails",
                    "is damaged or unreadable (its tables are not this server's: it lacks the table mails)"),
      tablesChanged("a database whose table has other columns",
                    "DROP TABLE gifts; CREATE TABLE gifts(sender, receiver)",
                    "the columns of its table gifts are not this server's"),
      tablesChanged("a database whose table has lost a unique key that its statements rely on",
                    "DROP TABLE blocks; CREATE TABLE blocks(account INTEGER NOT NULL REFERENCES accounts, "
                    "staged INTEGER NOT NULL, DataTag TEXT NOT NULL, DataBody TEXT NOT NULL)",
                    "its table blocks is not this server's: its unique keys or references differ"),
      tablesChanged("a database without the unique index that counts each record once", "DROP INDEX action_logs_once",
                    "its table action_logs is not this server's"),
      tablesChanged("a database without the table that a view reads", "DROP TABLE profiles",
                    "it lacks the table profiles"),
      tablesChanged("a database whose view shows other rows",
                    "DROP VIEW players; CREATE VIEW players AS SELECT * FROM accounts JOIN profiles ON account = id",
                    "its view players is not this server's: its query differs"),
      {"another program's database that has this version's number",
       [&] {
         fs::remove(file);
         return Execute(file, fmt::format("CREATE TABLE notes(body TEXT); PRAGMA user_version = {}", kSchemaVersion));
       },
       "it lacks the table accounts", Folder() / "server.damaged.sqlite3"},
      tablesChanged("an older version's database without the table that its upgrade changes",
                    "DROP TABLE action_logs; PRAGMA user_version = 1",
                    "the upgrade from version 1 fails (no such table: action_logs)"),
      {"a database that another program holds",
       [&] {
         holder = Hold(file);
         return true;
       },
       "is held by another program (database is locked); end that program", "", file,
       std::errc::device_or_resource_busy},
      {"a database that another program is writing",
       [&] {
         holder = Hold(file, "BEGIN IMMEDIATE");
         return true;
       },
       "is held by another program (database is locked); end that program", "", file,
       std::errc::device_or_resource_busy},
      {"a database that another program reads, with SQLite's rollback journal, which keeps others from writing it",
       [&] {
         holder = Hold(file, "PRAGMA journal_mode = DELETE; BEGIN; SELECT count(*) FROM accounts");
         return true;
       },
       "is held by another program (database is locked); end that program", "", file,
       std::errc::device_or_resource_busy},
  };
  MakePlayers();
  for (const bool playersOwn : {false, true}) {
    for (const auto& form : cases) {
      SCOPED_TRACE(fmt::format("{}, {}", form.name, playersOwn ? "the player's own" : "an operator's"));
      // The save's player, as the file to be damaged holds it.
      fs::remove_all(Folder());
      StartAgain(true);
      Join("player");
      mServer.reset();
      const auto unblock = OnExit([&] {
        sqlite3_close(std::exchange(holder, nullptr));
        SimulateDiskFailure({});
        SetImmutable(file, false);
        SetImmutable(Folder(), false);
      });
      if (!form.block()) {
        std::cout << "[  SKIPPED ] " << form.name << ": this file system does not keep root out\n";
        continue;
      }
      const std::map<fs::path, std::string> before = Contents(mFolder.path());
      if (!playersOwn) {
        EXPECT_THAT([&] { StartAgain(false); },
                    testing::ThrowsMessage<std::runtime_error>(AllOf(HasSubstr(form.refusal), Not(HasSubstr("\n")))));
        EXPECT_EQ(Contents(mFolder.path()), before);
        continue;
      }
      if (form.keptAs.empty()) {
        try {
          StartAgain(true);
          ADD_FAILURE() << "the server started";
        } catch (const UnusableDatabaseError& error) {
          EXPECT_EQ(error.place(), form.refused);
          EXPECT_EQ(error.reason(), std::make_error_code(form.reason));
          EXPECT_THAT(error.what(), AllOf(HasSubstr(form.refused.string()), Not(HasSubstr("\n"))));
        }
        EXPECT_EQ(Contents(mFolder.path()), before);
        continue;
      }
      ExpectLoggedWarning("is kept as");
      StartAgain(true);
      EXPECT_EQ(mServer->damagedCopy(), form.keptAs);
      EXPECT_TRUE(fs::exists(form.keptAs));
      ExpectThePlayerBack();
      mServer.reset();
      fs::remove_all(form.keptAs);
    }
  }
}

// Each row of the query, as the texts of its first two columns.
std::vector<std::pair<std::string, std::string>> Pairs(sqlite3* connection, const std::string& sql) {
  std::vector<std::pair<std::string, std::string>> found;
  const auto take = [](void* into, int, char** values, char**) {
    static_cast<std::vector<std::pair<std::string, std::string>>*>(into)->emplace_back(values[0], values[1]);
    return 0;
  };
  EXPECT_EQ(sqlite3_exec(connection, sql.c_str(), take, &found, nullptr), SQLITE_OK) << sqlite3_errmsg(connection);
  return found;
}

// As `sqlite3 FILE .dump | sqlite3 REBUILT` does: the tables in their order with their rows, then the indexes and
// views, and no `user_version`.
void RebuildFromItsDump(const fs::path& file) {
  const fs::path rebuilt = fs::path(file) += ".rebuilt";
  std::string script = fmt::format("ATTACH DATABASE '{}' AS dumped; BEGIN;", file.string());
  {
    sqlite3* dumped = nullptr;
    sqlite3_open(file.c_str(), &dumped);
    for (const auto& [name, sql] : Pairs(dumped,
                                         "SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND name "
                                         "NOT LIKE 'sqlite%' ORDER BY rowid")) {
      script += fmt::format("{}; INSERT INTO \"{}\" SELECT * FROM dumped.\"{}\";", sql, name, name);
    }
    for (const auto& [name, sql] :
         Pairs(dumped,
               "SELECT name, sql FROM sqlite_schema WHERE type IN ('index', 'view') AND sql IS NOT NULL "
               "ORDER BY rowid")) {
      script += sql + ";";
    }
    sqlite3_close(dumped);
  }
  ASSERT_TRUE(Execute(rebuilt, script + "COMMIT; DETACH DATABASE dumped"));
  fs::rename(rebuilt, file);
}

int VersionOf(const fs::path& file) {
  sqlite3* connection = nullptr;
  sqlite3_open(file.c_str(), &connection);
  const auto found = Pairs(connection, "SELECT user_version, 0 FROM pragma_user_version");
  sqlite3_close(connection);
  return found.empty() ? -1 : std::stoi(found[0].first);
}

// A file whose tables are this version's, though it has no version, as one rebuilt from its own dump, is this version:
// the player finds friends there, and the file is kept. Without those tables it is damage, as before.
TEST_F(DatabasePlaceTest, AFileRebuiltFromItsDumpIsThisVersion) {
  MakePlayers();
  const fs::path file = DatabaseFile();
  RebuildFromItsDump(file);
  ASSERT_EQ(VersionOf(file), 0);
  const std::string rebuilt(AsText(*ReadFile(file)));

  for (const bool playersOwn : {false, true}) {
    SCOPED_TRACE(playersOwn ? "the player's own" : "an operator's");
    WriteFile(file, rebuilt);
    StartAgain(playersOwn);
    EXPECT_TRUE(mServer->damagedCopy().empty());
    EXPECT_FALSE(mServer->recreatedFormerAccount());
    Caller player{mServer->url(), mPlayer.installation};
    EXPECT_EQ(player.Login()["IsNew"], false);
    EXPECT_THAT(player.Get("/friends").Each("Users", "FriendID"), ElementsAre(mFriend.friendId));
    mServer.reset();
    EXPECT_FALSE(fs::exists(Folder() / "server.damaged.sqlite3"));
    EXPECT_EQ(VersionOf(file), kSchemaVersion);
  }

  // Another program's file without a version is no file of this server's.
  fs::remove(file);
  ASSERT_TRUE(Execute(file, "CREATE TABLE notes(body TEXT)"));
  EXPECT_THAT([&] { StartAgain(false); },
              testing::ThrowsMessage<DamagedDatabaseError>(HasSubstr("it lacks the table accounts")));
}

// A file set aside for its tables, whose rows can still be read, gives the new one what it holds of the player: the
// account, the backup, a friend, a friend request and mail not yet received; of two blocks of one tag, the later one.
TEST_F(DatabasePlaceTest, WhatCanBeReadOfAFileSetAsideForItsTablesIsCarriedOver) {
  const struct {
    std::string name;
    std::string sql;
    std::string backup = "1";
  } cases[] = {
      {"a view dropped", "DROP VIEW players"},
      {"a column dropped that has a default", "ALTER TABLE mails DROP COLUMN fetched"},
      {"the blocks' unique key gone, and a later backup stored beside the first",
       "CREATE TABLE b(account INTEGER NOT NULL REFERENCES accounts, staged INTEGER NOT NULL, DataTag TEXT NOT NULL, "
       "DataBody TEXT NOT NULL); INSERT INTO b SELECT * FROM blocks; "
       "INSERT INTO b SELECT account, staged, DataTag, DataTag || '2' FROM blocks; "
       "DROP TABLE blocks; ALTER TABLE b RENAME TO blocks",
       "2"},
      {"a table dropped that the rest does not need", "DROP TABLE best_shots"},
      // The accounts come over without them, and get a new account's until the game sends its own.
      {"the profiles dropped", "DROP TABLE profiles"},
  };
  for (const auto& form : cases) {
    SCOPED_TRACE(form.name);
    fs::remove_all(Folder());
    StartAgain(false);
    mPlayer = Join("player");
    mFriend = Join("friend");
    const Caller asking = Join("asking");
    Befriend(mPlayer, mFriend);
    ASSERT_EQ(asking.Post("/friend-requests/from-me/" + mPlayer.friendId + "/send").status, 201);
    ASSERT_EQ(mPlayer.Backup({"MAIN", "STAGES000"}, "1").code(), 0);
    ASSERT_TRUE(mServer->SendItemMail(mPlayer.friendId, 5, 101, 2));
    mServer.reset();
    ASSERT_TRUE(Execute(DatabaseFile(), form.sql));

    ExpectLoggedWarning("is kept as");
    StartAgain(true);
    EXPECT_EQ(mServer->damagedCopy(), Folder() / "server.damaged.sqlite3");
    EXPECT_FALSE(mServer->recreatedFormerAccount());
    EXPECT_THAT(mServer->carriedOver(), testing::Contains(testing::Pair("blocks", 2)));
    EXPECT_TRUE(mServer->HoldsBackupOf(mPlayer.installation));
    Caller player{mServer->url(), mPlayer.installation};
    EXPECT_EQ(player.LogInAfresh()["IsNew"], false);
    EXPECT_EQ(player.friendId, mPlayer.friendId);
    EXPECT_THAT(player.RecoveredBodies(),
                testing::UnorderedElementsAre("MAIN" + form.backup, "STAGES000" + form.backup));
    EXPECT_THAT(player.Get("/friends").Each("Users", "FriendID"), ElementsAre(mFriend.friendId));
    EXPECT_THAT(player.Get("/friend-requests/to-me").Each("Users", "FriendID"), ElementsAre(asking.friendId));
    EXPECT_THAT(player.Get("/mails").Each("Mails", "MailType"), ElementsAre(5));
    // The new file is whole: the next start keeps it. So does a start after one cut short between setting the file
    // aside and putting the new one in its place.
    mServer.reset();
    fs::rename(DatabaseFile(), fs::path(DatabaseFile()) += ".staged");
    StartAgain(true);
    EXPECT_TRUE(mServer->damagedCopy().empty());
    EXPECT_FALSE(mServer->recreatedFormerAccount());
    Caller again{mServer->url(), mPlayer.installation};
    again.Login();
    EXPECT_THAT(again.Get("/friends").Each("Users", "FriendID"), ElementsAre(mFriend.friendId));
  }
}

// Rows that hold what the server cannot read, as another program may leave them: a word where a number stands in the
// player's account, profile, mail, login bonus and friendship and in a friend's profile, a mail that is not JSON, a
// text where an account's number stands. Carried over with a file set aside for its tables, read in the player's own
// file (which is then set aside as well, and told of), or in an operator's (mended in place): a value that a column can
// do without takes its default, a row that lacks one that it needs is left out, and every request answers as before.
TEST_F(DatabasePlaceTest, RowsThatTheServerCannotReadStopNoRequest) {
  const auto spoil = [&] {
    return fmt::format(
        "UPDATE accounts SET banned = 'no', created = 'then', country = 'here', welcomed_day = 'today'"
        " WHERE friend_id = '{0}';"
        "UPDATE profiles SET LastLogin = 'soon', StarNum = 'many'"
        " WHERE account = (SELECT id FROM accounts WHERE friend_id = '{0}');"
        "UPDATE profiles SET IconID = 'blue' WHERE account = (SELECT id FROM accounts WHERE friend_id = '{1}');"
        "INSERT INTO mails(account, mail, expires) SELECT id, '{{\"MailID\": 1,', 4102444800 FROM accounts"
        " WHERE friend_id = '{0}';"
        "INSERT INTO mails(account, mail, expires, fetched) SELECT id, '{{}}', 'never', 'no' FROM accounts"
        " WHERE friend_id = '{0}';"
        "INSERT INTO login_bonuses SELECT id, 1, 0, 'two', 'today', '1,x' FROM accounts WHERE friend_id = '{0}';"
        "INSERT INTO friend_requests SELECT 'someone', id, 0 FROM accounts WHERE friend_id = '{0}';"
        "INSERT INTO friends SELECT id, 'everyone' FROM accounts WHERE friend_id = '{1}';",
        mPlayer.friendId, mFriend.friendId);
  };
  const std::vector<std::string> requests = {"/mails",         "/friends",         "/friend-requests/to-me",
                                             "/login/bonuses", "/users/recommend", "/friend-requests/from-me",
                                             "/schedules",     "/gamedata/verify"};
  enum class Way { CarriedOver, PlayersOwn, OperatorsOwn };
  for (const Way way : {Way::CarriedOver, Way::PlayersOwn, Way::OperatorsOwn}) {
    SCOPED_TRACE(way == Way::CarriedOver ? "carried over" : way == Way::PlayersOwn ? "the player's own" : "hosted");
    fs::remove_all(Folder());
    StartAgain(false);
    mPlayer = Join("player");
    mFriend = Join("friend");
    Befriend(mPlayer, mFriend);
    ASSERT_TRUE(mServer->SendItemMail(mPlayer.friendId, 5, 101, 2));
    std::vector<int32_t> before;
    {
      Caller player{mServer->url(), mPlayer.installation};
      ASSERT_EQ(player.LogInAfresh().code(), 0);
      for (const std::string& request : requests) before.push_back(player.Get(request).code());
    }
    mServer.reset();
    ASSERT_TRUE(Execute(DatabaseFile(), spoil() + (way == Way::CarriedOver ? "DROP VIEW players;" : "")));

    ExpectLoggedWarning(way == Way::OperatorsOwn ? "mends the rows" : "is kept as");
    StartAgain(way != Way::OperatorsOwn);
    Caller player{mServer->url(), mPlayer.installation};
    const Answer login = player.LogInAfresh();
    ASSERT_EQ(login.code(), 0);
    EXPECT_EQ(login["IsNew"], false);
    for (size_t i = 0; i < requests.size(); ++i) EXPECT_EQ(player.Get(requests[i]).code(), before[i]) << requests[i];
    EXPECT_EQ(player.Get("/mails").Each("Mails", "MailType"), std::vector<Value>{5});
    const Answer friends = player.Get("/friends");
    EXPECT_EQ(friends.Each("Users", "FriendID"), std::vector<Value>{mFriend.friendId});
    EXPECT_EQ(friends.Each("Users", "IconID"), std::vector<Value>{30001});
    EXPECT_EQ(mServer->madeAnew(), way != Way::OperatorsOwn);
    EXPECT_FALSE(mServer->recreatedFormerAccount());
    if (way != Way::OperatorsOwn) {
      EXPECT_THAT(mServer->carriedOver(), testing::Contains(testing::Pair("mails", 1)));
      EXPECT_THAT(mServer->carriedOver(), Not(testing::Contains(testing::Key("friend_requests"))));
    }
  }
}

// A start that makes something of the player's anew, cut short after each of its writes as a kill would end it: the
// start after it says all the same what was made anew (the database, with what came over of it; the account that the
// save brought back; a database of its own beside a newer version's), until the game has taken note, and then no more.
TEST_F(DatabasePlaceTest, AStartCutShortAnywhereStillTellsWhatItMadeAnew) {
  constexpr int kCut = 3;
  const struct {
    std::string name;
    std::function<void()> spoil;
    // What the start tells; all of them are false once the game has taken note.
    std::function<bool(const Server&)> told;
  } cases[] = {
      {"tables dropped", [&] { ASSERT_TRUE(Execute(DatabaseFile(), "DROP TABLE best_shots; DROP TABLE gifts")); },
       [](const Server& server) {
         return server.madeAnew() && server.carriedOver().contains("blocks") && server.carriedOver().at("blocks") == 2;
       }},
      {"a word in a number", [&] { ASSERT_TRUE(Execute(DatabaseFile(), "UPDATE accounts SET banned = 'no'")); },
       [](const Server& server) {
         return server.madeAnew() && server.carriedOver().contains("blocks") && server.carriedOver().at("blocks") == 2;
       }},
      {"scribbled over", [&] { WriteFile(DatabaseFile(), "scribbled over"); },
       [](const Server& server) { return server.madeAnew() && server.carriedOver().empty(); }},
      {"lost", [&] { fs::remove(DatabaseFile()); },
       [](const Server& server) { return !server.madeAnew() && server.recreatedFormerAccount(); }},
      {"of a newer version", [&] { SetVersion(DatabaseFile(), kSchemaVersion + 1); },
       [](const Server& server) { return !server.madeAnew() && server.madeBesideNewer(); }},
  };
  const auto toldNothing = [](const Server& server) {
    return !server.madeAnew() && server.carriedOver().empty() && !server.recreatedFormerAccount() &&
           !server.madeBesideNewer();
  };
  for (const auto& form : cases) {
    for (int cut = 1;; ++cut) {
      SCOPED_TRACE(fmt::format("{}, cut after write {}", form.name, cut));
      fs::remove_all(Folder());
      StartAgain(false);
      mPlayer = Join("player");
      ASSERT_EQ(mPlayer.Backup({"MAIN", "STAGES000"}, "1").code(), 0);
      mServer.reset();
      form.spoil();
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        int writes = 0;
        WatchCompletedWrites([&](const fs::path&) {
          if (++writes == cut) _exit(kCut);
        });
        try {
          StartAgain(true);
        } catch (...) {
          _exit(1);
        }
        _exit(0);
      }
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status));
      const bool wasCut = WEXITSTATUS(status) == kCut;
      ASSERT_TRUE(wasCut || WEXITSTATUS(status) == 0);

      StartAgain(true);
      EXPECT_TRUE(form.told(*mServer));
      mServer->ForgetMadeAnew();
      StartAgain(true);
      EXPECT_TRUE(toldNothing(*mServer));
      ExpectThePlayerBack();
      if (!wasCut) break;
    }
  }
}

// The file and its logs as the checks found them: a log that they began, of a file that had none, is gone.
TEST_F(DatabasePlaceTest, TheChecksLeaveNoLogBesideAFileThatHadNone) {
  MakePlayers();
  const fs::path file = DatabaseFile();
  const std::string sound(AsText(*ReadFile(file)));
  ASSERT_FALSE(fs::exists(fs::path(file) += "-wal"));
  const struct {
    std::string name;
    std::string bytes;
    int version;
  } cases[] = {{"cut at a page", sound.substr(0, 8192), kSchemaVersion},
               {"of a newer version", sound, kSchemaVersion + 1}};
  for (const auto& [name, bytes, version] : cases) {
    SCOPED_TRACE(name);
    WriteFile(file, bytes);
    if (version != kSchemaVersion) SetVersion(file, version);
    const std::map<fs::path, std::string> before = Contents(Folder());
    EXPECT_THROW(Database{file}, DatabaseError);
    EXPECT_EQ(Contents(Folder()), before);
  }
}

// A newer version's database holds what that version can use again: this one leaves it as it is, plays with one of
// its own beside it, made once, and the player is the same player in both.
TEST_F(DatabasePlaceTest, ANewerVersionsDatabaseIsLeftForItAndAnotherKeptBeside) {
  MakePlayers();
  const fs::path file = DatabaseFile();
  SetVersion(file, kSchemaVersion + 1);
  const std::map<fs::path, std::string> newer = Contents(Folder());

  EXPECT_THAT([&] { StartAgain(false); }, testing::ThrowsMessage<NewerDatabaseError>(
                                              AllOf(HasSubstr("from a newer version"), HasSubstr(file.string()),
                                                    HasSubstr("serve it with that version"), Not(HasSubstr("\n")))));
  EXPECT_EQ(Contents(Folder()), newer);

  ExpectLoggedWarning("is left as it is for the newer version");
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "the first start" : "the next");
    StartAgain(true);
    EXPECT_EQ(mServer->newerDatabase(), file);
    EXPECT_EQ(mServer->madeBesideNewer(), first);
    EXPECT_TRUE(mServer->damagedCopy().empty());
    ExpectThePlayerBack();
    // As the game does once it has its own mark of the notice.
    mServer->ForgetMadeAnew();
    mServer.reset();
    for (const auto& [path, bytes] : newer) EXPECT_EQ(AsText(*ReadFile(path)), bytes) << path;
    EXPECT_TRUE(fs::exists(Folder() / fmt::format("server.v{}.sqlite3", kSchemaVersion)));
  }

  // The newer version, which reads its own file, finds the player and the friend there.
  SetVersion(file, kSchemaVersion);
  StartAgain(false);
  Caller player{mServer->url(), mPlayer.installation};
  EXPECT_EQ(player.Login()["IsNew"], false);
  EXPECT_THAT(player.Get("/friends").Each("Users", "FriendID"), ElementsAre(mFriend.friendId));
}

}  // namespace
}  // namespace jorvel::server
