#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Vec3.h"
#include "game/core/LevelObject.h"

namespace engine {
class Animator;
class Rigidbody;
class SpriteRenderer;
}  // namespace engine

namespace game {


// A dropped bomb, tag "Bomb", made by a BombGenManager. It falls under its own
// pull (a force of `gravity` every unpaused physics step, on top of whatever
// its Rigidbody's settings do), rolls where physics takes it, and explodes when
// what it meets asks it to (the hero's touch, enemies, bosses call Explode) or when it
// meets another bomb. An exploded bomb stays, invisible and intangible, and
// keeps falling until a level reset destroys it.
//
// The object carries a Rigidbody and a solid collider; `bombLight` is a child
// with an Animator and a SpriteRenderer (the blinking fuse light).
class BombManager : public LevelObject {
 public:
  static constexpr float gravity = -50;  // vertical force each physics step

  // --- scene data ---
  engine::PrefabRef explodeParticles;
  engine::ObjectRef bombLight;

  std::string_view TypeName() const override { return "BombManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  // Takes its own parts when it is created, so a bomb paused before its first
  // frame is frozen and given back like any other.
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Contact& contact) override;

  // An explosion effect at the bomb; collider, renderer and light switched off.
  // Again on an exploded bomb: only another effect.
  void Explode();
  // The hero's body hit it: it explodes and costs the hero a life.
  void OnHeroCollision(PlayerManager& hero, const engine::Contact& contact) override;
  // true: light frozen, velocity kept aside, body kinematic; false: the reverse.
  // The spin is not kept.
  void SetPause(bool state) override;
  // Bombs do not survive a level reset.
  void Reset() override;

  engine::Vec3 PrePauseVelocity() const { return prePauseVelocity; }

 private:
  void InitReferences();
  void InitParts();

  engine::Ref<engine::Rigidbody> body;
  engine::Ref<engine::Animator> lightAnimator;
  engine::Ref<engine::SpriteRenderer> lightRenderer;
  engine::Vec3 prePauseVelocity;
};

}  // namespace game
