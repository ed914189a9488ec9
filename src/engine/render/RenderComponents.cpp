#include "engine/core/ComponentRegistry.h"

namespace engine {

// Registers this subsystem's components under their type names.
void RegisterRenderComponents(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace engine
