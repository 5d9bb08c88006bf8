// Keeps each player's latest action-log records, without the secrets in them, and each only once.

#include "server/accounts.h"
#include "wire/account_records.h"

namespace jorvel::server {
namespace {

constexpr int kRecordsKept = 5000;
constexpr size_t kMaxNameSize = 64;
constexpr size_t kMaxRecordSize = size_t{64} << 10;

// A record that cannot be read is kept by its name alone: a refusal would stop the game's queue for good.
std::string WithoutSecrets(std::string_view body, const std::string& installationId) {
  if (body.empty() || body.size() > kMaxRecordSize) return "";
  try {
    Value record = ParseJson(body);
    std::erase_if(record.EditMap(), [&](const Value::Entry& member) {
      return member.key == "restore_code" || member.key == "UUID" || member.key == "uuid" ||
             member.value == installationId;
    });
    return WriteJson(record);
  } catch (const ValueError&) {
    return "";
  }
}

// The game posts what it queued offline before it has logged in, so the installation id stands in for a session.
ResponseBase PostActionLog(Call& call) {
  const auto request = call.Body<PostActionLogRequest>();
  const AccountId account = call.account ? call.account : AccountOfInstallation(call.db, request.UUID);
  Require(account != 0 && !request.UUID.empty(), "unknown UUID");
  for (const ActionLog& log : request.Logs) {
    Require(log.FlagName.size() <= kMaxNameSize, "FlagName is too long");
    Require(log.LogID.value_or("").size() <= kMaxNameSize, "LogID is too long");
    // A record that the game has posted before, as it may after a restore or a lost answer, is kept once.
    call.db.Run("INSERT OR IGNORE INTO action_logs(account, time, name, body, log_id) VALUES(?1, ?2, ?3, ?4, ?5)",
                {account, call.now, log.FlagName, WithoutSecrets(log.FlagBody, request.UUID),
                 log.LogID.value_or("").empty() ? Value() : Value(*log.LogID)});
  }
  call.db.Run(
      "DELETE FROM action_logs WHERE id IN"
      " (SELECT id FROM action_logs WHERE account = ?1 ORDER BY id DESC LIMIT -1 OFFSET ?2)",
      {account, kRecordsKept});
  return {};
}

}  // namespace

std::vector<Route> ActionLogRoutes() { return {{wire::API::POSTACTIONLOG, PostActionLog, Route::Access::Anyone}}; }

}  // namespace jorvel::server
