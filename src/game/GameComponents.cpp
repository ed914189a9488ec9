#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace game
