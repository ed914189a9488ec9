#pragma once
#include "game/core/LevelObject.h"

namespace game {

// The hero as the level controller sees it: a level object (paused, shifted and
// reset first in every order) that also reports its state and lives and takes
// the restart button's forced hit. PlayerManager derives from it.
class LevelHero : public LevelObject {
 public:
  // The hero's current state (its `playerState`).
  virtual PlayerState GetPlayerState() const = 0;
  // Remaining lives, shown on the display.
  virtual int GetLifes() const = 0;
  // Takes `hits` lives; a forced hit ignores invulnerability and god mode.
  virtual void Hit(int hits, bool forced) = 0;
};

}  // namespace game
