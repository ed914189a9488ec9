/*
 * Drives a timed cycle of wait, warning and beam from the main cap of a pair. Start checks the
 * scene data and works out the midpoint and rotation once; Update then runs UpdateState, which
 * creates and destroys the two strips through SetHint and SetBeam as the deadlines pass. At most
 * one of the three phase flags is set after a frame, and none set means a cycle has yet to start.
 * A cap that is not main runs no cycle.
 */
#include "game/objects/LaserCapManager.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {

bool SameCoordinate(float a, float b) { return std::abs(a - b) < LaserCapManager::sameLineTolerance; }

engine::SpriteRenderer* RendererOf(engine::GameObject& object) {
  if (auto* renderer = object.GetComponent<engine::SpriteRenderer>()) return renderer;
  return object.GetComponentInChildren<engine::SpriteRenderer>(true);
}

}  // namespace

void LaserCapManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("isMain", isMain);
  visitor.Field("waitDuration", waitDuration);
  visitor.Field("showDuration", showDuration);
  visitor.Field("beamDuration", beamDuration);
  visitor.Field("linkedCap", linkedCap);
  visitor.Field("laserHint", laserHint);
  visitor.Field("laserBeam", laserBeam);
  visitor.Field("laserBeamLayer", laserBeamLayer);
}

void LaserCapManager::Start() {
  Reset();
  // Only a main cap needs its links, so the other cap may leave them empty.
  if (isMain) InitValues();
}

void LaserCapManager::InitValues() {
  if (!linkedCap) FailData("a main laser cap needs linkedCap");
  if (laserHint.Empty() || laserBeam.Empty()) FailData("a main laser cap needs laserHint and laserBeam");
  position = transform().Position() + engine::Vec3{0, 0, depthRaise};
  linkedPosition = linkedCap->transform().Position() + engine::Vec3{0, 0, depthRaise};
  // Caps at x 2 and x 8 put the strip at x 5.
  beamPosition = (position + linkedPosition) / 2;
  const bool sameX = SameCoordinate(position.x, linkedPosition.x);
  const bool sameY = SameCoordinate(position.y, linkedPosition.y);
  if (!sameX && !sameY) FailData("laser caps must stand on one horizontal or one vertical line");
  if (sameX) beamRotation = engine::Quat::FromZ(90);
  if (sameY) beamRotation = engine::Quat::Identity();  // caps on the same spot: this one wins
}

void LaserCapManager::Update() {
  time = WallClock();
  if (isMain && !LevelPaused()) UpdateState();
}

void LaserCapManager::UpdateState() {
  // In this order, so a phase of no length passes within the frame.
  if (!isWaiting && !isShowing && !isBeaming) {
    // Reached only at the start and after a Reset; a finished beam goes straight back to waiting
    // below.
    isWaiting = true;
    waitEndTime = time + waitDuration;
  }
  if (isWaiting && time >= waitEndTime) {
    SetHint(true);
    isWaiting = false;
    isShowing = true;
    // Deadlines count from the current frame, not from the previous deadline, so a late frame
    // lengthens the cycle instead of shortening the next phase.
    showEndTime = time + showDuration;
  }
  if (isShowing && time >= showEndTime) {
    SetHint(false);
    SetBeam(true);
    isShowing = false;
    isBeaming = true;
    beamEndTime = time + beamDuration;
  }
  if (isBeaming && time >= beamEndTime) {
    SetBeam(false);
    isBeaming = false;
    // The wait is not tested again until the next frame, so even with all durations 0 there is one
    // pass per frame.
    isWaiting = true;
    waitEndTime = time + waitDuration;
  }
}

// Measures the strip as it is drawn now, so it must be called while the object still has its
// template scale and already has the rotation of the caps' line. With caps 6 apart and a drawn box
// 2 long, a local x scale of 1 becomes 1 * 6 / 2 = 3. A box of no length leaves the scale as it
// is.
engine::Vec3 LaserCapManager::StretchedScale(engine::GameObject& object) const {
  engine::Vec3 scale = object.transform().LocalScale();
  engine::SpriteRenderer* renderer = RendererOf(object);
  if (!renderer) FailData("the laser template \"" + object.name + "\" has no SpriteRenderer");
  const float distance = engine::Vec3::Distance(transform().Position(), linkedPosition);
  const engine::Vec3 box = renderer->Bounds().Size();
  // The template lies along its local x. One above the other, the caps turn it
  // by 90 degrees, so its length then shows in the drawn box's height; either
  // way the length axis, local x, is stretched to span the caps.
  if (SameCoordinate(position.x, linkedPosition.x) && box.y > 0) scale.x = scale.x * distance / box.y;
  if (SameCoordinate(position.y, linkedPosition.y) && box.x > 0) scale.x = scale.x * distance / box.x;
  return scale;
}

void LaserCapManager::SetHint(bool state) {
  if (!state) {
    // With no warning present this only clears an empty reference, so Reset may call it in any
    // phase.
    if (engine::GameObject* hint = laserHintLocal.Get()) world().Destroy(*hint);
    laserHintLocal.Reset();
    return;
  }
  engine::GameObject& hint = world().Instantiate(laserHint, beamPosition, beamRotation);
  laserHintLocal = &hint;
  hint.transform().SetLocalScale(beamScale == engine::Vec3{} ? StretchedScale(hint) : beamScale);
}

void LaserCapManager::SetBeam(bool state) {
  if (!state) {
    if (engine::GameObject* beam = laserBeamLocal.Get()) world().Destroy(*beam);
    laserBeamLocal.Reset();
    return;
  }
  engine::GameObject& beam = world().Instantiate(laserBeam, beamPosition, beamRotation);
  laserBeamLocal = &beam;
  if (laserBeamLayer.empty()) laserBeamLayer = "Default";
  engine::SpriteRenderer* renderer = RendererOf(beam);
  if (!renderer) FailData("laserBeam \"" + laserBeam.Name() + "\" has no SpriteRenderer");
  renderer->SetSortingLayer(laserBeamLayer);
  if (beamScale == engine::Vec3{}) beamScale = StretchedScale(beam);  // once per cap
  beam.transform().SetLocalScale(beamScale);
  beam.transform().SetParent(&transform(), true);
}

void LaserCapManager::FixTimes(float increment) {
  if (!isMain) return;
  // All three move, even those not in use: each is set anew when its phase starts, so a leftover
  // value has no effect.
  waitEndTime += increment;
  showEndTime += increment;
  beamEndTime += increment;
}

void LaserCapManager::Reset() {
  if (!isMain) return;
  SetHint(false);
  SetBeam(false);
  waitEndTime = showEndTime = beamEndTime = 0;
  isWaiting = isShowing = isBeaming = false;
}

}  // namespace game
