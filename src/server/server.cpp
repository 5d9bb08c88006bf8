#include "server/server.h"

#include <fmt/format.h>
#include <sys/resource.h>

#include <mutex>
#include <random>
#include <sstream>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/http/http.h"
#include "server/accounts.h"
#include "server/http_front.h"
#include "server/identifiers.h"
#include "server/schema.h"

namespace jorvel::server {

struct Server::State {
  State(const Options& options, std::filesystem::path file)
      : service(options, std::move(file)), front(options, service) {}

  Service service;
  HttpFront front;
  std::filesystem::path damagedCopy;
  // The folder of the player's own database; empty for an operator's.
  std::filesystem::path folder;
  bool madeAnew = false;
  // Made anew from the save by a start before this one, which was cut short before the game took note.
  bool untoldAccount = false;
  std::map<std::string, int64_t> carriedOver;
  std::filesystem::path newerDatabase;
  bool madeBesideNewer = false;
  std::mutex mutex;
  // Seeded again whenever the random failures change.
  std::mt19937 random{1};
};

namespace {

std::string ErrorBody(int32_t code) { return fmt::format(R"({{"ServerTime":0,"Code":{},"Message":""}})", code); }

// One of the ways in `kinds` in which a request can fail, chosen by `random`.
HttpFault RandomFailure(std::mt19937& random, Switches::Failures kinds) {
  using namespace Jorvel_App_API::ErrorCode;
  const auto answer = [](int status, std::string body) {
    return [status, body = std::move(body)](HttpResponse& response) {
      response.status = status;
      response.body = ToBytes(body);
    };
  };
  std::vector<Failure> allowed;
  for (int kind = 0; kind < kFailureKinds; ++kind) {
    if (kinds & (1u << kind)) allowed.push_back(static_cast<Failure>(kind));
  }
  if (allowed.empty()) return {};
  const bool reachesServer = std::uniform_int_distribution(0, 1)(random) == 1;
  switch (allowed[std::uniform_int_distribution<size_t>(0, allowed.size() - 1)(random)]) {
    case Failure::TimeOut: return {.outcome = HttpOutcome::TimedOut, .reachesServer = reachesServer};
    case Failure::Reset: return {.outcome = HttpOutcome::Error, .reachesServer = reachesServer};
    case Failure::ServerFault: return {.spoil = answer(500, ErrorBody(kServerFault))};
    case Failure::Maintenance: return {.spoil = answer(503, ErrorBody(kMaintenance))};
    case Failure::NoSession: return {.spoil = answer(401, ErrorBody(kNoSession))};
    case Failure::Garbled: {
      std::string garbage(std::uniform_int_distribution(1, 64)(random), '\0');
      for (char& c : garbage) c = static_cast<char>(std::uniform_int_distribution(0, 255)(random));
      return {.spoil = [garbage](HttpResponse& response) { response.body = ToBytes(garbage); }};
    }
    case Failure::Cut: break;
  }
  return {.spoil = [](HttpResponse& response) { response.body.resize(response.body.size() / 2); }};
}

// The last part of the address's path.
std::string_view FileNameOf(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  return url.substr(url.rfind('/') + 1);
}

std::string Garbled(size_t size) {
  std::string garbage(std::max<size_t>(size, 1), '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 131 + 7);
  return garbage;
}

}  // namespace

void RaiseOpenFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

namespace {

std::string UnusableMessage(const std::filesystem::path& place, std::error_code reason) {
  if (reason == std::errc::device_or_resource_busy) {
    return fmt::format("the server's database {} is held by another program", place.string());
  }
  return fmt::format("nothing can be written where the server's database lies, at {}: {}", place.string(),
                     reason.message());
}

}  // namespace

UnusableDatabaseError::UnusableDatabaseError(std::filesystem::path place, std::error_code reason)
    : std::runtime_error(UnusableMessage(place, reason)), mPlace(std::move(place)), mReason(reason) {}

namespace {

namespace fs = std::filesystem;

// Where the server keeps a database of its own beside one of a newer version's, which is left for that version.
fs::path BesideNewer(const fs::path& folder) { return folder / fmt::format("server.v{}.sqlite3", kSchemaVersion); }

// Why no file can be made and written in the folder, if none can. A full disk can take one: the server serves on it,
// refusing what needs room until there is some.
std::error_code WriteRefusal(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return error;
  const fs::path probe = folder / ".writable";
  fs::remove(probe, error);
  error = AppendFile(probe, AsBytes("1"));
  std::error_code unremoved;
  fs::remove(probe, unremoved);
  const std::error_condition cause = error.default_error_condition();
  if (cause == std::errc::no_space_on_device || cause == std::error_condition(EDQUOT, std::generic_category())) {
    return {};
  }
  return error;
}

// The folder of an operator's database, which is the operator's to put right.
void CheckFolder(const fs::path& folder) {
  std::error_code error;
  if (fs::exists(folder, error) && !fs::is_directory(folder, error)) {
    throw std::runtime_error(fmt::format("{} is not a folder", folder.string()));
  }
  if (const std::error_code refusal = WriteRefusal(folder)) {
    throw std::runtime_error(fmt::format("cannot write to {}: {}", folder.string(), refusal.message()));
  }
}

// What the system said, or an input or output error when it said nothing.
std::error_code CauseOf(const DatabaseError& error) {
  return error.cause() ? error.cause() : std::make_error_code(std::errc::io_error);
}

// Beside the database while the game has yet to take note of what a start made anew: the player's database, set aside
// for a new one (with a line for each table carried over and its rows), the account that the save brought back, or the
// database kept beside a newer version's. Each is written before the step that it tells of, so that a start cut short
// anywhere after it tells all the same, and joins what the note held, which no later start has told either.
struct Untold {
  bool madeAnew = false;
  std::map<std::string, int64_t> carried;
  bool account = false;
  bool besideNewer = false;
};

fs::path UntoldNote(const fs::path& folder) { return folder / "server.made-anew"; }

constexpr std::string_view kMadeAnewLine = "made-anew";
constexpr std::string_view kAccountLine = "account";
constexpr std::string_view kBesideNewerLine = "beside-newer";

// None when there is no note.
std::optional<Untold> ReadUntoldNote(const fs::path& folder) {
  constexpr size_t kMostNoteSize = 4096;
  const std::optional<Bytes> note = ReadFile(UntoldNote(folder), kMostNoteSize);
  if (!note) return std::nullopt;
  Untold untold;
  std::istringstream lines{std::string(AsText(*note))};
  for (std::string word; lines >> word;) {
    if (word == kMadeAnewLine) {
      untold.madeAnew = true;
    } else if (word == kAccountLine) {
      untold.account = true;
    } else if (word == kBesideNewerLine) {
      untold.besideNewer = true;
    } else if (int64_t rows = 0; lines >> rows) {
      untold.carried[word] = rows;
    }
  }
  return untold;
}

// Should the note fail to be written, this start still tells; only a cut before the game has its own mark loses it.
void AddToUntoldNote(const fs::path& folder, const std::function<void(Untold&)>& add) {
  Untold untold = ReadUntoldNote(folder).value_or(Untold());
  add(untold);
  std::string lines;
  if (untold.madeAnew) lines += fmt::format("{}\n", kMadeAnewLine);
  for (const auto& [table, rows] : untold.carried) lines += fmt::format("{} {}\n", table, rows);
  if (untold.account) lines += fmt::format("{}\n", kAccountLine);
  if (untold.besideNewer) lines += fmt::format("{}\n", kBesideNewerLine);
  if (const std::error_code error = ReplaceFile(UntoldNote(folder), AsBytes(lines))) {
    Log::Warning("The note of what the server made anew could not be kept: {}", error.message());
  }
}

// Sets aside what stands in the way of the player's own database, or says that nothing there can be written.
fs::path SetAsideOrGiveUp(const fs::path& file) {
  try {
    return Database::SetAside(file);
  } catch (const DatabaseError& error) {
    throw UnusableDatabaseError(file, CauseOf(error));
  }
}

// The folder of the player's own database, with a file that stood in its place set aside: its copy, if it had one.
fs::path ClearFolder(const fs::path& folder) {
  fs::path kept;
  std::error_code error;
  if (fs::exists(folder, error) && !fs::is_directory(folder, error)) {
    kept = SetAsideOrGiveUp(folder);
    Log::Warning("A file stood where the server's database should be, and is kept as {}; a new one is made",
                 kept.string());
  }
  if (const std::error_code refusal = WriteRefusal(folder)) throw UnusableDatabaseError(folder, refusal);
  // Only once the folder is there: a cut before this is told as a lost account, when the save has logged in.
  if (!kept.empty()) AddToUntoldNote(folder, [](Untold& untold) { untold.madeAnew = true; });
  return kept;
}

// Where a new database is made, with what can still be read of one whose tables are not the server's, before it takes
// that one's place; and the copy of that one that it is read from, which reading may change.
fs::path Staged(const fs::path& file) { return fs::path(file) += ".staged"; }
fs::path ReadCopy(const fs::path& file) { return fs::path(file) += ".reading"; }

void RemoveWithLogs(const fs::path& file) {
  for (const std::string_view end : {"", "-wal", "-shm", "-journal"}) {
    std::error_code unremoved;
    fs::remove(fs::path(file) += end, unremoved);
  }
}

// Sets the player's database aside, with the note that tells of it written first; a file that cannot be moved leaves
// the note as it was.
fs::path SetAsideTelling(const fs::path& file, const std::map<std::string, int64_t>& carried) {
  const fs::path folder = file.parent_path();
  const std::optional<Untold> before = ReadUntoldNote(folder);
  AddToUntoldNote(folder, [&](Untold& untold) {
    untold.madeAnew = true;
    untold.carried = carried;
  });
  try {
    return SetAsideOrGiveUp(file);
  } catch (const UnusableDatabaseError&) {
    std::error_code unremoved;
    if (!before) fs::remove(UntoldNote(folder), unremoved);
    if (before) AddToUntoldNote(folder, [&](Untold& untold) { untold = *before; });
    throw;
  }
}

// A new database made beside one whose tables are not the server's, with what can still be read of it: the player's
// account, friends, requests, mail and backup among it. Empty when none could be made; the file is left as it was.
fs::path StageWhatCanBeRead(const fs::path& file, std::map<std::string, int64_t>& carried) {
  const fs::path staged = Staged(file);
  const fs::path copy = ReadCopy(file);
  RemoveWithLogs(staged);
  RemoveWithLogs(copy);
  try {
    for (const std::string_view end : {"", "-wal", "-journal"}) {
      const fs::path from = fs::path(file) += end;
      if (fs::exists(from)) fs::copy_file(from, fs::path(copy) += end);
    }
    {
      const Database made(staged);
    }
    carried = Database::CarryOver(copy, staged);
  } catch (const std::exception& error) {
    Log::Warning("Nothing of the server's database {} could be taken over: {}", file.string(), error.what());
    RemoveWithLogs(copy);
    RemoveWithLogs(staged);
    carried.clear();
    return {};
  }
  RemoveWithLogs(copy);
  std::string tally;
  for (const auto& [table, rows] : carried) tally += fmt::format(" {} {},", table, rows);
  if (!tally.empty()) tally.pop_back();
  Log::Info("The new database takes over what could be read of {}:{}", file.string(),
            tally.empty() ? " nothing" : tally);
  return staged;
}

}  // namespace

Server::Server(Options options) : mState(Start(options)) {}

std::unique_ptr<Server::State> Server::Start(const Options& options) {
  return options.setsDamagedDatabaseAside ? StartOnThePlayersOwn(options) : StartOnTheOperatorsOwn(options);
}

std::unique_ptr<Server::State> Server::StartOnTheOperatorsOwn(const Options& options) {
  CheckFolder(options.dataFolder);
  try {
    return std::make_unique<State>(options, options.dataFolder / kDatabaseFile);
  } catch (const DamagedDatabaseError& damage) {
    throw DamagedDatabaseError(fmt::format("{}; put back a copy, or move it away to start anew", damage.what()));
  } catch (const NewerDatabaseError& newer) {
    throw NewerDatabaseError(fmt::format("{}; serve it with that version", newer.what()));
  } catch (const HeldDatabaseError& held) {
    throw HeldDatabaseError(fmt::format("{}; end that program, then start again", held.what()), held.cause());
  }
}

std::unique_ptr<Server::State> Server::StartOnThePlayersOwn(const Options& options) {
  const fs::path folder = options.dataFolder;
  fs::path damagedCopy = ClearFolder(folder);
  fs::path file = folder / kDatabaseFile;
  fs::path newer;
  bool madeBesideNewer = false;
  std::map<std::string, int64_t> carriedOver;
  // A file made anew is neither damaged nor blocked; should one be all the same, the start gives up.
  for (int setAside = 0;; ++setAside) {
    try {
      // A start cut short between setting a file aside and putting in its place the one that took over its rows; or
      // before the new one was whole, which the next damage makes again.
      if (std::error_code unknown; !fs::exists(file, unknown) && fs::exists(Staged(file), unknown)) {
        Database::Move(Staged(file), file);
      } else {
        RemoveWithLogs(Staged(file));
      }
      RemoveWithLogs(ReadCopy(file));
      if (madeBesideNewer) AddToUntoldNote(folder, [](Untold& untold) { untold.besideNewer = true; });
      Options noting = options;
      noting.beforeRecreatingFormerAccount = [folder] {
        AddToUntoldNote(folder, [](Untold& untold) { untold.account = true; });
      };
      auto state = std::make_unique<State>(noting, file);
      state->damagedCopy = damagedCopy;
      state->folder = folder;
      state->newerDatabase = newer;
      // What this start made anew, and what one before it made and was cut short before the game took note of.
      const Untold untold = ReadUntoldNote(folder).value_or(Untold());
      state->madeAnew = !damagedCopy.empty() || untold.madeAnew;
      state->carriedOver = damagedCopy.empty() ? untold.carried : std::move(carriedOver);
      state->untoldAccount = untold.account;
      state->madeBesideNewer = madeBesideNewer || untold.besideNewer;
      return state;
    } catch (const NewerDatabaseError& found) {
      if (!newer.empty()) throw UnusableDatabaseError(file, std::make_error_code(std::errc::file_exists));
      newer = std::exchange(file, BesideNewer(folder));
      std::error_code unknown;
      madeBesideNewer = !fs::exists(file, unknown);
      Log::Warning(
          "The server's database is left as it is for the newer version that wrote it, and this one keeps "
          "its own as {}: {}",
          file.string(), found.what());
    } catch (const DamagedDatabaseError& damage) {
      if (setAside > 1) throw UnusableDatabaseError(file, CauseOf(damage));
      // Made whole before the file is set aside, so that a start cut short anywhere loses none of it.
      carriedOver.clear();
      const fs::path staged =
          dynamic_cast<const ReshapedDatabaseError*>(&damage) ? StageWhatCanBeRead(file, carriedOver) : fs::path();
      damagedCopy = SetAsideTelling(file, carriedOver);
      Log::Warning("The server's database was damaged and is kept as {}, and a new one is made: {}",
                   damagedCopy.string(), damage.what());
      if (!staged.empty()) Database::Move(staged, file);
    } catch (const HeldDatabaseError& held) {
      // The file is another program's to let go of, and may well be sound: neither damaged nor this server's to move.
      throw UnusableDatabaseError(file, held.cause());
    } catch (const BlockedDatabaseError& blocked) {
      if (setAside > 1) throw UnusableDatabaseError(file, CauseOf(blocked));
      carriedOver.clear();
      damagedCopy = SetAsideTelling(file, carriedOver);
      Log::Warning("The server's database could not be opened for writing, and is kept as {}; a new one is made: {}",
                   damagedCopy.string(), blocked.what());
    } catch (const DatabaseError& failure) {
      throw UnusableDatabaseError(file, CauseOf(failure));
    }
  }
}

Server::~Server() = default;

const std::string& Server::url() const { return mState->front.url(); }

const std::filesystem::path& Server::damagedCopy() const { return mState->damagedCopy; }

bool Server::madeAnew() const { return mState->madeAnew; }

const std::map<std::string, int64_t>& Server::carriedOver() const { return mState->carriedOver; }

void Server::ForgetMadeAnew() {
  if (mState->folder.empty()) return;
  // A kill after this finds the note gone; only a power cut before the folder reaches the disk could tell twice.
  std::error_code unremoved;
  if (fs::remove(UntoldNote(mState->folder), unremoved)) NoteCompletedWrite(UntoldNote(mState->folder));
  mState->madeAnew = false;
  mState->carriedOver.clear();
  mState->untoldAccount = false;
  mState->madeBesideNewer = false;
}

bool Server::HoldsBackupOf(const std::string& installationId) const {
  bool holds = false;
  mState->service.Read([&](Context& context) {
    holds = context.db.Exists(
        "SELECT 1 FROM blocks JOIN accounts ON id = account WHERE installation_hash = ?1 AND staged = 0",
        {HashOf(installationId)});
  });
  return holds;
}

const std::filesystem::path& Server::newerDatabase() const { return mState->newerDatabase; }

bool Server::madeBesideNewer() const { return mState->madeBesideNewer; }

bool Server::recreatedFormerAccount() const {
  return mState->service.recreatedFormerAccount() || mState->untoldAccount;
}

Switches Server::switches() const { return mState->service.switches(); }

void Server::SetSwitches(const Switches& switches) {
  const Switches before = mState->service.switches();
  if (switches.randomFailures != before.randomFailures || switches.failureSeed != before.failureSeed ||
      switches.failureKinds != before.failureKinds) {
    const std::scoped_lock lock(mState->mutex);
    mState->random.seed(switches.failureSeed);
  }
  mState->service.SetSwitches(switches);
}

HttpFault Server::FaultFor(const HttpRequest& request) const {
  if (!request.url.starts_with(url() + "/")) return {};
  const Switches current = switches();
  if (current.spoiledFiles.contains(std::string(FileNameOf(request.url)))) {
    return {.delay = current.delaySeconds,
            .spoil = [](HttpResponse& response) { response.body = ToBytes(Garbled(response.body.size())); }};
  }
  if (current.randomFailures > 0) {
    const std::scoped_lock lock(mState->mutex);
    if (std::uniform_real_distribution(0.0, 1.0)(mState->random) < current.randomFailures) {
      HttpFault fault = RandomFailure(mState->random, current.failureKinds);
      fault.delay = current.delaySeconds;
      return fault;
    }
  }
  if (!current.dropConnections) return {.delay = current.delaySeconds};
  return {.delay = current.delaySeconds, .outcome = HttpOutcome::Error, .reachesServer = true};
}

void Server::ExpireSessions() {
  mState->service.Transact([](Context& context) { context.db.Run("DELETE FROM sessions"); });
}

bool Server::SetBanned(const std::string& friendId, bool banned) {
  AccountId account = 0;
  mState->service.Transact([&](Context& context) {
    account = AccountOfFriendId(context.db, friendId);
    context.db.Run("UPDATE accounts SET banned = ?2 WHERE id = ?1", {account, int{banned}});
    if (banned) context.db.Run("DELETE FROM sessions WHERE account = ?1", {account});
  });
  return account != 0;
}

bool Server::SendItemMail(const std::string& friendId, int mailType, int itemId, int count) {
  AccountId account = 0;
  mState->service.Transact([&](Context& context) {
    account = AccountOfFriendId(context.db, friendId);
    if (account == 0) return;
    SendMail(
        context, account,
        {.Title = "サポートからのお届け物|A delivery from support", .MailType = mailType, .Items = {{itemId, count}}});
  });
  return account != 0;
}

namespace {

// Both accounts, or nothing when either is missing or has no room for another friend.
std::optional<std::pair<AccountId, AccountId>> PlayerAndComputer(Database& db, const std::string& friendId,
                                                                 int number) {
  const AccountId player = AccountOfFriendId(db, friendId);
  const Value computer = db.Scalar("SELECT id FROM accounts WHERE computer = ?1", {number});
  if (player == 0 || computer.IsNull()) return std::nullopt;
  if (!HasRoomForFriend(db, player) || !HasRoomForFriend(db, computer.AsInt64())) return std::nullopt;
  return std::pair{player, computer.AsInt64()};
}

}  // namespace

bool Server::BefriendComputerPlayer(const std::string& friendId, int number) {
  bool done = false;
  mState->service.Transact([&](Context& context) {
    const auto both = PlayerAndComputer(context.db, friendId, number);
    if (!both) return;
    MakeFriends(context.db, both->first, both->second);
    done = true;
  });
  return done;
}

bool Server::AskFriendshipOfComputerPlayer(const std::string& friendId, int number) {
  bool done = false;
  mState->service.Transact([&](Context& context) {
    const auto both = PlayerAndComputer(context.db, friendId, number);
    if (!both) return;
    context.db.Run("INSERT INTO friend_requests VALUES(?1, ?2, ?3)", {both->second, both->first, context.now});
    done = true;
  });
  return done;
}

bool Server::PublishNotice(int32_t id, const std::string& url) {
  if (id < 1 || id > kMaxScheduleId) return false;
  constexpr int kDeepLink = 2;
  constexpr int kWebView = 0;
  constexpr int kHeaderRed = 1;
  // Japanese, then English; the address is for the tap, not for reading.
  constexpr const char kBody[] = "タップして見てみてね！|Tap to take a look!";
  Value manifest{Value::Map{}};
  manifest.Set("title", "お知らせ|News");
  manifest.Set("color", kHeaderRed);
  manifest.Set("term", 1);
  manifest.Set("body", kBody);
  manifest.Set("url", url);
  manifest.Set("external", url.starts_with("deeplink://") ? kDeepLink : kWebView);
  constexpr double kDays = 7;
  return mState->service.AddSchedule({.id = id,
                                      .category = "Notice",
                                      .type = "Important",
                                      .when = {.from = DateTime::FromUnixSeconds(mState->service.Now()), .days = kDays},
                                      .manifest = std::move(manifest)});
}

std::optional<LoggedProfile> Server::ProfileOf(const std::string& friendId) const {
  std::optional<LoggedProfile> profile;
  mState->service.Read([&](Context& context) {
    const AccountId account = AccountOfFriendId(context.db, friendId);
    if (account == 0) return;
    const UserInfoResponse seen = jorvel::server::ProfileOf(context, account);
    profile = LoggedProfile{seen.Name, seen.IconID, seen.PartnerID, seen.BestShotHash};
  });
  return profile;
}

std::optional<LoggedCircle> Server::CircleOf(const std::string& friendId) const {
  std::optional<LoggedCircle> circle;
  mState->service.Read([&](Context& context) {
    const AccountId account = AccountOfFriendId(context.db, friendId);
    if (account == 0) return;
    circle = LoggedCircle{
        .friends = static_cast<int>(FriendsOf(context.db, account).size()),
        .requests = static_cast<int>(
            context.db.Scalar("SELECT count(*) FROM friend_requests WHERE ?1 IN (sender, receiver)", {account})
                .AsInt64())};
    for (const Value& id : context.db.Column(
             "SELECT json_extract(mail, '$.MailID') FROM mails WHERE account = ?1 AND expires > ?2 AND json_valid(mail)"
             " ORDER BY id",
             {account, context.now})) {
      circle->mailIds.push_back(id.AsString());
    }
  });
  return circle;
}

std::set<wire::API> Server::Served() const { return mState->service.Served(); }

std::vector<LoggedAction> Server::LoggedActions() const {
  std::vector<LoggedAction> actions;
  mState->service.Read([&](Context& context) {
    for (const Value& row : context.db.Rows(
             "SELECT friend_id, name, body FROM action_logs l JOIN accounts a ON a.id = l.account ORDER BY l.id")) {
      actions.push_back({row["friend_id"].AsString(), row["name"].AsString(), row["body"].AsString()});
    }
  });
  return actions;
}

}  // namespace jorvel::server
