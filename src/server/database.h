// A connection to the server's one SQLite file. Statements are literals and values are always bound. One connection is
// not for several threads at once; several connections to the file are, one writing and any number only reading, since
// its log is written ahead: a reader sees what was committed when its transaction began, beside the writer.
#pragma once

#include <filesystem>
#include <map>
#include <system_error>
#include <unordered_map>
#include "engine/codec/record.h"

struct sqlite3;
struct sqlite3_stmt;

namespace jorvel::server {

class DatabaseError : public std::runtime_error {
 public:
  explicit DatabaseError(const std::string& message, std::error_code cause = {})
      : std::runtime_error(message), mCause(cause) {}

  // What the system said when one of its calls failed, as a folder that may not be written or a full disk does; empty
  // when none did.
  std::error_code cause() const { return mCause; }

 private:
  std::error_code mCause;
};

// The disk has no room for what a transaction writes. The transaction is undone, and the file is as it was.
class DiskFullError : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

// The file is of no use to this server: it is no database, it is cut short or scribbled over, it fails its integrity
// check, or its tables and their columns are not this server's. It was left as it was.
class DamagedDatabaseError : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

// Damage of the tables alone: the file is whole and passes its integrity check, but its tables, keys or views are not
// this server's (one was dropped or changed by hand, or the file is another program's). Its rows can still be read.
class ReshapedDatabaseError : public DamagedDatabaseError {
 public:
  using DamagedDatabaseError::DamagedDatabaseError;
};

// The file is a sound database of a newer version of the server, whose tables this one does not know. It was left as
// it was, for that version to use again.
class NewerDatabaseError : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

// The file cannot be opened for writing, though it may be sound: something else stands in its place, as a folder does,
// or the system refuses to write it. It was left as it was.
class BlockedDatabaseError : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

// Another program holds the file locked, reading and writing or writing alone, past the wait for it to let go: SQLite's
// lock, which any program that opens the file with SQLite takes. It may be sound, and was left as it was.
class HeldDatabaseError : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

// A statement that would change the database, run on a connection that only reads.
class ReadOnlyError : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

// Only a constant converts to this, so no text from outside can become part of a statement.
struct Sql {
  consteval Sql(const char* literal) : text(literal) {}
  const char* text;
};

// Every failure throws DatabaseError. While the engine simulates a full disk (engine/base/files.h), every statement
// that writes fails as on a full disk.
class Database {
 public:
  // Integers, texts and nulls, for ?1, ?2 and so on.
  using Parameters = std::initializer_list<Value>;

  enum class Access { Writes, Reads };

  // What a writing connection does with rows of a file that hold what the server cannot read (a word where a number
  // stands, a mail that is not JSON, as another program may have left): mends them as it opens the file, a value that
  // a column can do without becoming its default and a row that lacks one that it needs left out, with a warning; or
  // takes them for damage of the tables (ReshapedDatabaseError), for the caller to carry what can be read elsewhere.
  enum class Unreadable { Mended, Damage };

  // A writing connection makes the file when there is none; one that is there but damaged, newer, blocked or held is
  // never replaced: it throws DamagedDatabaseError, NewerDatabaseError, BlockedDatabaseError or HeldDatabaseError, and
  // the file and its logs are as they were, with no log beside it that it did not have (but for one that the program
  // holding it may have begun meanwhile, which is that program's). A reading connection needs the
  // file that a writing one has opened, and any statement that would change it throws ReadOnlyError.
  explicit Database(const std::filesystem::path& file, Access access = Access::Writes,
                    Unreadable unreadable = Unreadable::Mended);

  // Moves a file that no connection holds aside, with its logs, to a name beside it that no earlier copy has taken
  // (`server.damaged.sqlite3`, then `server.damaged-2.sqlite3`), and returns that name. The logs go first, so that a
  // crash half-way leaves none of them behind to be dropped as a new file is made.
  static std::filesystem::path SetAside(const std::filesystem::path& file);

  // Copies into `to`, a file just made, what can still be read in `from`, a file whose tables are not this version's
  // (ReshapedDatabaseError): of each of this version's tables that `from` has too, the columns that both have, all in
  // one transaction. A row that the new tables refuse (a null where none may be, one that refers to a row that was not
  // carried) or that the server could not read (a value of another type than its column's, a word where a number
  // stands, a mail that is not JSON) is left behind, and of two rows with one unique key the later is kept, as the
  // server's REPLACE would have kept it. `from` is read as SQLite reads it, which may change it (fold its log into it,
  // or give an empty file its first page): a copy, then. Returns how many rows each table holds then, for the tables
  // that got any.
  static std::map<std::string, int64_t> CarryOver(const std::filesystem::path& from, const std::filesystem::path& to);
  // Moves a file that no connection holds, and that has no logs, to `to` in one step, and waits for the folder.
  static void Move(const std::filesystem::path& from, const std::filesystem::path& to);

  // Returns the number of rows changed.
  int Run(Sql sql, Parameters parameters = {});
  // Each row is a map by column name.
  std::vector<Value> Rows(Sql sql, Parameters parameters = {});
  // The first row, or null.
  Value Row(Sql sql, Parameters parameters = {});
  // The first column of every row.
  std::vector<Value> Column(Sql sql, Parameters parameters = {});
  // The first column of the first row, or null.
  Value Scalar(Sql sql, Parameters parameters = {});
  bool Exists(Sql sql, Parameters parameters = {}) { return !Rows(sql, parameters).empty(); }

  // The columns must be named as the record's members are.
  template <class Record>
  std::vector<Record> Records(Sql sql, Parameters parameters = {}) {
    return FromValue<std::vector<Record>>(Rows(sql, parameters));
  }

  // What `work` changes is on the disk when this returns, and is undone if it throws. While the engine simulates a full
  // disk (engine/base/files.h), a transaction that changes anything fails as on a full disk, with DiskFullError. On a
  // reading connection, what `work` reads is all of one moment.
  void Transact(const std::function<void()>& work);
  // Inside a transaction: what `work` changes is undone if it throws, and the transaction goes on.
  void Attempt(const std::function<void()>& work);

 private:
  void Open(const std::filesystem::path& file, int flags);
  void Create(const std::filesystem::path& file);
  // All read only: the first looks at every page, the others that the file is of no newer version than this server's
  // and that it can be written.
  void CheckIntegrity();
  void CheckVersion();
  void CheckWritable(const std::filesystem::path& file);
  // Brings the tables of a file from an older version of the server up to date, and checks that they are then this
  // version's: its tables and views, with their columns, unique keys, references and queries. All in one transaction
  // that may write, undone when the check fails, so that a damaged file is left as it was, and a file that another
  // program is writing is found at once. A file of this version is only checked.
  void UpgradeAndCheckTables();
  void CheckTables();
  // Inside the transaction of the upgrade, once the tables are this version's.
  void MendOrRefuseUnreadableRows();
  // As RunScript, for statements that the file's own tables must take: a statement that they do not take is damage.
  void RunOnTheTables(const char* script, std::string_view what);
  // Whether the last connection to close folds the log into the file.
  void SetMergeOnClose(bool merge);
  void RunScript(const char* script);
  [[noreturn]] void Fail() const;
  // Closes the connection, so that the file is left as the constructor found it.
  void Abandon();

  Access mAccess = Access::Writes;
  Unreadable mUnreadable = Unreadable::Mended;
  std::filesystem::path mFile;
  std::shared_ptr<sqlite3> mConnection;
  // Prepared once, by the address of their text, and finalized with the connection.
  std::unordered_map<const char*, sqlite3_stmt*> mStatements;
};

}  // namespace jorvel::server
