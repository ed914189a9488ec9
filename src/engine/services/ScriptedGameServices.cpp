/*
 * Plays the part of a game service by logging each call and queueing an answer built from scripted
 * outcomes. The outcome is fixed when the call is made, while the callback runs only when Poll()
 * delivers the queue. Signing in therefore takes effect at delivery, and reports, pages and
 * achievement requests made before that are answered "not signed in". Successful achievement
 * reports feed the list that later requests return.
 */
#include "engine/services/ScriptedGameServices.h"

#include "engine/core/CallLog.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
std::string PercentText(double percent) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", percent);
  return text;
}
}  // namespace

void ScriptedGameServices::PostAnswer(const Answer& answer, const Outcome& outcome) {
  // Captured by copy, since the caller's objects may be gone and the scripted outcome changed by
  // the time this runs. An empty answer is allowed.
  answers_.Post([answer, outcome] {
    if (answer) answer(outcome.succeeded, outcome.succeeded ? "" : outcome.errorMessage);
  });
}

void ScriptedGameServices::Initialise(const ScoreServiceDescriptor& descriptor, Answer answer) {
  AppendToCallLog<std::string>(calls_, "Initialise " + std::to_string(descriptor.leaderboards.size()) + " " +
                   std::to_string(descriptor.achievements.size()));
  descriptor_ = descriptor;
  PostAnswer(answer, initialise_);
}

void ScriptedGameServices::Authenticate(Answer answer) {
  AppendToCallLog<std::string>(calls_, "Authenticate");
  const Outcome outcome = signIn_;
  // Captures this, so the service must still exist when the queue is delivered.
  answers_.Post([this, answer, outcome] {
    // The platform knows the player before it tells the game.
    if (outcome.succeeded) authenticated_ = true;
    if (answer) answer(outcome.succeeded, outcome.succeeded ? "" : outcome.errorMessage);
  });
}

void ScriptedGameServices::RequestAchievements(AchievementsAnswer answer) {
  AppendToCallLog<std::string>(calls_, "RequestAchievements");
  // Sign-in state and list are snapshots: a report made after this call but before Poll() is not
  // in the answer.
  const bool signedIn = authenticated_;
  const std::vector<AchievementProgress> list = earned_;
  answers_.Post([answer, signedIn, list] {
    if (!answer) return;
    if (signedIn)
      answer(list, true, "");
    else
      answer({}, false, "not signed in");
  });
}

void ScriptedGameServices::ReportScore(const std::string& leaderboardId, std::int64_t score, Answer answer) {
  AppendToCallLog<std::string>(calls_, "ReportScore " + leaderboardId + " " + std::to_string(score));
  PostAnswer(answer, authenticated_ ? report_ : Outcome{false, "not signed in"});
}

void ScriptedGameServices::ReportAchievement(const std::string& achievementId, double percent, Answer answer) {
  AppendToCallLog<std::string>(calls_, "ReportAchievement " + achievementId + " " + PercentText(percent));
  const Outcome outcome = authenticated_ ? report_ : Outcome{false, "not signed in"};
  if (outcome.succeeded) {
    // Progress never falls: 50 followed by 30 stays 50. This happens at the call, before the
    // answer is delivered.
    auto it = std::find_if(earned_.begin(), earned_.end(), [&](const auto& a) { return a.id == achievementId; });
    if (it == earned_.end())
      earned_.push_back({achievementId, percent});
    else
      it->percentComplete = std::max(it->percentComplete, percent);
  }
  PostAnswer(answer, outcome);
}

void ScriptedGameServices::ShowLeaderboard(const std::string& leaderboardId, Answer answer) {
  AppendToCallLog<std::string>(calls_, "ShowLeaderboard " + leaderboardId);
  PostAnswer(answer, authenticated_ ? page_ : Outcome{false, "not signed in"});
}

void ScriptedGameServices::ShowAchievements(Answer answer) {
  AppendToCallLog<std::string>(calls_, "ShowAchievements");
  PostAnswer(answer, authenticated_ ? page_ : Outcome{false, "not signed in"});
}

bool ScriptedGameServices::OpenReviewPage(const ReviewSettings& settings) {
  AppendToCallLog<std::string>(calls_, "OpenReviewPage " + settings.webAddress);
  return !settings.webAddress.empty();
}

void ScriptedGameServices::Share(const SharedPicture& picture, Answer answer) {
  AppendToCallLog<std::string>(calls_, "Share " + picture.fileName);
  AppendToCallLog(shared_, picture, kSharedPicturesKept);
  // A default Outcome is a success, so sharing succeeds whether or not the player is signed in.
  PostAnswer(answer, Outcome{});
}

std::vector<std::string> ScriptedGameServices::ReportedAchievements() const {
  std::vector<std::string> ids;
  const std::string prefix = "ReportAchievement ";
  // The identifier lies between the prefix and the last space. In "ReportAchievement first_win 50"
  // the prefix is 18 long and the last space is at 27, giving 9 characters. Failed and repeated
  // reports are listed too.
  for (const std::string& call : calls_)
    if (call.starts_with(prefix)) ids.push_back(call.substr(prefix.size(), call.rfind(' ') - prefix.size()));
  return ids;
}

}  // namespace engine
