#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

// Registers this subsystem's components under their type names.
void RegisterAnimationComponents(ComponentRegistry& registry) {
  registry.Register<Animator>("Animator");
  registry.Register<ParticleSystem>("ParticleSystem");
}

}  // namespace engine
