#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class Animator;
}

namespace game {


// A bomb dispenser, tag "BombGenerator": it drops a `bomb` just in front of
// itself every `waitDuration` seconds of unpaused play, or, with waitDuration
// 0, each time something calls Shoot (a linked floor switch). After each drop its animator shows "BombGenActive" for
// openDuration seconds, then "BombGenIdle" again.
class BombGenManager : public LevelObject {
 public:
  static constexpr float openDuration = 1;  // seconds the open animation is held after a drop
  static constexpr float dropDepth = 0.1f;  // the bomb starts this far in front of the generator in z

  // --- scene data ---
  engine::PrefabRef bomb;  // carries a BombManager, a Rigidbody, a collider and the tag "Bomb"
  Direction direction = Direction::down;  // carried with the object; nothing reads it
  float waitDuration = 0;                 // seconds between automatic drops; 0 drops only on Shoot

  std::string_view TypeName() const override { return "BombGenManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  // Drops one bomb now.
  void Shoot();
  // Armed deadlines (not 0) move by `increment`.
  void FixTimes(float increment) override;
  // With waitDuration != 0 the next drop is one full wait from now; an open
  // animation under way is left to finish.
  void Reset() override;
  // Animator speed 0 (true) or 1 (false).
  void SetPause(bool state) override;

  float WaitEndTime() const { return waitEndTime; }
  float OpenEndTime() const { return openEndTime; }

 private:
  void InitReferences();
  void UpdateShooting();
  void UpdateSprite();

  engine::Ref<engine::Animator> bombGenAnimator;
  float time = 0;
  float waitEndTime = 0;  // 0: none
  float openEndTime = 0;  // 0: not open
};

}  // namespace game
