#pragma once
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

class PlatformManager;

// Shows the candy bars found on the current difficulty out of the 50 there are
// ("12 / 50") in the TextLabel on its object, read once when it starts.
class CandyCounterLabel : public Base {
 public:
  static constexpr int kLevels = 50;  // one candy bar a level

  std::string_view TypeName() const override { return "CandyCounterLabel"; }
  void Start() override;
  void InitLabel();

 private:
  engine::Ref<PlatformManager> platformManager;
};

}  // namespace game
