/*
 * Lets the hero take the bar unless he is teleporting, then adds its points and sets the level's
 * candy flag.
 */
#include "game/objects/CandyBarManager.h"

#include "game/core/GameManager.h"
#include "game/player/PlayerManager.h"

namespace game {

void CandyBarManager::OnHeroTrigger(PlayerManager& hero) {
  if (hero.Teleporting()) return;
  Disable();
  GameManager* level = LevelController();
  level->IncreaseScore(heroScore);
  level->hasCandy = true;
}

}  // namespace game
