#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CallLog.h"
#include "engine/core/ObjectRef.h"
#include "engine/resources/JsonNode.h"
#include "engine/services/GameServices.h"
#include "game/core/Base.h"

namespace engine {
class DisplayControl;
class KeyValueStore;
class RecordingService;
class WebBrowser;
}  // namespace engine

namespace game {

class JSONManager;
class LanguageManager;
class Parameters;

// The game's one door to the platform (tag "PlatformManager"): the persisted
// values (SetValue / GetValue over the engine's key-value store); the score
// services (registration of the leaderboard and the achievements of the data
// tables, sign-in, reports, pages, and the re-report at sign-in of what the
// stored progress has earned); gameplay recording; the share post; the review
// page; the frame rate.
//
// The platform is the world's engine::Services (gameServices, recording,
// browser, display); a missing one is a platform without that service, and
// every call that needs it does nothing. Answers of the services come at the
// start of a later frame; each is logged ("Authenticated: True", "Report Score
// Done: False", ...) and otherwise ignored. A PlatformManager destroyed before
// an answer comes never hears it.
//
// When it starts: InitReferences, the frame rate (SetFrameRate), the upload
// subscription (InitRecordingEvents), and, once per object, RegisterData,
// which starts the sign-in chain.
class PlatformManager : public Base {
 public:
  // --- scene data ---
  std::string promoImage;    // sprite shared by the share post
  std::string webAddress;    // the maker's site: review page on the desktop, "VisitWebsite"
  std::string appStoreId;    // the game's App Store application id
  std::string googlePlayId;  // the game's Google Play application (bundle) id

  // --- made at start ---
  std::vector<engine::LeaderboardDescriptor> leaderboards;
  std::vector<engine::AchievementDescriptor> achievements;
  bool dataRegistered = false;

  static constexpr int kPromoImagePixels = 1024;  // longer side of the shared picture
  static constexpr const char* kShareFileName = "Nubbo";
  static constexpr const char* kReplayAchievement = "00000000-0000-0000-0000-000000000012";

  std::string_view TypeName() const override { return "PlatformManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;

  // --- persisted values ---
  void SetValue(std::string_view key, std::string_view value);
  // "" when absent.
  std::string GetValue(std::string_view key) const;
  // A stored counter; "" (absent) is 0, and so is anything but a whole number
  // (a store damaged outside the game), with one line in the log for that key.
  int StoredCount(const char* key) const;

  // The game identifier of the achievement or leaderboard at `index` (0 … 99):
  // "00000000-0000-0000-0000-" and the index padded with zeros to 12 digits.
  static std::string GameId(int index);

  // --- score services (only while signed in) ---
  // With the `leaderboards` switch of Parameters on.
  void ReportScore(int score, const std::string& leaderboardId);
  // At 100 percent, with the `achievements` switch of Parameters on.
  void ReportAchievement(const std::string& achievementId);
  void ShowLeaderboard(const std::string& leaderboardId);
  void ShowLeaderboards();
  void ShowAchievements();
  bool IsAuthenticated() const;

  void RegisterData();
  void CreateLeaderboards();
  engine::LeaderboardDescriptor CreateLeaderboard(const engine::JsonNode& node, int index) const;
  void CreateAchievements();
  engine::AchievementDescriptor CreateAchievement(const engine::JsonNode& node, int index) const;
  // Reports every achievement that the stored progress has earned, in index order.
  void ReportOfflineScores();

  // --- the services' answers ---
  void ScoreCreatedCallback(bool success, const std::string& errorMessage);
  void AuthenticateCallback(bool succeeded, const std::string& errorMessage);
  void RequestAchievementsCallback(const std::vector<engine::AchievementProgress>& list, bool succeeded,
                                   const std::string& errorMessage);
  void ShowNativePageCallback(bool succeeded, const std::string& errorMessage);
  void ReportScoreCallback(bool succeeded, const std::string& errorMessage);
  void ReportAchievementCallback(bool succeeded, const std::string& errorMessage);

  // --- recording: each asks the service first; nothing happens without support ---
  void StartRecording();
  void StopRecording();
  void PauseRecording();
  void ResumeRecording();
  void ResetRecording();
  // Attaches "level_num" and "score", then shows the sharing dialog.
  void ShowRecordingModal(int level, int score);
  void PlayLastRecording();
  void InitRecordingEvents();
  // A clip has been uploaded: "REPLAY" is stored and its achievement reported.
  void RecordingUploadDelegate(std::int64_t videoId);
  // Supported and able to record: the end-of-level dialog's share button.
  bool CanShareRecording() const;

  // --- sharing, review, web site, frame rate, screen ---
  // The promotional picture as PNG with the localised share texts.
  void SharePost();
  void RateApp();
  // Opens `webAddress` in the system browser.
  void VisitWebsite();
  void SetFrameRate();
  // Screen width in inches (pixels over dots per inch).
  float GetScreenWidth() const;

  // The service operations called lately (the newest few thousand), oldest first, whether or not it
  // reached a service ("ReportScore 1500 <id>", "ReportAchievement <id>",
  // "StartRecording", "SetFrameRate", ...): lets tests check the callers.
  const std::vector<std::string>& Requests() const { return requests; }
  void ClearRequests() { requests.clear(); }

 private:
  void InitReferences();
  void Request(std::string line) { engine::AppendToCallLog(requests, std::move(line)); }
  void DebugRecording(std::string_view line) const;
  engine::KeyValueStore& Store() const;
  engine::GameServices* ScoreServices() const;
  engine::RecordingService* Recording() const;
  // Whether the parameters' switch is on (off when there are no parameters).
  bool SwitchOn(bool Parameters::*field) const;
  // An answer that reaches this component only while it lives.
  engine::GameServices::Answer Answer(void (PlatformManager::*callback)(bool, const std::string&));
  // A short notice on the screen: the text of `textId` with {0} replaced by `detail`.
  void Notice(const char* textId, const std::string& detail);
  // Hands the pages their words and the tables' names in the player's language.
  void ApplyPageTexts();

  mutable std::set<std::string, std::less<>> damagedCountsLogged;
  engine::Ref<Parameters> parameters;
  engine::Ref<LanguageManager> languageManager;
  engine::Ref<JSONManager> jsonManager;
  bool recordingEventsSubscribed = false;
  std::vector<std::string> requests;
};

}  // namespace game
