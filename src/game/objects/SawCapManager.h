#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class AudioSource;
}

namespace game {

class AudioManager;
class Boss01Manager;
class LevelHero;

// A saw launcher, tag "SawCap": a fixed cap that fires a `launchedSaw` every
// `waitDuration` seconds of unpaused play (0: never), only while the hero is
// within `minDistance` when that is set, along `direction` or, with
// `vectorShooting`, along the cap's own rotation (the first boss aims it and
// waits for `rotateWaitEndTime` before turning it again).
//
// Boss links: a cap linked to `boss01` (an object with a Boss01Manager, found
// when the cap starts) fires only while that boss is not dying;
// a cap with no boss link fires all the time; a cap linked only to boss02,
// boss03 or boss04 never fires (the second boss drives its unlinked caps
// through `waitDuration` instead).
class SawCapManager : public LevelObject {
 public:
  static constexpr float launchHeight = 0.5f;  // the saw starts this far behind the cap in z

  // --- scene data ---
  engine::PrefabRef launchedSaw;  // carries a LaunchedSawManager, a Rigidbody and the tag "LaunchedSaw"
  Direction direction = Direction::right;
  float waitDuration = 0;          // seconds between shots; 0 never fires
  float launchVelocity = 0;        // units per second
  bool vectorShooting = false;
  float rotateWaitDuration = 0;    // seconds
  float rotateWaitEndTime = 0;     // written at each aimed shot, read by the first boss
  float minDistance = 0;           // units; 0 fires wherever the hero is
  engine::ObjectRef boss01, boss02, boss03, boss04;
  engine::ObjectRef audioSource;   // the object whose AudioSource plays "SawThrow"; none: this object's

  std::string_view TypeName() const override { return "SawCapManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  // Only with waitDuration != 0: both deadlines move by `increment`.
  void FixTimes(float increment) override;
  // Only with waitDuration != 0 at this moment: the next shot comes one full wait from now.
  void Reset() override;

  float WaitEndTime() const { return waitEndTime; }

 private:
  void InitReferences();
  void UpdateShooting();
  bool Boss01Dying() const;

  engine::Ref<LevelHero> playerManager;
  engine::Ref<AudioManager> audioManager;
  engine::Ref<Boss01Manager> boss01Manager;
  engine::Ref<engine::AudioSource> source;
  float time = 0;
  float waitEndTime = 0;  // next shot
};

}  // namespace game
