#pragma once
#include <string>
#include <vector>

#include "game/core/Base.h"

namespace game {

// Places a list of effect templates at its object's position when it starts,
// in list order, unrotated and not parented.
class ParticleManager : public Base {
 public:
  std::vector<std::string> particleItem;  // scene data: template names (assets/prefabs/NAME.json)

  std::string_view TypeName() const override { return "ParticleManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
};

}  // namespace game
