#pragma once
#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace engine {
struct Contact;
}  // namespace engine

namespace game {

class GameManager;
class PlayerManager;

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

  // What the hero's touch does, to this object and to the hero: one of the
  // hero's own colliders entered this object's trigger (OnHeroTrigger) or hit
  // its body (OnHeroCollision). The hero's contact dispatch forwards here after
  // the physics step, so both may change the world. A kind that reacts only
  // in some of the hero's states (not while it teleports, say) checks them here.
  virtual void OnHeroTrigger(PlayerManager& hero);
  virtual void OnHeroCollision(PlayerManager& hero, const engine::Contact& contact);

 protected:
  // The level controller of the scene (the object tagged "GameManager"), looked
  // up at the first call; none in a scene without one.
  GameManager* LevelController() const;
  // Whether the level is paused; never in a scene without a level controller.
  bool LevelPaused() const;

 private:
  mutable engine::Ref<GameManager> levelController;
  mutable bool levelControllerLooked = false;
};

}  // namespace game
