/*
 * Keeps text values by key in one SQLite table, with changes committed to a synced write-ahead
 * log. The constructor runs TryOpen; if that reports damage, the files are renamed aside, the copy
 * made by Backup is put in their place when it passes its check, and TryOpen runs a second and
 * last time. Get, Set, DeleteAll and Flush then reuse the statements TryOpen prepared, and each
 * use must leave its statement reset. Their SQLite errors go through Fail, which logs one line and
 * throws StoreError.
 */
#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"
#include "engine/store/StoreError.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPage.h"
#endif

namespace engine {

namespace {

constexpr const char* kStoreFileName = "store.sqlite3";
constexpr int kBusyTimeout = 2000;  // ms; only matters if a tool has the file open

// The files SQLite may keep beside the database; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// Backup writes this copy and RestoreBackup reads it. It is not among the companions, so setting
// damaged files aside leaves it in place.
constexpr const char* kBackupSuffix = ".backup";

// In a browser the files live in the page's memory: each change also goes on to the
// browser's persistent storage, so closing the tab loses nothing.
void WrittenThrough() {
#ifdef __EMSCRIPTEN__
  WebPage::PersistUserData();
#endif
}

bool IsDamage(int code) {
  // Extended codes carry the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
  // 0xff is 11, SQLITE_CORRUPT.
  const int primary = code & 0xff;
  // SQLITE_ERROR at the first reads: a format this SQLite cannot read, a schema it cannot parse.
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR ||
         primary == SQLITE_READONLY;
}



// SQLite's messages can span lines; each failure is to stay one line in the log.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// The stamp has no colons or spaces, so it can be part of a file name, and takes 16 characters
// plus the terminator.
std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
  return buffer;
}

// Appends to the whole name instead of replacing the extension: store.sqlite3 with -wal becomes
// store.sqlite3-wal, the name SQLite itself uses.
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += std::string(suffix);
  return result;
}

// Runs one statement to the end, keeping the first column of every row.
int RunCollecting(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  // Rows are added to what the vector already holds, so a caller that looks at the front row
  // clears it first. A NULL column is kept as an empty text. The statement is finalized after a
  // failed step too, and the step's code is the one returned.
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    rows.emplace_back(text ? text : "");
  }
  sqlite3_finalize(raw);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Whether a database file is whole, by SQLite's full check (which also sees
// keys out of order inside a page).
bool PassesIntegrityCheck(sqlite3* db, std::string& problem) {
  std::vector<std::string> rows;
  const int rc = RunCollecting(db, "PRAGMA integrity_check", rows);
  if (rc != SQLITE_OK) {
    problem = OneLine(sqlite3_errmsg(db));
    return false;
  }
  // A whole database answers with the single row "ok"; otherwise the rows describe problems, and
  // the first one is reported.
  if (rows.size() == 1 && rows.front() == "ok") return true;
  problem = OneLine(rows.empty() ? "integrity check gave no answer" : "integrity check: " + rows.front());
  return false;
}

// Binds a text without copying it; the statement is reset and its bindings
// cleared before the text can go away.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  if (text.size() > static_cast<size_t>(INT_MAX)) return SQLITE_TOOBIG;
  // An empty view may have a null data pointer, which SQLite would bind as NULL rather than as an
  // empty text; the literal "" avoids that.
  return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                           SQLITE_STATIC);
}

// Declared before the first bind, so the statement is reset on every way out, a throw from Fail
// included. A statement left unreset could hold its read transaction open and could not be bound
// again.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

}  // namespace

void KeyValueStore::CloseDatabase::operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
void KeyValueStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

// Ends with an open, checked store or throws StoreError. Damage alone does not throw: it costs the
// current contents, replaced by the last backup or by an empty store, and is logged. TryOpen
// throws for failures that are not damage, which leaves the files where they are.
KeyValueStore::KeyValueStore(std::filesystem::path storeFile) : file(std::move(storeFile)) {
  if (file.has_parent_path()) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
      const std::string line =
          "store " + file.string() + ": cannot create folder " + file.parent_path().string() + ": " + error.message();
      Log::Error(line);
      throw StoreError(line);
    }
  }
  std::string damage;
  if (TryOpen(damage) == OpenResult::Ready) return;
  // Closing would otherwise fold the log into the damaged file and delete it; keep both as found.
  if (db) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Close();
  const std::string report = SetAsideDamagedFiles(damage);
  std::string restored;
  // When this is false, the text is either empty (there was no copy) or ends in a comma and a
  // space, so the log line reads on into "starting an empty store".
  const bool fromBackup = RestoreBackup(restored);
  Log::Error("store " + file.string() + ": damaged (" + damage + "); " + report + ", " +
             (fromBackup ? "restored the last good copy (" + restored + ")" : restored + "starting an empty store"));
  if (TryOpen(damage) == OpenResult::Ready) return;
  const std::string line = "store " + file.string() + ": fresh store is damaged too (" + damage + ")";
  Log::Error(line);
  throw StoreError(line);
}

KeyValueStore::~KeyValueStore() = default;
KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;
KeyValueStore& KeyValueStore::operator=(KeyValueStore&&) noexcept = default;

std::filesystem::path KeyValueStore::DefaultPath(const AppName& app) {
  // A non-empty DATA_DIR is used as the folder directly, so DataFolder::User, with its moving of
  // old files, is not called.
  if (const std::string dir = app.Environment("DATA_DIR"); !dir.empty()) return std::filesystem::path(dir) / kStoreFileName;
  return DataFolder::User(app.folder, kStoreFileName) / kStoreFileName;
}

// Returns Damaged, with the reason in `damage`, for a file that should be set aside, and throws
// for other failures. The statements are prepared last, once the table is known to have the
// expected shape. On Damaged the handle may still be open; the constructor closes it.
KeyValueStore::OpenResult KeyValueStore::TryOpen(std::string& damage) {
  std::error_code sizeError;
  if (std::filesystem::exists(file) && std::filesystem::file_size(file, sizeError) == 0 && !sizeError) {
    // An emptied file lost everything, unless its log still holds the data.
    const std::filesystem::path log = WithSuffix(file, "-wal");
    if (!std::filesystem::exists(log) || std::filesystem::file_size(log, sizeError) == 0) {
      damage = "the file is empty";
      return OpenResult::Damaged;
    }
  }
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db.reset(raw);  // a handle comes back even when opening fails, and must be closed
  if (rc != SQLITE_OK) Fail("open", rc);
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeout);
  // SQLite falls back to read-only when it may not write the file, and still reports success, so
  // this has to be asked separately.
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    damage = "the file opens read-only";
    return OpenResult::Damaged;
  }

  // SQLite reads the file lazily, so damage shows up here, at the first use.
  const auto step = [&](const char* sql, std::vector<std::string>& rows, std::string_view operation) {
    const int code = RunCollecting(db.get(), sql, rows);
    if (code == SQLITE_OK) return true;
    if (!IsDamage(code)) Fail(operation, code);
    damage = OneLine(sqlite3_errmsg(db.get()));
    return false;
  };
  std::vector<std::string> rows;
  if (!step("PRAGMA schema_version", rows, "first read")) return OpenResult::Damaged;
  if (!PassesIntegrityCheck(db.get(), damage)) return OpenResult::Damaged;
  // The schema version is still the front row; without clearing, it would be taken for the journal
  // mode.
  rows.clear();
  if (!step("PRAGMA journal_mode=WAL", rows, "switch to WAL mode")) return OpenResult::Damaged;
  if (rows.empty() || rows.front() != "wal") {
    const std::string line = "store " + file.string() + ": cannot use WAL mode (journal mode stays \"" +
                             (rows.empty() ? std::string() : rows.front()) + "\")";
    Log::Error(line);
    throw StoreError(line);
  }
  if (!step("PRAGMA synchronous=FULL", rows, "set synchronous=FULL")) return OpenResult::Damaged;
  if (!step("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID", rows,
            "create table"))
    return OpenResult::Damaged;
  rows.clear();
  // CREATE TABLE IF NOT EXISTS accepts a table kv of any shape. Comparing the column names in
  // order catches one that the statements below could not use.
  if (!step("SELECT group_concat(name) FROM pragma_table_info('kv')", rows, "read the table's shape"))
    return OpenResult::Damaged;
  if (rows.empty() || rows.front() != "key,value") {
    damage = "the table kv has the wrong shape (" + (rows.empty() ? std::string() : rows.front()) + ")";
    return OpenResult::Damaged;
  }

  getStatement = Prepare("SELECT value FROM kv WHERE key = ?1");
  setStatement = Prepare("INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  deleteAllStatement = Prepare("DELETE FROM kv");
  checkpointStatement = Prepare("PRAGMA wal_checkpoint(TRUNCATE)");
  return OpenResult::Ready;
}

// Statements go before the connection: sqlite3_close_v2 puts off the real closing while any are
// left, and the files would still be open when they are renamed.
void KeyValueStore::Close() {
  getStatement.reset();
  setStatement.reset();
  deleteAllStatement.reset();
  checkpointStatement.reset();
  db.reset();
}

std::string KeyValueStore::SetAsideDamagedFiles(const std::string& damage) {
  std::filesystem::path aside = WithSuffix(file, ".damaged-" + UtcStamp());
  // A second damaged store within the same second gets "-2" after the stamp, the next "-3", so an
  // earlier copy is not overwritten.
  for (int n = 2; std::filesystem::exists(aside); ++n) aside = WithSuffix(file, ".damaged-" + UtcStamp() + "-" + std::to_string(n));

  // The companions follow the main file's new name, so SQLite can still open the copy whole.
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moves{{file, aside}};
  for (const char* suffix : kCompanionSuffixes)
    if (std::filesystem::exists(WithSuffix(file, suffix))) moves.emplace_back(WithSuffix(file, suffix), WithSuffix(aside, suffix));
  // The main file goes first. A failed rename throws, because a new store must not be started on
  // top of files still in place.
  for (const auto& [from, to] : moves) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error) {
      const std::string line = "store " + file.string() + ": damaged (" + damage + ") and cannot be set aside: " +
                               from.string() + ": " + error.message();
      Log::Error(line);
      throw StoreError(line);
    }
  }
  return "set aside as " + aside.string();
}

std::filesystem::path KeyValueStore::BackupFile() const { return WithSuffix(file, kBackupSuffix); }

// False with `restored` untouched means there is no copy; false with a text means there is one
// that cannot be used. The copy is checked before it is put in place and stays where it is, so it
// can serve again.
bool KeyValueStore::RestoreBackup(std::string& restored) {
  const std::filesystem::path backup = BackupFile();
  if (!std::filesystem::exists(backup)) return false;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(backup.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  Database copy(raw);
  std::string problem;
  if (rc != SQLITE_OK || !PassesIntegrityCheck(copy.get(), problem)) {
    restored = "the copy " + backup.string() + " is damaged too (" + (problem.empty() ? sqlite3_errstr(rc) : problem) +
               "), ";
    return false;
  }
  // Closes the copy before its file is read by copy_file.
  copy.reset();
  std::error_code error;
  std::filesystem::copy_file(backup, file, std::filesystem::copy_options::overwrite_existing, error);
  if (error) {
    restored = "the copy " + backup.string() + " cannot be restored (" + error.message() + "), ";
    return false;
  }
  restored = "from " + backup.string();
  return true;
}

// Copies the open database into a "-new" file, which takes the backup's name only when complete. A
// failure on the way is logged instead of thrown, and the previous backup stays, since the rename
// is the only step that replaces it.
void KeyValueStore::Backup() {
  if (!db) Fail("backup of a closed store", SQLITE_MISUSE);
  const std::filesystem::path backup = BackupFile();
  const std::filesystem::path fresh = WithSuffix(backup, "-new");
  std::error_code ignored;
  // A leftover from an interrupted backup would otherwise be opened as the destination.
  std::filesystem::remove(fresh, ignored);
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(fresh.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Database copy(raw);
  if (rc == SQLITE_OK) {
    // The copy is written whole and synced before it takes the old copy's name.
    sqlite3_exec(copy.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_backup* job = sqlite3_backup_init(copy.get(), "main", db.get(), "main");
    if (!job) {
      rc = sqlite3_errcode(copy.get());
    } else {
      // -1 copies all remaining pages in one step. The job has to be finished in any case, to
      // release it.
      sqlite3_backup_step(job, -1);
      rc = sqlite3_backup_finish(job);
    }
  }
  // The message belongs to the handle, so it is taken before the handle is closed.
  const std::string why = rc == SQLITE_OK ? "" : OneLine(copy ? sqlite3_errmsg(copy.get()) : sqlite3_errstr(rc));
  copy.reset();
  if (rc == SQLITE_OK) std::filesystem::rename(fresh, backup, ignored);
  if (rc != SQLITE_OK || ignored) {
    std::filesystem::remove(fresh, ignored);
    Log::Error("store " + file.string() + ": no copy kept (" + (why.empty() ? ignored.message() : why) + ")");
  }
  WrittenThrough();
}

KeyValueStore::Statement KeyValueStore::Prepare(const char* sql) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  // Takes ownership before the check, so the throw from Fail leaks nothing.
  Statement statement(raw);
  if (rc != SQLITE_OK) Fail("prepare", rc);
  return statement;
}

// For statements that return no rows: a row counts as a failure here, which is why Flush steps its
// checkpoint itself.
void KeyValueStore::Run(sqlite3_stmt* statement, std::string_view operation) const {
  ResetOnExit reset{statement};
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) Fail(operation, rc);
}

// Never returns normally, so callers need no code after it. The handle's message is usually the
// more precise one; the general text for the code is added in brackets when the two differ.
// Without a handle, only the general text is available.
void KeyValueStore::Fail(std::string_view operation, int code) const {
  std::string reason = sqlite3_errstr(code);
  if (db) {
    const std::string message = sqlite3_errmsg(db.get());
    if (message != reason) reason = message + " (" + reason + ")";
  }
  const std::string line = "store " + file.string() + ": " + std::string(operation) + " failed: " + OneLine(reason);
  Log::Error(line);
  throw StoreError(line);
}

// A missing key and a key stored with an empty value both give an empty string.
std::string KeyValueStore::Get(std::string_view key) const {
  if (!db) Fail("get on a closed store", SQLITE_MISUSE);
  sqlite3_stmt* statement = getStatement.get();
  ResetOnExit reset{statement};
  if (const int rc = BindText(statement, 1, key); rc != SQLITE_OK) Fail("get", rc);
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) return {};
  if (rc != SQLITE_ROW) Fail("get \"" + std::string(key) + "\"", rc);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  // The length comes from SQLite rather than from a terminator, so a value with zero bytes inside
  // comes back whole. The string is built before `reset` runs, as resetting would invalidate
  // `text`.
  const int size = sqlite3_column_bytes(statement, 0);
  return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// Inserts the key or replaces its value, by the conflict clause of the statement. Outside any
// transaction the statement commits by itself, so the value is in the log when the step is done.
void KeyValueStore::Set(std::string_view key, std::string_view value) {
  if (!db) Fail("set on a closed store", SQLITE_MISUSE);
  sqlite3_stmt* statement = setStatement.get();
  ResetOnExit reset{statement};
  if (const int rc = BindText(statement, 1, key); rc != SQLITE_OK) Fail("set", rc);
  if (const int rc = BindText(statement, 2, value); rc != SQLITE_OK) Fail("set", rc);
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) Fail("set \"" + std::string(key) + "\"", rc);
  WrittenThrough();
}

void KeyValueStore::DeleteAll() {
  if (!db) Fail("delete all on a closed store", SQLITE_MISUSE);
  Run(deleteAllStatement.get(), "delete all");
  WrittenThrough();
}

// Moves the log's contents into the database file and cuts the log to zero length. Values do not
// depend on it to be kept.
void KeyValueStore::Flush() {
  if (!db) Fail("flush on a closed store", SQLITE_MISUSE);
  sqlite3_stmt* statement = checkpointStatement.get();
  ResetOnExit reset{statement};
  int rc;
  // The checkpoint answers with a row whose first column is 1 when it was blocked. That is no
  // error code, so it is remembered while stepping on to the end and only logged.
  bool busy = false;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) busy = busy || sqlite3_column_int(statement, 0) != 0;
  if (rc != SQLITE_DONE) Fail("flush", rc);
  // Another reader held the log; nothing is lost, as every value is already in the durable log.
  if (busy) Log::Error("store " + file.string() + ": flush left part of the log in place (another reader has the file open)");
  WrittenThrough();
}

}  // namespace engine
