#pragma once
#include "game/core/LevelObject.h"

namespace game {

// An enemy as the hero's dive sees it: a level object it may target, marked by
// a bullseye while targeted. EnemyManager derives from it.
class LevelEnemy : public LevelObject {
 public:
  // Alive and harmable: the dive may pick it.
  virtual bool Targetable() const = 0;
  virtual void ShowBullseye() = 0;
  virtual void HideBullseye() = 0;
};

}  // namespace game
