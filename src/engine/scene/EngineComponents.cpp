#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace engine
