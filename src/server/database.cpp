#include "server/database.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <optional>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "server/schema.h"

namespace jorvel::server {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyMilliseconds = 2000;
// Of an extended result code.
constexpr int kPrimaryCode = 0xFF;
constexpr std::array<std::string_view, 3> kLogs = {"-wal", "-shm", "-journal"};

int Bind(sqlite3_stmt* statement, int index, const Value& value) {
  if (value.IsNull()) return sqlite3_bind_null(statement, index);
  if (value.IsInt()) return sqlite3_bind_int64(statement, index, value.AsInt64());
  const std::string& text = value.AsString();
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

Value ReadColumn(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return sqlite3_column_int64(statement, column);
    default:
      const uint8_t* text = sqlite3_column_text(statement, column);
      return AsText({text, static_cast<size_t>(sqlite3_column_bytes(statement, column))});
  }
}

// One line of SQLite's report, for a message of one line.
std::string Unbroken(std::string text) {
  std::ranges::replace(text, '\n', ' ');
  return text;
}

// Finalizes the statements that the connection has kept, which would keep it open.
void Close(sqlite3* connection) {
  while (sqlite3_stmt* statement = sqlite3_next_stmt(connection, nullptr)) sqlite3_finalize(statement);
  sqlite3_close(connection);
}

// Waits until what was written to the file, or a rename in the folder, is on the disk.
void Flush(const fs::path& path, int flags) {
  const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
  const bool flushed = descriptor >= 0 && ::fsync(descriptor) == 0;
  if (descriptor >= 0) ::close(descriptor);
  if (!flushed) {
    const std::error_code cause(errno, std::generic_category());
    throw DatabaseError(fmt::format("cannot flush {}: {}", path.string(), cause.message()), cause);
  }
}

// The logs that lie beside the file.
std::vector<fs::path> LogsBeside(const fs::path& file) {
  std::vector<fs::path> logs;
  for (const std::string_view log : kLogs) {
    std::error_code error;
    if (fs::exists(fs::path(file) += log, error)) logs.push_back(fs::path(file) += log);
  }
  return logs;
}

// A log that the checks began belongs to no file that was there before.
void RemoveLogsBegunSince(const fs::path& file, const std::vector<fs::path>& logsBefore) {
  for (const fs::path& log : LogsBeside(file)) {
    std::error_code unremoved;
    if (!std::ranges::count(logsBefore, log)) fs::remove(log, unremoved);
  }
}

// Runs a statement whose text is the server's own, with no name in it that a file gave, binding its one parameter, if
// any; each row goes to `row`. False when SQLite refuses it, while the connection still says why.
bool Step(sqlite3* connection, const std::string& sql, const std::string& parameter = {},
          const std::function<void(sqlite3_stmt*)>& row = {}) {
  sqlite3_stmt* prepared = nullptr;
  if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &prepared, nullptr) != SQLITE_OK) return false;
  const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(prepared, sqlite3_finalize);
  if (sqlite3_bind_parameter_count(prepared) > 0) {
    sqlite3_bind_text(prepared, 1, parameter.c_str(), -1, SQLITE_TRANSIENT);
  }
  int result = 0;
  while ((result = sqlite3_step(prepared)) == SQLITE_ROW) {
    if (row) row(prepared);
  }
  return result == SQLITE_DONE;
}

std::string TextOf(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? text : "";
}

// What the server's statements rely on of one of its tables or views: its columns in order, each with its declared
// type, whether it may be null, its default and its place in the key; and then the sets of columns that are unique, on
// which its REPLACE, ON CONFLICT and INSERT OR IGNORE turn, what its columns refer to, whether its ids are never used
// again (AUTOINCREMENT), and a view's query. Indexes that only speed lookups up are left out: without them the answers
// are the same.
struct Shape {
  std::string kind;
  std::vector<std::string> columns;
  std::vector<std::string> rest;
};

// Reads the shapes of a file's tables. A query that the file's tables do not take, as a view over a table that is gone,
// is damage; any other failure calls `fail`, while the connection still says why.
class ShapeReader {
 public:
  ShapeReader(sqlite3* connection, std::function<void()> fail) : mConnection(connection), mFail(std::move(fail)) {}

  // The table's or view's shape; none when the file has neither of that name.
  std::optional<Shape> Of(const std::string& name) {
    const auto found = Rows("SELECT type, sql FROM sqlite_schema WHERE name = ?1 AND type IN ('table', 'view')", name);
    if (found.empty()) return std::nullopt;
    Shape shape{.kind = found[0][0]};
    for (const auto& column : Rows("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)", name)) {
      shape.columns.push_back(
          fmt::format("{} {} notnull={} default={} key={}", column[0], column[1], column[2], column[3], column[4]));
    }
    if (shape.kind == "view") {
      shape.rest.push_back(Unspaced(found[0][1]));
      return shape;
    }
    for (const auto& index : Rows("SELECT name, partial FROM pragma_index_list(?1) WHERE \"unique\"", name)) {
      std::string columns;
      for (const auto& column : Rows("SELECT name FROM pragma_index_info(?1) ORDER BY seqno", index[0])) {
        columns += fmt::format("{} ", column[0]);
      }
      shape.rest.push_back(fmt::format("unique {}partial={}", columns, index[1]));
    }
    for (const auto& key : Rows("SELECT \"from\", \"table\", \"to\" FROM pragma_foreign_key_list(?1)", name)) {
      shape.rest.push_back(fmt::format("{} refers to {}({})", key[0], key[1], key[2]));
    }
    std::ranges::sort(shape.rest);
    std::string sql = found[0][1];
    std::ranges::transform(sql, sql.begin(), [](unsigned char c) { return std::toupper(c); });
    if (sql.find("AUTOINCREMENT") != std::string::npos) shape.rest.emplace_back("autoincrement");
    return shape;
  }

  // The names of the tables and views, in the order in which they were made; SQLite's own are left out.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (auto& row : Rows("SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') AND name NOT LIKE "
                          "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid",
                          "")) {
      names.push_back(std::move(row[0]));
    }
    return names;
  }

 private:
  // A statement's text with each run of blanks and line ends as one space.
  static std::string Unspaced(const std::string& text) {
    std::string unspaced;
    for (const char c : text) {
      if (!std::isspace(static_cast<unsigned char>(c))) {
        unspaced += c;
      } else if (!unspaced.empty() && unspaced.back() != ' ') {
        unspaced += ' ';
      }
    }
    return unspaced;
  }

  // Each row of the query with its parameter, as the texts of its columns; "null" for a null.
  std::vector<std::vector<std::string>> Rows(const char* sql, const std::string& parameter) {
    std::vector<std::vector<std::string>> rows;
    const bool done = Step(mConnection, sql, parameter, [&](sqlite3_stmt* statement) {
      std::vector<std::string>& row = rows.emplace_back();
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        row.emplace_back(sqlite3_column_type(statement, column) == SQLITE_NULL ? "null" : TextOf(statement, column));
      }
    });
    if (!done) Fail(parameter);
    return rows;
  }

  [[noreturn]] void Fail(const std::string& name) {
    if ((sqlite3_extended_errcode(mConnection) & kPrimaryCode) == SQLITE_ERROR) {
      throw ReshapedDatabaseError(
          fmt::format("its tables are not this server's: {} cannot be read ({})", name, sqlite3_errmsg(mConnection)));
    }
    mFail();
    throw DatabaseError(sqlite3_errmsg(mConnection));
  }

  sqlite3* mConnection;
  std::function<void()> mFail;
};

// The shapes of this version's tables and views, in the order in which a new file makes them.
const std::vector<std::pair<std::string, Shape>>& SchemaShapes() {
  static const std::vector<std::pair<std::string, Shape>> shapes = [] {
    sqlite3* connection = nullptr;
    sqlite3_open(":memory:", &connection);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owner(connection, sqlite3_close);
    const auto fail = [connection] {
      throw DatabaseError(fmt::format("the schema does not make its tables: {}", sqlite3_errmsg(connection)));
    };
    if (sqlite3_exec(connection, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) fail();
    ShapeReader reader(connection, fail);
    std::vector<std::pair<std::string, Shape>> made;
    for (const std::string& name : reader.Names()) made.emplace_back(name, *reader.Of(name));
    return made;
  }();
  return shapes;
}

// Where the file's tables first part from the schema's, in a few words; empty when they do not. Tables and views of its
// own beside the server's are left alone, since no statement of the server's reads them.
std::string DepartureFromSchema(ShapeReader& reader) {
  for (const auto& [name, expected] : SchemaShapes()) {
    const std::optional<Shape> found = reader.Of(name);
    if (!found) return fmt::format("it lacks the {} {}", expected.kind, name);
    if (found->kind != expected.kind) return fmt::format("its {} {} is a {}", expected.kind, name, found->kind);
    if (found->columns != expected.columns) {
      return fmt::format("the columns of its {} {} are not this server's", expected.kind, name);
    }
    if (found->rest != expected.rest) {
      return fmt::format("its {} {} is not this server's: {}", expected.kind, name,
                         expected.kind == "view" ? "its query differs" : "its unique keys or references differ");
    }
  }
  return {};
}

// The same failure, of the same kind, in words that name the file.
[[noreturn]] void ThrowNamingFile(const DatabaseError& error, const fs::path& file, bool existed) {
  const std::string name = file.string();
  const std::string what = error.what();
  if (!existed) throw DatabaseError(fmt::format("cannot make the database {}: {}", name, what), error.cause());
  if (dynamic_cast<const ReshapedDatabaseError*>(&error)) {
    throw ReshapedDatabaseError(fmt::format("the database {} is damaged or unreadable ({})", name, what));
  }
  if (dynamic_cast<const DamagedDatabaseError*>(&error)) {
    throw DamagedDatabaseError(fmt::format("the database {} is damaged or unreadable ({})", name, what));
  }
  if (dynamic_cast<const NewerDatabaseError*>(&error)) {
    throw NewerDatabaseError(fmt::format("the database {} is from a newer version of the server: {}", name, what));
  }
  if (dynamic_cast<const BlockedDatabaseError*>(&error)) {
    throw BlockedDatabaseError(fmt::format("the database {} cannot be opened for writing: {}", name, what),
                               error.cause());
  }
  if (dynamic_cast<const HeldDatabaseError*>(&error)) {
    throw HeldDatabaseError(fmt::format("the database {} is held by another program ({})", name, what), error.cause());
  }
  throw DatabaseError(fmt::format("cannot open the database {}: {}", name, what), error.cause());
}

}  // namespace

Database::Database(const fs::path& file, Access access, Unreadable unreadable)
    : mAccess(access), mUnreadable(unreadable), mFile(file) {
  if (access == Access::Reads) {
    Open(file, SQLITE_OPEN_READWRITE);
    RunScript("PRAGMA query_only = ON");
    return;
  }
  const bool exists = fs::exists(file);
  const std::vector<fs::path> logsBefore = LogsBeside(file);
  try {
    if (exists && !fs::is_regular_file(file)) {
      throw BlockedDatabaseError(fs::is_directory(file) ? "a folder stands in its place" : "it is not a file",
                                 std::make_error_code(std::errc::is_a_directory));
    }
    if (!exists) Create(file);
    Open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Until the file has passed its checks, closing it leaves its log as it was: a log of another file's, or one that a
    // damaged file was read with, is kept aside with it unmerged.
    SetMergeOnClose(false);
    CheckIntegrity();
    CheckVersion();
    CheckWritable(file);
    UpgradeAndCheckTables();
    SetMergeOnClose(true);
  } catch (const DatabaseError& error) {
    Abandon();
    // The logs beside a file that another program holds may be that program's.
    if (!dynamic_cast<const HeldDatabaseError*>(&error)) RemoveLogsBegunSince(file, logsBefore);
    ThrowNamingFile(error, file, exists);
  }
  // After the checks, which leave the file as it was. A commit then waits for the disk once, for its log, and readers
  // go on beside the writer. Another program that began to write meanwhile may hold it.
  try {
    RunScript("PRAGMA journal_mode = WAL");
  } catch (const DatabaseError& error) {
    ThrowNamingFile(error, file, true);
  }
}

fs::path Database::SetAside(const fs::path& file) {
  const auto withLog = [](const fs::path& path, std::string_view log) { return fs::path(path) += log; };
  const auto taken = [&](const fs::path& name) {
    return fs::exists(name) ||
           std::ranges::any_of(kLogs, [&](std::string_view log) { return fs::exists(withLog(name, log)); });
  };
  fs::path kept;
  for (int copy = 1; kept.empty() || taken(kept); ++copy) {
    const std::string number = copy == 1 ? std::string() : fmt::format("-{}", copy);
    kept = file.parent_path() / fmt::format("{}.damaged{}{}", file.stem().string(), number, file.extension().string());
  }
  try {
    for (const std::string_view log : kLogs) {
      if (fs::exists(withLog(file, log))) fs::rename(withLog(file, log), withLog(kept, log));
    }
    fs::rename(file, kept);
    NoteCompletedWrite(kept);
  } catch (const fs::filesystem_error& error) {
    throw DatabaseError(fmt::format("cannot set the database {} aside: {}", file.string(), error.code().message()),
                        error.code());
  }
  Flush(file.parent_path(), O_RDONLY | O_DIRECTORY);
  return kept;
}

namespace {

// A name of this server's own, as a statement's text; never one that a file gave.
std::string Quoted(const std::string& name) { return fmt::format("\"{}\"", name); }

// What carries the rows of one of the server's tables over from another file, or mends them in place: the columns that
// both have, what each becomes, and the conditions on which the server can read a row of them.
struct Carrying {
  std::string columns;
  // A value that the server could not read becomes a null, and so the column's default, where the column can do
  // without one.
  std::string carried;
  // A value wherever one is needed, and of what the server can read where nothing can stand in for it.
  std::string readable;
  // The columns that can do without their value, or that have a stand-in for it: each with the condition on which the
  // server can read it, and what it becomes otherwise.
  struct Mendable {
    std::string column;
    std::string fits;
    std::string otherwise;
  };
  std::vector<Mendable> mendable;
};

// A value can be read when, once the table's affinity has turned it as an insert does, it has the type that its column
// declares, and a JSON column's text is JSON. `from` is the schema whose columns are carried. Empty when it has no
// column of the table.
Carrying CarryingOf(sqlite3* connection, const std::string& table, const std::string& from) {
  std::vector<std::string> old;
  Step(connection, fmt::format("SELECT name FROM pragma_table_info(?1, '{}')", from), table,
       [&](sqlite3_stmt* row) { old.push_back(TextOf(row, 0)); });
  Carrying carrying;
  Step(connection, "SELECT name, \"notnull\", dflt_value IS NULL, upper(type) FROM pragma_table_info(?1, 'main')",
       table, [&](sqlite3_stmt* row) {
         const std::string column = TextOf(row, 0);
         if (!std::ranges::count(old, column)) return;
         const std::string name = Quoted(column);
         const std::string separator = carrying.columns.empty() ? "" : ", ";
         carrying.columns += separator + name;
         const bool needed = sqlite3_column_int(row, 1) != 0 && sqlite3_column_int(row, 2) != 0;
         const std::string type = TextOf(row, 3);
         const char* kind = type == "INTEGER" ? "integer" : type == "TEXT" ? "text" : nullptr;
         std::string fits;
         if (kind) fits = fmt::format("typeof({}) IN ('{}', 'null')", name, kind);
         if (std::ranges::count(kJsonColumns, std::pair<std::string_view, std::string_view>(table, column))) {
           fits += fmt::format("{}json_valid({})", fits.empty() ? "" : " AND ", name);
         }
         const bool standsIn =
             std::ranges::count(kStandIns, std::pair<std::string_view, std::string_view>(table, column)) != 0;
         if (needed) carrying.readable += fmt::format(" AND {} IS NOT NULL", name);
         if (fits.empty()) {
           carrying.carried += separator + name;
         } else if (needed && !standsIn) {
           carrying.carried += separator + name;
           carrying.readable += fmt::format(" AND {}", fits);
         } else {
           const std::string otherwise = standsIn ? kStandInTime : "NULL";
           carrying.carried += fmt::format("{}CASE WHEN {} THEN {} ELSE {} END", separator, fits, name, otherwise);
           carrying.mendable.push_back({name, fits, otherwise});
         }
       });
  return carrying;
}

// Copies the rows, through a table of the new one's affinities that turns their values as the new table would, in the
// order in which they were written where the old table keeps one. False when the old table cannot be read.
bool Carry(sqlite3* connection, const std::string& table, const Carrying& carrying) {
  const std::string turned =
      fmt::format("INSERT INTO temp.carrying SELECT {} FROM old.{}", carrying.columns, Quoted(table));
  return Step(connection, "DROP TABLE IF EXISTS temp.carrying") &&
         Step(connection, fmt::format("CREATE TEMP TABLE carrying AS SELECT {} FROM main.{} WHERE 0", carrying.columns,
                                      Quoted(table))) &&
         (Step(connection, turned + " ORDER BY rowid") || Step(connection, turned)) &&
         Step(connection, fmt::format("INSERT OR REPLACE INTO main.{}({}) SELECT {} FROM temp.carrying WHERE 1{}"
                                      " ORDER BY rowid",
                                      Quoted(table), carrying.columns, carrying.carried, carrying.readable)) &&
         Step(connection, "DROP TABLE temp.carrying");
}

// Removes what refers to a row that is gone, as a friendship with an account that could not be read. False when SQLite
// refuses.
bool LeaveOutDangling(sqlite3* connection) {
  std::vector<std::pair<std::string, int64_t>> dangling;
  if (!Step(connection, "PRAGMA main.foreign_key_check", {},
            [&](sqlite3_stmt* row) { dangling.emplace_back(TextOf(row, 0), sqlite3_column_int64(row, 1)); })) {
    return false;
  }
  for (const auto& [table, shape] : SchemaShapes()) {
    for (const auto& [referring, rowid] : dangling) {
      if (referring == table &&
          !Step(connection, fmt::format("DELETE FROM main.{} WHERE rowid = CAST(?1 AS INTEGER)", Quoted(table)),
                std::to_string(rowid))) {
        return false;
      }
    }
  }
  return true;
}

// How many rows of each of the file's own tables hold what the server cannot read; the tables with none are left out.
std::map<std::string, int64_t> UnreadableRows(sqlite3* connection, const std::function<void()>& fail) {
  std::map<std::string, int64_t> found;
  for (const auto& [table, shape] : SchemaShapes()) {
    if (shape.kind != "table") continue;
    const Carrying carrying = CarryingOf(connection, table, "main");
    std::string readable = carrying.readable;
    for (const auto& [column, fits, otherwise] : carrying.mendable) {
      readable += fmt::format(" AND coalesce({}, 1)", fits);
    }
    if (readable.empty()) continue;
    int64_t count = 0;
    if (!Step(connection, fmt::format("SELECT count(*) FROM main.{} WHERE NOT (1{})", Quoted(table), readable), {},
              [&](sqlite3_stmt* row) { count = sqlite3_column_int64(row, 0); })) {
      fail();
    }
    if (count > 0) found[table] = count;
  }
  return found;
}

// Mends the rows that `UnreadableRows` found, inside the caller's transaction: a value that a column can do without
// becomes its default, or a null, one that has a stand-in that, and a row that lacks one that it needs is removed,
// with what refers to it.
void MendUnreadableRows(sqlite3* connection, const std::map<std::string, int64_t>& found,
                        const std::function<void()>& fail) {
  if (!Step(connection, "PRAGMA defer_foreign_keys = ON")) fail();
  for (const auto& [table, count] : found) {
    const Carrying carrying = CarryingOf(connection, table, "main");
    for (const auto& [column, fits, otherwise] : carrying.mendable) {
      if (!Step(connection, fmt::format("UPDATE OR REPLACE main.{0} SET {1} = {2} WHERE NOT coalesce({3}, 1)",
                                        Quoted(table), column, otherwise, fits))) {
        fail();
      }
    }
    if (!carrying.readable.empty() &&
        !Step(connection, fmt::format("DELETE FROM main.{} WHERE NOT (1{})", Quoted(table), carrying.readable))) {
      fail();
    }
  }
  if (!LeaveOutDangling(connection)) fail();
}

}  // namespace

std::map<std::string, int64_t> Database::CarryOver(const fs::path& from, const fs::path& to) {
  sqlite3* opened = nullptr;
  const int result = sqlite3_open_v2(to.c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
  const std::unique_ptr<sqlite3, decltype(&Close)> owner(opened, Close);
  sqlite3* connection = opened;
  const auto fail = [&] {
    throw DatabaseError(fmt::format("cannot carry over the rows of {}: {}", from.string(), sqlite3_errmsg(connection)));
  };
  if (result != SQLITE_OK) fail();
  sqlite3_busy_timeout(connection, kBusyMilliseconds);
  // The references are checked once all is copied, since a table may refer to one that comes after it.
  if (!Step(connection, "PRAGMA foreign_keys = OFF") || !Step(connection, "PRAGMA synchronous = FULL") ||
      !Step(connection, "ATTACH DATABASE ?1 AS old", from.string()) || !Step(connection, "BEGIN IMMEDIATE")) {
    fail();
  }
  std::map<std::string, int64_t> carried;
  try {
    for (const auto& [table, shape] : SchemaShapes()) {
      if (shape.kind != "table") continue;
      const Carrying carrying = CarryingOf(connection, table, "old");
      if (carrying.columns.empty()) continue;
      // A table that cannot be read is left behind, and the others are carried all the same.
      if (!Step(connection, "SAVEPOINT carrying")) fail();
      const bool copied = Carry(connection, table, carrying);
      if (!Step(connection, copied ? "RELEASE carrying" : "ROLLBACK TO carrying") ||
          (!copied && !Step(connection, "RELEASE carrying"))) {
        fail();
      }
    }
    // What refers to a row that was not carried, as a friendship with an account of a table that could not be read.
    if (!LeaveOutDangling(connection)) fail();
    for (const auto& [table, shape] : SchemaShapes()) {
      if (shape.kind != "table") continue;
      Step(connection, fmt::format("SELECT count(*) FROM main.{}", Quoted(table)), {},
           [&](sqlite3_stmt* row) { carried[table] = sqlite3_column_int64(row, 0); });
      if (carried[table] == 0) carried.erase(table);
    }
    if (!Step(connection, "COMMIT")) fail();
  } catch (...) {
    sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
  NoteCompletedWrite(to);
  sqlite3_exec(connection, "DETACH DATABASE old", nullptr, nullptr, nullptr);
  return carried;
}

void Database::Move(const fs::path& from, const fs::path& to) {
  try {
    fs::rename(from, to);
    NoteCompletedWrite(to);
  } catch (const fs::filesystem_error& error) {
    throw DatabaseError(fmt::format("cannot move {} to {}: {}", from.string(), to.string(), error.code().message()),
                        error.code());
  }
  Flush(to.parent_path(), O_RDONLY | O_DIRECTORY);
}

void Database::Open(const fs::path& file, int flags) {
  sqlite3* connection = nullptr;
  const int result = sqlite3_open_v2(file.c_str(), &connection, flags, nullptr);
  mStatements.clear();
  mConnection.reset(connection, Close);
  if (result != SQLITE_OK) Fail();
  sqlite3_busy_timeout(connection, kBusyMilliseconds);
  RunScript("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL");
}

// The file gets its name only when it is whole, so an empty one can be told from a new one: it has lost its players.
// Until then a crash leaves only the draft, which the next start removes; so the draft keeps no journal and waits for
// the disk once, before its rename, and once more for the rename.
void Database::Create(const fs::path& file) {
  const std::string draft = file.string() + ".new";
  try {
    fs::create_directories(file.parent_path());
    // The logs of a file that is gone belong to no file now.
    for (const std::string& leftover :
         {draft, draft + "-journal", file.string() + "-journal", file.string() + "-wal", file.string() + "-shm"}) {
      fs::remove(leftover);
    }
    Open(draft, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    fs::permissions(draft, fs::perms::owner_read | fs::perms::owner_write);
    RunScript("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF");
    RunScript(fmt::format("BEGIN; {} PRAGMA user_version = {}; COMMIT", kSchema, kSchemaVersion).c_str());
    Abandon();
    Flush(draft, O_RDONLY);
    fs::rename(draft, file);
    NoteCompletedWrite(file);
  } catch (const fs::filesystem_error& error) {
    throw DatabaseError(error.code().message(), error.code());
  }
  Flush(file.parent_path(), O_RDONLY | O_DIRECTORY);
}

void Database::UpgradeAndCheckTables() {
  // Immediate, so that a file whose writing another program holds is found here, and not by the first request that
  // writes.
  RunScript("BEGIN IMMEDIATE");
  try {
    const int64_t version = Scalar("PRAGMA user_version").AsInt64();
    // A file without a version, as one rebuilt from the statements that a dump of it gave, is this version's when it
    // has this version's tables, and damage otherwise: no upgrade is known for it.
    for (int64_t from = version < 1 ? kSchemaVersion : version; from < kSchemaVersion; ++from) {
      RunOnTheTables(kUpgrades[from - 1], fmt::format("the upgrade from version {}", from));
    }
    if (version != kSchemaVersion) RunScript(fmt::format("PRAGMA user_version = {}", kSchemaVersion).c_str());
    CheckTables();
    MendOrRefuseUnreadableRows();
    RunScript("COMMIT");
  } catch (...) {
    sqlite3_exec(mConnection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// A file of another program's that happens to carry a version number of this server's, or one whose tables were
// changed by hand, would fail at the first statement that meets what it lacks, again at every start.
void Database::CheckTables() {
  ShapeReader reader(mConnection.get(), [this] { Fail(); });
  const std::string departure = DepartureFromSchema(reader);
  if (!departure.empty()) throw ReshapedDatabaseError(fmt::format("its tables are not this server's: {}", departure));
}

void Database::MendOrRefuseUnreadableRows() {
  const auto fail = [this] { Fail(); };
  const std::map<std::string, int64_t> found = UnreadableRows(mConnection.get(), fail);
  if (found.empty()) return;
  std::string tally;
  for (const auto& [table, rows] : found) tally += fmt::format("{}{} {}", tally.empty() ? "" : ", ", table, rows);
  if (mUnreadable == Unreadable::Damage) {
    throw ReshapedDatabaseError(fmt::format("rows of its tables hold what the server cannot read: {}", tally));
  }
  MendUnreadableRows(mConnection.get(), found, fail);
  Log::Warning("The server mends the rows of its database that it could not read, leaving out what it must: {}", tally);
}

void Database::RunOnTheTables(const char* script, std::string_view what) {
  if (sqlite3_exec(mConnection.get(), script, nullptr, nullptr, nullptr) == SQLITE_OK) return;
  if ((sqlite3_extended_errcode(mConnection.get()) & kPrimaryCode) != SQLITE_ERROR) Fail();
  throw ReshapedDatabaseError(
      fmt::format("its tables are not this server's: {} fails ({})", what, sqlite3_errmsg(mConnection.get())));
}

void Database::CheckIntegrity() {
  // Reads every page, as a first query might not: a file cut short opens, and may even answer for its first pages.
  const std::string found = Scalar("PRAGMA integrity_check(1)").AsString();
  if (found != "ok") throw DamagedDatabaseError(fmt::format("its integrity check failed: {}", Unbroken(found)));
}

// Before the upgrade, which would take an older file's tables as its own.
void Database::CheckVersion() {
  const int64_t version = Scalar("PRAGMA user_version").AsInt64();
  if (version > kSchemaVersion) {
    throw NewerDatabaseError(
        fmt::format("its tables are of version {}, and this server knows those up to {}", version, kSchemaVersion));
  }
}

// SQLite opens a file that it may not write for reading alone, and says so only at the first change; the system says
// why.
void Database::CheckWritable(const fs::path& file) {
  if (sqlite3_db_readonly(mConnection.get(), "main") != 1) return;
  const int descriptor = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  const std::error_code cause(descriptor < 0 ? errno : EACCES, std::generic_category());
  if (descriptor >= 0) ::close(descriptor);
  throw BlockedDatabaseError(cause.message(), cause);
}

void Database::SetMergeOnClose(bool merge) {
  sqlite3_db_config(mConnection.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, merge ? 0 : 1, nullptr);
}

void Database::RunScript(const char* script) {
  if (sqlite3_exec(mConnection.get(), script, nullptr, nullptr, nullptr) != SQLITE_OK) Fail();
}

void Database::Fail() const {
  const std::string message = sqlite3_errmsg(mConnection.get());
  const int code = sqlite3_extended_errcode(mConnection.get()) & kPrimaryCode;
  const int systemError = sqlite3_system_errno(mConnection.get());
  const std::error_code cause = systemError != 0      ? std::error_code(systemError, std::generic_category())
                                : code == SQLITE_FULL ? std::make_error_code(std::errc::no_space_on_device)
                                                      : std::error_code();
  if (code == SQLITE_FULL) throw DiskFullError(message, cause);
  if (code == SQLITE_READONLY) throw ReadOnlyError(message, cause);
  if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB) throw DamagedDatabaseError(message, cause);
  if (code == SQLITE_CANTOPEN || code == SQLITE_PERM) throw BlockedDatabaseError(message, cause);
  if (code == SQLITE_BUSY) {
    throw HeldDatabaseError(message, std::make_error_code(std::errc::device_or_resource_busy));
  }
  throw DatabaseError(message, cause);
}

void Database::Abandon() {
  mStatements.clear();
  mConnection.reset();
}

std::vector<Value> Database::Rows(Sql sql, Parameters parameters) {
  sqlite3_stmt*& statement = mStatements[sql.text];
  if (!statement && sqlite3_prepare_v3(mConnection.get(), sql.text, -1, SQLITE_PREPARE_PERSISTENT, &statement,
                                       nullptr) != SQLITE_OK) {
    Fail();
  }
  // Ready for the next time, and holding no parameter of this one.
  const auto reset = [](sqlite3_stmt* used) {
    sqlite3_reset(used);
    sqlite3_clear_bindings(used);
  };
  const std::unique_ptr<sqlite3_stmt, decltype(reset)> owner(statement, reset);
  for (int index = 1; const Value& parameter : parameters) {
    if (Bind(statement, index++, parameter) != SQLITE_OK) Fail();
  }

  std::vector<Value> rows;
  int result = 0;
  while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
    Value& row = rows.emplace_back();
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      row.Set(sqlite3_column_name(statement, column), ReadColumn(statement, column));
    }
  }
  if (result != SQLITE_DONE) Fail();
  return rows;
}

int Database::Run(Sql sql, Parameters parameters) {
  Rows(sql, parameters);
  return sqlite3_changes(mConnection.get());
}

Value Database::Row(Sql sql, Parameters parameters) {
  std::vector<Value> rows = Rows(sql, parameters);
  return rows.empty() ? Value() : std::move(rows.front());
}

std::vector<Value> Database::Column(Sql sql, Parameters parameters) {
  std::vector<Value> rows = Rows(sql, parameters);
  for (Value& row : rows) row = std::move(row.EditMap().front().value);
  return rows;
}

Value Database::Scalar(Sql sql, Parameters parameters) {
  std::vector<Value> column = Column(sql, parameters);
  return column.empty() ? Value() : std::move(column.front());
}

void Database::Transact(const std::function<void()>& work) {
  RunScript(mAccess == Access::Writes ? "BEGIN IMMEDIATE" : "BEGIN");
  try {
    const int64_t changesBefore = sqlite3_total_changes64(mConnection.get());
    work();
    const bool changed = sqlite3_total_changes64(mConnection.get()) != changesBefore;
    // As SQLite on a full disk: a transaction that has changed nothing writes nothing, and ends well.
    if (SimulatedDiskFailure() && changed) throw DiskFullError("database or disk is full");
    RunScript("COMMIT");
    if (changed) NoteCompletedWrite(mFile);
  } catch (...) {
    // Fails when SQLite has rolled back by itself.
    sqlite3_exec(mConnection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void Database::Attempt(const std::function<void()>& work) {
  Run("SAVEPOINT attempt");
  try {
    work();
  } catch (...) {
    sqlite3_exec(mConnection.get(), "ROLLBACK TO attempt", nullptr, nullptr, nullptr);
    // SQLite may have undone the whole transaction by itself, and its statements would then run each alone.
    if (sqlite3_get_autocommit(mConnection.get())) throw DatabaseError("the transaction was undone");
    Run("RELEASE attempt");
    throw;
  }
  Run("RELEASE attempt");
}

}  // namespace jorvel::server
