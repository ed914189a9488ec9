#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Vec3.h"
#include "engine/render/TerrainGrid.h"
#include "engine/scene/SceneBuilder.h"

namespace engine {

class GameObject;

// Adds a Tiled map (levels/NAME.tmj, JSON as Tiled 1.8 writes it) to a scene
// being built. The format and its conventions are described in
// JsonSceneLoader.h ("Tiled maps").
class TiledMapLoader {
 public:
  explicit TiledMapLoader(SceneBuilder& builder) : builder_(builder) {}
  void Load(const std::string& name, const std::string& askingFile, const std::string& askingPlace);

  // The layer a map's tile layer of this name turns into colliders, and their tag and physics layer.
  static constexpr const char* kTerrainLayer = "Terrain";
  // Object layers of scenery: pictures that never collide, behind or in front of the play.
  static constexpr const char* kDecorationLayer = "Decoration";
  static constexpr const char* kDecorationFrontLayer = "DecorationFront";
  // The sorting layers their pictures are drawn on (the project must list them).
  static constexpr const char* kDecorationSortingLayer = "Background";
  static constexpr const char* kDecorationFrontSortingLayer = "Foreground";
  static constexpr int kDecorationOrder = 100;  // after the backdrops of the same sorting layer
  // Far beyond any level, and small enough that nothing made from them overflows.
  static constexpr std::int64_t kMaxMapCells = 4'000'000;
  static constexpr int kMaxGroupDepth = 32;
  static constexpr float kMaxCoordinate = 1'000'000;  // world units from the map's corner

 private:
  struct Tile {
    std::string sprite;     // "family/name", empty when the tile has none
    bool solid = true;
    float widthPixels = 0, heightPixels = 0;
    std::string className;  // a tile object without a class of its own uses this
    TerrainCell shape = TerrainCell::Solid;  // in the terrain layer
  };
  struct Tileset {
    std::uint32_t firstGid = 0;
    std::string name;
    std::string file;  // for messages
    int tileCount = 0;
    float tileWidth = 0, tileHeight = 0;
    std::map<int, Tile> tiles;
  };

  void ReadTilesets(const nlohmann::json& list);
  Tileset ReadTileset(const nlohmann::json& data, const std::string& file, const std::string& folder,
                      const std::string& place);
  const Tile& TileFor(std::uint32_t gid, const std::string& place);
  Tileset& TilesetFor(std::uint32_t gid, const std::string& place);
  void ReadLayers(const nlohmann::json& layers, Vec3 offset, const std::string& parentPlace, int depth);
  void ReadTileLayer(const nlohmann::json& layer, Vec3 offset, const std::string& place);
  void ReadObjectLayer(const nlohmann::json& layer, Vec3 offset, const std::string& place);
  void ReadObject(const nlohmann::json& object, Vec3 offset, const std::string& place);
  TerrainGrid TerrainOf(const std::vector<std::uint32_t>& cells, int width, int height, const std::string& place);
  // The terrain layer's object draws the ground with a TerrainRenderer.
  void AddTerrainDrawing(GameObject& holder, const nlohmann::json& layer, const TerrainGrid& grid, const std::string& place);
  void AddTerrainColliders(const TerrainGrid& grid, Vec3 offset, const std::string& place);
  void AddTerrainBox(GameObject& holder, Vec3 centre, float width, float height, float degrees, const std::string& place);
  void ReadDecorationLayer(const nlohmann::json& layer, Vec3 offset, bool front, const std::string& place);
  nlohmann::json LayerFields(const nlohmann::json& layer, const std::string& place) const;
  // One root object named after the layer holding a sprite for each tile that `drawn` picks.
  GameObject& AddTileSprites(const nlohmann::json& layer, const std::vector<std::uint32_t>& cells, int width, int height,
                             Vec3 offset, const std::string& place, const std::function<bool(const Tile&)>& drawn);
  std::vector<std::uint32_t> ReadCells(const nlohmann::json& layer, size_t count, const std::string& place) const;
  // Custom properties as JSON field values ({"ref": "7"} for object links).
  nlohmann::json PropertyValue(const nlohmann::json& property, const std::string& place) const;
  void SetFields(GameObject& instance, const nlohmann::json& properties, const std::string& place);
  // A pixel position of the map in world units: one tile is one unit, y up,
  // the map's bottom-left corner at the origin.
  Vec3 ToWorld(float xPixels, float yPixels) const;
  // The position itself, when finite and within kMaxCoordinate; otherwise a DataError.
  Vec3 CheckPosition(Vec3 at, const std::string& place) const;

  SceneBuilder& builder_;
  SceneBuilder::Scope* scope_ = nullptr;   // the map's object ids
  std::string file_;
  std::string folder_;  // asset-relative folder of the map, for tileset and image paths
  float tileWidth_ = 1, tileHeight_ = 1;
  int width_ = 0, height_ = 0;
  std::vector<Tileset> tilesets_;  // by firstGid
};

}  // namespace engine
