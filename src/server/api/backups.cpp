// Backups. Blocks are staged first, and replace the stored set all at once.

#include "server/api/transfers.h"
#include "server/identifiers.h"
#include "wire/backup_records.h"

namespace jorvel::server {
namespace {

constexpr size_t kMaxBlocksInRequest = 10;
// In bytes, which equals characters here because IsTag admits single-byte letters and digits.
constexpr size_t kMaxTagSize = 32;
constexpr int64_t kMaxBlocks = 500;
constexpr int64_t kMaxBackupSize = int64_t{32} << 20;

// Refusing all but letters and digits keeps commas out of tags, which SplitTags needs to take a
// joined list apart. The unsigned char matters: std::isalnum is undefined for negative values,
// which a plain char can hold for bytes above 127.
bool IsTag(std::string_view tag) {
  return !tag.empty() && tag.size() <= kMaxTagSize &&
         std::ranges::all_of(tag, [](unsigned char c) { return std::isalnum(c); });
}

// Order and repeats are lost: "b,a,b" gives {a, b}. An empty text gives an empty set, while "a,,b"
// also gives an empty tag, which matches no block since IsTag refuses it.
std::set<std::string> SplitTags(std::string_view joined) {
  std::set<std::string> tags;
  for (const auto tag : std::views::split(joined, ',')) tags.emplace(tag.begin(), tag.end());
  return tags;
}

// The stored backup stays as it is; just the upload's row and its staged blocks go.
void AbandonUpload(Call& call) {
  call.db.Run("DELETE FROM uploads WHERE account = ?1", {call.account});
  call.db.Run("DELETE FROM blocks WHERE account = ?1 AND staged", {call.account});
}

void Stage(Call& call, const std::vector<GameData>& blocks) {
  Require(!blocks.empty() && blocks.size() <= kMaxBlocksInRequest, "too few or too many blocks");
  for (const GameData& block : blocks) {
    Require(IsTag(block.DataTag), "a tag is letters and digits");
    // The 1 marks the block as staged. On a conflict the newer body replaces the older, so a piece
    // that is sent again does not add to the totals below.
    call.db.Run("INSERT INTO blocks VALUES(?1, 1, ?2, ?3) ON CONFLICT DO UPDATE SET DataBody = ?3",
                {call.account, block.DataTag, block.DataBody});
  }
  // Counted after the inserts, so the limits cover the pieces of earlier requests too. The cast
  // makes length count bytes instead of characters: "é" in UTF-8 counts as 2, not 1. At least one
  // block is staged by now, so the sum is not null.
  const Value staged = call.db.Row(
      "SELECT count(*) AS blocks, sum(length(CAST(DataBody AS BLOB))) AS size FROM blocks WHERE account = ?1 AND "
      "staged",
      {call.account});
  Require(staged["blocks"].AsInt64() <= kMaxBlocks && staged["size"].AsInt64() <= kMaxBackupSize,
          "the backup is too large");
}

// The old set must go before the staged one takes its place, or the two would mix: with A and B
// stored and B and C staged, B and C remain. The verify counts belonged to the old set and go with
// it.
void Publish(Call& call, const ProgressParam& progress) {
  call.db.Run("DELETE FROM blocks WHERE account = ?1 AND NOT staged", {call.account});
  call.db.Run("UPDATE blocks SET staged = 0 WHERE account = ?1", {call.account});
  call.db.Run("DELETE FROM backup_counts WHERE account = ?1", {call.account});
  call.db.Run(
      "UPDATE profiles SET LatestClearStageID = ?2, JorvelClearNum = ?3, LatestNightModeStageID = ?4,"
      " StarNum = ?5, PartnerNum = ?6, PhotoNum = ?7 WHERE account = ?1",
      {call.account, progress.LatestClearStageID, progress.JorvelClearNum, progress.LatestNightModeStageID,
       progress.StarNum, progress.PartnerNum, progress.PhotoNum});
}

ResponseBase PutGamedataBackup(Call& call) {
  const auto request = call.Body<SaveGameDataRequest>();
  // Blocks left from an unfinished upload would otherwise be published along with this request's.
  AbandonUpload(call);
  Stage(call, request.Data);
  Publish(call, request.Progress);
  // Must follow Publish, which deletes the account's counts.
  call.db.Run("INSERT INTO backup_counts VALUES(?1, ?2)", {call.account, ToJson(request.VerifyParam)});
  return {};
}

StartGameDataTransactionResponse PostGamedataTransactionStart(Call& call) {
  // Leaves an account with one upload at a time. A piece sent under an earlier transaction id is
  // then refused, since its row is gone.
  AbandonUpload(call);
  StartGameDataTransactionResponse response;
  response.TransactionID = MakeToken();
  call.db.Run("INSERT INTO uploads(account, transaction_id) VALUES(?1, ?2)", {call.account, response.TransactionID});
  return response;
}

ResponseBase PutGamedataTransactionBackup(Call& call) {
  const auto request = call.Body<TransactionSaveGameDataRequest>();
  // The update is also the check: it changes a row just when the id is this account's and the
  // upload is still open. Each piece carries the progress, and the last one to come stands.
  Require(call.db.Run("UPDATE uploads SET progress = ?3 WHERE account = ?1 AND transaction_id = ?2 AND NOT finished",
                      {call.account, request.TransactionID, ToJson(request.Progress)}),
          "no such transaction");
  Stage(call, request.Data);
  return {};
}

ResponseBase PostGamedataTransactionFinish(Call& call) {
  const auto request = call.Body<FinishGameDataTransactionRequest>();
  const Value upload = call.db.Row("SELECT finished, progress FROM uploads WHERE account = ?1 AND transaction_id = ?2",
                                   {call.account, request.TransactionID});
  Require(!upload.IsNull(), "no such transaction");
  // A finish that is sent again, as after a lost answer, succeeds without publishing twice. The
  // finished row stays for this until AbandonUpload removes it.
  if (upload["finished"].AsInt()) return {};

  std::set<std::string> staged;
  for (const Value& tag : call.db.Column("SELECT DataTag FROM blocks WHERE account = ?1 AND staged", {call.account})) {
    staged.insert(tag.AsString());
  }
  // Compares whole sets, so both a missing block and an unexpected one are refused. The test for
  // emptiness also stops an upload to which no piece has come, whose progress was not yet sent.
  Require(!staged.empty() && staged == SplitTags(request.DataTags), "the blocks that came are not those named");
  // The backup holds without the counts that other players see, should they not be readable.
  const auto progress =
      ReadOrLeaveOut("an upload's progress", [&] { return FromJson<ProgressParam>(upload["progress"].AsString()); });
  if (progress) Publish(call, *progress);
  call.db.Run("UPDATE uploads SET finished = 1 WHERE account = ?1", {call.account});
  return {};
}

// Leaves staged blocks out, so an upload under way is not seen. Publish changes a flag and inserts
// nothing, so rowid order is the order in which the blocks were staged.
LoadGameDataResponse BackupOf(Database& db, AccountId account) {
  LoadGameDataResponse response;
  response.Data = db.Records<GameData>(
      "SELECT DataTag, DataBody FROM blocks WHERE account = ?1 AND NOT staged ORDER BY rowid", {account});
  return response;
}

LoadGameDataResponse GetGamedataRecover(Call& call) { return BackupOf(call.db, call.account); }

LoadGameDataResponse GetGamedataBackup(Call& call) {
  const std::set<std::string> wanted = SplitTags(call.Query("DataTags"));
  // Reads the account being restored, which need not be the caller's own as in GetGamedataRecover.
  // A wanted tag that is not stored is left out without an error.
  LoadGameDataResponse response = BackupOf(call.db, AccountBeingRestored(call));
  std::erase_if(response.Data, [&](const GameData& block) { return !wanted.contains(block.DataTag); });
  return response;
}

VerifyGameDataResponse GetGamedataVerify(Call& call) {
  const auto count = [&](const char* key) { return Call::Number(call.Query(key)); };
  // Filled by position, so the names must stay in the order of the record's members. The
  // comparison below is between JSON texts, and a swapped pair would fail to match.
  const GameDataVerifyParam counts{count("StarNum"), count("JorvelClearNum"), count("PartnerNum"),
                                   count("TodoClearNum"), count("TotalStageClearNum")};
  VerifyGameDataResponse response;
  // False as well when no counts are stored, as after Publish for an upload in pieces;
  // PutGamedataBackup is what stores them.
  response.IsVerify =
      call.db.Exists("SELECT 1 FROM backup_counts WHERE account = ?1 AND counts = ?2", {call.account, ToJson(counts)});
  return response;
}

}  // namespace

std::vector<Route> BackupRoutes() {
  using enum wire::API;
  return {{PUTGAMEDATABACKUP, PutGamedataBackup},
          {POSTGAMEDATATRANSACTIONSTART, PostGamedataTransactionStart},
          {PUTGAMEDATATRANSACTIONBACKUP, PutGamedataTransactionBackup},
          {POSTGAMEDATATRANSACTIONFINISH, PostGamedataTransactionFinish},
          {GETGAMEDATARECOVER, GetGamedataRecover},
          {GETGAMEDATABACKUP, GetGamedataBackup},
          {GETGAMEDATAVERIFY, GetGamedataVerify}};
}

}  // namespace jorvel::server
