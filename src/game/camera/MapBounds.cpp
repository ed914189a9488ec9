/*
 * Works out the map's rectangle from the position of the terrain renderer's object and the size of
 * its grid.
 */
#include "game/camera/MapBounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/TerrainRenderer.h"

namespace game {

std::optional<MapBounds> MapBounds::Find(const engine::World& world) {
  const engine::TerrainRenderer* ground = world.FindObjectOfType<engine::TerrainRenderer>();
  // A grid without columns or rows counts as no map, so a returned rectangle has width and height
  // above zero.
  if (!ground || ground->Grid().Width() <= 0 || ground->Grid().Height() <= 0) return std::nullopt;
  const engine::Vec3 corner = ground->gameObject().transform().Position();  // the bottom-left corner
  return MapBounds{corner.x, corner.y, corner.x + float(ground->Grid().Width()),
                   corner.y + float(ground->Grid().Height())};
}

}  // namespace game
