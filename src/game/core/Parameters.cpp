/*
 * Binds the build switches to scene data, can wipe the key-value store, and copies the stored
 * settings into plain fields; the setters change only those fields, so they can differ from the
 * store until InitValues runs again.
 */
#include "game/core/Parameters.h"

#include "engine/store/KeyValueStore.h"
#include "game/data/PrefsManager.h"
#include "game/services/PlatformManager.h"

namespace game {

// Run values such as levelId and difficulty are not visited here; they are set by code during the
// run.
void Parameters::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("debug", debug);
  visitor.Field("debugPlayer", debugPlayer);
  visitor.Field("debugPlayerCollisions", debugPlayerCollisions);
  visitor.Field("debugScores", debugScores);
  visitor.Field("debugRecording", debugRecording);
  visitor.Field("godMode", godMode);
  visitor.Field("allUnlocked", allUnlocked);
  EnumField(visitor, "languageSelection", languageSelection);
  visitor.Field("clearPrefs", clearPrefs);
  visitor.Field("achievements", achievements);
  visitor.Field("leaderboards", leaderboards);
  visitor.Field("garbageCollect", garbageCollect);
}

void Parameters::Awake() {
  // The store is needed here only for a wipe; without clearPrefs, a world lacking one fails later,
  // in InitValues.
  if (!clearPrefs) return;
  engine::KeyValueStore* store = world().GetServices().store;
  if (!store) FailData("clearPrefs is set but the world has no key-value store");
  store->DeleteAll();
}

void Parameters::Start() {
  InitReferences();
  if (PrefsManager* prefs = world().FindObjectOfType<PrefsManager>()) prefs->EnsureDefaults();
  InitValues();
}

void Parameters::InitReferences() {
  platformManager = &RequireWithTag<PlatformManager>("PlatformManager", "PlatformManager");
}

void Parameters::InitValues() {
  engine::KeyValueStore* store = world().GetServices().store;
  if (!store) FailData("the world has no key-value store");
  // The match is exact: "Yes" or "1" would read as off.
  musicOn = store->Get("MUSIC") == "yes";
  soundOn = store->Get("SOUND") == "yes";
  tutorialsOn = store->Get("TUTORIALS") == "yes";
  difficulty = store->Get("DIFFICULTY") == "milky" ? Difficulty::milky : Difficulty::crunchy;
}

}  // namespace game
