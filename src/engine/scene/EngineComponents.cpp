/*
 * Runs the registration functions for physics, render, animation, audio and UI, in that fixed
 * order, on the one registry it is given.
 */
#include "engine/core/ComponentRegistry.h"

namespace engine {

// Declared here without a header, so a changed parameter list surfaces as a link error.
void RegisterPhysicsComponents(ComponentRegistry& registry);
void RegisterRenderComponents(ComponentRegistry& registry);
void RegisterAnimationComponents(ComponentRegistry& registry);
void RegisterAudioComponents(ComponentRegistry& registry);
void RegisterUIComponents(ComponentRegistry& registry);

void RegisterEngineComponents(ComponentRegistry& registry) {
  RegisterPhysicsComponents(registry);
  RegisterRenderComponents(registry);
  RegisterAnimationComponents(registry);
  RegisterAudioComponents(registry);
  RegisterUIComponents(registry);
}

}  // namespace engine
