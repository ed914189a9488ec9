/*
 * Runs an attempt at a level: it finds the level's collaborators and objects, keeps clock, score
 * and display, and passes pauses, time shifts and restarts on to the hero and the level objects.
 * One table of kinds drives the calls to level objects, and `objects` holds the references found
 * for each row under the same index. Start has to run first, because the other operations use the
 * references it sets. Completing a level works out the result, saves it and then pauses play under
 * the end dialog.
 */
#include "game/core/GameManager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numeric>
#include <string>
#include <type_traits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataError.h"
#include "engine/core/DecimalText.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "game/audio/AudioManager.h"
#include "game/core/LevelHero.h"
#include "game/core/LevelObject.h"
#include "game/core/Parameters.h"
#include "game/data/JSONManager.h"
#include "game/enemies/Boss01Manager.h"
#include "game/enemies/Boss02Manager.h"
#include "game/enemies/Boss03Manager.h"
#include "game/enemies/Boss04Manager.h"
#include "game/enemies/EnemyManager.h"
#include "game/input/ControlManager.h"
#include "game/objects/BarrierManager.h"
#include "game/objects/BombGenManager.h"
#include "game/objects/BombManager.h"
#include "game/objects/BumperManager.h"
#include "game/objects/ButtonManager.h"
#include "game/objects/CandyBarManager.h"
#include "game/objects/DestructBlockManager.h"
#include "game/objects/DoorManager.h"
#include "game/objects/DrillManager.h"
#include "game/objects/FadeBlockManager.h"
#include "game/objects/KeyManager.h"
#include "game/objects/LaserBeamManager.h"
#include "game/objects/LaserCapManager.h"
#include "game/objects/LaunchedSawManager.h"
#include "game/objects/LavaManager.h"
#include "game/objects/MineManager.h"
#include "game/objects/RotorBladeManager.h"
#include "game/objects/SawBladeManager.h"
#include "game/objects/SawCapManager.h"
#include "game/objects/TeleportManager.h"
#include "game/objects/ThrowerManager.h"
#include "game/objects/TutorialManager.h"
#include "game/services/PlatformManager.h"
#include "game/ui/EndLevelDialog.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

constexpr float kScoreCountUpShare = 0.1f;  // of the gap between score and display closed per frame

// Registers a kind's component under the type name it gives itself.
template <class T>
void Registers(engine::ComponentRegistry& registry) {
  // CallOn looks components up as LevelObject, so a kind without that base would be registered but
  // miss every pause, time shift and reset.
  static_assert(std::is_base_of_v<LevelObject, T>, "a kind of level object is driven through LevelObject");
  // A temporary component is built just to ask for its name, so each kind must be constructible
  // without an object.
  registry.Register<T>(std::string(T().TypeName()));
}

// Every LevelObject component of the object, in component order; stops if a call destroys the object.
template <class Call>
void CallOn(engine::GameObject* object, Call call) {
  if (!object) return;
  for (LevelObject* levelObject : object->GetComponents<LevelObject>()) {
    if (object->IsDestroyed()) return;
    call(*levelObject);
  }
}

// The list is walked in place. A call must not lead back into FindAgain, which replaces these
// vectors while the loop still uses them.
template <class Call>
void CallOnEach(const std::vector<engine::ObjectRef>& objects, Call call) {
  for (const engine::ObjectRef& ref : objects) CallOn(ref.Get(), call);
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

// Links a boss level to what its completion on the crunchy difficulty earns: an achievement, by
// its index for PlatformManager::GameId, and a marker key set in the stored values.
struct BossLevel {
  int levelId;
  int achievementIndex;
  const char* marker;
};
constexpr std::array<BossLevel, 4> kBossLevels{{{15, 7, "BOSS1"}, {30, 8, "BOSS2"}, {45, 9, "BOSS3"}, {50, 10, "BOSS4"}}};

// A number of collected candies and the index of the achievement reported for it.
struct CandyMilestone {
  int candies;
  int achievementIndex;
};
// Highest first: only the highest one reached is reported.
constexpr std::array<CandyMilestone, 5> kCandyMilestones{{{50, 5}, {40, 4}, {30, 3}, {20, 2}, {10, 1}}};

int Sum(const std::vector<int>& list) { return std::accumulate(list.begin(), list.end(), 0); }

// A number as the debug lines show it: the shortest text that reads back as the same float.
std::string NumberText(float value) { return engine::DecimalText::Shortest(value); }

}  // namespace

// The row number is the index into `objects`. The three numbers are places in the pause, time
// shift and reset sequences, and 0 leaves the kind out of that one: Door is paused first, is reset
// first and gets no time shift. The table is static, so the returned span stays valid after the
// call.
std::span<const GameManager::Kind> GameManager::Kinds() {
  using enum Found;
  using enum ResetWay;
  // tag                component                        found pause fix reset
  static const Kind table[] = {
      {"Door",           Registers<DoorManager>,          one,     1,   0,  1},
      {"Boss01",         Registers<Boss01Manager>,        one,     2,   9, 20},
      {"Boss02",         Registers<Boss02Manager>,        one,     3,  10, 21},
      {"Boss03",         Registers<Boss03Manager>,        one,     4,  11, 22},
      {"Boss04",         Registers<Boss04Manager>,        one,     5,  12, 23},
      {"Lava",           Registers<LavaManager>,          all,     6,   0, 18},
      {"Saw",            Registers<SawBladeManager>,      all,     7,   0,  2},
      {"RotorBlade",     Registers<RotorBladeManager>,    all,     8,   0,  3},
      {"Drill",          Registers<DrillManager>,         all,     9,   0,  0},
      {"Enemy",          Registers<EnemyManager>,         again,  10,   0,  4, resetLastFirst},
      {"CandyBar",       Registers<CandyBarManager>,      all,    11,   0,  5},
      {"Key",            Registers<KeyManager>,           again,  12,   0,  6, destroyWhereBossDropsKey},
      {"Teleport",       Registers<TeleportManager>,      all,    13,   0,  0},
      {"Thrower",        Registers<ThrowerManager>,       all,    14,   0,  0},
      {"FadeBlock",      Registers<FadeBlockManager>,     all,    15,   2,  9},
      {"LaunchedSaw",    Registers<LaunchedSawManager>,   again,  16,   6, 12, destroy},
      {"Bomb",           Registers<BombManager>,          again,  17,   0, 15},
      {"LaserBeam",      Registers<LaserBeamManager>,     again,  18,   0, 13, destroy},
      {"Mine",           Registers<MineManager>,          all,    19,   8, 17},
      {"DestructBlock",  Registers<DestructBlockManager>, all,    20,   0, 16},
      {"BombGenerator",  Registers<BombGenManager>,       all,    21,   7, 14},
      {"Tutorial",       Registers<TutorialManager>,      all,    22,   0, 19},
      {"Button",         Registers<ButtonManager>,        all,     0,   1,  7},
      {"Barrier",        Registers<BarrierManager>,       all,     0,   0,  8},
      {"Bumper",         Registers<BumperManager>,        all,     0,   3,  0},
      {"LaserCap",       Registers<LaserCapManager>,      all,     0,   4, 10},
      {"SawCap",         Registers<SawCapManager>,        all,     0,   5, 11},
  };
  return table;
}

// Registration reads the same rows as the level operations, so a new kind of level object needs
// one new row to be both creatable and driven.
void GameManager::RegisterKinds(engine::ComponentRegistry& registry) {
  for (const Kind& kind : Kinds()) kind.registerType(registry);
}

// `place` picks which of the three numbers to go by. With fixOrder the calls go to Button (1),
// FadeBlock (2), Bumper (3) and so on up to Boss04 (12), whatever the order of the rows.
template <class Call>
void GameManager::InOrder(int Kind::*place, Call call) {
  // The order of one operation: the kinds with a place in it, by place.
  std::vector<std::size_t> order;
  for (std::size_t k = 0; k < Kinds().size(); ++k)
    if (Kinds()[k].*place > 0) order.push_back(k);
  // std::sort may swap equal elements, so the places within one column must differ for the order
  // to be defined.
  std::sort(order.begin(), order.end(),
            [place](std::size_t a, std::size_t b) { return Kinds()[a].*place < Kinds()[b].*place; });
  for (std::size_t k : order) call(Kinds()[k], objects[k]);
}

void GameManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("endLevelDialog", endLevelDialog);
  visitor.Field("pauseDialog", pauseDialog);
}

void GameManager::Start() {
  if (!pauseDialog) FailData("pauseDialog is not set");
  pauseDialog->SetActive(false);
  SetMenuNavigation(false);
  // The steps after this one read `parameters`, `jsonManager` and `audioManager`, so the
  // references have to be set first.
  InitReferences();
  PrepareWhatComesLater();
  InitFog();
  InitTime();
  InitScore();
  gameState = GameState::play;
  if (auto* controls = controlManager ? controlManager->GetComponent<ControlManager>() : nullptr)
    controls->SetControlState(ControlState::game, "");
  // Clock and start moment begin equal, so the attempt's elapsed time starts at zero.
  startTime = WallClock();
  time = startTime;
  parameters->finalScore = 0;
}

void GameManager::InitReferences() {
  parameters = &RequireWithTag<Parameters>("Parameters", "Parameters");
  // The UI and control managers may be missing: the lookup is not a required one, and their users
  // test for null. The collaborators fetched with RequireWithTag stop the level with a data error
  // instead.
  uiManager = world().FindWithTag("UIManager");
  controlManager = world().FindWithTag("ControlManager");
  playerManager = &RequireWithTag<LevelHero>("Player", "hero (LevelHero)");
  // The result is dropped on purpose of the check alone: a level without a door fails here, while
  // the reference used later comes from the Door row of the table.
  RequireWithTag<LevelObject>("Door", "LevelObject");
  platformManager = &RequireWithTag<PlatformManager>("PlatformManager", "PlatformManager");
  audioManager = &RequireWithTag<AudioManager>("AudioManager", "AudioManager");
  jsonManager = &RequireWithTag<JSONManager>("JSONManager", "JSONManager");
  hudTime = &RequireWithTag<engine::TextLabel>("GameTime", "TextLabel");
  hudScore = &RequireWithTag<engine::TextLabel>("GameScore", "TextLabel");
  hudLifes = &RequireWithTag<engine::TextLabel>("GameLifes", "TextLabel");
  hudKey = &RequireWithTag<engine::SpriteRenderer>("GameKey", "SpriteRenderer");
  hudCandy = &RequireWithTag<engine::SpriteRenderer>("GameCandy", "SpriteRenderer");
  // Rows marked `again` are left out here, as FindAgain fills their lists right before each
  // operation. A `one` row may find nothing; its list is then empty and the operations pass over
  // it.
  for (std::size_t k = 0; k < Kinds().size(); ++k) {
    const Kind& kind = Kinds()[k];
    if (kind.found == Found::all) objects[k] = FindAll(kind.tag);
    if (kind.found != Found::one) continue;
    objects[k].clear();
    if (engine::GameObject* object = world().FindWithTag(kind.tag)) objects[k].emplace_back(object);
  }
  // SetButtonEnabled does nothing for a tag without objects, so a missing button would go
  // unnoticed during play if it were not caught here.
  for (const char* button : {"Pause", "Reset"})
    if (!world().FindWithTag(button)) FailData("no active object tagged \"" + std::string(button) + "\" (a button)");
}

// The first frame of the end-of-level dialog, of the pause dialog or of the
// level's last sound would otherwise make their pictures, open their font
// sizes and decode the sound in the middle of play.
void GameManager::PrepareWhatComesLater() {
  engine::RenderSystem& render = world().Render();
  render.Prepare(*pauseDialog.Get());
  // Without a canvas the dialog is prepared with no parent and no focus rings.
  const engine::UICanvas* canvas = engine::UICanvas::Find(*this);
  // Lit stars, and buttons grown and ringed as the keyboard focus shows them.
  render.PreparePrefab(endLevelDialog, canvas ? &canvas->transform() : nullptr, [canvas](engine::GameObject& dialog) {
    if (auto* d = dialog.GetComponent<EndLevelDialog>()) d->LightAllStars();
    for (engine::UIButton* button : dialog.GetComponentsInChildren<engine::UIButton>(true)) button->SetFocused(true);
    if (canvas) canvas->AddFocusRings(dialog);
  });
  audioManager->PrepareSound(EndLevelDialog::kCompleteSound);
}

void GameManager::InitFog() {
  // The Fog object is demanded only where the parameters turn fog on; other levels may lack it.
  if (!parameters->fog) return;
  engine::SpriteRenderer& fog = RequireWithTag<engine::SpriteRenderer>("Fog", "SpriteRenderer");
  fog.SetEnabled(true);
}

void GameManager::InitTime() {
  const int levelId = parameters->levelId;
  // InitScore reads the same entry without a test, so this check has to come before it.
  const engine::JsonNode entry = jsonManager->LevelEntry(levelId);
  if (entry.IsNull()) FailData("level id " + std::to_string(levelId) + " has no entry in the level table");
  // In milliseconds: CalcScores compares it with the elapsed seconds times 1000.
  expectedTime = float(entry["PerfectTime"].ToInt());
}

void GameManager::InitScore() {
  expectedScore = float(jsonManager->LevelEntry(parameters->levelId)["PerfectScore"].ToInt());
}

void GameManager::Update() {
  // The clock is read before the pause test because it must run on during a pause: SetPause takes
  // the pause's length from `time` minus `pauseStartTime`.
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

// Refreshes the kinds whose objects can appear or go during play. Each operation that walks the
// lists calls it first, so an enemy or bomb added since the last one is reached too.
void GameManager::FindAgain() {
  for (std::size_t k = 0; k < Kinds().size(); ++k)
    if (Kinds()[k].found == Found::again) objects[k] = FindAll(Kinds()[k].tag);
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

// Resuming undoes a pause in step with it, so a call with `state` false must follow one with true:
// the time shift is measured from `pauseStartTime`, which is set on pausing. `showDialog` matters
// only when pausing.
void GameManager::SetPause(bool state, bool showDialog, bool levelCompleted) {
  FindAgain();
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
    // The shift comes before the hero and objects are resumed below, so none of them runs with
    // moments from before the pause. Paused at 12 and resumed at 20, a start of 3 becomes 11 and
    // the elapsed time stays 9.
    FixTimes(time - pauseStartTime);
    audioManager->PlayMusic();
  }

  playerManager->SetPause(state);
  InOrder(&Kind::pauseOrder, [state](const Kind&, const std::vector<engine::ObjectRef>& found) {
    CallOnEach(found, [state](LevelObject& o) { o.SetPause(state); });
  });

  gameState = state ? GameState::pause : GameState::play;
  // On completion the recording is left as it is behind the end dialog; OnDestroyed or ExitGame
  // stops it.
  if (levelCompleted) return;
  if (state) platformManager->PauseRecording();
  else platformManager->ResumeRecording();
}

// Moves stored moments later by a pause's length, in seconds. A component that keeps a moment of
// the clock needs a place in the fixOrder column, or its waits would run out during the pause.
void GameManager::FixTimes(float increment) {
  FindAgain();
  startTime += increment;  // the attempt's clock does not count the pause

  playerManager->FixTimes(increment);
  InOrder(&Kind::fixOrder, [increment](const Kind&, const std::vector<engine::ObjectRef>& found) {
    CallOnEach(found, [increment](LevelObject& o) { o.FixTimes(increment); });
  });
}

// Starts the attempt over in the same scene: collected items and results are cleared, then the
// hero is reset, then the level objects by resetOrder, so an object's Reset meets a hero already
// put back.
void GameManager::Reset() {
  FindAgain();
  hasKey = false;
  hasCandy = false;
  scoreVisible = 0;
  score = 0;
  timeBonus = 0;
  timeBonusDisplay = 0;
  starScore = 0;

  playerManager->Reset();
  const bool bossDropsKey = KeyDroppedByBoss(parameters->levelId);
  InOrder(&Kind::resetOrder, [bossDropsKey](const Kind& kind, const std::vector<engine::ObjectRef>& found) {
    const auto reset = [](LevelObject& o) { o.Reset(); };
    // Launched saws and laser beams are removed rather than reset. Keys are removed only in the
    // levels where the boss drops them; elsewhere each key resets itself.
    switch (kind.reset) {
      case ResetWay::reset: CallOnEach(found, reset); break;
      case ResetWay::resetLastFirst:
        for (auto object = found.rbegin(); object != found.rend(); ++object) CallOn(object->Get(), reset);
        break;
      case ResetWay::destroy: DestroyEach(found); break;
      case ResetWay::destroyWhereBossDropsKey:
        if (bossDropsKey) DestroyEach(found);
        else CallOnEach(found, reset);
        break;
    }
  });

  SetButtonEnabled("Pause", true);
  // Takes the clock as Update last read it, so the new attempt counts from zero.
  startTime = time;
  audioManager->PlayMusic();
}

// Asks for a restart by hitting the hero and does not call Reset itself. A hero already dying is
// left alone, so a repeated press adds no second hit.
void GameManager::SetReset() {
  if (playerManager->GetPlayerState() != PlayerState::die) playerManager->Hit(kRestartHits, true);
}

void GameManager::OnDestroyed() {
  // The reference is tested because Start can fail before setting it, and the manager may be gone
  // already.
  if (PlatformManager* platform = platformManager.Get()) platform->StopRecording();
  world().Render().ReleasePrepared();  // what the level got ready goes with it
}

void GameManager::ExitGame() {
  // OnDestroyed stops the recording too when the scene goes, so StopRecording has to bear a second
  // call.
  platformManager->StopRecording();
  // Through the scene manager (fade, scene memory); straight only in a scene without one.
  if (auto* ui = uiManager ? uiManager->GetComponent<UIManager>() : nullptr) ui->LoadScene("LevelSelect");
  else world().LoadScene("LevelSelect");
}

// The order matters: SaveScores needs the bonus and stars from CalcScores, and the end dialog is
// created only after the results are in place and play is paused.
void GameManager::CompleteLevel() {
  const int levelId = parameters->levelId;
  scoreVisible = score;  // the display stops counting up
  // Needed here because Update skips the display once the level is paused, which would leave the
  // score partly counted up.
  UpdateHud();
  CalcScores();
  SaveScores();
  // Pauses without the pause dialog and without touching the recording.
  SetPause(true, false, true);
  if (!endLevelDialog.Empty()) world().Instantiate(endLevelDialog, engine::Vec3{}, engine::Quat::Identity());
  if (parameters->difficulty == Difficulty::crunchy && !parameters->customMap) {
    // Completing level 30, for example, reports the achievement at index 8 and sets BOSS2.
    for (const BossLevel& boss : kBossLevels) {
      if (boss.levelId != levelId) continue;
      platformManager->ReportAchievement(PlatformManager::GameId(boss.achievementIndex));
      platformManager->SetValue(boss.marker, kMarkerSet);
    }
  }
  // Parameters.garbageCollect asks for a collection after each level; memory here is freed as it goes.
}

// Expecting 60000 ms and 8000 points, an attempt of 58000 ms with 7000 points gets a bonus of
// 1000, a ratio of 1 and three stars. At 64000 ms the bonus is -2000, the ratio 0.625 and the
// result one star. `expectedScore` must not be zero, as it divides.
GameManager::AttemptResult GameManager::ScoreAttempt(float realTimeMs, float score, float expectedTimeMs,
                                                     float expectedScore) {
  AttemptResult result;
  const int bonus = int((expectedTimeMs - realTimeMs) * kBonusPerMillisecond);  // truncated toward zero
  result.ratio = (score + float(bonus)) / expectedScore;  // the unclamped bonus: a slow attempt lowers it
  // Clamped at zero, so a slow attempt can cost stars but takes no points from the saved score.
  result.timeBonus = bonus < 0 ? 0.0f : float(bonus);
  result.timeBonusDisplay = result.timeBonus;
  // Both limits are inclusive, so exactly 0.75 earns two stars; one star is the least a completed
  // level gets.
  result.starScore = result.ratio >= kThreeStarRatio ? 3 : result.ratio >= kTwoStarRatio ? 2 : 1;
  return result;
}

// Elapsed time leaves pauses out, because FixTimes has moved `startTime` by their length. It must
// run before CompleteLevel pauses the level.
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
  // The value logged is the ratio that decides the stars, not a difference.
  engine::Log::Info("Score Diff: " + NumberText(result.ratio));
  engine::Log::Info("Star Score: " + std::to_string(starScore));
}

void GameManager::SaveScores() {
  // Set for custom maps as well, which then return before anything is stored or reported.
  parameters->finalScore = int(timeBonus + score);
  if (parameters->customMap) return;
  // The stored setting decides, and any value other than "milky" counts as hard.
  const bool easy = platformManager->GetValue("DIFFICULTY") == "milky";
  SaveScoresDifficulty("EASY");  // every result counts for the easy lists
  if (!easy) SaveScoresDifficulty("HARD");
  // A completed level is worth keeping: a damaged store comes back from this copy.
  if (engine::KeyValueStore* store = world().GetServices().store) store->Backup();
}

// Merges the attempt into the lists whose keys end in `difficultyStr`, keeping the better value
// for stars and score, so replaying a level badly loses nothing.
void GameManager::SaveScoresDifficulty(const std::string& difficultyStr) {
  // Level ids count from 1, list positions from 0.
  const int index = parameters->levelId - 1;
  // The hard lists alone feed the leaderboard and the candy achievements; a
  // hard run also fills the easy lists, which must not report.
  const bool hard = difficultyStr == "HARD";

  const std::string starKey = "STAR" + difficultyStr;
  std::vector<int> stars = ReadProgressList(starKey);
  // The reference points into `stars`, so the list must not change size before it is written back.
  int& bestStars = ProgressEntry(stars, starKey, index);
  if (bestStars < starScore) bestStars = starScore;
  WriteProgressList(starKey, stars);

  const std::string scoreKey = "SCORE" + difficultyStr;
  const int total = int(score + timeBonus);
  std::vector<int> scores = ReadProgressList(scoreKey);
  int& bestScore = ProgressEntry(scores, scoreKey, index);
  if (bestScore < total) bestScore = total;
  WriteProgressList(scoreKey, scores);
  // Reports the sum over all levels, after this one's best was updated: raising a level from 500
  // to 700 raises the total by 200.
  if (hard) platformManager->ReportScore(Sum(scores), PlatformManager::GameId(kTotalScoreLeaderboard));

  // Without the candy in this attempt the stored list stays as it is, and the milestones below are
  // not looked at.
  if (!hasCandy) return;
  const std::string candyKey = "CANDY" + difficultyStr;
  std::vector<int> candies = ReadProgressList(candyKey);
  int& candy = ProgressEntry(candies, candyKey, index);
  // An entry is a flag, not a count, so collecting the same level's candy again does not raise the
  // sum.
  if (candy <= 0) candy = 1;
  WriteProgressList(candyKey, candies);
  if (!hard) return;

  const int candyTotal = Sum(candies);
  platformManager->SetValue("CANDYTOTAL", std::to_string(candyTotal));
  // Only the highest milestone reached, again at every qualifying completion.
  for (const CandyMilestone& milestone : kCandyMilestones) {
    // With 34 candies the 50 and 40 rows are passed over, 30 reports index 3 and the loop ends.
    if (candyTotal < milestone.candies) continue;
    platformManager->ReportAchievement(PlatformManager::GameId(milestone.achievementIndex));
    break;
  }
}

// Parses comma-separated integers: "3,0,2" gives three entries. Damaged text raises an error
// naming the key and position instead of being read as zeros, so a later write cannot replace it
// with a wrong list.
std::vector<int> GameManager::ReadProgressList(const std::string& key) const {
  const std::string text = platformManager->GetValue(key);
  std::vector<int> list;
  std::size_t begin = 0;
  while (true) {
    // Without a further comma `find` gives npos, which the minimum turns into the end of the text.
    const std::size_t end = std::min(text.find(',', begin), text.size());
    const std::string_view entry = std::string_view(text).substr(begin, end - begin);
    int value = 0;
    const auto [stop, error] = std::from_chars(entry.data(), entry.data() + entry.size(), value);
    // The whole entry must be a number in the range of int. "12x" fails as parsing stops early,
    // and empty text or a trailing comma fails on an empty entry.
    if (entry.empty() || error != std::errc{} || stop != entry.data() + entry.size())
      throw engine::DataError("store", key + "[" + std::to_string(list.size()) + "]",
                              "\"" + std::string(entry) + "\" is not an integer");
    list.push_back(value);
    if (end == text.size()) return list;
    begin = end + 1;
  }
}

// Writes the form ReadProgressList accepts, with commas only between entries, since a trailing one
// would be refused on the next read.
void GameManager::WriteProgressList(const std::string& key, const std::vector<int>& list) const {
  std::string text;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) text += ',';
    text += std::to_string(list[i]);
  }
  platformManager->SetValue(key, text);
}

// Gives a changeable reference into the caller's list. A list too short for the level is an error
// and is not extended, so the store must already hold an entry for each level that can be
// completed.
int& GameManager::ProgressEntry(std::vector<int>& list, const std::string& key, int index) const {
  if (index < 0 || std::size_t(index) >= list.size())
    throw engine::DataError("store", key, "has " + std::to_string(list.size()) + " entries, level " +
                                              std::to_string(index + 1) + " has none");
  return list[std::size_t(index)];
}

}  // namespace game
