/*
 * Runs a trap that beeps while armed and blows up when the hero touches it. Start finds the
 * animators, the light and the sound source before it calls Reset, because SetPresent reaches the
 * light through the renderer found there. Explode and Reset are two ends of one switch: SetPresent
 * turns colliders, sprite and light off or on, and UpdateBeep asks IsArmed, which reads the light
 * back.
 */
#include "game/objects/MineManager.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/player/PlayerManager.h"

namespace game {

void MineManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("explodeParticles", explodeParticles);
  visitor.Field("mineLight", mineLight);
  visitor.Field("audioSource", audioSource);
}

void MineManager::Start() {
  time = WallClock();
  InitReferences();
  Reset();
}

void MineManager::InitReferences() {
  audioManager = FindWithTag<AudioManager>("AudioManager");
  mineAnimator = gameObject().GetComponent<engine::Animator>();
  if (mineLight) {
    lightAnimator = mineLight->GetComponent<engine::Animator>();
    lightRenderer = mineLight->GetComponent<engine::SpriteRenderer>();
  }
  source = (audioSource ? *audioSource.Get() : gameObject()).GetComponent<engine::AudioSource>();
}

bool MineManager::IsArmed() const { return !lightRenderer || lightRenderer->IsEnabled(); }

void MineManager::Update() {
  time = WallClock();
  UpdateBeep();
}

void MineManager::UpdateBeep() {
  if (paused || !IsArmed()) return;
  if (time >= waitEndTime && waitDuration != 0) {
    // Counted from now and not from the old deadline: a beep due at 5.0 but noticed at 5.02 puts
    // the next at 6.02, and a long gap yields one beep instead of a burst.
    waitEndTime = time + waitDuration;
    if (audioManager) audioManager->PlaySound("MineBeep", source.Get(), true);
  }
}

void MineManager::SetPresent(bool present) {
  for (engine::Collider* collider : gameObject().GetComponents<engine::Collider>()) collider->SetEnabled(present);
  if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) renderer->SetEnabled(present);
  if (lightRenderer) lightRenderer->SetEnabled(present);
}

void MineManager::Explode() {
  if (!explodeParticles.Empty()) world().Instantiate(explodeParticles, transform().Position(), engine::Quat::Identity());
  SetPresent(false);
}

void MineManager::Reset() { SetPresent(true); }

void MineManager::SetPause(bool state) {
  // Either animator may be absent, so each reference is tested before use.
  for (const auto* animator : {&mineAnimator, &lightAnimator})
    if (*animator) (*animator)->SetSpeed(state ? 0.0f : 1.0f);
  paused = state;
}

void MineManager::FixTimes(float increment) {
  // A beep due at 12 moves to 15 for an increment of 3, which keeps the remaining wait unchanged.
  if (waitDuration != 0) waitEndTime += increment;
}

void MineManager::OnHeroTrigger(PlayerManager& hero) {
  // A hero in the middle of a teleport passes unharmed and leaves the mine armed.
  if (hero.Teleporting()) return;
  Explode();
  hero.Hit(1, false);
}

}  // namespace game
