/*
 * Moves a bomb by a constant force and ends it through Explode, which both the hero's touch and a
 * meeting with another bomb lead to. Exploding only switches parts off; the object itself goes in
 * Reset. The body and light found by InitParts serve the physics step, the explosion and the
 * pause.
 */
#include "game/objects/BombManager.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/PlayerManager.h"

namespace game {

void BombManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("explodeParticles", explodeParticles);
  visitor.Field("bombLight", bombLight);
}

void BombManager::Awake() { InitParts(); }

void BombManager::Start() { InitReferences(); }

void BombManager::InitReferences() {
  InitParts();
}

void BombManager::InitParts() {
  body = gameObject().GetComponent<engine::Rigidbody>();
  if (!body) FailData("a bomb needs a Rigidbody on its object");
  if (bombLight) {
    lightAnimator = bombLight->GetComponent<engine::Animator>();
    lightRenderer = bombLight->GetComponent<engine::SpriteRenderer>();
  }
}

void BombManager::FixedUpdate() {
  if (LevelPaused()) return;
  body->AddForce({0, gravity, 0});
}

void BombManager::OnCollisionEnter(const engine::Contact& contact) {
  if (contact.otherTag != "Bomb") return;
  // Each bomb of the pair sets the other off; but once this one's collider is
  // off the other side never hears of the contact, so this one does both.
  const bool otherIntact = contact.otherCollider && contact.otherCollider->IsEnabled();
  Explode();
  // A collider that is already off means the other bomb has exploded, and calling Explode on it
  // would only add a second effect.
  if (!otherIntact) return;
  if (auto* other = contact.otherObject->GetComponentInParent<BombManager>()) other->Explode();
}

// No separate flag records the explosion: the disabled collider is the mark that OnCollisionEnter
// reads on the other bomb.
void BombManager::Explode() {
  if (!explodeParticles.Empty()) world().Instantiate(explodeParticles, transform().Position(), engine::Quat::Identity());
  for (engine::Collider* collider : gameObject().GetComponents<engine::Collider>()) collider->SetEnabled(false);
  if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) renderer->SetEnabled(false);
  if (lightRenderer) lightRenderer->SetEnabled(false);
}

void BombManager::SetPause(bool state) {
  if (lightAnimator) lightAnimator->SetSpeed(state ? 0.0f : 1.0f);
  if (state) {
    // Read while physics still drives the body, so the value kept is that of the free movement.
    prePauseVelocity = body->Velocity();
    body->SetKinematic(true);
  } else {
    // The body is handed back to physics before it gets its velocity. Resuming restores whatever
    // was saved last, so it belongs after a pause.
    body->SetKinematic(false);
    body->SetVelocity(prePauseVelocity);
  }
}

void BombManager::Reset() { world().Destroy(gameObject()); }

void BombManager::OnHeroCollision(PlayerManager& hero, const engine::Contact& /*contact*/) {
  // A teleporting hero passes without setting the bomb off, and the bomb stays live.
  if (hero.Teleporting()) return;
  Explode();
  hero.Hit(1, false);
}

}  // namespace game
