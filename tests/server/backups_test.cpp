/*
 * Sends backup and transfer requests to a running server as several callers, and checks what it
 * stores, reveals and refuses. A backup is replaced as a whole, at once or through a transaction
 * of start, chunks and finish. A transfer goes from a code that the source issues, through a
 * restore start that gives an ID, to a finish that moves the account. The server keeps codes, open
 * restores and counts of wrong guesses between requests, so the order of calls within a test
 * matters.
 */
#include "engine/base/files.h"
#include "engine/base/on_exit.h"
#include "support/stand_in_test.h"

namespace jorvel::server {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using namespace Jorvel_App_API::ErrorCode;

class ServerBackupsTest : public StandInTest {
 protected:
  // Uploads blocks whose bodies are the tag followed by "2", which tells them from the "1" of
  // SetUp. The StarNum sent along is read back through a friend search.
  static Answer Chunk(const Caller& caller, const std::string& id, const std::vector<std::string>& tags) {
    return caller.Put(
        "/gamedata/transaction/backup",
        fmt::format(R"({{"TransactionID":"{}","Data":{},"Progress":{{"StarNum":9}}}})", id, Caller::Blocks(tags, "2")));
  }
  // `tags` is the full list, separated by commas, that the transaction should hold; the server
  // refuses to finish while one of them has not arrived.
  static Answer FinishUpload(const Caller& caller, const std::string& id, const std::string& tags) {
    return caller.Post("/gamedata/transaction/finish",
                       WriteJson(Value::Map{{"TransactionID", id}, {"DataTags", tags}}));
  }

  // Issuing has a side effect: the new code replaces the one before and ends the restores begun
  // with it.
  std::string IssueCode() const { return mSource.Post("/terminal/backup-code")["BackupCode"].AsString(); }
  // `step` is "start" or "finish". A start needs no ID and answers with one, which the finish must
  // hand back together with the code. The support ID is that of mSource whoever calls.
  Answer Restore(const Caller& caller, const std::string& step, const std::string& code, const Value& id = "") const {
    return caller.Post(
        "/terminal/restore/" + step,
        WriteJson(Value::Map{{"TransactionID", id}, {"SupportID", mSource.supportId}, {"BackupCode", code}}));
  }
  static std::vector<Value> MainBlock(const Caller& caller) {
    return caller.Get("/gamedata/backup?DataTags=MAIN").Each("Data", "DataBody");
  }

  void SetUp() override { ASSERT_EQ(mSource.Backup({"MAIN", "PHOTOS000"}, "1").code(), 0); }

  // The callers join while the fixture is being constructed, so they exist by the time SetUp makes
  // the source's first backup.
  Caller mSource = Join("source");
  Caller mOther = Join("other");
};

TEST_F(ServerBackupsTest, ABackupIsReplacedAsASetOrNotAtAll) {
  // One bad tag refuses the whole set, so the good MAIN beside it is not stored either.
  EXPECT_EQ(mSource.Backup({"MAIN", "no/tag"}, "2").status, 400);
  EXPECT_EQ(mSource.Backup({}, "2").status, 400);
  EXPECT_THAT(mSource.RecoveredBodies(), ElementsAre("MAIN1", "PHOTOS0001"));
  // A set without PHOTOS000 removes it: blocks that are not sent again do not survive.
  mSource.Backup({"MAIN"}, "3");
  EXPECT_THAT(mSource.RecoveredBodies(), ElementsAre("MAIN3"));
  EXPECT_THAT(mOther.RecoveredBodies(), IsEmpty());
  EXPECT_THAT(MainBlock(mOther), IsEmpty());
}

TEST_F(ServerBackupsTest, ATransactionAppearsWholeAtItsFinish) {
  const std::string abandoned = mSource.Post("/gamedata/transaction/start")["TransactionID"].AsString();
  Chunk(mSource, abandoned, {"STAGES009"});
  // A new start ends the caller's earlier transaction, whose ID is refused from here on and whose
  // STAGES009 never appears.
  const std::string id = mSource.Post("/gamedata/transaction/start")["TransactionID"].AsString();
  EXPECT_EQ(Chunk(mSource, abandoned, {"MAIN"}).status, 400);
  EXPECT_EQ(Chunk(mSource, id, {"MAIN"}).code(), 0);
  // A finish that names a block not yet sent is refused but leaves the transaction open: the same
  // ID takes that block and finishes below. Another caller cannot use the ID at all.
  EXPECT_EQ(FinishUpload(mSource, id, "MAIN,STAGES000").status, 400);
  EXPECT_EQ(Chunk(mOther, id, {"STAGES000"}).status, 400);
  EXPECT_EQ(FinishUpload(mOther, id, "MAIN").status, 400);
  EXPECT_THAT(mSource.RecoveredBodies(), ElementsAre("MAIN1", "PHOTOS0001"));

  // Each is sent twice, as after a lost answer.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Chunk(mSource, id, {"STAGES000"}).code(), 0);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(FinishUpload(mSource, id, "MAIN,STAGES000").code(), 0);
  EXPECT_THAT(mSource.RecoveredBodies(), ElementsAre("MAIN2", "STAGES0002"));
  EXPECT_EQ(mOther.Get("/users/search?FriendID=" + mSource.friendId)["StarNum"], 9);
}

TEST_F(ServerBackupsTest, ATransferMovesTheAccountAndSpendsTheCode) {
  const std::string code = IssueCode();
  const std::string friendId = mSource.friendId;
  const Caller rival = Join("rival");
  // Refusing a transfer to oneself does not use up the code, which the two callers below still
  // start with.
  EXPECT_EQ(Restore(mSource, "start", code).code(), kTransferToSelf);
  const Value rivalsId = Restore(rival, "start", code)["TransactionID"];
  // A code typed with a hyphen after its fourth character and a space at its end is still
  // accepted.
  const Answer start = Restore(mOther, "start", code.substr(0, 4) + "-" + code.substr(4) + " ");
  EXPECT_THAT(start["DataTags"].AsArray(), ElementsAre("MAIN", "PHOTOS000"));
  // Between start and finish the caller may read the source's blocks, but its own backup stays
  // empty: nothing has moved yet.
  EXPECT_THAT(MainBlock(mOther), ElementsAre("MAIN1"));
  EXPECT_THAT(mOther.RecoveredBodies(), IsEmpty());

  EXPECT_EQ(Restore(mOther, "finish", "WRONG", start["TransactionID"]).code(), kWrongTransferCode);
  // A restore ID belongs to the caller that started it; with the right code, the rival's ID still
  // fails here.
  EXPECT_EQ(Restore(mOther, "finish", code, rivalsId).code(), kWrongTransferCode);
  // Repeating a finish succeeds, so a client that lost the answer can ask again.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Restore(mOther, "finish", code, start["TransactionID"]).code(), 0);
  EXPECT_THAT(mOther.RecoveredBodies(), SizeIs(2));
  EXPECT_EQ(mOther.Login()["IsNew"], false);
  EXPECT_EQ(mOther.friendId, friendId);

  // The finish spent the code for everyone: the rival's open restore can no longer read or finish,
  // and a new one cannot start.
  EXPECT_EQ(rival.Get("/gamedata/backup?DataTags=MAIN").code(), kWrongTransferCode);
  EXPECT_EQ(Restore(rival, "finish", code, rivalsId).code(), kWrongTransferCode);
  EXPECT_EQ(Restore(rival, "start", code).code(), kWrongTransferCode);
  EXPECT_EQ(mSource.Get("/friends").status, 401);
  // The device left behind hears why it is a new player, until it has acknowledged that.
  for (int login = 0; login < 2; ++login) {
    const Answer left = mSource.Login();
    EXPECT_EQ(left["IsNew"], true);
    EXPECT_EQ(left["IsTransferredAway"], true);
  }
  EXPECT_EQ(mSource.Acknowledge().code(), 0);
  EXPECT_EQ(mSource.Login()["IsTransferredAway"], false);
  EXPECT_EQ(Join("newcomer").Login()["IsTransferredAway"], false);
  EXPECT_EQ(mOther.Login()["Shown"]["FriendID"], friendId);
}

// A server put back to an older copy of its database does not hold a code issued since, and says so rather than that
// the code is wrong. The code that the copy holds works until then; one that it had superseded, or one made up, is
// wrong as ever. Once the later code has been met, the one that it replaced opens the account no more, nor finishes a
// restore that it began.
TEST_F(ServerBackupsTest, ACodeIssuedAfterTheServersCopySaysSo) {
  const std::string superseded = IssueCode();
  const std::string held = IssueCode();
  // The new server may listen at another address, and the callers keep their own copy of it, so
  // both are updated.
  const auto restart = [&] {
    Start();
    mSource.url = mOther.url = mServer->url();
  };
  // The server is stopped before its database is copied, so that the file is not being written
  // meanwhile.
  mServer.reset();
  const std::filesystem::path older = mFolder / "older.sqlite3";
  std::filesystem::copy_file(DatabaseFile(), older);
  restart();
  const std::string later = IssueCode();
  mServer.reset();
  std::filesystem::copy_file(older, DatabaseFile(), std::filesystem::copy_options::overwrite_existing);
  // These logs belong to the newer database. Left in place, SQLite could replay them over the
  // older file and bring back the later code.
  for (const char* log : {"-wal", "-shm"}) std::filesystem::remove(DatabaseFile().string() + log);
  restart();

  // Differs from the genuine code in its last character alone, so the server has to tell a code
  // that it once issued from a near copy.
  std::string madeUp = later;
  madeUp.back() = madeUp.back() == 'A' ? 'B' : 'A';
  const struct {
    std::string code;
    // The order matters: `held` works until `later` has been seen, and is refused after that. Four
    // refusals at most come before the last case; a fifth would block mOther for any code and hide
    // the reason.
    int refusal;
  } cases[] = {{held, 0},
               {madeUp, kWrongTransferCode},
               {superseded, kWrongTransferCode},
               {later, kCodeAfterServersCopy},
               {later, kCodeAfterServersCopy},
               {held, kWrongTransferCode}};
  const Caller begun = Join("begun");
  // Begun while `held` is still good, to show that its finish fails once the later code has been
  // met.
  const Value id = Restore(begun, "start", held)["TransactionID"];
  for (const auto& [code, refusal] : cases) EXPECT_EQ(Restore(mOther, "start", code).code(), refusal) << code;
  EXPECT_EQ(Restore(begun, "finish", held, id).code(), kWrongTransferCode);
}

TEST_F(ServerBackupsTest, ANewCodeEndsTheRestoresOfTheOldOne) {
  const std::string code = IssueCode();
  const Value id = Restore(mOther, "start", code)["TransactionID"];
  EXPECT_NE(IssueCode(), code);
  EXPECT_EQ(Restore(mOther, "finish", code, id).code(), kWrongTransferCode);
}

TEST_F(ServerBackupsTest, GuessingIsLimitedByCallerAndByTarget) {
  const std::string code = IssueCode();
  const auto guess = [&](const Caller& caller) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Restore(caller, "start", "GUESS").code(), kWrongTransferCode);
  };
  // Five wrong codes block the caller: the right one now gets the same refusal, while another
  // caller still gets through.
  guess(mOther);
  EXPECT_EQ(Restore(mOther, "start", code).code(), kWrongTransferCode);
  const Caller honest = Join("honest");
  EXPECT_EQ(Restore(honest, "start", code).code(), 0);

  // Three more callers add 15 wrong codes to the first 5, which makes twenty aimed at this support
  // ID. Now even a caller who never guessed is refused, until the test's clock has moved on by an
  // hour.
  for (const char* name : {"a", "b", "c"}) guess(Join(name));
  EXPECT_EQ(Restore(honest, "start", code).code(), kWrongTransferCode);
  mNow += kSecondsPerHour;
  EXPECT_EQ(Restore(mOther, "start", code).code(), 0);
}

// A support ID that no account has is counted and refused as one that an account has, so that the refusal's work, and
// its time, tells a guesser nothing: both write a wrong code until twenty are aimed at it, and then neither writes.
TEST_F(ServerBackupsTest, AnUnknownSupportIdIsRefusedAsAKnownOne) {
  std::atomic<int> writes = 0;
  WatchCompletedWrites([&](const std::filesystem::path&) { ++writes; });
  // The watcher refers to the local `writes`, so it has to be removed before that goes out of
  // scope, however the test ends.
  const OnExit unwatched([] { WatchCompletedWrites({}); });
  // Five at a time from each of five guessers.
  const auto writesOfEachGuess = [&](const std::string& supportId) {
    // Everyone joins before the counting starts, so that the writes of joining are not taken for
    // those of a guess.
    std::vector<Caller> guessers;
    for (const char* name : {"a", "b", "c", "d", "e"}) guessers.push_back(Join(supportId + name));
    std::vector<int> written;
    for (int guess = 0; guess < 22; ++guess) {
      // Guesses 0 to 4 come from the first caller, 20 and 21 from the fifth. Nobody goes beyond
      // five, so the limit that is met is the one on the target.
      const Caller& guesser = guessers[guess / 5];
      writes = 0;
      const Answer answer = guesser.Post(
          "/terminal/restore/start",
          WriteJson(Value::Map{{"TransactionID", ""}, {"SupportID", supportId}, {"BackupCode", "GUESSWORKXYZ"}}));
      EXPECT_EQ(answer.code(), kWrongTransferCode);
      written.push_back(writes);
    }
    return written;
  };
  std::string unknown = mSource.supportId;
  unknown.back() = unknown.back() == '1' ? '2' : '1';
  const std::vector<int> known = writesOfEachGuess(mSource.supportId);
  EXPECT_EQ(known, writesOfEachGuess(unknown));
  // Of 22 guesses the first twenty write; the last two are over the limit and write nothing.
  EXPECT_EQ(std::ranges::count(known, 0), 2);
}

}  // namespace
}  // namespace jorvel::server
