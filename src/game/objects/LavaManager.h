#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/core/Vec3.h"
#include "game/core/LevelObject.h"

namespace game {


// A body of rising lava, tag "Lava": from where it was placed it rises at
// `speed` units per second of unpaused play (for the whole level: its target is
// riseHeight units up). Its deadly surface is a child tagged "LavaBody", which
// the hero treats as fatal; its animated parts are direct children named
// "Lava", frozen during a pause. The lava's object carries a kinematic
// Rigidbody, so its colliders move with it. A `width` other than 0 stretches
// the surface, the body and its collider to that many units across, and a
// `depth` other than 0 makes the body reach that far below the surface, so one
// prefab fills a narrow shaft or a shallow pit.
class LavaManager : public LevelObject {
 public:
  static constexpr float riseHeight = 10000;  // units above the start where the lava would stop
  static constexpr const char* animatedChildName = "Lava";

  float speed = 0;  // scene data, units per second
  float width = 0;  // scene data, units across; 0 keeps the prefab's own width
  float depth = 0;  // scene data, units from the surface down; 0 keeps the prefab's own depth

  std::string_view TypeName() const override { return "LavaManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  // Back to where it was placed.
  void Reset() override;
  // The animators of the direct children named "Lava": speed 0 (true) or 1 (false).
  void SetPause(bool state) override;

  engine::Vec3 StartPosition() const { return initPosition; }
  engine::Vec3 TargetPosition() const { return targetPosition; }

 private:
  void InitPosition();
  void InitShape();
  void UpdateMovement();

  engine::Vec3 initPosition, targetPosition;
};

}  // namespace game
