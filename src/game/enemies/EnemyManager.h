#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class PlayerManager;

// A bug, tag "Enemy". What the hero relies on is here: `isAlive` and `harm`
// (targeting skips dead and unharmable enemies), the bullseye shown while the
// hero targets it, Kill when the hero's dive lands, HitBoss for the cabin of
// the fourth boss, and `enemyType`.
//
// Not yet here: the patrol, the follower's chase, bombs and lava, pause and
// reset of the body, and passing HitBoss on to the fourth boss; those come with
// the enemies and bosses. Until then Reset only brings a killed enemy back.
class EnemyManager : public LevelObject {
 public:
  engine::ObjectRef bullseye;             // target marker with a sprite renderer
  engine::PrefabRef smokeParticles;       // where the enemy dies (and where the cabin is hit)
  engine::PrefabRef exploderParticles;    // an exploder's blast when the hero kills it
  bool isAlive = true;                    // false from a kill until the next reset
  bool destroyAtReset = false;
  EnemyType enemyType = EnemyType::standard;
  OnOff harm = OnOff::on;                 // off: the hero cannot target it

  std::string_view TypeName() const override { return "EnemyManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;

  void ShowBullseye();
  void HideBullseye();
  bool BullseyeShown() const;
  // `playerCollision`: the hero's attack killed it (an exploder then hurts the hero).
  void Kill(bool playerCollision);
  void HitBoss();
  void Reset() override;

 private:
  void InitReferences();
  void SetBodyPresent(bool present);
  void Spawn(const engine::PrefabRef& effect);

  engine::Ref<PlayerManager> playerManager;
  engine::Ref<engine::SpriteRenderer> bullseyeRenderer;
};

}  // namespace game
