// The version check, the login and its acknowledgement.

#include "engine/base/log.h"
#include "server/accounts.h"
#include "server/clock_marks.h"
#include "server/identifiers.h"
#include "wire/account_records.h"

namespace jorvel::server {
namespace {

constexpr size_t kMaxInstallationIdSize = 128;
// Requests that were under way during a new login keep their session.
constexpr int kSessionsKept = 4;
constexpr int64_t kAbsenceForWelcome = 14 * kSecondsPerDay;

VersionCheckResponse GetVersionCheck(Call& call) {
  VersionCheckResponse response;
  response.Status = VersionCheckResponse::kCurrent;
  if (call.switches.update == Switches::Update::Offered) response.Status = VersionCheckResponse::kUpdateOffered;
  if (call.switches.update == Switches::Update::Required) response.Status = VersionCheckResponse::kUpdateRequired;
  return response;
}

std::string OpenSession(Database& db, AccountId account) {
  std::string session = MakeToken();
  db.Run("INSERT INTO sessions(session_hash, account) VALUES(?1, ?2)", {HashOf(session), account});
  db.Run(
      "DELETE FROM sessions WHERE id IN (SELECT id FROM sessions WHERE account = ?1 ORDER BY id DESC LIMIT -1 OFFSET "
      "?2)",
      {account, kSessionsKept});
  return session;
}

// Two weeks since the last login, as the present sees it (server/clock_marks.h): a clock set back moves it nowhere,
// and one set right after a launch far ahead takes it back to now, so that an absence counts from the login that set
// it right. A welcome back is paid once for the absences counted from any one game day: a clock moved back and forth
// between the same two times pays it once, and one moved back and forth across days once a day at most, which a
// clock moved ahead on its own gives as well. Moves the last login on to now; a new player returns from nowhere.
bool IsReturn(Call& call, const Value& row, bool isNew) {
  // A time that cannot be read, as another program may have left it, counts as the present, which the row then holds.
  const int64_t seen = row["LastLogin"].IsInt() ? row["LastLogin"].AsInt64() : call.now;
  const int64_t last = seen > call.now + kFarAhead ? call.now : seen;
  if (last != seen)
    Log::Info("The last login, {} days ahead of now, is taken back to now", (seen - call.now) / kSecondsPerDay);
  call.db.Run("UPDATE profiles SET LastLogin = ?2 WHERE account = ?1", {row["id"], std::max(last, call.now)});
  const Value welcomed = row["welcomed_day"];
  if (isNew || call.now - last < kAbsenceForWelcome || (welcomed.IsInt() && GameDayOf(last) <= welcomed.AsInt64())) {
    return false;
  }
  call.db.Run("UPDATE accounts SET welcomed_day = ?2 WHERE id = ?1", {row["id"], GameDayOf(last)});
  return true;
}

void WelcomeBack(Call& call, AccountId account) {
  if (call.content.welcomeBackItems.empty()) return;
  SendMail(call, account,
           {.Title = "おかえりなさい！|Welcome back!",
            .MailType = Mail::kWelcomeBack,
            .Items = call.content.welcomeBackItems});
}

// A login that comes from a session still open is the same launch logging in again, as the game does when a request
// is refused for its session: a login bonus that the session was granted today is the new one's too, so that the
// fetch sent again after the login still hears of it. A launch logs in without a session.
void CarryOverBonusGrants(Call& call, AccountId account, const std::string& newSession) {
  if (!call.bonusSessions || call.request.session.empty()) return;
  const std::string previous = HashOf(call.request.session);
  for (auto& [grantee, grant] : *call.bonusSessions) {
    if (grantee.first == account && grant.first.contains(previous) && grant.second == call.GameDay()) {
      grant.first.insert(HashOf(newSession));
    }
  }
}

// A server restored from an older copy, or one that has made the account anew, may stand days behind what it paid.
// Only campaigns that the content runs are taken, none heard after now, and none behind what the server holds. One
// heard while the clock was far ahead (server/clock_marks.h) tells of no day of the present's: where the server holds
// the campaign, its day and the days done stay, which hold that far day paid, and only a further day of the same run
// is taken.
void TakeHeardLoginBonuses(Call& call, AccountId account, const std::vector<HeardLoginBonus>& heard) {
  for (const HeardLoginBonus& bonus : heard) {
    const bool known = std::ranges::any_of(call.content.loginBonuses, [&](const LoginBonusSource& source) {
      return source.table.GroupID == bonus.GroupID;
    });
    if (!known || bonus.GrantedIdx <= 0) continue;
    call.db.Run(
        "INSERT INTO login_bonuses(account, group_id, valid_at, granted, day) VALUES(?1, ?2, ?3, ?4, ?5)"
        " ON CONFLICT(account, group_id) DO UPDATE SET"
        " valid_at = excluded.valid_at, granted = excluded.granted, day = iif(?6, day, excluded.day),"
        " done = iif(?6, done, NULL)"
        " WHERE iif(?6, excluded.valid_at = valid_at AND excluded.granted > granted,"
        " excluded.valid_at > valid_at OR (excluded.valid_at = valid_at AND excluded.day > day))",
        {account, bonus.GroupID, bonus.ValidAt, bonus.GrantedIdx, GameDayOf(std::min(bonus.HeardAt, call.now)),
         static_cast<int64_t>(IsFarAhead(bonus.HeardAt, call.now))});
  }
}

LoginDevicesResponse PostLogin(Call& call) {
  const auto request = call.Body<LoginDevicesRequest>();
  Require(!request.Uuid.empty() && request.Uuid.size() <= kMaxInstallationIdSize, "Uuid is missing or too long");
  // The version check has said that this build may no longer play; a session would let it play on regardless.
  if (call.switches.update == Switches::Update::Required) {
    throw Refusal{ErrorCode::kUpdateRequired, "this version of the game must be updated", 403};
  }
  AccountId account = AccountOfInstallation(call.db, request.Uuid);
  if (!account) account = CreateAccount(call, {.installationId = request.Uuid});

  const Value row = call.db.Row("SELECT * FROM accounts JOIN profiles ON account = id WHERE id = ?1", {account});
  if (row["banned"].AsInt()) throw Refusal{ErrorCode::kBanned, "this account is suspended", 403};

  LoginDevicesResponse response;
  response.IsNew = !row["acknowledged"].AsInt();
  response.IsTransferredAway =
      response.IsNew &&
      call.db.Exists("SELECT 1 FROM handed_over WHERE installation_hash = ?1", {HashOf(request.Uuid)});
  // What the save heard belongs to the account that went away.
  if (!response.IsTransferredAway) TakeHeardLoginBonuses(call, account, request.HeardLoginBonuses);
  if (!response.IsNew) response.Shown = ProfileOf(call, account);
  response.FriendID = row["friend_id"].AsString();
  response.SupportID = row["support_id"].AsString();
  response.SessionID = OpenSession(call.db, account);
  CarryOverBonusGrants(call, account, response.SessionID);
  response.IsPrivacyDelete = row["refuses_data"].AsInt();
  response.IsComeback = IsReturn(call, row, response.IsNew);
  if (response.IsComeback) WelcomeBack(call, account);
  TakeBackFarTimes(call);
  TakeBackFarMails(call, account);
  return response;
}

ResponseBase PutLoginAck(Call& call) {
  const auto request = call.Body<LoginDevicesAckRequest>();
  Require(AccountOfInstallation(call.db, request.Uuid) == call.account, "Uuid is not this session's");
  call.db.Run("UPDATE accounts SET acknowledged = 1 WHERE id = ?1", {call.account});
  call.db.Run("DELETE FROM handed_over WHERE installation_hash = ?1", {HashOf(request.Uuid)});
  return {};
}

}  // namespace

std::vector<Route> LoginRoutes() {
  using enum wire::API;
  return {{GETVERSIONCHECK, GetVersionCheck, Route::Access::Anyone},
          {POSTLOGIN, PostLogin, Route::Access::Anyone},
          {PUTLOGINACK, PutLoginAck}};
}

}  // namespace jorvel::server
