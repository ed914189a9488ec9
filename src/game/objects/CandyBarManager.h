#pragma once
#include <string>
#include <string_view>

#include "game/objects/PickUpManager.h"

namespace game {

// The level's collectible bonus, tag "CandyBar": the hero entering its trigger takes it (Disable) and scores it.
// Taken, it plays the sound "Candy" (PickUpManager).
class CandyBarManager : public PickUpManager {
 public:
  static constexpr float heroScore = 5000;  // points for taking it

  std::string_view TypeName() const override { return "CandyBarManager"; }
  // The hero entered the trigger: it takes the bar, its points and the level's candy.
  void OnHeroTrigger(PlayerManager& hero) override;

 protected:
  std::string PickUpSound() const override { return "Candy"; }
};

}  // namespace game
