#pragma once
#include <memory>
#include <string>

#include "engine/scene/SceneLoader.h"

namespace engine {

class AssetJsonCache;
class Resources;

// Builds scenes and templates from the data files under assets/ (found through
// Resources). Every object of one load is created dormant, every field is set
// and every reference resolved, then the load's top objects are woken together
// in file order, so each Awake of the scene runs before any Start. Bad data is
// a DataError naming the file and the place; a failed load leaves nothing
// behind.
//
// ===== Scenes: assets/scenes/NAME.json =====
//
//   {
//     "include": ["Hud",                // other scenes, built first, in order;
//                 {"scene": "Managers", "unlessTagged": "Parameters"}],
//                                       // this one only while no active object has
//                                       // that tag (kept from an earlier scene)
//     "map": "Level01",                 // a Tiled map (levels/Level01.tmj), built next
//     "objects": [ OBJECT, ... ]        // this file's own objects, built last
//   }
//
// LoadScene("X") builds scenes/X.json if there is one, else the Tiled map
// levels/X.tmj alone (its "baseScene" property gives it cameras, managers and
// display). A file joins one load at most once; including it again (a loop) is
// a DataError.
//
// ===== Objects =====
//
//   {
//     "id": "door1",                  // optional: how other objects of this file refer to it
//     "name": "Door",                 // default "GameObject"
//     "tag": "Door",                  // default ""
//     "layer": "Default",             // a layer name of project.json; default layer 0
//     "active": true,                 // default true
//     "transform": {
//       "position": [x, y] (keeps z) or [x, y, z],        // local, default 0
//       "rotation": 90 (z degrees, counter-clockwise)
//                   or [x, y, z] (Euler degrees)
//                   or {"w": 1, "x": 0, "y": 0, "z": 0},  // local, default none
//       "scale": [x, y] (z stays 1) or [x, y, z] or 2 (uniform)
//     },
//     "components": [
//       "Rigidbody",                                   // a component with its defaults
//       {"BoxCollider": {"size": [1, 2], "isTrigger": true}},
//       {"SphereCollider": {"enabled": false}}         // "enabled" is every component's flag
//     ],
//     "children": [ OBJECT, ... ]
//   }
//
// Component types are the names they are registered under in the
// ComponentRegistry; field names and values are those the component lists in
// Fields(). Value forms (JsonFieldReader.h): bool; int a whole number; float a
// number; text; Vec3 [x, y] or [x, y, z]; Quat as "rotation" above; Color
// "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a]; enum the member name (or
// its number); a list of those as a list.
//   References to objects of the same file: {"ref": "door1"}, or to a
//   descendant of it by names, {"ref": "door1/Frame/Light"}; null for none.
//   References to templates: the prefab's name, "Saw".
// Unknown keys, unknown component types, unknown fields, values of the wrong
// type, unknown enum members, ids used twice and references to unknown ids or
// prefabs are DataErrors.
//
// ===== Prefab instances (in a scene, a prefab, or made by World::Instantiate) =====
//
//   {
//     "prefab": "Saw",                 // assets/prefabs/Saw.json
//     "id": "saw1", "name": "Saw 1", "tag": ..., "layer": ..., "active": ...,
//     "transform": { ... },            // only the keys given replace the prefab's
//     "overrides": {
//       "SawBladeManager": {"speed": 4},          // the first component of that type on the root
//       "Blade/SpriteRenderer": {"flipX": true}   // on the descendant at that name path
//     },
//     "components": [ ... ],           // added to the instance root
//     "children": [ ... ]              // added under the instance root
//   }
//
// Overrides change only this instance. References inside overrides, extra
// components and children name ids of the file holding the instance; "id"
// names the instance root. A prefab that contains itself is a DataError.
//
// ===== Prefabs: assets/prefabs/NAME.json =====
//
// One OBJECT (the root, with its children), in the form above; its ids are its
// own. A prefab may hold prefab instances.
//
// ===== Tiled maps: assets/levels/NAME.tmj =====
//
// JSON maps as Tiled 1.8 saves them: orthogonal, fixed size, tile layer data as
// CSV or uncompressed Base64; tilesets embedded or external JSON (.tsj).
// Positions: one tile is one world unit, y up, the map's bottom-left corner at
// the origin. Layer offsets are honoured; group layers are read through; image
// layers are editor backdrops and ignored.
//   - Map property "baseScene" (text): a scene file built into the load first.
//     Any other map property is a DataError.
//   - Every visible tile layer becomes one root object named after the layer
//     holding one "Tile" child per tile with a "SpriteRenderer" {sprite, size
//     (tiles), flipX/flipY when Tiled flipped it}, the tile's image standing on
//     its cell's bottom-left corner. The sprite is the tile's image path below
//     assets/sprites without extension ("terrain/grass" for
//     ../sprites/terrain/grass.svg), or the tile's "sprite" property. The
//     layer's own properties are further fields of every tile's SpriteRenderer
//     (e.g. "sortingLayer": "Background").
//   - The tile layer named "Terrain" is the ground. Its solid tiles (a non-zero
//     tile whose tile property "solid" is not false) take the shape their tile
//     property "shape" names (solid by default; slopeUpRight, slopeUpLeft,
//     gentleUpRightLow/High, gentleUpLeftHigh/Low, ledge: see TerrainGrid). They
//     are drawn by one "TerrainRenderer" on the layer's object {width, height,
//     cells, and the layer's properties; sortingLayer "Terrain" unless given};
//     its other tiles stay one sprite each. They become static colliders,
//     objects "TerrainCollider", tag "Terrain", layer "Terrain" (which
//     project.json must list), under a root object "TerrainColliders", each with
//     a "BoxCollider" {size [w, h, 1], center [0, 0, 0]}: solid cells merged
//     into rectangles (TerrainMerger), a row of ledges one thin box, a straight
//     run of slope pieces one box turned to lie under its surface. A slope piece
//     needs solid ground right below it, and a gentle slope both its halves.
//   - Object layers named "Decoration" and "DecorationFront" hold scenery: tile
//     objects whose tile's picture becomes a "Decoration" object with a
//     "SpriteRenderer" {sprite, size (the object's, in tiles), flips, and the
//     layer's properties; sortingLayer "Background" or "Foreground", orderInLayer
//     100 unless given}, centred on the object, under a root object named after
//     the layer. Nothing there collides.
//   - Object layers hold prefab instances, as root objects: the object's class
//     ("class", or "type" as Tiled 1.8 writes it; for a tile object without one,
//     its tile's class) names the prefab; a non-empty object name names the
//     instance; a hidden object starts inactive. Rectangles (and ellipses, tile
//     objects) put the instance at their centre, points at the point; Tiled's
//     clockwise rotation becomes a z rotation; z (depth) stays the prefab's.
//   - An object's custom properties set fields: "Type.field" on the first
//     component of that type in the instance (root first, then descendants
//     depth first); a plain "field" on the first component there that has that
//     field. Object properties (links to other map objects) set ObjectRef fields
//     ("linkedTeleport": the other teleport). A colour property is Tiled's
//     colour; a text property that starts with '[' or '{' is read as JSON, for
//     vectors and lists ("[2, 1]").
//   - Tile properties: "solid" (bool), "sprite" (text), "shape" (text); others
//     are DataErrors.
class JsonSceneLoader final : public SceneLoader {
 public:
  // The resources must outlive the loader. Parsed files are kept for later loads.
  explicit JsonSceneLoader(const Resources& resources);
  ~JsonSceneLoader() override;

  void LoadScene(World& world, const std::string& name) override;
  GameObject& Instantiate(World& world, const PrefabRef& prefab, Transform* parent) override;

  bool HasScene(const std::string& name) const;
  bool HasPrefab(const std::string& name) const;

 private:
  // Behind a pointer: the parsed files' type stays out of the loader's users.
  std::unique_ptr<AssetJsonCache> assets_;
};

}  // namespace engine
