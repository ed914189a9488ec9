#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/GameServices.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// This machine's leaderboards and achievements: one SQLite database (WAL,
// synchronous=FULL, like the store) holding each player's best score per
// leaderboard and each player's achievements with their percent complete.
// Every value goes in through bound parameters. A report keeps the better of
// the stored and the reported value, so reporting again is harmless.
//
// Failures throw std::runtime_error with one line naming the file.
// Main thread only.
class ScoreDatabase {
 public:
  struct Score {
    std::string player;
    std::int64_t score = 0;
  };

  explicit ScoreDatabase(std::filesystem::path file);
  ~ScoreDatabase();
  ScoreDatabase(const ScoreDatabase&) = delete;
  ScoreDatabase& operator=(const ScoreDatabase&) = delete;

  void ReportScore(const std::string& player, const std::string& leaderboard, std::int64_t score, bool higherIsBetter);
  // The best scores of a leaderboard, best first, at most `limit`.
  std::vector<Score> TopScores(const std::string& leaderboard, int limit, bool higherIsBetter) const;

  void ReportAchievement(const std::string& player, const std::string& id, double percent);
  // The player's achievements in the order first reported.
  std::vector<AchievementProgress> Achievements(const std::string& player) const;

  const std::filesystem::path& File() const { return file_; }

 private:
  struct CloseDatabase {
    void operator()(sqlite3* db) const;
  };
  struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

  Statement Prepare(const char* sql) const;
  void Execute(const char* sql);
  [[noreturn]] void Fail(const std::string& operation) const;

  std::filesystem::path file_;
  std::unique_ptr<sqlite3, CloseDatabase> db_;
};

}  // namespace engine
