#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// A leaderboard as the app registers it. `id` is the app's own identifier;
// the two store identifiers belong to the phone platforms' services.
struct LeaderboardDescriptor {
  std::string id;
  std::string description;
  std::string gameCenterId;
  std::string googlePlayId;
  int decimalPlaces = 0;       // scores are whole numbers
  bool higherIsBetter = true;  // sort order: descending
};

struct AchievementDescriptor {
  std::string id;
  std::string name;
  std::string description;
  double completedAtPercent = 100;
  bool incremental = false;
  std::string gameCenterId;
  std::string googlePlayId;
};

// Everything the game registers at start-up.
struct ScoreServiceDescriptor {
  std::vector<LeaderboardDescriptor> leaderboards;
  std::vector<AchievementDescriptor> achievements;
  bool retrieveUserName = true;
};

struct AchievementProgress {
  std::string id;
  double percentComplete = 0;
};

// Where a "rate this game" request goes: the stores' pages where there are
// stores, the maker's web address where there are none (the desktop).
struct ReviewSettings {
  std::string webAddress;
  std::string appStoreId;
  std::string googlePlayId;
};

// A picture with texts for the platform's share sheet.
struct SharedPicture {
  std::vector<std::uint8_t> png;  // PNG file bytes
  std::string fileName;           // without extension
  std::string text;
  std::string title;
  std::string description;
};

// The words of pages the game shows itself (platforms with pages of their own
// ignore them): in the player's language, with each leaderboard's and
// achievement's shown name and description by id.
struct PageTexts {
  struct Entry {
    std::string id, name, description;
  };
  std::string achievementsTitle = "Achievements";
  std::string unlocked = "Unlocked";
  std::string locked = "Locked";
  std::string noScores = "No scores yet";
  std::string close = "Tap to close";
  // Ids absent here show their registered texts.
  std::vector<Entry> leaderboards;
  std::vector<Entry> achievements;
};

// The platform's game services: sign-in, the leaderboards and achievements,
// their pages, the review page and the share sheet.
//
// Every operation with a callback answers exactly once, on the main thread, at
// the start of a later frame (never inside the call): the runner calls Poll()
// before each frame. A failure answers (false, message); a success (true, "").
// Operations that need a signed-in player answer a failure when there is none.
class GameServices {
 public:
  using Answer = std::function<void(bool succeeded, const std::string& errorMessage)>;
  using AchievementsAnswer = std::function<void(const std::vector<AchievementProgress>& achievements, bool succeeded,
                                                const std::string& errorMessage)>;

  virtual ~GameServices() = default;

  virtual void Initialise(const ScoreServiceDescriptor& descriptor, Answer answer) = 0;
  virtual void Authenticate(Answer answer) = 0;
  // True from the delivery of a successful Authenticate answer on.
  virtual bool IsAuthenticated() const = 0;
  // The signed-in player's name; "" when nobody is signed in.
  virtual std::string UserName() const = 0;

  virtual void RequestAchievements(AchievementsAnswer answer) = 0;
  virtual void ReportScore(const std::string& leaderboardId, std::int64_t score, Answer answer) = 0;
  virtual void ReportAchievement(const std::string& achievementId, double percent, Answer answer) = 0;
  virtual void ShowLeaderboard(const std::string& leaderboardId, Answer answer) = 0;
  virtual void ShowAchievements(Answer answer) = 0;
  // The texts the next pages show. Does nothing where pages are the platform's.
  virtual void SetPageTexts(const PageTexts& texts) { (void)texts; }

  // Opens the review page; nothing is answered. False when nothing could be
  // opened (no address, no browser), so the game can say so.
  virtual bool OpenReviewPage(const ReviewSettings& settings) = 0;
  // A success answers, as its message, where the picture was kept when the
  // platform keeps it somewhere the player can find ("" otherwise).
  virtual void Share(const SharedPicture& picture, Answer answer) = 0;

  // Delivers the answers that are due. Main thread, once per frame.
  virtual void Poll() = 0;
};

}  // namespace engine
