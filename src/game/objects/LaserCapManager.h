#pragma once
#include <string>

#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "game/core/LevelObject.h"

namespace game {


// One cap of a laser, tag "LaserCap". Two caps stand on one horizontal or one
// vertical line; the main cap (`isMain`, linked to the other by `linkedCap`)
// runs the cycle: quiet for waitDuration, a harmless warning strip for
// showDuration, the deadly beam (tag "LaserBeam") for beamDuration, and again.
// The other cap only marks the far end. Phases are measured in unpaused time:
// after a pause FixTimes moves the three deadlines.
//
// Warning and beam are created midway between the caps, turned 90 degrees for
// caps one above the other, and stretched once, when the first beam of the
// scene appears, so that the beam's drawn box spans the distance between the
// caps along the line (its y scale for a vertical pair, x for a horizontal
// one); that scale is kept for every later warning and beam, also across
// resets. Until then a warning is stretched by its own drawn box the same way,
// so the very first warning shows too.
class LaserCapManager : public LevelObject {
 public:
  static constexpr float depthRaise = 0.01f;  // warning and beam sit this far behind the caps in z
  // Caps whose x (or y) differ by less than this stand on one line (units).
  static constexpr float sameLineTolerance = 0.0001f;

  // --- scene data ---
  bool isMain = false;
  float waitDuration = 0;  // seconds
  float showDuration = 0;
  float beamDuration = 0;
  engine::ObjectRef linkedCap;
  engine::PrefabRef laserHint;
  engine::PrefabRef laserBeam;  // a sprite renderer, a LaserBeamManager and the tag "LaserBeam"
  std::string laserBeamLayer;   // sorting layer of the beam; "" is "Default"

  // --- run time ---
  float waitEndTime = 0, showEndTime = 0, beamEndTime = 0;
  bool isWaiting = false, isShowing = false, isBeaming = false;
  engine::ObjectRef laserHintLocal, laserBeamLocal;
  engine::Vec3 position, linkedPosition, beamPosition;
  engine::Vec3 beamScale;                  // zero until the first beam works it out
  engine::Quat beamRotation{0, 0, 0, 0};   // unset until the caps' line is known

  std::string_view TypeName() const override { return "LaserCapManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  // Main cap only: the three deadlines move by `increment`.
  void FixTimes(float increment) override;
  // Main cap only: warning and beam removed, deadlines and phases cleared, so the
  // next frame starts a fresh cycle with a full wait. The scale is kept.
  void Reset() override;

 private:
  void InitValues();
  void UpdateState();
  void SetHint(bool state);
  void SetBeam(bool state);
  // `scale` stretched so that `object`'s drawn box spans the caps along their line.
  engine::Vec3 StretchedScale(engine::GameObject& object) const;

  float time = 0;
};

}  // namespace game
