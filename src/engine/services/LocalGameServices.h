#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/ObjectRef.h"
#include "engine/services/AnswerQueue.h"
#include "engine/services/GameServices.h"
#include "engine/services/ServicesPage.h"

namespace engine {

class ScoreDatabase;
class WebBrowser;
class World;

struct LocalGameServicesSettings {
  std::filesystem::path databaseFile;  // beside the store
  std::string playerName;              // who signs in
  std::filesystem::path sharedFolder;  // where shared pictures go (the user's pictures)
  PageStyle pageStyle;
  int leaderboardRows = 10;  // players listed on a leaderboard page
};

// Game services kept on this machine: the local player signs in, scores and
// achievements go into a ScoreDatabase, and the leaderboard and achievements
// pages are ServicesPage overlays in the attached world. The review page is
// the maker's web address in the browser; a shared picture is saved as
// <sharedFolder>/<file name>.png with its texts in <file name>.txt.
//
// Answers come at the next Poll(). A database that cannot be opened makes
// Initialise answer its error, so the game goes on without the services.
class LocalGameServices final : public GameServices {
 public:
  // `browser` may be null (the review page then opens nothing).
  LocalGameServices(LocalGameServicesSettings settings, WebBrowser* browser);
  ~LocalGameServices() override;
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  // Where pages open; until a world is attached, page requests fail.
  void AttachWorld(World* world) { world_ = world; }

  void Initialise(const ScoreServiceDescriptor& descriptor, Answer answer) override;
  void Authenticate(Answer answer) override;
  bool IsAuthenticated() const override { return authenticated_; }
  std::string UserName() const override { return authenticated_ ? settings_.playerName : ""; }
  void RequestAchievements(AchievementsAnswer answer) override;
  void ReportScore(const std::string& leaderboardId, std::int64_t score, Answer answer) override;
  void ReportAchievement(const std::string& achievementId, double percent, Answer answer) override;
  void ShowLeaderboard(const std::string& leaderboardId, Answer answer) override;
  void ShowAchievements(Answer answer) override;
  void SetPageTexts(const PageTexts& texts) override { texts_ = texts; }
  bool OpenReviewPage(const ReviewSettings& settings) override;
  void Share(const SharedPicture& picture, Answer answer) override;
  void Poll() override { answers_.Deliver(); }

  // The page open now, or nullptr.
  ServicesPage* OpenPage() const;

  // What the two pages list (for the pages and for tests).
  PageContent LeaderboardPage(const std::string& leaderboardId) const;
  PageContent AchievementsPage() const;

 private:
  void Reply(const Answer& answer, bool succeeded, std::string errorMessage);
  // "" when the request may go ahead, else why not.
  std::string Refusal() const;
  const LeaderboardDescriptor* FindLeaderboard(const std::string& id) const;
  const AchievementDescriptor* FindAchievement(const std::string& id) const;
  void ShowPage(const PageContent& content);
  // The shown name and description of a registered id.
  static const PageTexts::Entry* Shown(const std::vector<PageTexts::Entry>& entries, const std::string& id);

  LocalGameServicesSettings settings_;
  WebBrowser* browser_;
  World* world_ = nullptr;
  std::unique_ptr<ScoreDatabase> database_;
  std::string databaseError_;
  bool initialised_ = false;
  bool authenticated_ = false;
  ScoreServiceDescriptor descriptor_;
  PageTexts texts_;
  ObjectRef page_;
  AnswerQueue answers_;
};

}  // namespace engine
