#include "engine/core/ComponentRegistry.h"

namespace engine {

// Registers this subsystem's components under their type names.
void RegisterAnimationComponents(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace engine
