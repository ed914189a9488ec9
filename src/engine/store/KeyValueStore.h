#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

#include "engine/core/AppName.h"

namespace engine {

// The player's persistent text key-value store: one SQLite database file in WAL
// mode with synchronous=FULL, so a value whose Set has returned survives a crash,
// a kill or a power cut.
//
// Opening checks the whole file (SQLite's integrity check). A damaged one (not
// a database, a format this SQLite cannot read, failing the check, emptied to
// zero bytes, a file that opens read-only, a table of the wrong shape) is
// reported in one Log::Error line, renamed aside with a ".damaged-<UTC time>"
// suffix together with its -wal and -shm files (never deleted), and replaced by
// the last good copy that Backup() kept ("<file>.backup", itself checked), or
// by a fresh empty store that the game then fills with its defaults. Any other
// failure (folder not creatable, disk full) is logged in one line and thrown as
// StoreError, from the constructor or from the operation that failed.
//
// Single-threaded: use it from the app's main thread only.
class KeyValueStore {
 public:
  // Opens or creates the store at `file`, creating its folders as needed.
  explicit KeyValueStore(std::filesystem::path file);
  ~KeyValueStore();
  KeyValueStore(KeyValueStore&&) noexcept;
  KeyValueStore& operator=(KeyValueStore&&) noexcept;
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // "<user data folder>/store.sqlite3": the app's user data folder (DataFolder::User,
  // which moves an older version's store there), or $<prefix>DATA_DIR when that is set
  // and not empty.
  static std::filesystem::path DefaultPath(const AppName& app);

  // The stored text, "" when the key is absent (an absent key and a stored ""
  // read the same).
  std::string Get(std::string_view key) const;
  // Stores `value` under `key` in its own transaction; durable when it returns.
  void Set(std::string_view key, std::string_view value);
  // Removes every entry.
  void DeleteAll();
  // Moves everything from the write-ahead log into the database file and empties
  // the log; for the moments the game goes to the background or quits.
  void Flush();
  // Keeps a consistent copy of the whole store beside it ("<file>.backup",
  // replaced atomically), for a damaged store to be restored from. For the
  // moments worth keeping: a level completed, the game quitting. A failure is
  // logged and leaves the previous copy in place.
  void Backup();
  std::filesystem::path BackupFile() const;

  const std::filesystem::path& File() const { return file; }

 private:
  struct CloseDatabase { void operator()(sqlite3* db) const; };
  struct FinalizeStatement { void operator()(sqlite3_stmt* statement) const; };
  using Database = std::unique_ptr<sqlite3, CloseDatabase>;
  using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

  enum class OpenResult { Ready, Damaged };
  OpenResult TryOpen(std::string& damage);
  // Moves the damaged files aside; the returned text says where, and whether
  // the last good copy took their place.
  std::string SetAsideDamagedFiles(const std::string& damage);
  bool RestoreBackup(std::string& restored);
  void Close();
  Statement Prepare(const char* sql);
  void Run(sqlite3_stmt* statement, std::string_view operation) const;
  [[noreturn]] void Fail(std::string_view operation, int code) const;

  std::filesystem::path file;
  // Declared before the statements so that they are finalized first.
  Database db;
  Statement getStatement;
  Statement setStatement;
  Statement deleteAllStatement;
  Statement checkpointStatement;
};

}  // namespace engine
