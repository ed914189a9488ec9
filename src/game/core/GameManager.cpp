#include "game/core/GameManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UICanvas.h"
#include "game/audio/AudioManager.h"
#include "game/core/LevelHero.h"
#include "game/core/LevelObject.h"
#include "game/core/Parameters.h"
#include "game/data/JSONManager.h"
#include "game/input/ControlManager.h"
#include "game/services/PlatformManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

constexpr float kScoreCountUpShare = 0.1f;  // of the gap between score and display closed per frame

// Every LevelObject component of the object, in component order; stops if a call destroys the object.
template <class Call>
void CallOn(engine::GameObject* object, Call call) {
  if (!object) return;
  for (LevelObject* levelObject : object->GetComponents<LevelObject>()) {
    if (object->IsDestroyed()) return;
    call(*levelObject);
  }
}

template <class Call>
void CallOnEach(const std::vector<engine::ObjectRef>& objects, Call call) {
  for (const engine::ObjectRef& ref : objects) CallOn(ref.Get(), call);
}

void PauseEach(const std::vector<engine::ObjectRef>& objects, bool state) {
  CallOnEach(objects, [state](LevelObject& o) { o.SetPause(state); });
}
void FixEach(const std::vector<engine::ObjectRef>& objects, float increment) {
  CallOnEach(objects, [increment](LevelObject& o) { o.FixTimes(increment); });
}
void ResetEach(const std::vector<engine::ObjectRef>& objects) {
  CallOnEach(objects, [](LevelObject& o) { o.Reset(); });
}
void DestroyEach(const std::vector<engine::ObjectRef>& objects) {
  for (const engine::ObjectRef& ref : objects)
    if (engine::GameObject* object = ref.Get()) object->world().Destroy(*object);
}

// Levels whose key the dying boss drops during play: a restart takes it away again.
bool KeyDroppedByBoss(int levelId) { return levelId == 30 || levelId == 50; }

// --- the result of a completed level ---
constexpr float kBonusPerMillisecond = 0.5f;  // points for each millisecond faster than expected
constexpr float kThreeStarRatio = 1.0f;       // (score + bonus) / expected score
constexpr float kTwoStarRatio = 0.75f;
constexpr int kTotalScoreLeaderboard = 0;     // leaderboard of the summed best scores
constexpr const char* kMarkerSet = "1";

struct BossLevel {
  int levelId;
  int achievementIndex;
  const char* marker;
};
constexpr std::array<BossLevel, 4> kBossLevels{{{15, 7, "BOSS1"}, {30, 8, "BOSS2"}, {45, 9, "BOSS3"}, {50, 10, "BOSS4"}}};

struct CandyMilestone {
  int candies;
  int achievementIndex;
};
// Highest first: only the highest one reached is reported.
constexpr std::array<CandyMilestone, 5> kCandyMilestones{{{50, 5}, {40, 4}, {30, 3}, {20, 2}, {10, 1}}};

int Sum(const std::vector<int>& list) { return std::accumulate(list.begin(), list.end(), 0); }

// A number as the debug lines show it: the shortest text that reads back as the same float.
std::string NumberText(float value) {
  std::array<char, 32> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return error == std::errc{} ? std::string(buffer.data(), end) : std::string("?");
}

}  // namespace

const std::array<GameManager::TaggedArray, 17>& GameManager::ArrayTags() {
  static const std::array<TaggedArray, 17> table{{
      {"Saw", &GameManager::saws},
      {"CandyBar", &GameManager::candyBars},
      {"Teleport", &GameManager::teleports},
      {"Thrower", &GameManager::throwers},
      {"Button", &GameManager::buttons},
      {"Barrier", &GameManager::barriers},
      {"FadeBlock", &GameManager::fadeBlocks},
      {"Bumper", &GameManager::bumpers},
      {"LaserCap", &GameManager::laserCaps},
      {"SawCap", &GameManager::sawCaps},
      {"BombGenerator", &GameManager::bombGenerators},
      {"RotorBlade", &GameManager::rotorBlades},
      {"DestructBlock", &GameManager::destructBlocks},
      {"Mine", &GameManager::mines},
      {"Lava", &GameManager::lavas},
      {"Drill", &GameManager::drills},
      {"Tutorial", &GameManager::tutorials},
  }};
  return table;
}

void GameManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("endLevelDialog", endLevelDialog);
  visitor.Field("pauseDialog", pauseDialog);
}

void GameManager::Start() {
  if (!pauseDialog) FailData("pauseDialog is not set");
  pauseDialog->SetActive(false);
  SetMenuNavigation(false);
  InitReferences();
  InitFog();
  InitTime();
  InitScore();
  gameState = GameState::play;
  if (auto* controls = controlManager ? controlManager->GetComponent<ControlManager>() : nullptr)
    controls->SetControlState(ControlState::game, "");
  startTime = WallClock();
  time = startTime;
  parameters->finalScore = 0;
}

void GameManager::InitReferences() {
  parameters = &RequireWithTag<Parameters>("Parameters", "Parameters");
  uiManager = world().FindWithTag("UIManager");
  controlManager = world().FindWithTag("ControlManager");
  playerManager = &RequireWithTag<LevelHero>("Player", "hero (LevelHero)");
  doorManager = &RequireWithTag<LevelObject>("Door", "LevelObject").gameObject();
  platformManager = &RequireWithTag<PlatformManager>("PlatformManager", "PlatformManager");
  audioManager = &RequireWithTag<AudioManager>("AudioManager", "AudioManager");
  jsonManager = &RequireWithTag<JSONManager>("JSONManager", "JSONManager");
  hudTime = &RequireWithTag<engine::TextLabel>("GameTime", "TextLabel");
  hudScore = &RequireWithTag<engine::TextLabel>("GameScore", "TextLabel");
  hudLifes = &RequireWithTag<engine::TextLabel>("GameLifes", "TextLabel");
  hudKey = &RequireWithTag<engine::SpriteRenderer>("GameKey", "SpriteRenderer");
  hudCandy = &RequireWithTag<engine::SpriteRenderer>("GameCandy", "SpriteRenderer");
  for (const TaggedArray& array : ArrayTags()) this->*array.field = FindAll(array.tag);
  boss01 = world().FindWithTag("Boss01");
  boss02 = world().FindWithTag("Boss02");
  boss03 = world().FindWithTag("Boss03");
  boss04 = world().FindWithTag("Boss04");
  for (const char* button : {"Pause", "Reset"})
    if (!world().FindWithTag(button)) FailData("no active object tagged \"" + std::string(button) + "\" (a button)");
}

void GameManager::InitFog() {
  if (!parameters->fog) return;
  engine::SpriteRenderer& fog = RequireWithTag<engine::SpriteRenderer>("Fog", "SpriteRenderer");
  fog.SetEnabled(true);
}

void GameManager::InitTime() {
  const int levelId = parameters->levelId;
  const engine::JsonNode entry = jsonManager->LevelEntry(levelId);
  if (entry.IsNull()) FailData("level id " + std::to_string(levelId) + " has no entry in the level table");
  expectedTime = float(entry["PerfectTime"].ToInt());
}

void GameManager::InitScore() {
  expectedScore = float(jsonManager->LevelEntry(parameters->levelId)["PerfectScore"].ToInt());
}

void GameManager::Update() {
  time = WallClock();
  if (GetPause()) return;
  UpdateScore();
  UpdateHud();
}

void GameManager::UpdateScore() {
  // A tenth of the gap per frame, at least one point, so the display lands on the score exactly.
  if (score > scoreVisible) scoreVisible += std::ceil((score - scoreVisible) * kScoreCountUpShare);
}

void GameManager::UpdateHud() {
  hudTime->SetText(FormatTime(time - startTime));
  hudScore->SetText(FormatScore(scoreVisible));
  std::string lifes = "x";
  hudLifes->SetText(lifes += std::to_string(playerManager->GetLifes()));
  hudKey->SetSprite(hasKey ? kHudKeyOn : kHudKeyOff);
  hudCandy->SetSprite(hasCandy ? kHudCandyOn : kHudCandyOff);
}

std::vector<engine::ObjectRef> GameManager::FindAll(std::string_view tag) const {
  std::vector<engine::ObjectRef> found;
  for (engine::GameObject* object : world().FindGameObjectsWithTag(tag)) found.emplace_back(object);
  return found;
}

void GameManager::FindDynamicObjects() {
  keys = FindAll("Key");
  launchedSaws = FindAll("LaunchedSaw");
  laserBeams = FindAll("LaserBeam");
  bombs = FindAll("Bomb");
  enemies = FindAll("Enemy");
}

void GameManager::SetButtonEnabled(std::string_view tag, bool enabled) const {
  // A button is hit by touches through its colliders; without them it ignores the player.
  for (engine::GameObject* button : world().FindGameObjectsWithTag(tag))
    for (engine::Collider* collider : button->GetComponentsInChildren<engine::Collider>(true))
      collider->SetEnabled(enabled);
}

// Keys and the d-pad move between buttons only while the level is paused (its
// dialogs); in play the same controls jump, and must never press a button.
void GameManager::SetMenuNavigation(bool on) const {
  if (auto* canvas = world().FindObjectOfType<engine::UICanvas>()) canvas->SetKeyboardNavigation(on);
}

void GameManager::SetPause(bool state, bool showDialog, bool levelCompleted) {
  FindDynamicObjects();
  SetMenuNavigation(state);
  if (state) {
    if (showDialog) pauseDialog->SetActive(true);
    SetButtonEnabled("Pause", false);
    SetButtonEnabled("Reset", false);
    pauseStartTime = time;
    audioManager->PauseMusic();
  } else {
    SetButtonEnabled("Pause", true);
    SetButtonEnabled("Reset", true);
    pauseDialog->SetActive(false);
    FixTimes(time - pauseStartTime);
    audioManager->PlayMusic();
  }

  playerManager->SetPause(state);
  CallOn(doorManager.Get(), [state](LevelObject& o) { o.SetPause(state); });
  for (const engine::ObjectRef* boss : {&boss01, &boss02, &boss03, &boss04})
    CallOn(boss->Get(), [state](LevelObject& o) { o.SetPause(state); });
  for (const auto* kind : {&lavas, &saws, &rotorBlades, &drills, &enemies, &candyBars, &keys, &teleports, &throwers,
                           &fadeBlocks, &launchedSaws, &bombs, &laserBeams, &mines, &destructBlocks, &bombGenerators,
                           &tutorials})
    PauseEach(*kind, state);

  gameState = state ? GameState::pause : GameState::play;
  if (levelCompleted) return;
  if (state) platformManager->PauseRecording();
  else platformManager->ResumeRecording();
}

void GameManager::FixTimes(float increment) {
  launchedSaws = FindAll("LaunchedSaw");
  enemies = FindAll("Enemy");
  startTime += increment;  // the attempt's clock does not count the pause

  playerManager->FixTimes(increment);
  for (const auto* kind : {&buttons, &fadeBlocks, &bumpers, &laserCaps, &sawCaps, &launchedSaws, &bombGenerators, &mines})
    FixEach(*kind, increment);
  for (const engine::ObjectRef* boss : {&boss01, &boss02, &boss03, &boss04})
    CallOn(boss->Get(), [increment](LevelObject& o) { o.FixTimes(increment); });
}

void GameManager::Reset() {
  FindDynamicObjects();
  hasKey = false;
  hasCandy = false;
  scoreVisible = 0;
  score = 0;
  timeBonus = 0;
  timeBonusDisplay = 0;
  starScore = 0;

  playerManager->Reset();
  CallOn(doorManager.Get(), [](LevelObject& o) { o.Reset(); });
  ResetEach(saws);
  ResetEach(rotorBlades);
  // Enemies are walked from the last to the first.
  for (auto enemy = enemies.rbegin(); enemy != enemies.rend(); ++enemy)
    CallOn(enemy->Get(), [](LevelObject& o) { o.Reset(); });
  ResetEach(candyBars);
  if (KeyDroppedByBoss(parameters->levelId)) DestroyEach(keys);
  else ResetEach(keys);
  for (const auto* kind : {&buttons, &barriers, &fadeBlocks, &laserCaps, &sawCaps}) ResetEach(*kind);
  DestroyEach(launchedSaws);
  DestroyEach(laserBeams);
  for (const auto* kind : {&bombGenerators, &bombs, &destructBlocks, &mines, &lavas, &tutorials}) ResetEach(*kind);
  for (const engine::ObjectRef* boss : {&boss01, &boss02, &boss03, &boss04})
    CallOn(boss->Get(), [](LevelObject& o) { o.Reset(); });

  SetButtonEnabled("Pause", true);
  startTime = time;
  audioManager->PlayMusic();
}

void GameManager::SetReset() {
  if (playerManager->GetPlayerState() != PlayerState::die) playerManager->Hit(kRestartHits, true);
}

void GameManager::OnDestroyed() {
  if (PlatformManager* platform = platformManager.Get()) platform->StopRecording();
}

void GameManager::ExitGame() {
  platformManager->StopRecording();
  // Through the scene manager (fade, scene memory); straight only in a scene without one.
  if (auto* ui = uiManager ? uiManager->GetComponent<UIManager>() : nullptr) ui->LoadScene("LevelSelect");
  else world().LoadScene("LevelSelect");
}

void GameManager::CompleteLevel() {
  const int levelId = parameters->levelId;
  scoreVisible = score;  // the display stops counting up
  UpdateHud();
  CalcScores();
  SaveScores();
  SetPause(true, false, true);
  if (!endLevelDialog.Empty()) world().Instantiate(endLevelDialog, engine::Vec3{}, engine::Quat::Identity());
  if (parameters->difficulty == Difficulty::crunchy && !parameters->customMap) {
    for (const BossLevel& boss : kBossLevels) {
      if (boss.levelId != levelId) continue;
      platformManager->ReportAchievement(PlatformManager::GameId(boss.achievementIndex));
      platformManager->SetValue(boss.marker, kMarkerSet);
    }
  }
  // Parameters.garbageCollect asks for a collection after each level; memory here is freed as it goes.
}

GameManager::AttemptResult GameManager::ScoreAttempt(float realTimeMs, float score, float expectedTimeMs,
                                                     float expectedScore) {
  AttemptResult result;
  const int bonus = int((expectedTimeMs - realTimeMs) * kBonusPerMillisecond);  // truncated toward zero
  result.ratio = (score + float(bonus)) / expectedScore;  // the unclamped bonus: a slow attempt lowers it
  result.timeBonus = bonus < 0 ? 0.0f : float(bonus);
  result.timeBonusDisplay = result.timeBonus;
  result.starScore = result.ratio >= kThreeStarRatio ? 3 : result.ratio >= kTwoStarRatio ? 2 : 1;
  return result;
}

void GameManager::CalcScores() {
  // Whole milliseconds: the clock's rounding grows with the time since start
  // (after long pauses too) and must not change the bonus.
  const float realTime = std::round((time - startTime) * 1000.0f);
  const AttemptResult result = ScoreAttempt(realTime, score, expectedTime, expectedScore);
  timeBonus = result.timeBonus;
  timeBonusDisplay = result.timeBonusDisplay;
  starScore = result.starScore;
  if (!parameters->debugScores) return;
  engine::Log::Info("Expected Time: " + NumberText(expectedTime));
  engine::Log::Info("Real Time: " + NumberText(realTime));
  engine::Log::Info("Time Bonus: " + NumberText(timeBonus));
  engine::Log::Info("Expected Score: " + NumberText(expectedScore));
  engine::Log::Info("Real Score: " + NumberText(score));
  engine::Log::Info("Score Diff: " + NumberText(result.ratio));
  engine::Log::Info("Star Score: " + std::to_string(starScore));
}

void GameManager::SaveScores() {
  parameters->finalScore = int(timeBonus + score);
  if (parameters->customMap) return;
  const bool easy = platformManager->GetValue("DIFFICULTY") == "milky";
  SaveScoresDifficulty("EASY");  // every result counts for the easy lists
  if (!easy) SaveScoresDifficulty("HARD");
  // A completed level is worth keeping: a damaged store comes back from this copy.
  if (engine::KeyValueStore* store = world().GetServices().store) store->Backup();
}

void GameManager::SaveScoresDifficulty(const std::string& difficultyStr) {
  const int index = parameters->levelId - 1;
  // The hard lists alone feed the leaderboard and the candy achievements; a
  // hard run also fills the easy lists, which must not report.
  const bool hard = difficultyStr == "HARD";

  const std::string starKey = "STAR" + difficultyStr;
  std::vector<int> stars = ReadProgressList(starKey);
  int& bestStars = ProgressEntry(stars, starKey, index);
  if (bestStars < starScore) bestStars = starScore;
  WriteProgressList(starKey, stars);

  const std::string scoreKey = "SCORE" + difficultyStr;
  const int total = int(score + timeBonus);
  std::vector<int> scores = ReadProgressList(scoreKey);
  int& bestScore = ProgressEntry(scores, scoreKey, index);
  if (bestScore < total) bestScore = total;
  WriteProgressList(scoreKey, scores);
  if (hard) platformManager->ReportScore(Sum(scores), PlatformManager::GameId(kTotalScoreLeaderboard));

  if (!hasCandy) return;
  const std::string candyKey = "CANDY" + difficultyStr;
  std::vector<int> candies = ReadProgressList(candyKey);
  int& candy = ProgressEntry(candies, candyKey, index);
  if (candy <= 0) candy = 1;
  WriteProgressList(candyKey, candies);
  if (!hard) return;

  const int candyTotal = Sum(candies);
  platformManager->SetValue("CANDYTOTAL", std::to_string(candyTotal));
  // Only the highest milestone reached, again at every qualifying completion.
  for (const CandyMilestone& milestone : kCandyMilestones) {
    if (candyTotal < milestone.candies) continue;
    platformManager->ReportAchievement(PlatformManager::GameId(milestone.achievementIndex));
    break;
  }
}

std::vector<int> GameManager::ReadProgressList(const std::string& key) const {
  const std::string text = platformManager->GetValue(key);
  std::vector<int> list;
  std::size_t begin = 0;
  while (true) {
    const std::size_t end = std::min(text.find(',', begin), text.size());
    const std::string_view entry = std::string_view(text).substr(begin, end - begin);
    int value = 0;
    const auto [stop, error] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
    if (entry.empty() || error != std::errc{} || stop != entry.data() + entry.size())
      throw engine::DataError("store", key + "[" + std::to_string(list.size()) + "]",
                              "\"" + std::string(entry) + "\" is not an integer");
    list.push_back(value);
    if (end == text.size()) return list;
    begin = end + 1;
  }
}

void GameManager::WriteProgressList(const std::string& key, const std::vector<int>& list) const {
  std::string text;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) text += ',';
    text += std::to_string(list[i]);
  }
  platformManager->SetValue(key, text);
}

int& GameManager::ProgressEntry(std::vector<int>& list, const std::string& key, int index) const {
  if (index < 0 || std::size_t(index) >= list.size())
    throw engine::DataError("store", key, "has " + std::to_string(list.size()) + " entries, level " +
                                              std::to_string(index + 1) + " has none");
  return list[std::size_t(index)];
}

}  // namespace game
