/*
 * Ties the name strings of five component classes to their C++ types in the registry it is given;
 * the string for ParallaxSprite is the same one its TypeName returns.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/ParallaxSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/TextLabel.h"

namespace engine {

// Registers this subsystem's components under their type names.
void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<Camera>("Camera");
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<TextLabel>("TextLabel");
  registry.Register<TerrainRenderer>("TerrainRenderer");
  registry.Register<ParallaxSprite>("ParallaxSprite");
}

}  // namespace engine
