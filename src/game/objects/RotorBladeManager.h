#pragma once
#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "game/core/LevelObject.h"

namespace engine {
class Rigidbody;
}

namespace game {


// A rotor, tag "RotorBlade": a hub (`body`, with a kinematic Rigidbody) turning
// at `angularVelocity` and carrying, bladeDistance units along x, a `blade`
// (tag "Blade", harm to the hero) joined to it by an `arm`. Both are built
// when the level starts, as children of the hub, so they circle the hub's
// origin; the level places only the hub. The arm is scaled to
// 3 × bladeDistance in x, so an arm sprite a third of a unit long spans hub to
// blade (a negative distance mirrors it).
class RotorBladeManager : public LevelObject {
 public:
  static constexpr float armScalePerUnit = 3;   // arm x scale per unit of blade distance
  static constexpr float armDepthRaise = 0.1f;  // the arm sits this far behind in z
  static constexpr const char* partsSortingLayer = "Terrain";
  static constexpr int partsOrderInLayer = 1;

  // --- scene data ---
  float bladeDistance = 0;    // units along x from this object to the blade
  float angularVelocity = 0;  // radians per second about z; the sign gives the sense
  engine::ObjectRef body;     // the turning hub
  engine::PrefabRef blade;
  engine::PrefabRef arm;

  std::string_view TypeName() const override { return "RotorBladeManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  // true stops the hub at once; false does nothing (the next frame spins again).
  void SetPause(bool state) override;
  // The hub at rest and unturned: the blade is back where it was built.
  void Reset() override;

  engine::GameObject* Blade() const { return myBlade.Get(); }
  engine::GameObject* Arm() const { return bladeArm.Get(); }
  engine::Rigidbody* HubBody() const { return bladeBody.Get(); }

 private:
  void InitReferences();
  void InitBlade();
  void InitArm();
  void SetSortingLayer();
  void UpdateRotation();

  engine::Ref<engine::Rigidbody> bladeBody;
  engine::ObjectRef bladeArm;
  engine::ObjectRef myBlade;
};

}  // namespace game
