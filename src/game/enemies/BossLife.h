#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Vec3.h"
#include "game/core/LevelObject.h"

namespace engine {
class GameObject;
struct Contact;
}  // namespace engine

namespace game {

class LevelHero;

// The life the four bosses share, as their common base: the hits they can take,
// the death sequence of eight explosions half a second apart, the last at the
// boss's centre, after which the boss is moved out of the level until a reset;
// and the contacts every boss reacts to. Each boss says how it is hit and how
// it starts dying; its own class keeps what it alone does.
class BossLife : public LevelObject {
 public:
  static constexpr int explosionCount = 8;
  static constexpr float explosionSpread = 2;  // units around the centre, in x and in y
  static constexpr engine::Vec3 farAway{999999, 999999, 999999};
  static constexpr float defaultExplosionDuration = 0.5f;  // seconds between explosions

  // --- scene data ---
  engine::PrefabRef explodeParticles;  // each boss lists it among its own fields

  // --- state ---
  bool dying = false;
  int hits;
  float nextExplosionTime = 0;
  float explosionDuration = defaultExplosionDuration;
  int explosions = 0;
  float time = 0;

  void OnTriggerEnter(const engine::Contact& contact) override;
  void OnCollisionEnter(const engine::Contact& contact) override;
  void FixTimes(float increment) override;

  virtual void Hit() = 0;
  virtual void StartDie() = 0;
  // One frame of the death sequence, at `time`. An explosion is due once
  // `time` ≥ nextExplosionTime; the eighth is at the centre, calls
  // OnLastExplosion first (a key drop) and then moves the boss far away. The
  // counter goes on past eight, and nothing more happens. Two random draws are
  // made every frame, due or not.
  void UpdateDie();
  void HandleDestructBlockCollision(CollisionType kind, const engine::Contact& collision);
  void HandleKillerCollision(CollisionType kind, const engine::Contact& collider);
  // A bomb that hits the boss explodes and costs it a hit.
  virtual void HandleBombCollision(CollisionType kind, engine::GameObject& bomb);

  // Contacts every boss reacts to (on `enter`): a breakable block it runs into
  // is crushed (true when the contact was with one).
  static bool CrushDestructBlock(const engine::Contact& contact);
  // A boss-killer volume: the boss starts dying, whatever its hits.
  static bool IsBossKiller(const engine::Contact& contact);

 protected:
  // `startHits`: the hits a fresh boss can take; `explosionDepth`: z of its explosions.
  BossLife(int startHits, float explosionDepth);

  // What the boss leaves at its last explosion, before it is moved away.
  virtual void OnLastExplosion() {}
  // The level controller and the hero, which every boss follows.
  void FindGameAndHero();
  // Whole again: not dying, no explosions shown, every hit left.
  void ResetLife();

  engine::Ref<LevelHero> playerManager;

 private:
  int startHits_;
  float explosionDepth_;
};

}  // namespace game
