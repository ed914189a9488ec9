#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace engine {
class KeyValueStore;
}

namespace game {

class JSONManager;
class Parameters;

// The game's one door to the platform: the persisted values (SetValue /
// GetValue over the engine's key-value store), and the score, recording,
// sharing and store services. Tag "PlatformManager".
//
// The services are not connected yet: every service operation is accepted and
// kept, in call order, in Requests() ("ReportScore 1500 <id>",
// "ReportAchievement <id>", "StartRecording", ...), so callers can be checked;
// the recording operations also write their debug lines. Nobody is signed in,
// so nothing is reported anywhere.
class PlatformManager : public Base {
 public:
  std::string promoImage;  // sprite shared by the share post

  std::string_view TypeName() const override { return "PlatformManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;

  // --- persisted values ---
  void SetValue(std::string_view key, std::string_view value);
  // "" when absent.
  std::string GetValue(std::string_view key) const;

  // The game identifier of the achievement or leaderboard at `index` (0 … 99):
  // "00000000-0000-0000-0000-" and the index padded with zeros to 12 digits.
  static std::string GameId(int index);

  // --- score services ---
  void ReportScore(int score, const std::string& leaderboardId);
  void ReportAchievement(const std::string& achievementId);
  void ShowLeaderboard(const std::string& leaderboardId);
  void ShowLeaderboards();
  void ShowAchievements();

  // --- recording, sharing, store review, frame rate ---
  void StartRecording();
  void StopRecording();
  void PauseRecording();
  void ResumeRecording();
  void ResetRecording();
  void ShowRecordingModal(int level, int score);
  void PlayLastRecording();
  void SharePost();
  void RateApp();
  void SetFrameRate();
  // Screen width in inches (pixels over dots per inch).
  float GetScreenWidth() const;

  bool IsAuthenticated() const { return authenticated; }
  // Every service request so far, oldest first.
  const std::vector<std::string>& Requests() const { return requests; }
  void ClearRequests() { requests.clear(); }

 private:
  void InitReferences();
  void Request(std::string line) { requests.push_back(std::move(line)); }
  void DebugRecording(std::string_view line) const;
  engine::KeyValueStore& Store() const;

  engine::Ref<Parameters> parameters;
  engine::Ref<JSONManager> jsonManager;
  engine::ObjectRef languageManager;
  bool authenticated = false;
  std::vector<std::string> requests;
};

}  // namespace game
