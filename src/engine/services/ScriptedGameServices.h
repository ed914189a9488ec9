#pragma once
#include <string>
#include <vector>

#include "engine/services/AnswerQueue.h"
#include "engine/services/GameServices.h"

namespace engine {

// Headless game services whose outcomes a test scripts. Every call is kept in
// Calls() ("Initialise 1 14", "Authenticate", "ReportScore <id> <score>",
// "ReportAchievement <id> <percent>", "RequestAchievements",
// "ShowLeaderboard <id>", "ShowAchievements", "OpenReviewPage <web address>",
// "Share <file name>"); answers come at the next Poll() as on a device.
//
// By default everything succeeds and the player "Player" signs in. A
// successful report is remembered, so RequestAchievements lists it and a
// successful sign-in stays (IsAuthenticated) until SignOut().
class ScriptedGameServices final : public GameServices {
 public:
  struct Outcome {
    bool succeeded = true;
    std::string errorMessage;
  };

  void SetInitialiseOutcome(Outcome outcome) { initialise_ = std::move(outcome); }
  void SetSignInOutcome(Outcome outcome) { signIn_ = std::move(outcome); }
  // For scores and achievements alike.
  void SetReportOutcome(Outcome outcome) { report_ = std::move(outcome); }
  void SetPageOutcome(Outcome outcome) { page_ = std::move(outcome); }
  void SetUserName(std::string name) { userName_ = std::move(name); }
  void SignOut() { authenticated_ = false; }

  void Initialise(const ScoreServiceDescriptor& descriptor, Answer answer) override;
  void Authenticate(Answer answer) override;
  bool IsAuthenticated() const override { return authenticated_; }
  std::string UserName() const override { return authenticated_ ? userName_ : ""; }
  void RequestAchievements(AchievementsAnswer answer) override;
  void ReportScore(const std::string& leaderboardId, std::int64_t score, Answer answer) override;
  void ReportAchievement(const std::string& achievementId, double percent, Answer answer) override;
  void ShowLeaderboard(const std::string& leaderboardId, Answer answer) override;
  void ShowAchievements(Answer answer) override;
  bool OpenReviewPage(const ReviewSettings& settings) override;
  void Share(const SharedPicture& picture, Answer answer) override;
  void Poll() override { answers_.Deliver(); }

  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // Identifiers of the achievement reports made so far, in call order.
  std::vector<std::string> ReportedAchievements() const;
  const ScoreServiceDescriptor& Descriptor() const { return descriptor_; }
  // The newest shared pictures (each holds a whole PNG).
  const std::vector<SharedPicture>& SharedPictures() const { return shared_; }
  static constexpr std::size_t kSharedPicturesKept = 16;
  size_t PendingAnswers() const { return answers_.Pending(); }

 private:
  void PostAnswer(const Answer& answer, const Outcome& outcome);

  Outcome initialise_, signIn_, report_, page_;
  std::string userName_ = "Player";
  bool authenticated_ = false;
  ScoreServiceDescriptor descriptor_;
  std::vector<AchievementProgress> earned_;
  std::vector<std::string> calls_;
  std::vector<SharedPicture> shared_;
  AnswerQueue answers_;
};

}  // namespace engine
