#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/core/Vec3.h"
#include "game/core/LevelObject.h"
#include "game/core/Shuttle.h"

namespace engine {
class Rigidbody;
}

namespace game {


// A circular saw blade, tag "Saw". It spins at a rate set by its size and, when
// `dynamic`, shuttles along a straight segment of `length` units that starts
// where it was placed and runs in `direction`. The hero treats anything tagged
// "Saw" as harm; the blade itself ignores its contacts.
//
// The object carries a (kinematic) Rigidbody: the blade writes its angular
// velocity every unpaused frame, so a collision slows it for one frame at
// most, and moves the object's position directly.
class SawBladeManager : public LevelObject {
 public:
  // Spin rates about z by size, radians per second.
  static constexpr float tinyAngularVelocity = 10;
  static constexpr float smallAngularVelocity = 20;
  static constexpr float mediumAngularVelocity = 40;
  static constexpr float bigAngularVelocity = 80;

  // --- scene data ---
  Size bladeSize = Size::tiny;
  bool dynamic = false;
  Direction direction = Direction::right;  // current sense of travel
  float speed = 0;                         // units per second
  float length = 0;                        // units from the start point to the end point

  std::string_view TypeName() const override { return "SawBladeManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  // true stops the spin at once; false does nothing (the next frame spins again).
  void SetPause(bool state) override;
  // A dynamic blade goes back to its start point and start direction.
  void Reset() override;
  void SwitchDirection();

  engine::Vec3 AngularVelocity() const { return angularVelocity; }
  Direction StartDirection() const { return path.StartDirection(); }
  engine::Vec3 StartPosition() const { return path.StartPosition(); }
  engine::Vec3 EndPosition() const { return path.EndPosition(); }

 private:
  void InitReferences();
  void InitVelocity();
  void InitValues();
  void UpdateMovement();

  engine::Ref<engine::Rigidbody> body;
  engine::Vec3 angularVelocity;
  Shuttle path;
};

}  // namespace game
