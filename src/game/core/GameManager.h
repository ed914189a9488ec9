#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "game/core/Base.h"

namespace engine {
class ComponentRegistry;
class SpriteRenderer;
class TextLabel;
}  // namespace engine

namespace game {

class AudioManager;
class JSONManager;
class LevelHero;
class LevelObject;
class Parameters;
class PlatformManager;

// Runs one level (tag "GameManager", one per level scene): finds the hero, the
// exit door, the display and the level objects by tag when it starts, keeps the
// level clock, the running score and the key and candy flags, shows them every
// frame, and is the one place that pauses, resumes and resets the whole level.
//
// Level objects are reached through LevelObject (LevelObject.h): the hero
// through its LevelHero component ("Player", first in every order), every other
// object through each of its LevelObject components. Which tags it drives, how
// their objects are found and where each kind stands in the pause, time-shift
// and reset orders is the one table Kinds() (GameManager.cpp), which also
// registers each kind's component: a new kind of level object is one row there.
// Objects destroyed since they were found are skipped.
//
// The scene must have the managers ("Parameters", "PlatformManager",
// "AudioManager", "JSONManager"), the hero, the door, the display ("GameTime",
// "GameScore", "GameLifes" text labels; "GameKey", "GameCandy" sprites), the
// "Pause" and "Reset" buttons, `pauseDialog`, and, on a foggy level, "Fog".
// Anything missing is a DataError at start.
class GameManager : public Base {
 public:
  // Display sprites for the key and candy flags.
  static constexpr const char* kHudKeyOn = "hud/HudKeyOn";
  static constexpr const char* kHudKeyOff = "hud/HudKeyOff";
  static constexpr const char* kHudCandyOn = "hud/HudCandyOn";
  static constexpr const char* kHudCandyOff = "hud/HudCandyOff";
  // A restart's forced hit: more lives than the hero ever has.
  static constexpr int kRestartHits = 3;

  // --- scene data ---
  engine::PrefabRef endLevelDialog;  // created at completion
  engine::ObjectRef pauseDialog;     // shown and hidden by SetPause

  // --- written by code, read by other components ---
  float score = 0;             // points of this attempt
  float timeBonus = 0;         // computed at completion
  float timeBonusDisplay = 0;  // the same, never negative
  int starScore = 0;           // 1 … 3, computed at completion
  bool hasKey = false;         // the key and the candy bar also write these two directly
  bool hasCandy = false;

  // How the objects of a kind are found: `one`, the first active object with
  // the tag, and `all`, every one, when the level starts; `again`, every one,
  // anew at each pause, resume, time shift and reset, for kinds made or removed
  // during play.
  enum class Found { one, all, again };
  // What a level reset does to the objects of a kind.
  enum class ResetWay {
    reset,                   // LevelObject::Reset, in the order found
    resetLastFirst,          // the same, from the last found to the first
    destroy,                 // made during play: removed
    destroyWhereBossDropsKey // Reset, but removed on levels where the dying boss drops it
  };
  // One kind of level object: its tag, the registration of its component, how
  // it is found, and its place in the pause, time-shift and reset orders (1
  // first; 0: not in that order).
  struct Kind {
    const char* tag;
    void (*registerType)(engine::ComponentRegistry&);
    Found found;
    int pauseOrder, fixOrder, resetOrder;
    ResetWay reset = ResetWay::reset;
  };
  static std::span<const Kind> Kinds();
  // Registers every kind's component under its type name, for the scene data.
  static void RegisterKinds(engine::ComponentRegistry& registry);

  std::string_view TypeName() const override { return "GameManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  // Pauses (true) or resumes (false) the whole level.
  void SetPause(bool state, bool showDialog, bool levelCompleted);
  bool GetPause() const { return gameState == GameState::pause; }
  // Shifts every armed deadline of the level by `increment` seconds (after a pause).
  void FixTimes(float increment);
  // Restarts the level in place.
  void Reset();
  // The restart button: a forced fatal hit, unless the hero is already dying.
  void SetReset();
  // Stops the recording and goes back to the level selection.
  void ExitGame();
  // The hero reached the open door (once per attempt): the display stops on the
  // final score, CalcScores, SaveScores, the level is paused (the recording goes
  // on), the end-of-level dialog is created at the origin, and on the hard
  // difficulty a boss level (15, 30, 45, 50) reports its achievement and stores
  // its marker ("BOSS1" … "BOSS4" = "1").
  void CompleteLevel();

  // The arithmetic of one attempt's result.
  struct AttemptResult {
    float timeBonus = 0;         // whole points, 0 or more
    float timeBonusDisplay = 0;  // the same
    int starScore = 1;           // 1 … 3
    float ratio = 0;             // (score + unclamped bonus) / expected score
  };
  // Half a point per millisecond faster than expected (truncated toward zero);
  // a slow attempt's negative bonus is shown and saved as 0 but still lowers the
  // ratio. Three stars from ratio 1, two from 0.75, otherwise one.
  static AttemptResult ScoreAttempt(float realTimeMs, float score, float expectedTimeMs, float expectedScore);
  // timeBonus, timeBonusDisplay and starScore of this attempt (ScoreAttempt over
  // the attempt's play time); with debugScores, seven lines of inputs and results.
  void CalcScores();
  // The "EASY" lists always; the "HARD" ones too unless the stored DIFFICULTY is
  // exactly "milky"; none for a custom map. Parameters.finalScore = score + time bonus.
  void SaveScores();
  // Keeps the best stars and score of this level in "STAR"+d and "SCORE"+d
  // (never lowers them), reports the summed scores to the leaderboard on the
  // hard difficulty, and when the candy was taken marks it in "CANDY"+d; on the
  // hard difficulty then "CANDYTOTAL" = that list's sum and the highest candy
  // achievement reached (10, 20, … 50) is reported. d is "EASY" or "HARD".
  void SaveScoresDifficulty(const std::string& difficultyStr);
  void IncreaseScore(float increment) { score += increment; }
  void SetKey(bool value) { hasKey = value; }
  bool GetKey() const { return hasKey; }
  void SetCandy(bool value) { hasCandy = value; }
  bool GetCandy() const { return hasCandy; }
  float GetStartTime() const { return startTime; }

  float GetScoreVisible() const { return scoreVisible; }
  float GetExpectedTime() const { return expectedTime; }
  float GetExpectedScore() const { return expectedScore; }

 protected:
  // Leaving the level, by whatever way, ends its clip: the next one holds
  // nothing of the menus or of another level.
  void OnDestroyed() override;

 private:
  void InitReferences();
  void InitFog();
  // Gets what the level shows or plays only later ready while it starts.
  void PrepareWhatComesLater();
  void InitTime();
  void InitScore();
  void UpdateScore();
  void UpdateHud();
  // Finds the kinds found `again` anew.
  void FindAgain();
  // Calls `call` on each LevelObject of the kinds in the order `place` gives.
  template <class Call>
  void InOrder(int Kind::*place, Call call);
  std::vector<engine::ObjectRef> FindAll(std::string_view tag) const;
  void SetMenuNavigation(bool on) const;
  void SetButtonEnabled(std::string_view tag, bool enabled) const;
  // A stored progress list, split on ","; a DataError naming the key for an entry that is not an integer.
  std::vector<int> ReadProgressList(const std::string& key) const;
  void WriteProgressList(const std::string& key, const std::vector<int>& list) const;
  // Entry `index` of the list stored under `key`, for its writer; a DataError when the list is too short.
  int& ProgressEntry(std::vector<int>& list, const std::string& key, int index) const;

  engine::Ref<Parameters> parameters;
  engine::ObjectRef uiManager;
  engine::ObjectRef controlManager;
  engine::Ref<PlatformManager> platformManager;
  engine::Ref<AudioManager> audioManager;
  engine::Ref<JSONManager> jsonManager;
  engine::Ref<LevelHero> playerManager;
  GameState gameState = GameState::play;

  // By kind, as Kinds() lists them.
  std::vector<std::vector<engine::ObjectRef>> objects = std::vector<std::vector<engine::ObjectRef>>(Kinds().size());

  engine::Ref<engine::TextLabel> hudTime, hudScore, hudLifes;
  engine::Ref<engine::SpriteRenderer> hudKey, hudCandy;

  float expectedTime = 0;   // milliseconds
  float startTime = 0;
  float time = 0;
  float expectedScore = 0;
  float scoreVisible = 0;
  float pauseStartTime = 0;
};

}  // namespace game
