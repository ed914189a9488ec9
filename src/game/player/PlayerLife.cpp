// The hero's life: hits and harm, death, the deadlines, pause, the time shift after it, reset and recording.
#include "game/player/PlayerManager.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/camera/MapBounds.h"
#include "game/core/GameManager.h"
#include "game/core/Parameters.h"
#include "game/services/PlatformManager.h"

namespace game {

// Pointers to members let one list serve both ClearDeadlines and FixTimes. A new Deadline member
// must be added here and the array size raised in both declarations, or a pause would not shift it
// and a reset would not clear it.
const std::array<Deadline PlayerManager::*, 9>& PlayerManager::Deadlines() {
  static constexpr std::array<Deadline PlayerManager::*, 9> deadlines{
      &PlayerManager::jumpEndTime,     &PlayerManager::jumpWaitEndTime,  &PlayerManager::rollEndTime,
      &PlayerManager::slideStartTime,  &PlayerManager::bumpWaitEndTime,  &PlayerManager::harmSpriteEnd,
      &PlayerManager::throwWaitEndTime, &PlayerManager::harmEndTime,     &PlayerManager::dieEndTime,
  };
  return deadlines;
}

void PlayerManager::ClearDeadlines() {
  for (Deadline PlayerManager::*deadline : Deadlines()) (this->*deadline).Clear();
}

// With 3 lifes the hero survives two single hits and dies of the third; with 1 the first hit
// kills.
void PlayerManager::ResetLifes() { lifes = Easy() ? 3 : 1; }

// Ignored while the protection after a hit runs, so nobody can cut it short; UpdateHarm switches
// harm back on at its end.
void PlayerManager::SetHarm(OnOff harm) {
  if (!harmEndTime.Armed()) playerHarm = harm;
}

// From 3 lifes, a single hit at time 10 leaves 2 and protects the hero until 12. An unforced hit
// at 11 is ignored, while a forced one costs its lifes and moves the end to 13.
void PlayerManager::Hit(int hits, bool forced) {
  if (parameters->godMode && !forced) {
    engine::Log::Info("=> PLAYER HIT! " + std::to_string(hits));
    return;
  }
  if (playerHarm == OnOff::off && !forced) return;
  lifes -= hits;
  if (lifes <= 0) {
    // Kept at zero so that GetLifes never reports a negative number after a hit larger than what
    // was left.
    lifes = 0;
    // With harmEndTime cleared UpdateHarm returns at once, so it neither blinks the dying hero nor
    // switches his collider on again.
    harmEndTime.Clear();
    harmSpriteEnd.Clear();
    SetState(PlayerState::die, true);
    return;
  }
  hitParticles->Stop();
  hitParticles->Emit(hitParticleCount);
  // Must come before the deadline is set: once that is armed the test would fail and the hero
  // would stay open to harm.
  if (!harmEndTime.Armed()) playerHarm = OnOff::off;
  harmEndTime.Set(time + harmDuration);
  harmSpriteEnd.Set(time + harmSpriteDuration);
  if (playerState != PlayerState::teleport) {
    SetSpriteVisible(false);  // the blink starts hidden
    HideWornParts();
  }
}

void PlayerManager::UpdateFallOut() {
  // Out of the map under its bottom edge there is nothing to land on: the fall would never end.
  if (!mapBounds || playerState == PlayerState::die || playerState == PlayerState::appear) return;
  // With the bottom edge at -10 and a depth of 1, the hero is hit once he is below -11. The hit is
  // forced, as god mode would otherwise leave him falling. The state test above keeps a dying hero
  // from being hit again every frame.
  if (transform().Position().y < mapBounds->bottom - fallOutDepth) Hit(GameManager::kRestartHits, true);
}

void PlayerManager::UpdateHarm() {
  if (!harmEndTime.Armed()) return;
  const bool teleporting = playerState == PlayerState::teleport;
  if (Reached(harmEndTime)) {
    harmEndTime.Clear();
    playerHarm = OnOff::on;
    // Off and on again: the physics reports anew whatever the hero still overlaps.
    MainCollider().SetEnabled(false);
    // In a teleport the sprite is left as it is and the collider stays off; only the harm itself
    // is switched back on here.
    if (!teleporting) {
      SetSpriteVisible(true);
      MainCollider().SetEnabled(true);
    }
  } else if (Reached(harmSpriteEnd) && !teleporting) {
    // After a hit at time 10 the hero is hidden, shows from about 10.2, hides from about 10.4 and
    // so on. The end of the protection makes him visible whichever half he was in.
    SetSpriteVisible(!SpriteVisible());
    harmSpriteEnd.Set(time + harmSpriteDuration);
  } else {
    // Nothing changed this frame, so the worn parts need no matching.
    return;
  }
  MatchWornPartsToSprite();
}

void PlayerManager::IncreaseBugsKilled() {
  if (Easy()) return;
  const int killed = ReadCounter("BUGSKILLED");
  WriteCounter("BUGSKILLED", killed + 1);
  // True only on the kill that crosses the threshold: with a count of 10, a stored 9 becomes 10
  // and reports, while a stored 10 becomes 11 and does not.
  if (killed <= bugsKilledAchievementCount - 1 && killed + 1 >= bugsKilledAchievementCount)
    ReportAchievement(bugsKilledAchievement);
}

void PlayerManager::ShowAppearParticles() {
  appearParticles->Play();
  PlaySoundNoSource("Teleport");
  Invoke("StopAppearParticles", appearParticlesDuration, [this] { StopAppearParticles(); });
}

void PlayerManager::StopAppearParticles() { appearParticles->Stop(); }

void PlayerManager::UpdateRecording() {
  // Stop is served before start, so when both are asked for in one frame the old recording ends
  // before the new one begins. Each flag is a request that is used up here.
  if (stopRecording) {
    platformManager->StopRecording();
    stopRecording = false;
  }
  if (startRecording) {
    platformManager->StartRecording();
    startRecording = false;
  }
}

// Calls must alternate: a second pause in a row would save the zero gravity and the stopped
// particles over the values to be restored.
void PlayerManager::SetPause(bool state) {
  if (state) {
    fixedPaused = true;
    spriteAnimator->SetSpeed(0);
    if (shineAnimator) shineAnimator->SetSpeed(0);
    // Read before the Stop calls below, which would change the answer.
    prePauseDieParticles = dieParticles->IsPlaying();
    prePauseHitParticles = hitParticles->IsPlaying();
    dieParticles->Stop();
    hitParticles->Stop();
    prePauseVelocity = body->Velocity();
    prePauseAngularVelocity = body->AngularVelocity();
    prePauseGravity = gravity;
    // The physics world has one gravity, the hero's, so this stops the fall of the level's other
    // bodies as well.
    gravity = 0;
    UpdateGravity();
    body->SetKinematic(true);
    stepParticles->Pause();
    dieParticles->Pause();
    hitParticles->Pause();
    appearParticles->Stop();
    if (playerState == PlayerState::run) audioSource->Stop();
  } else {
    spriteAnimator->SetSpeed(1);
    if (shineAnimator) shineAnimator->SetSpeed(1);
    stepParticles->Play();
    if (prePauseDieParticles) dieParticles->Play();
    else dieParticles->Stop();
    if (prePauseHitParticles) hitParticles->Play();
    else hitParticles->Stop();
    gravity = prePauseGravity;
    UpdateGravity();
    body->SetKinematic(false);
    body->SetVelocity(prePauseVelocity);
    body->SetAngularVelocity(prePauseAngularVelocity);
    // From now on the next physics step can mark the held contacts as due.
    fixedPaused = false;
  }
}

// Deadlines are absolute times on a clock that runs on through a pause, so they move by its
// length: one set for 12 becomes 17 after a pause of 5.
void PlayerManager::FixTimes(float increment) {
  for (Deadline PlayerManager::*deadline : Deadlines()) {
    if (increment == 0) (this->*deadline).Clear();  // a pause of no length clears them all
    else (this->*deadline).Shift(increment);
  }
}

void PlayerManager::Reset() {
  heldContacts.clear();  // met before the level started again
  heldDue = false;
  stepParticles->Clear();
  dieParticles->Clear();
  hitParticles->Clear();
  ClearDeadlines();
  ResetLifes();
  ResetVelocity();
  ClearJumpBoost();
  // Written directly, not through SetState, so no exit step runs and the table is not asked. The
  // next unpaused Update turns appear into fall.
  playerState = PlayerState::appear;
  // Must agree with the two colliders enabled below, since MainCollider picks by this letter.
  activeCollider = 'C';
  boxCollider->SetEnabled(false);  // appear uses the sphere alone
  sphereCollider->SetEnabled(true);
  playerHarm = OnOff::on;
  justAppear = true;
  startRecording = true;
  if (playerDirection == Direction::left) SwitchDirection();
  ShowAppearParticles();
  transform().SetPosition(startPosition);
  SetSpriteVisible(true);
  // A repeat can come while the hero blinks after a hit or shines in a
  // teleport: it comes back whole.
  ShowWornParts();
  shineRenderer->SetEnabled(false);
}

}  // namespace game
