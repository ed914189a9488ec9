#pragma once
#include <string>

#include "engine/resources/JsonNode.h"
#include "game/core/Base.h"

namespace engine {
class Camera;
}

namespace game {

// Dresses a level in its world's look, from the world's entry in
// `worldsFile`: the camera's clear colour, the parallax layers behind the
// play, the ground's drawing style, and the world's own pictures for some
// objects (the candy bar in the world's accent). Teleport pairs get a colour
// each. The world is the level's (levels 1-15 world 1, and so on) unless
// `world` names one.
//
// A world entry:
//   {"name": "...", "background": "#rrggbb",
//    "layers": [{"sprite": "backgrounds/Sky1", "cover": true}, {"sprite": "...", "size": [w, h],
//               "follow": [x, y], "offset": [x, y], "below": "#rrggbb"}, ...],  farthest first;
//                                                 "below": the colour under a solid bottom edge
//    "deep": "#rrggbb",                                                 below the map
//    "terrain": {"fill": "#...", "surface": "#...", "surfaceDepth": 0.3, "details": ["<svg fragment>"], ...},
//    "sprites": {"objects/CandyBar": "objects/CandyBar2", ...}}
class WorldLook : public Base {
 public:
  // --- scene data ---
  std::string worldsFile = "worlds/Worlds.json";
  int shownWorld = 0;  // 1-4; 0 takes the level's
  float referenceY = 10;  // the camera's height at which the layers sit at their offsets

  std::string_view TypeName() const override { return "WorldLook"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;

  // The world (1-4) a level (1-50) belongs to.
  static int WorldOfLevel(int levelId);
  // The entry of world 1-4 from the worlds file; a DataError when it has none.
  engine::JsonNode Entry(int world) const;
  static engine::JsonNode ReadEntry(const engine::World& world, const std::string& worldsFile, int which);
  // Puts the world's look on the scene as it is now.
  void Apply(int world);

 private:
  void AddLayers(const engine::JsonNode& layers);
  // Below the map, where a tall view reaches: the world's "deep" colour,
  // fading in under the map's bottom edge over the ground, a pit and anything
  // the map keeps out of sight there, and down a pit a little higher, behind
  // the ground, where the backdrop ends.
  void AddDeep(const engine::JsonNode& colour, int backdropLayers);
  void StyleTerrain(const engine::JsonNode& terrain);
  void SwapSprites(const engine::JsonNode& sprites);
  void ColourTeleports();
};

}  // namespace game
