/*
 * Gives level objects empty default reactions, and a cached lookup of the level controller that
 * the pause query goes through.
 */
#include "game/core/LevelObject.h"

#include "game/core/GameManager.h"

namespace game {

void LevelObject::SetPause(bool /*state*/) {}
void LevelObject::FixTimes(float /*increment*/) {}
void LevelObject::Reset() {}
void LevelObject::OnHeroTrigger(PlayerManager& /*hero*/) {}
void LevelObject::OnHeroCollision(PlayerManager& /*hero*/, const engine::Contact& /*contact*/) {}

GameManager* LevelObject::LevelController() const {
  // The flag marks the search as done, not the reference, so a miss is remembered too and not
  // searched again.
  if (!levelControllerLooked) {
    levelController = FindWithTag<GameManager>("GameManager");
    levelControllerLooked = true;
  }
  return levelController.Get();
}

bool LevelObject::LevelPaused() const {
  const GameManager* level = LevelController();
  return level && level->GetPause();
}

}  // namespace game
