/*
 * Keeps best scores and achievement progress in a SQLite file. The constructor opens the file and
 * creates the tables, so the other methods can assume they exist. Each query follows one path:
 * Prepare compiles the SQL, values are bound to its numbered parameters, and sqlite3_step runs it
 * until SQLITE_DONE. Whether a report replaces the stored value is decided inside the SQL, not by
 * reading first. Any other result code ends in an exception.
 */
#include "engine/services/ScoreDatabase.h"

#include <sqlite3.h>

#include <stdexcept>

namespace engine {

namespace {

constexpr int kBusyTimeout = 2000;  // ms; only matters if a tool has the file open

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the string need not outlive the call.
  // Parameter indices start at 1, matching ?1 in the SQL.
  sqlite3_bind_text(statement, index, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

// sqlite3_close refuses to close while a statement is still open. Statements here are locals of
// the methods, so they are finalized before db_ goes.
void ScoreDatabase::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close(db); }
void ScoreDatabase::FinalizeStatement::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

ScoreDatabase::ScoreDatabase(std::filesystem::path file) : file_(std::move(file)) {
  std::error_code ignored;
  // A folder that cannot be created is not reported here; opening the file then fails and gives
  // the error.
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ignored);
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite usually hands back a handle even when opening fails. Owning it before the check lets
  // Fail read its message and has it closed as the exception unwinds.
  db_.reset(raw);
  if (rc != SQLITE_OK) Fail("cannot open");
  sqlite3_busy_timeout(db_.get(), kBusyTimeout);
  Execute("PRAGMA journal_mode=WAL");
  Execute("PRAGMA synchronous=FULL");
  Execute(
      "CREATE TABLE IF NOT EXISTS scores ("
      " player TEXT NOT NULL, leaderboard TEXT NOT NULL, score INTEGER NOT NULL, reported TEXT NOT NULL,"
      " PRIMARY KEY (player, leaderboard))");
  Execute(
      "CREATE TABLE IF NOT EXISTS achievements ("
      " player TEXT NOT NULL, id TEXT NOT NULL, percent REAL NOT NULL, reported TEXT NOT NULL,"
      " PRIMARY KEY (player, id))");
}

ScoreDatabase::~ScoreDatabase() = default;

// Reads the connection's latest error, so call it before any other SQLite call on db_. A null db_
// means SQLite could not allocate the handle.
void ScoreDatabase::Fail(const std::string& operation) const {
  const char* message = db_ ? sqlite3_errmsg(db_.get()) : "out of memory";
  throw std::runtime_error(file_.string() + ": " + operation + ": " + message);
}

void ScoreDatabase::Execute(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
    // The message is copied first because sqlite3_free releases the buffer it lives in.
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(file_.string() + ": cannot prepare the database: " + message);
  }
}

ScoreDatabase::Statement ScoreDatabase::Prepare(const char* sql) const {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr) != SQLITE_OK) Fail("cannot prepare a query");
  return Statement(raw);
}

void ScoreDatabase::ReportScore(const std::string& player, const std::string& leaderboard, std::int64_t score,
                                bool higherIsBetter) {
  // The two texts differ only in the final comparison. With 500 stored and higherIsBetter,
  // reporting 400 fails the WHERE, so score and time both stay and the step still ends in
  // SQLITE_DONE. An equal score also keeps its earlier time.
  Statement s = Prepare(
      higherIsBetter ? "INSERT INTO scores (player, leaderboard, score, reported) VALUES (?1, ?2, ?3, datetime('now'))"
                       " ON CONFLICT (player, leaderboard) DO UPDATE SET score = excluded.score,"
                       " reported = excluded.reported WHERE excluded.score > scores.score"
                     : "INSERT INTO scores (player, leaderboard, score, reported) VALUES (?1, ?2, ?3, datetime('now'))"
                       " ON CONFLICT (player, leaderboard) DO UPDATE SET score = excluded.score,"
                       " reported = excluded.reported WHERE excluded.score < scores.score");
  BindText(s.get(), 1, player);
  BindText(s.get(), 2, leaderboard);
  sqlite3_bind_int64(s.get(), 3, score);
  if (sqlite3_step(s.get()) != SQLITE_DONE) Fail("cannot keep a score");
}

std::vector<ScoreDatabase::Score> ScoreDatabase::TopScores(const std::string& leaderboard, int limit,
                                                           bool higherIsBetter) const {
  // Equal scores are ordered by report time, earliest first; datetime('now') counts whole seconds.
  Statement s = Prepare(
      higherIsBetter ? "SELECT player, score FROM scores WHERE leaderboard = ?1 ORDER BY score DESC, reported LIMIT ?2"
                     : "SELECT player, score FROM scores WHERE leaderboard = ?1 ORDER BY score ASC, reported LIMIT ?2");
  BindText(s.get(), 1, leaderboard);
  sqlite3_bind_int(s.get(), 2, limit);
  std::vector<Score> scores;
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    // The column pointer is valid only until the next step, so the text is copied into the Score
    // at once.
    const auto* player = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    scores.push_back({player ? player : "", sqlite3_column_int64(s.get(), 1)});
  }
  if (rc != SQLITE_DONE) Fail("cannot read the scores");
  return scores;
}

void ScoreDatabase::ReportAchievement(const std::string& player, const std::string& id, double percent) {
  Statement s = Prepare(
      "INSERT INTO achievements (player, id, percent, reported) VALUES (?1, ?2, ?3, datetime('now'))"
      " ON CONFLICT (player, id) DO UPDATE SET percent = excluded.percent, reported = excluded.reported"
      " WHERE excluded.percent > achievements.percent");
  BindText(s.get(), 1, player);
  BindText(s.get(), 2, id);
  sqlite3_bind_double(s.get(), 3, percent);
  if (sqlite3_step(s.get()) != SQLITE_DONE) Fail("cannot keep an achievement");
}

std::vector<AchievementProgress> ScoreDatabase::Achievements(const std::string& player) const {
  // An update through ON CONFLICT keeps the row's rowid, so later progress does not move an
  // achievement from its first-reported place.
  Statement s = Prepare("SELECT id, percent FROM achievements WHERE player = ?1 ORDER BY rowid");
  BindText(s.get(), 1, player);
  std::vector<AchievementProgress> list;
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    const auto* id = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    list.push_back({id ? id : "", sqlite3_column_double(s.get(), 1)});
  }
  if (rc != SQLITE_DONE) Fail("cannot read the achievements");
  return list;
}

}  // namespace engine
