#pragma once
#include "game/core/Base.h"

namespace game {

// A component that the level controller (GameManager) pauses, shifts and resets
// together with the rest of the level. Every level-object kind derives from it
// (the exit door, saw blades, enemies, bosses, ...), and GameManager finds it on
// the objects it knows by tag: each call reaches every LevelObject component of
// the object, in the object's component order, and the kinds are called in the
// level's fixed orders (GameManager.h).
//
// The defaults do nothing, so a kind overrides only what it keeps: a bumper has
// no SetPause, a key no FixTimes. Only GameManager calls these, on the main
// thread, from its own operations (a pause button, a restart, a death's end).
class LevelObject : public Base {
 public:
  // true: freeze (animators to speed 0, bodies kinematic with their velocities
  // kept aside, particles paused); false: give back exactly what was kept aside.
  virtual void SetPause(bool state);
  // Called once when a pause ends, with its length in seconds (0 for a pause and
  // resume in the same frame): move every armed deadline (…EndTime != 0) later by
  // `increment`. A kind whose controller shift is conditional (only a main laser
  // cap, only a mine with a wait duration) applies the condition itself.
  virtual void FixTimes(float increment);
  // Back to the state at the start of the level, for a restart in place. An enemy
  // implements it as its own Reset(true): one marked to be destroyed at reset
  // removes itself.
  virtual void Reset();
};

}  // namespace game
