#pragma once
#include <string>
#include <string_view>

#include "game/objects/PickUpManager.h"

namespace game {

// The level's collectible bonus, tag "CandyBar": the hero entering its trigger takes it (Disable) and scores it.
// Taken, it plays the sound "Candy" (PickUpManager).
class CandyBarManager : public PickUpManager {
 public:
  std::string_view TypeName() const override { return "CandyBarManager"; }

 protected:
  std::string PickUpSound() const override { return "Candy"; }
};

}  // namespace game
