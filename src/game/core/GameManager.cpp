#include "game/core/GameManager.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/audio/AudioManager.h"
#include "game/core/LevelHero.h"
#include "game/core/LevelObject.h"
#include "game/core/Parameters.h"
#include "game/data/JSONManager.h"
#include "game/services/PlatformManager.h"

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
  InitReferences();
  InitFog();
  InitTime();
  InitScore();
  gameState = GameState::play;
  // The touch controls switch to game mode here (ControlManager.SetControlState(game, "")).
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

void GameManager::SetPause(bool state, bool showDialog, bool levelCompleted) {
  FindDynamicObjects();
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

void GameManager::ExitGame() {
  platformManager->StopRecording();
  world().LoadScene("LevelSelect");
}

void GameManager::CompleteLevel() {
  scoreVisible = score;
  UpdateHud();
  // Time bonus, stars, saved results, reports and the end-of-level dialog come with the level's result.
  SetPause(true, false, true);
}

}  // namespace game
