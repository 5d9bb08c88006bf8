// The tables of the server's database. Times are Unix seconds; a column that ends in _hash holds the digest of a
// secret. Columns in PascalCase are read straight into the wire records whose members they name.
#pragma once

#include <iterator>
#include <string_view>
#include <utility>

namespace jorvel::server {

inline constexpr int kSchemaVersion = 6;

inline constexpr char kSchema[] = R"sql(
CREATE TABLE accounts(
  id INTEGER PRIMARY KEY,
  friend_id TEXT NOT NULL UNIQUE,
  support_id TEXT NOT NULL UNIQUE,
  installation_hash TEXT UNIQUE,  -- null for a computer player, and once its device has taken over another account
  transfer_code_hash TEXT,
  created INTEGER NOT NULL,
  acknowledged INTEGER NOT NULL DEFAULT 0,
  banned INTEGER NOT NULL DEFAULT 0,
  computer INTEGER UNIQUE,        -- its place in the content's list; null for a person
  country INTEGER NOT NULL DEFAULT -1,
  refuses_data INTEGER NOT NULL DEFAULT 0,
  transfer_codes INTEGER NOT NULL DEFAULT 0,   -- how many it has been given
  welcomed_day INTEGER);  -- the game day of the last login from which the latest welcome back counted the absence

CREATE TABLE profiles(
  account INTEGER PRIMARY KEY REFERENCES accounts,
  Name TEXT NOT NULL,
  IconID INTEGER NOT NULL,
  PartnerID INTEGER NOT NULL,
  BestShotHash TEXT NOT NULL DEFAULT '',
  LastLogin INTEGER NOT NULL,
  LatestClearStageID INTEGER NOT NULL DEFAULT 0,
  JorvelClearNum INTEGER NOT NULL DEFAULT 0,
  LatestNightModeStageID INTEGER NOT NULL DEFAULT 0,
  StarNum INTEGER NOT NULL DEFAULT 0,
  PartnerNum INTEGER NOT NULL DEFAULT 0,
  PhotoNum INTEGER NOT NULL DEFAULT 0);

-- Those whom other players can come across.
CREATE VIEW players AS SELECT * FROM accounts JOIN profiles ON account = id
  WHERE NOT banned AND (installation_hash IS NOT NULL OR computer IS NOT NULL);

CREATE TABLE best_shots(account INTEGER PRIMARY KEY REFERENCES accounts, shot TEXT NOT NULL);

CREATE TABLE sessions(
  id INTEGER PRIMARY KEY, session_hash TEXT NOT NULL UNIQUE, account INTEGER NOT NULL REFERENCES accounts);
CREATE INDEX sessions_by_account ON sessions(account);

-- The blocks with staged = 0 are the account's backup; the others wait for their upload's finish.
CREATE TABLE blocks(
  account INTEGER NOT NULL REFERENCES accounts, staged INTEGER NOT NULL, DataTag TEXT NOT NULL, DataBody TEXT NOT NULL,
  UNIQUE(account, staged, DataTag));
CREATE TABLE uploads(
  account INTEGER PRIMARY KEY REFERENCES accounts, transaction_id TEXT NOT NULL, progress TEXT NOT NULL DEFAULT '{}',
  finished INTEGER NOT NULL DEFAULT 0);
CREATE TABLE backup_counts(account INTEGER PRIMARY KEY REFERENCES accounts, counts TEXT NOT NULL);

-- A finished restore has the source as its receiver, since the two have become one.
CREATE TABLE restores(
  receiver INTEGER PRIMARY KEY REFERENCES accounts, source INTEGER NOT NULL REFERENCES accounts,
  transaction_id TEXT NOT NULL, code_hash TEXT NOT NULL, started INTEGER NOT NULL);
-- Aimed at a support ID as issued, whether or not an account has it, so that an unknown one is refused as a known one.
CREATE TABLE wrong_codes(account INTEGER NOT NULL REFERENCES accounts, target TEXT NOT NULL, time INTEGER NOT NULL);
-- The devices whose account a transfer has moved to another, until the new account that each is given is acknowledged.
CREATE TABLE handed_over(installation_hash TEXT PRIMARY KEY, time INTEGER NOT NULL);

-- A friendship is two rows, one from each side.
CREATE TABLE friends(
  account INTEGER NOT NULL REFERENCES accounts, friend INTEGER NOT NULL REFERENCES accounts, UNIQUE(account, friend));
CREATE TABLE friend_requests(
  sender INTEGER NOT NULL REFERENCES accounts, receiver INTEGER NOT NULL REFERENCES accounts, time INTEGER NOT NULL,
  UNIQUE(sender, receiver));
CREATE INDEX friend_requests_by_receiver ON friend_requests(receiver);

-- Of a gift and a login bonus: `day` is the latest game day done as the present sees it, and `done` the days done
-- that are kept (server/clock_marks.h), null where only the latest is known.
CREATE TABLE gifts(
  sender INTEGER NOT NULL REFERENCES accounts, receiver INTEGER NOT NULL REFERENCES accounts, day INTEGER NOT NULL,
  done TEXT, PRIMARY KEY(sender, receiver));
CREATE TABLE mails(
  id INTEGER PRIMARY KEY AUTOINCREMENT, account INTEGER NOT NULL REFERENCES accounts, mail TEXT NOT NULL,
  expires INTEGER NOT NULL, fetched INTEGER NOT NULL DEFAULT 0);
CREATE INDEX mails_by_account ON mails(account);
CREATE TABLE login_bonuses(
  account INTEGER NOT NULL REFERENCES accounts, group_id INTEGER NOT NULL, valid_at INTEGER NOT NULL,
  granted INTEGER NOT NULL, day INTEGER NOT NULL, done TEXT, PRIMARY KEY(account, group_id));

CREATE TABLE scores(
  account INTEGER NOT NULL REFERENCES accounts, stage INTEGER NOT NULL, mode INTEGER NOT NULL, score INTEGER NOT NULL,
  PRIMARY KEY(account, stage, mode));
-- Points are filed under the win that earned them, so that a request which is sent again counts once.
CREATE TABLE ranking_points(
  account INTEGER NOT NULL REFERENCES accounts, version INTEGER NOT NULL, win INTEGER NOT NULL, points INTEGER NOT NULL,
  PRIMARY KEY(account, version, win));
CREATE TABLE event_points(
  account INTEGER NOT NULL REFERENCES accounts, schedule TEXT NOT NULL, mode INTEGER NOT NULL, stage INTEGER NOT NULL,
  points INTEGER NOT NULL, PRIMARY KEY(account, schedule, mode, stage));
CREATE TABLE opponents(
  account INTEGER NOT NULL REFERENCES accounts, version INTEGER NOT NULL, period INTEGER NOT NULL,
  opponent INTEGER NOT NULL REFERENCES accounts, start_points INTEGER NOT NULL,
  UNIQUE(account, version, period, opponent));

CREATE TABLE action_logs(
  id INTEGER PRIMARY KEY, account INTEGER NOT NULL REFERENCES accounts, time INTEGER NOT NULL, name TEXT NOT NULL,
  body TEXT NOT NULL, log_id TEXT);  -- the game's own name for the record; null when it gave none
CREATE INDEX action_logs_by_account ON action_logs(account);
CREATE UNIQUE INDEX action_logs_once ON action_logs(account, log_id);
)sql";

// The columns whose text the server reads as JSON.
inline constexpr std::pair<std::string_view, std::string_view> kJsonColumns[] = {{"mails", "mail"},
                                                                                 {"uploads", "progress"}};

// What stands in for a value that the server cannot read, in a column that needs one, where the row is worth more than
// the value: an account's time of making, which only a computer player's progress is counted from.
inline constexpr std::pair<std::string_view, std::string_view> kStandIns[] = {{"accounts", "created"}};
inline constexpr char kStandInTime[] = "CAST(strftime('%s', 'now') AS INTEGER)";

// What turns the tables of each version into those of the next, from version 1 on. A file of an older version is
// brought up to date when the server opens it.
inline constexpr const char* kUpgrades[] = {
    // A record that the game posts again, as a restored backup makes it do, is kept once.
    "ALTER TABLE action_logs ADD COLUMN log_id TEXT;"
    "CREATE UNIQUE INDEX action_logs_once ON action_logs(account, log_id);",
    // A device that a transfer has left is told so, and a transfer code that came after an older copy of the file
    // is told from a wrong one.
    "CREATE TABLE handed_over(installation_hash TEXT PRIMARY KEY, time INTEGER NOT NULL);"
    "ALTER TABLE accounts ADD COLUMN transfer_codes INTEGER NOT NULL DEFAULT 0;",
    // A clock once ahead and then set right again loses no day of a login bonus.
    "ALTER TABLE login_bonuses ADD COLUMN day_before INTEGER;",
    // A clock once far ahead and then set right again does nothing twice, and holds back no day after.
    "ALTER TABLE login_bonuses ADD COLUMN done TEXT;"
    "UPDATE login_bonuses SET done = iif(day_before < day, day || ',' || day_before, day);"
    "ALTER TABLE login_bonuses DROP COLUMN day_before;"
    "ALTER TABLE gifts ADD COLUMN done TEXT;"
    "ALTER TABLE accounts ADD COLUMN welcomed_day INTEGER;",
    // Wrong transfer codes are counted against the support ID that they were aimed at, known or not.
    "CREATE TABLE wrong_codes_by_id(account INTEGER NOT NULL REFERENCES accounts, target TEXT NOT NULL,"
    " time INTEGER NOT NULL);"
    "INSERT INTO wrong_codes_by_id SELECT w.account, coalesce(a.support_id, ''), w.time"
    " FROM wrong_codes w LEFT JOIN accounts a ON a.id = w.target;"
    "DROP TABLE wrong_codes;"
    "ALTER TABLE wrong_codes_by_id RENAME TO wrong_codes;",
};
static_assert(std::size(kUpgrades) == kSchemaVersion - 1);

}  // namespace jorvel::server
