#include "server/api/transfers.h"

#include "engine/codec/crypto.h"
#include "server/identifiers.h"
#include "wire/backup_records.h"

namespace jorvel::server {
namespace {

constexpr int64_t kAttemptWindow = kSecondsPerHour;
constexpr int kWrongCodesPerCaller = 5;
// Accounts cost nothing, so the account under attack has a limit too.
constexpr int kWrongCodesPerTarget = 20;
constexpr int64_t kRestoreLifetime = kSecondsPerDay;

// The same for an unknown support id, a wrong code and too many attempts, so that it tells a guesser nothing.
Refusal WrongCode() { return {ErrorCode::kWrongTransferCode, "wrong support id or code, or too many attempts"}; }

Refusal CountedWrongCode(const Call& call, const std::string& target) {
  Refusal refusal = WrongCode();
  refusal.note = [account = call.account, target, now = call.now](Database& db) {
    db.Run("DELETE FROM wrong_codes WHERE time <= ?1", {now - kAttemptWindow});
    db.Run("INSERT INTO wrong_codes VALUES(?1, ?2, ?3)", {account, target, now});
  };
  return refusal;
}

// Before anything is looked up of the account aimed at, so that the refusal takes as long whether or not it exists.
void LimitAttempts(Call& call, const std::string& target) {
  const Value wrong = call.db.Row(
      "SELECT count(*) FILTER (WHERE account = ?1) AS own, count(*) FILTER (WHERE target = ?2) AS aimed"
      " FROM wrong_codes WHERE time > ?3",
      {call.account, target, call.now - kAttemptWindow});
  if (wrong["own"].AsInt() >= kWrongCodesPerCaller || wrong["aimed"].AsInt() >= kWrongCodesPerTarget) throw WrongCode();
}

// With the support id in it, one guess at a stolen table fits only one account.
std::string CodeHash(std::string_view supportId, std::string_view code) {
  return HashOf(AsIssued(supportId) + ":" + AsIssued(code));
}

bool CodeHolds(Database& db, const Value& source, const Value& codeHash) {
  return db.Exists("SELECT 1 FROM accounts WHERE id = ?1 AND transfer_code_hash = ?2 AND NOT banned",
                   {source, codeHash});
}

Value RestoreOf(Call& call) {
  return call.db.Row("SELECT * FROM restores WHERE receiver = ?1 AND started > ?2",
                     {call.account, call.now - kRestoreLifetime});
}

// After the drawn letters, a code holds how many the account has been given, and a seal over both that only the
// server that knows the account's device can make. So a server put back to an older copy of its database, which does
// not hold the code, tells one of its own that came after the copy from a wrong one. Codes without them, of an older
// server, are only ever matched whole.
constexpr size_t kDrawnLetters = 8;
constexpr size_t kCountLetters = 1;
constexpr size_t kSealLetters = 3;
constexpr int64_t kCountSpan = 32;

std::string SealOf(const Value& installationHash, std::string_view supportId, std::string_view unsealed) {
  const Bytes mac =
      HmacSha256(AsBytes(installationHash.AsString()), AsBytes(AsIssued(supportId) + ":" + std::string(unsealed)));
  return SpellNumber(uint64_t{mac[0]} << 16 | uint64_t{mac[1]} << 8 | mac[2], kSealLetters);
}

// The account's own code, sealed, and issued after the count that the server holds: the server's copy of the account
// is older than the code.
// An unknown support ID is looked up and its seal made all the same, with no key, so that the answer takes as long.
bool CameAfterTheCopy(Database& db, const Value& source, std::string_view supportId, std::string_view typed) {
  const std::string code = AsIssued(typed);
  if (code.size() != kDrawnLetters + kCountLetters + kSealLetters) return false;
  const Value account =
      db.Row("SELECT installation_hash, transfer_codes FROM accounts WHERE id = ?1 AND NOT banned", {source});
  const bool hasDevice = !account.IsNull() && !account["installation_hash"].IsNull();
  const std::string_view unsealed = std::string_view(code).substr(0, kDrawnLetters + kCountLetters);
  const std::optional<uint64_t> count = NumberSpelt(unsealed.substr(kDrawnLetters));
  const std::string seal = SealOf(hasDevice ? account["installation_hash"] : Value(""), supportId, unsealed);
  if (!hasDevice || !count || seal != code.substr(unsealed.size())) return false;
  const int64_t ahead =
      (static_cast<int64_t>(*count) - account["transfer_codes"].AsInt64() % kCountSpan + kCountSpan) % kCountSpan;
  return ahead > 0 && ahead < kCountSpan / 2;
}

// The code that the copy holds was replaced by the one met, which only the account's own server can have sealed: it
// opens the account no more, nor a restore that it began.
Refusal CodeAfterTheCopy(const Value& source) {
  Refusal refusal{ErrorCode::kCodeAfterServersCopy, "the server holds the account as it was before this code"};
  refusal.note = [source](Database& db) {
    db.Run("UPDATE accounts SET transfer_code_hash = NULL WHERE id = ?1", {source});
  };
  return refusal;
}

BackupCodeResponse PostTerminalBackupCode(Call& call) {
  const Value account =
      call.db.Row("SELECT support_id, installation_hash, transfer_codes FROM accounts WHERE id = ?1", {call.account});
  const std::string supportId = account["support_id"].AsString();
  const int64_t count = account["transfer_codes"].AsInt64() + 1;
  BackupCodeResponse response;
  response.BackupCode = MakeTransferCode() + SpellNumber(count, kCountLetters);
  response.BackupCode += SealOf(account["installation_hash"], supportId, response.BackupCode);
  call.db.Run("UPDATE accounts SET transfer_code_hash = ?2, transfer_codes = ?3 WHERE id = ?1",
              {call.account, CodeHash(supportId, response.BackupCode), count});
  return response;
}

RestoreStartResponse PostTerminalRestoreStart(Call& call) {
  const auto request = call.Body<RestoreStartRequest>();
  const std::string supportId = AsIssued(request.SupportID);
  const Value source = call.db.Scalar("SELECT id FROM accounts WHERE support_id = ?1", {supportId});
  if (source == call.account) throw Refusal{ErrorCode::kTransferToSelf, "this device already has that account"};
  LimitAttempts(call, supportId);
  const std::string codeHash = CodeHash(request.SupportID, request.BackupCode);
  if (!CodeHolds(call.db, source, codeHash)) {
    if (CameAfterTheCopy(call.db, source, request.SupportID, request.BackupCode)) throw CodeAfterTheCopy(source);
    throw CountedWrongCode(call, supportId);
  }

  RestoreStartResponse response;
  response.TransactionID = MakeToken();
  for (const Value& tag :
       call.db.Column("SELECT DataTag FROM blocks WHERE account = ?1 AND NOT staged ORDER BY rowid", {source})) {
    response.DataTags.push_back(tag.AsString());
  }
  call.db.Run("REPLACE INTO restores VALUES(?1, ?2, ?3, ?4, ?5)",
              {call.account, source, response.TransactionID, codeHash, call.now});
  return response;
}

// The receiver's former account stays, without a device. The device that the account leaves is told so at its next
// login, which makes it a new player.
void HandOver(Call& call, const Value& source) {
  Database& db = call.db;
  const Value installation = db.Scalar("SELECT installation_hash FROM accounts WHERE id = ?1", {call.account});
  const Value left = db.Scalar("SELECT installation_hash FROM accounts WHERE id = ?1", {source});
  if (!left.IsNull()) db.Run("REPLACE INTO handed_over VALUES(?1, ?2)", {left, call.now});
  db.Run("DELETE FROM handed_over WHERE installation_hash = ?1", {installation});
  db.Run("UPDATE accounts SET installation_hash = NULL WHERE id = ?1", {call.account});
  db.Run("UPDATE accounts SET installation_hash = ?2, acknowledged = 1, transfer_code_hash = NULL WHERE id = ?1",
         {source, installation});
  db.Run("DELETE FROM sessions WHERE account = ?1", {source});
  db.Run("UPDATE sessions SET account = ?2 WHERE account = ?1", {call.account, source});
  db.Run("UPDATE OR REPLACE restores SET receiver = source WHERE receiver = ?1", {call.account});
}

// Only the code that opened the restore fits here, so there is nothing to guess and nothing to count.
ResponseBase PostTerminalRestoreFinish(Call& call) {
  const auto request = call.Body<RestoreFinishRequest>();
  const Value restore = RestoreOf(call);
  if (restore["transaction_id"] != request.TransactionID ||
      restore["code_hash"] != CodeHash(request.SupportID, request.BackupCode)) {
    throw WrongCode();
  }
  const bool finished = restore["source"] == call.account;
  if (finished) return {};
  if (!CodeHolds(call.db, restore["source"], restore["code_hash"])) throw WrongCode();
  HandOver(call, restore["source"]);
  return {};
}

}  // namespace

AccountId AccountBeingRestored(Call& call) {
  const Value restore = RestoreOf(call);
  if (restore.IsNull() || restore["source"] == call.account) return call.account;
  if (!CodeHolds(call.db, restore["source"], restore["code_hash"])) throw WrongCode();
  return restore["source"].AsInt64();
}

std::vector<Route> TransferRoutes() {
  using enum wire::API;
  return {{POSTTERMINALBACKUPCODE, PostTerminalBackupCode},
          {POSTTERMINALRESTORESTART, PostTerminalRestoreStart},
          {POSTTERMINALRESTOREFINISH, PostTerminalRestoreFinish}};
}

}  // namespace jorvel::server
