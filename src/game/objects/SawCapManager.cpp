/*
 * Fires saws from a prefab on a timer. Update refreshes the clock and uses the boss links to
 * decide whether UpdateShooting may run; that method checks deadline and range, spawns the saw,
 * sets the next deadline and passes the launch data to the saw's own manager. FixTimes and Reset
 * shift or restart the wait.
 */
#include "game/objects/SawCapManager.h"

#include "engine/audio/AudioSource.h"
#include "game/audio/AudioManager.h"
#include "game/core/LevelHero.h"
#include "game/enemies/Boss01Manager.h"
#include "game/objects/LaunchedSawManager.h"

namespace game {

void SawCapManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("launchedSaw", launchedSaw);
  EnumField(visitor, "direction", direction);
  visitor.Field("waitDuration", waitDuration);
  visitor.Field("launchVelocity", launchVelocity);
  visitor.Field("vectorShooting", vectorShooting);
  visitor.Field("rotateWaitDuration", rotateWaitDuration);
  visitor.Field("rotateWaitEndTime", rotateWaitEndTime);
  visitor.Field("minDistance", minDistance);
  visitor.Field("boss01", boss01);
  visitor.Field("boss02", boss02);
  visitor.Field("boss03", boss03);
  visitor.Field("boss04", boss04);
  visitor.Field("audioSource", audioSource);
}

void SawCapManager::Start() {
  time = WallClock();
  InitReferences();
  // The first shot comes after a full wait. With a duration of 0 the deadline stays 0, so a cap
  // given a duration later, without a Reset, is already due.
  if (waitDuration != 0) waitEndTime = time + waitDuration;
}

void SawCapManager::InitReferences() {
  playerManager = FindWithTag<LevelHero>("Player");
  audioManager = FindWithTag<AudioManager>("AudioManager");
  source = (audioSource ? *audioSource.Get() : gameObject()).GetComponent<engine::AudioSource>();
  if (launchedSaw.Empty()) FailData("launchedSaw is not set");
  if (boss01) {
    boss01Manager = boss01->GetComponent<Boss01Manager>();
    if (!boss01Manager) FailData("boss01 \"" + boss01->name + "\" has no Boss01Manager");
  }
}

bool SawCapManager::Boss01Dying() const { return boss01Manager && boss01Manager->dying; }

void SawCapManager::Update() {
  // Read before the pause check, so that `time`, from which Reset counts, stays current while the
  // level is paused.
  time = WallClock();
  if (LevelPaused()) return;
  if (boss01 && !Boss01Dying()) UpdateShooting();
  else if (!boss01 && !boss02 && !boss03 && !boss04) UpdateShooting();
}

void SawCapManager::UpdateShooting() {
  if (time < waitEndTime || waitDuration == 0) return;
  // Out of range the deadline stays passed, so the hero stepping in is shot at once.
  if (minDistance != 0) {
    // With a range set but no hero to measure against, the cap holds its fire.
    if (!playerManager) return;
    const float distance = engine::Vec3::Distance(playerManager->transform().Position(), transform().Position());
    // The limit itself is in range: with minDistance 8, a hero at 8 is shot at and one at 8.1 is
    // not.
    if (distance > minDistance) return;
  }
  const engine::Vec3 at = transform().Position() + engine::Vec3{0, 0, launchHeight};
  engine::GameObject& saw = world().Instantiate(launchedSaw, at, engine::Quat::Identity());
  // Counted from the actual shot: if the hero steps in at 20 and the wait is 2, the next shot is
  // due at 22, and missed ones are not made up.
  waitEndTime = time + waitDuration;
  if (vectorShooting) rotateWaitEndTime = time + rotateWaitDuration;
  auto* flying = saw.GetComponent<LaunchedSawManager>();
  if (!flying) FailData("launchedSaw \"" + launchedSaw.Name() + "\" has no LaunchedSawManager");
  flying->InitVelocity(transform().Rotation(), direction, launchVelocity, vectorShooting);
  if (audioManager) audioManager->PlaySound("SawThrow", source.Get(), true);
}

void SawCapManager::FixTimes(float increment) {
  if (waitDuration == 0) return;
  // Both deadlines move together to keep their spacing: 12 and 11 become 15 and 14 for an
  // increment of 3.
  waitEndTime += increment;
  rotateWaitEndTime += increment;
}

void SawCapManager::Reset() {
  if (waitDuration != 0) waitEndTime = time + waitDuration;
}

}  // namespace game
