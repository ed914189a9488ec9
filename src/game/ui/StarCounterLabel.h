#pragma once
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

class PlatformManager;

// Shows the stars earned on the current difficulty out of the 150 there are
// ("37 / 150") in the TextLabel on its object, read once when it starts.
class StarCounterLabel : public Base {
 public:
  static constexpr int kLevels = 50;
  static constexpr int kMaxStars = 150;  // three a level

  std::string_view TypeName() const override { return "StarCounterLabel"; }
  void Start() override;
  void InitLabel();

 private:
  engine::Ref<PlatformManager> platformManager;
};

}  // namespace game
