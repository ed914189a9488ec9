#include "game/services/PlatformManager.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/Parameters.h"
#include "game/data/JSONManager.h"

namespace game {

namespace {
constexpr int kGameIdDigits = 12;  // last group of a GUID
}

void PlatformManager::Fields(engine::FieldVisitor& visitor) { visitor.Field("promoImage", promoImage); }

void PlatformManager::Start() {
  InitReferences();
  SetFrameRate();
}

void PlatformManager::InitReferences() {
  parameters = FindWithTag<Parameters>("Parameters");
  jsonManager = FindWithTag<JSONManager>("JSONManager");
  languageManager = world().FindWithTag("LanguageManager");
}

engine::KeyValueStore& PlatformManager::Store() const {
  engine::KeyValueStore* store = world().GetServices().store;
  if (!store) FailData("the world has no key-value store");
  return *store;
}

void PlatformManager::SetValue(std::string_view key, std::string_view value) { Store().Set(key, value); }

std::string PlatformManager::GetValue(std::string_view key) const { return Store().Get(key); }

std::string PlatformManager::GameId(int index) {
  std::string digits = std::to_string(index);
  if (digits.size() < kGameIdDigits) digits.insert(0, kGameIdDigits - digits.size(), '0');
  return "00000000-0000-0000-0000-" + digits;
}

void PlatformManager::ReportScore(int score, const std::string& leaderboardId) {
  Request("ReportScore " + std::to_string(score) + " " + leaderboardId);
}

void PlatformManager::ReportAchievement(const std::string& achievementId) {
  Request("ReportAchievement " + achievementId);
}

void PlatformManager::ShowLeaderboard(const std::string& leaderboardId) { Request("ShowLeaderboard " + leaderboardId); }

void PlatformManager::ShowLeaderboards() { ShowLeaderboard(GameId(0)); }

void PlatformManager::ShowAchievements() { Request("ShowAchievements"); }

void PlatformManager::DebugRecording(std::string_view line) const {
  // The parameters may not have started yet when a recording call comes first.
  const Parameters* p = parameters ? parameters.Get() : FindWithTag<Parameters>("Parameters");
  if (p && p->debugRecording) engine::Log::Info(line);
}

void PlatformManager::StartRecording() {
  Request("StartRecording");
  DebugRecording("Recording started");
}

void PlatformManager::StopRecording() {
  Request("StopRecording");
  DebugRecording("Recording stopped");
}

void PlatformManager::PauseRecording() {
  Request("PauseRecording");
  DebugRecording("Recording paused");
}

void PlatformManager::ResumeRecording() {
  Request("ResumeRecording");
  DebugRecording("Recording resumed");
}

void PlatformManager::ResetRecording() {
  StopRecording();
  StartRecording();
}

void PlatformManager::ShowRecordingModal(int level, int score) {
  Request("ShowRecordingModal " + std::to_string(level) + " " + std::to_string(score));
}

void PlatformManager::PlayLastRecording() { Request("PlayLastRecording"); }

void PlatformManager::SharePost() { Request("SharePost"); }

void PlatformManager::RateApp() { Request("RateApp"); }

void PlatformManager::SetFrameRate() { Request("SetFrameRate"); }

float PlatformManager::GetScreenWidth() const {
  const engine::Input& input = world().GetInput();
  return float(input.ScreenWidth()) / input.Dpi();
}

}  // namespace game
