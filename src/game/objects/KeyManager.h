#pragma once
#include <string>
#include <string_view>

#include "game/objects/PickUpManager.h"

namespace game {

// The key, tag "Key": the hero entering its trigger opens the door and takes it (Disable).
// Taken, it plays the sound "Key" (PickUpManager).
class KeyManager : public PickUpManager {
 public:
  std::string_view TypeName() const override { return "KeyManager"; }
  // The hero entered the trigger: the door (tag "Door") opens and the hero takes the key.
  void OnHeroTrigger(PlayerManager& hero) override;

 protected:
  std::string PickUpSound() const override { return "Key"; }
};

}  // namespace game
