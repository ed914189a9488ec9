#pragma once
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

class PlatformManager;

// The one run-wide object (tag "Parameters"): the build switches set in scene
// data, the player's settings and the level about to be played. It lives on the
// kept managers object (DontDestroyOnLoad), so a level scene reads what the
// level selection wrote before the scene change.
//
// Awake: with clearPrefs set, every persisted entry is deleted, before any
// component of the scene starts. Start: InitReferences, then InitValues reads
// the settings from the store. The first-run defaults must be there by then, so
// Start first has the scene's PrefsManager (if any) apply them: its pass is
// idempotent and otherwise runs only at its own Start, which may come later.
class Parameters : public Base {
 public:
  // --- build switches (scene data) ---
  bool debug = false;                  // scene loads and control-state changes
  bool debugPlayer = false;            // the hero's state changes
  bool debugPlayerCollisions = false;  // the hero's contacts
  bool debugScores = false;            // the score computation
  bool debugRecording = false;         // the recording operations
  bool godMode = false;                // the hero ignores hits that are not forced
  bool allUnlocked = false;            // every level can be chosen
  LanguageSelection languageSelection = LanguageSelection::automatic;
  bool clearPrefs = false;             // delete every persisted entry at creation
  bool achievements = false;           // report achievements
  bool leaderboards = false;           // report scores
  bool garbageCollect = false;         // a full collection after each completed level

  // --- run values ---
  engine::Ref<PlatformManager> platformManager;
  int levelId = 0;        // 1 … 50
  int finalScore = 0;     // score plus time bonus of the last completed level
  bool fog = false;
  bool dark = false;
  bool boss = false;
  Difficulty difficulty = Difficulty::crunchy;
  bool musicOn = false;
  bool soundOn = false;
  bool tutorialsOn = false;
  // A map played from outside the game (the command line's --map) is no level
  // of it: its results never reach the level's progress.
  bool customMap = false;

  std::string_view TypeName() const override { return "Parameters"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Awake() override;
  void Start() override;

  void SetMusic(bool on) { musicOn = on; }
  bool GetMusic() const { return musicOn; }
  void SetSound(bool on) { soundOn = on; }
  bool GetSound() const { return soundOn; }
  void SetTutorials(bool on) { tutorialsOn = on; }
  bool GetTutorials() const { return tutorialsOn; }
  void SetLevelId(int id) { levelId = id; }
  int GetLevelId() const { return levelId; }
  void SetFinalScore(int score) { finalScore = score; }
  int GetFinalScore() const { return finalScore; }
  void SetDark(bool on) { dark = on; }
  bool GetDark() const { return dark; }
  void SetBoss(bool on) { boss = on; }
  bool GetBoss() const { return boss; }
  void SetFog(bool on) { fog = on; }
  bool GetFog() const { return fog; }
  void SetDifficulty(Difficulty value) { difficulty = value; }
  Difficulty GetDifficulty() const { return difficulty; }
  LanguageSelection GetLanguageSelection() const { return languageSelection; }

  // Reads MUSIC, SOUND, TUTORIALS ("yes" is on) and DIFFICULTY (exactly "milky"
  // is easy, anything else hard) from the store.
  void InitValues();

 private:
  void InitReferences();
};

}  // namespace game
