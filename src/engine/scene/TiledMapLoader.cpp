/*
 * Turns a Tiled map into dormant objects through a SceneBuilder: sprites for tiles and decoration,
 * box colliders and one drawing for the terrain, and a prefab instance per map object. Load checks
 * the map header, loads the base scene, reads the tilesets and then walks the layers, in that
 * order, because layers find their tiles through the sorted tilesets_. Positions change from
 * pixels with y down to tile units with y up. Field values are queued under the map's scope_,
 * where objects are known by their Tiled id, so properties can refer to objects that come later in
 * the map.
 */
#include "engine/scene/TiledMapLoader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/scene/AssetJsonCache.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/JsonFieldWriter.h"
#include "engine/scene/TerrainMerger.h"

namespace engine {

using nlohmann::json;

namespace {

// Tiled keeps a tile's flips in the top bits of its global id.
constexpr std::uint32_t kFlipHorizontal = 0x80000000u;
constexpr std::uint32_t kFlipVertical = 0x40000000u;
constexpr std::uint32_t kFlipDiagonal = 0x20000000u;
constexpr std::uint32_t kRotateHexagonal = 0x10000000u;
// Leaves the low 28 bits. A raw cell of 0x80000005 is tile 5 flipped horizontally: masking gives
// 5, and the flip is read from the raw value. Without the mask a flipped tile would look like an
// id far past the last tileset.
constexpr std::uint32_t kGidMask = ~(kFlipHorizontal | kFlipVertical | kFlipDiagonal | kRotateHexagonal);
// Quat::FromZ is given degrees here, while std::cos, std::sin and std::atan2 work in radians, so
// this factor is used in both directions.
constexpr float kDegreesPerRadian = 57.29577951308232f;

const char* const kTerrainColliderName = "TerrainCollider";
constexpr float kLedgeThickness = 1.0f / 3.0f;  // the top third of its cell
constexpr float kSlopeThickness = 1.0f;         // a slope's box reaches this far into the ground under it

// The terrain shapes a tile's "shape" property names.
struct ShapeName {
  const char* name;
  TerrainCell cell;
};
// ReadTileset looks names up here and ShapeNames lists them in its error. A new shape needs an
// entry here and, if it is to collide, its own handling in AddTerrainColliders.
constexpr ShapeName kShapes[] = {
    {"solid", TerrainCell::Solid},
    {"slopeUpRight", TerrainCell::SlopeUpRight},
    {"slopeUpLeft", TerrainCell::SlopeUpLeft},
    {"gentleUpRightLow", TerrainCell::GentleUpRightLow},
    {"gentleUpRightHigh", TerrainCell::GentleUpRightHigh},
    {"gentleUpLeftHigh", TerrainCell::GentleUpLeftHigh},
    {"gentleUpLeftLow", TerrainCell::GentleUpLeftLow},
    {"ledge", TerrainCell::Ledge},
};

std::string ShapeNames() {
  std::string names;
  for (const ShapeName& s : kShapes) names += (names.empty() ? "" : ", ") + std::string(s.name);
  return names;
}
const char* const kBaseSceneProperty = "baseScene";

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// "levels/../sprites/a/b.svg" -> "sprites/a/b.svg"
std::string Normal(const std::string& folder, const std::string& relative) {
  // Works on the text alone and does not touch the disk. The result has forward slashes on each
  // platform, which the "sprites/" prefix test in ReadTileset and the asset lookups rely on.
  return (std::filesystem::path(folder) / relative).lexically_normal().generic_string();
}

std::string FolderOf(const std::string& relativePath) {
  return std::filesystem::path(relativePath).parent_path().generic_string();
}

// Every key is looked up with JsonDocument::Find: a map may lack anything, and
// a value may be of any type, however unlikely Tiled is to write it.
std::string KeyPlace(const std::string& place, std::string_view key) {
  return place.empty() ? std::string(key) : place + "." + std::string(key);
}

float Number(const json& data, const char* key, const std::string& file, const std::string& place) {
  return JsonDocument::ToFloat(JsonDocument::Find(data, key), file, KeyPlace(place, key));
}

int WholeNumber(const json& data, const char* key, const std::string& file, const std::string& place) {
  return JsonDocument::ToInt(JsonDocument::Find(data, key), file, KeyPlace(place, key));
}

std::string Text(const json& data, const char* key, const std::string& file, const std::string& place) {
  return JsonDocument::ToText(JsonDocument::Find(data, key), file, KeyPlace(place, key));
}

// Optional keys: absent gives the fallback; present, they must have the right type.
float NumberOr(const json& data, const char* key, float fallback, const std::string& file, const std::string& place) {
  const json* v = JsonDocument::Find(data, key);
  return v ? JsonDocument::ToFloat(v, file, KeyPlace(place, key)) : fallback;
}

bool BoolOr(const json& data, const char* key, bool fallback, const std::string& file, const std::string& place) {
  const json* v = JsonDocument::Find(data, key);
  return v ? JsonDocument::ToBool(v, file, KeyPlace(place, key)) : fallback;
}

std::string TextOr(const json& data, const char* key, const std::string& fallback, const std::string& file,
                   const std::string& place) {
  const json* v = JsonDocument::Find(data, key);
  return v ? JsonDocument::ToText(v, file, KeyPlace(place, key)) : fallback;
}

// A cell's place in a message; spelled out only for an error (a map has thousands of cells).
std::string CellPlace(const std::string& layerPlace, size_t column, size_t row) {
  return layerPlace + " cell (" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

// A tile id with its flip bits: a whole number of 32 bits.
std::uint32_t TileId(const json* v, const std::string& file, const std::string& place) {
  // Ids are read as unsigned because a horizontal flip alone adds 2147483648, which an int cannot
  // hold. 4294967295 is the largest value accepted; a missing value, a fraction, a negative number
  // or anything larger is a DataError.
  if (!v || !v->is_number_integer() || (v->is_number_integer() && !v->is_number_unsigned() && v->get<std::int64_t>() < 0) ||
      v->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max())
    throw DataError(file, place, "expected a tile id, got " + JsonDocument::KindOf(v));
  return static_cast<std::uint32_t>(v->get<std::uint64_t>());
}

// Tiled 1.8 writes an object's class as "type", later versions as "class".
std::string ClassOf(const json& data, const std::string& file, const std::string& place) {
  // An empty "class" counts as absent and falls through to "type". The result is empty when
  // neither holds a text, and callers decide whether that is an error.
  for (const char* key : {"class", "type"}) {
    std::string text = TextOr(data, key, "", file, place);
    if (!text.empty()) return text;
  }
  return {};
}

template <class F>
void ForEachComponent(GameObject& object, F&& f) {
  for (auto& c : object.Components())
    if (f(*c)) return;
  for (Transform* child : object.transform().Children()) ForEachComponent(child->gameObject(), f);
}

// Depth first from the root: the first component of that type.
Component* FindComponent(GameObject& root, const std::string& type) {
  Component* found = nullptr;
  ForEachComponent(root, [&](Component& c) { return c.TypeName() == type ? (found = &c, true) : false; });
  return found;
}

// Depth first from the root: the first component that lists that field.
Component* FindComponentWithField(GameObject& root, const std::string& field) {
  Component* found = nullptr;
  ForEachComponent(root, [&](Component& c) { return JsonFieldWriter::Write(c).contains(field) ? (found = &c, true) : false; });
  return found;
}

}  // namespace

// One tile is one world unit, and y = 0 is the bottom edge of the map. With 16-pixel tiles and a
// map 10 tiles high, pixel (32, 40) becomes (2, 7.5). It needs height_ and the tile size, so Load
// must have read the map header.
Vec3 TiledMapLoader::ToWorld(float xPixels, float yPixels) const {
  return {xPixels / tileWidth_, float(height_) - yPixels / tileHeight_, 0};
}

// Checks x and y but not z, and hands the position back so that a call can be wrapped around an
// expression. The isfinite test also refuses a NaN, for instance one that comes out of infinite
// sizes.
Vec3 TiledMapLoader::CheckPosition(Vec3 at, const std::string& place) const {
  const auto fits = [](float v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; };
  if (!fits(at.x) || !fits(at.y))
    throw DataError(file_, place, "position lies too far off the map (more than " +
                                      std::to_string(int(kMaxCoordinate)) + " tiles away, or not a number)");
  return at;
}

void TiledMapLoader::Load(const std::string& name, const std::string& askingFile, const std::string& askingPlace) {
  const std::string relative = "levels/" + name + ".tmj";
  if (!builder_.Assets().Exists(relative))
    throw DataError(askingFile, askingPlace, "unknown map \"" + name + "\" (no " + relative + ")");
  // From here on the map counts as part of the load. The checks before it blame the asking file;
  // those after it name the map itself through file_.
  builder_.Enter(relative, askingFile, askingPlace);
  const AssetJsonCache::File& f = builder_.Assets().Read(relative);
  const json& map = *f.document;
  file_ = f.path;
  folder_ = FolderOf(relative);
  if (!map.is_object()) throw DataError(file_, "", "expected a Tiled map object, got " + JsonDocument::KindOf(map));
  if (TextOr(map, "type", "", file_, "") != "map") throw DataError(file_, "type", "not a Tiled map (\"type\" must be \"map\")");
  if (TextOr(map, "orientation", "", file_, "") != "orthogonal")
    throw DataError(file_, "orientation", "only orthogonal maps are supported");
  if (BoolOr(map, "infinite", false, file_, "")) throw DataError(file_, "infinite", "infinite maps are not supported; resize the map to a fixed size");
  width_ = WholeNumber(map, "width", file_, "map");
  height_ = WholeNumber(map, "height", file_, "map");
  tileWidth_ = Number(map, "tilewidth", file_, "map");
  tileHeight_ = Number(map, "tileheight", file_, "map");
  // The tile sizes are divisors in ToWorld, in layer offsets and in sprite sizes, so zero has to
  // be refused before any of them is computed.
  if (width_ <= 0 || height_ <= 0 || tileWidth_ <= 0 || tileHeight_ <= 0)
    throw DataError(file_, "map", "width, height and tile size must be positive");
  // Multiplied in 64 bits, because the sides may each fit an int while the product does not:
  // 100000 by 100000 is 10000000000 cells. After this check, products of the two sides stay in a
  // known range.
  if (std::int64_t(width_) * height_ > kMaxMapCells)
    throw DataError(file_, "map", "more than " + std::to_string(kMaxMapCells) + " tiles; split the level");

  // The base scene (cameras, managers, the display) comes before the map's own objects.
  if (map.contains("properties")) {
    const json& properties = map["properties"];
    if (!properties.is_array()) throw DataError(file_, "properties", "expected a list of properties");
    for (size_t i = 0; i < properties.size(); ++i) {
      const std::string place = "properties[" + std::to_string(i) + "]";
      std::string propertyName = Text(properties[i], "name", file_, place);
      if (propertyName != kBaseSceneProperty)
        throw DataError(file_, "properties." + propertyName, "unknown map property (known: baseScene)");
      // This goes through Enter like any include, so a scene that names this map under "map"
      // cannot also be its base scene. Should the base scene hold a map of its own, that one is
      // read by a separate TiledMapLoader and the members here stay as they are.
      builder_.AddSceneFile(Text(properties[i], "value", file_, place), file_, "properties.baseScene");
    }
  }
  // The scope is opened after the base scene, which has its own. A reference in this map can
  // therefore name the map's objects by id but not those of the base scene. Tilesets must follow
  // before any layer is read, since TileFor searches them.
  scope_ = &builder_.NewScope(file_);
  const json* tilesets = JsonDocument::Find(map, "tilesets");
  ReadTilesets(tilesets ? *tilesets : json::array());
  const json* layers = JsonDocument::Find(map, "layers");
  if (!layers || !layers->is_array()) throw DataError(file_, "layers", "expected a list of layers, got " + JsonDocument::KindOf(layers));
  ReadLayers(*layers, Vec3{}, "", 0);
}

// --- tilesets ---

void TiledMapLoader::ReadTilesets(const json& list) {
  if (!list.is_array()) throw DataError(file_, "tilesets", "expected a list of tilesets");
  for (size_t i = 0; i < list.size(); ++i) {
    const json& entry = list[i];
    const std::string place = "tilesets[" + std::to_string(i) + "]";
    if (!entry.is_object()) throw DataError(file_, place, "expected a tileset object");
    // The first id belongs to the map's entry, not to the tileset: one external tileset can start
    // at 1 in one map and at 200 in another. That is why it is set on the result after ReadTileset
    // returns.
    int firstGid = WholeNumber(entry, "firstgid", file_, place);
    if (firstGid <= 0) throw DataError(file_, place + ".firstgid", "must be at least 1");
    Tileset tileset;
    if (entry.contains("source")) {
      // The source is written relative to the map. From "levels", "../tilesets/cave.tsj" becomes
      // "tilesets/cave.tsj", the form the asset lookups use.
      std::string relative = Normal(folder_, Text(entry, "source", file_, place));
      std::string extension = std::filesystem::path(relative).extension().string();
      if (extension != ".tsj" && extension != ".json")
        throw DataError(file_, place + ".source", "tileset " + Quoted(relative) + " is not JSON; save it as .tsj");
      if (!builder_.Assets().Exists(relative))
        throw DataError(file_, place + ".source", "missing tileset " + Quoted(relative));
      const AssetJsonCache::File& ts = builder_.Assets().Read(relative);
      tileset = ReadTileset(*ts.document, ts.path, FolderOf(relative), "");
    } else {
      tileset = ReadTileset(entry, file_, folder_, place);
    }
    tileset.firstGid = std::uint32_t(firstGid);
    tilesets_.push_back(std::move(tileset));
  }
  // TilesetFor takes the last tileset that starts at or below an id, which is right only while the
  // list is in ascending order.
  std::sort(tilesets_.begin(), tilesets_.end(), [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });
}

// For an external tileset, file and folder are its own and place is empty; for an embedded one,
// they are the map's and place is its entry. Image paths resolve against this folder, so a tileset
// keeps its pictures whichever map uses it.
TiledMapLoader::Tileset TiledMapLoader::ReadTileset(const json& data, const std::string& file, const std::string& folder,
                                                    const std::string& place) {
  if (!data.is_object()) throw DataError(file, place, "expected a tileset object");
  Tileset ts;
  ts.file = file;
  ts.name = TextOr(data, "name", "", file, place);
  ts.tileCount = WholeNumber(data, "tilecount", file, place.empty() ? "tileset" : place);
  ts.tileWidth = Number(data, "tilewidth", file, place.empty() ? "tileset" : place);
  ts.tileHeight = Number(data, "tileheight", file, place.empty() ? "tileset" : place);
  // Tiles that are not listed are not an error: TileFor makes a plain one when a layer first uses
  // it.
  if (!data.contains("tiles")) return ts;
  const json& tiles = data["tiles"];
  if (!tiles.is_array()) throw DataError(file, place.empty() ? "tiles" : place + ".tiles", "expected a list of tiles");
  for (size_t i = 0; i < tiles.size(); ++i) {
    const json& t = tiles[i];
    const std::string tilePlace = (place.empty() ? "" : place + ".") + "tiles[" + std::to_string(i) + "]";
    int id = WholeNumber(t, "id", file, tilePlace);
    Tile tile;
    tile.widthPixels = ts.tileWidth;
    tile.heightPixels = ts.tileHeight;
    tile.className = ClassOf(t, file, tilePlace);
    if (t.contains("image")) {
      // Images live under assets/sprites; the sprite name is the path below it without extension.
      std::string image = Normal(folder, Text(t, "image", file, tilePlace));
      const std::string prefix = "sprites/";
      // rfind with position 0 tests just the start of the text, so this asks whether the path
      // begins with "sprites/". "sprites/cave/rock.svg" then becomes the sprite name "cave/rock".
      if (image.rfind(prefix, 0) != 0)
        throw DataError(file, tilePlace + ".image", Quoted(image) + " is not under assets/sprites");
      tile.sprite = std::filesystem::path(image.substr(prefix.size())).replace_extension().generic_string();
      if (t.contains("imagewidth")) tile.widthPixels = Number(t, "imagewidth", file, tilePlace);
      if (t.contains("imageheight")) tile.heightPixels = Number(t, "imageheight", file, tilePlace);
    }
    if (t.contains("properties")) {
      const json& properties = t["properties"];
      if (!properties.is_array()) throw DataError(file, tilePlace + ".properties", "expected a list of properties");
      for (const json& p : properties) {
        std::string propertyName = Text(p, "name", file, tilePlace + ".properties");
        const std::string propertyPlace = tilePlace + ".properties." + propertyName;
        // Takes the place of a missing "value". A null is neither a bool nor a text, so the
        // property falls through the first three branches and ends in an "expected ..." or
        // "unknown tile property" error. Properties are read after the image, so a "sprite"
        // property replaces the name taken from it.
        static const json kNoValue;
        const json* found = JsonDocument::Find(p, "value");
        const json& value = found ? *found : kNoValue;
        if (propertyName == "solid" && value.is_boolean()) tile.solid = value.get<bool>();
        else if (propertyName == "sprite" && value.is_string()) tile.sprite = value.get<std::string>();
        else if (propertyName == "shape" && value.is_string()) {
          const ShapeName* shape = std::find_if(std::begin(kShapes), std::end(kShapes),
                                                [&](const ShapeName& n) { return value.get<std::string>() == n.name; });
          if (shape == std::end(kShapes))
            throw DataError(file, propertyPlace, "unknown shape " + Quoted(value.get<std::string>()) + " (known: " + ShapeNames() + ")");
          tile.shape = shape->cell;
        } else if (propertyName == "solid" || propertyName == "sprite" || propertyName == "shape")
          throw DataError(file, propertyPlace, std::string("expected ") + (propertyName == "solid" ? "a bool" : "a text") +
                                                    ", got " + JsonDocument::KindOf(value));
        else throw DataError(file, propertyPlace, "unknown tile property (known: solid, sprite, shape)");
      }
    }
    ts.tiles[id] = std::move(tile);
  }
  return ts;
}

// With tilesets starting at 1 and 101, id 130 passes both tests and the later one stays, giving
// local tile 29. Flip bits must be masked off first. Id 0, the empty cell, belongs to no tileset
// because first ids are at least 1, so it ends in the error.
TiledMapLoader::Tileset& TiledMapLoader::TilesetFor(std::uint32_t gid, const std::string& place) {
  Tileset* found = nullptr;
  for (Tileset& ts : tilesets_)
    if (ts.firstGid <= gid) found = &ts;
  if (!found) throw DataError(file_, place, "tile id " + std::to_string(gid) + " belongs to no tileset");
  return *found;
}

const TiledMapLoader::Tile& TiledMapLoader::TileFor(std::uint32_t gid, const std::string& place) {
  Tileset& ts = TilesetFor(gid, place);
  int id = int(gid - ts.firstGid);
  // Listed tiles are looked up before the count is tested, because a tileset made of single images
  // may have gaps in its ids and so hold an id beyond its tile count.
  auto it = ts.tiles.find(id);
  if (it != ts.tiles.end()) return it->second;
  if (id >= ts.tileCount)
    throw DataError(file_, place, "tile id " + std::to_string(gid) + " is past the end of tileset " + Quoted(ts.name));
  // A plain tile of an image-sheet tileset: solid, tileset-sized, no sprite of its own.
  Tile plain;
  plain.widthPixels = ts.tileWidth;
  plain.heightPixels = ts.tileHeight;
  // The plain tile is stored, so the next cell with this id finds it in the map. Callers keep
  // pointers to returned tiles while more are added, so the container must not move its elements.
  return ts.tiles.emplace(id, plain).first->second;
}

// --- layers ---

void TiledMapLoader::ReadLayers(const json& layers, Vec3 offset, const std::string& parentPlace, int depth) {
  // The map's own list is depth 0 and each group adds one. The limit ends the recursion with an
  // error instead of using up the stack.
  if (depth > kMaxGroupDepth)
    throw DataError(file_, parentPlace, "layer groups nested more than " + std::to_string(kMaxGroupDepth) + " deep");
  for (size_t i = 0; i < layers.size(); ++i) {
    const json& layer = layers[i];
    // A forgiving first read, so that the errors below can name the layer even if its name is
    // missing or of the wrong type; an unnamed layer goes by its index. The strict read further
    // down then refuses a name that is not a text.
    const json* nameValue = JsonDocument::Find(layer, "name");
    std::string name = nameValue && nameValue->is_string() ? nameValue->get<std::string>() : std::string();
    const std::string place = parentPlace + "layer " + Quoted(name.empty() ? std::to_string(i) : name);
    if (!layer.is_object()) throw DataError(file_, place, "expected a layer object");
    name = TextOr(layer, "name", "", file_, place);
    // Layer offsets are in pixels, y down.
    Vec3 layerOffset = offset + Vec3{NumberOr(layer, "offsetx", 0, file_, place) / tileWidth_,
                                     -NumberOr(layer, "offsety", 0, file_, place) / tileHeight_, 0};
    // Offsets add up through groups: with 16-pixel tiles, a group shifted down by 32 pixels
    // holding a layer shifted down by 16 gives y = -2 and then -3. The sum is tested at each
    // level, before the layer makes any object.
    CheckPosition(layerOffset, place);
    std::string type = Text(layer, "type", file_, place);
    if (type == "tilelayer") ReadTileLayer(layer, layerOffset, place);
    else if (type == "objectgroup" && (name == kDecorationLayer || name == kDecorationFrontLayer))
      ReadDecorationLayer(layer, layerOffset, name == kDecorationFrontLayer, place);
    else if (type == "objectgroup") ReadObjectLayer(layer, layerOffset, place);
    else if (type == "group") {
      const json* children = JsonDocument::Find(layer, "layers");
      if (children && !children->is_array()) throw DataError(file_, place + ".layers", "expected a list of layers, got " + JsonDocument::KindOf(children));
      // A group without "layers" is read as an empty one. The slash makes messages show the way
      // down, as in layer "Cave"/layer "Terrain".
      ReadLayers(children ? *children : json::array(), layerOffset, place + "/", depth + 1);
    }
    else if (type == "imagelayer") continue;  // an editor backdrop: the game draws its own
    else throw DataError(file_, place, "unknown layer type " + Quoted(type));
  }
}

// Returns raw ids, flip bits included, one per cell and row by row from the top. Callers index the
// result by row and column without further checks, so both encodings must end with exactly count
// entries.
std::vector<std::uint32_t> TiledMapLoader::ReadCells(const json& layer, size_t count, const std::string& place) const {
  std::vector<std::uint32_t> cells;
  static const json kNoData;
  const json* found = JsonDocument::Find(layer, "data");
  // Missing data becomes a null, which is neither a text nor a list, so the type check of either
  // branch reports it.
  const json& data = found ? *found : kNoData;
  if (TextOr(layer, "encoding", "csv", file_, place) == "base64") {
    if (!TextOr(layer, "compression", "", file_, place).empty())
      throw DataError(file_, place, "compressed tile data is not supported; save the layer as CSV or uncompressed Base64");
    if (!data.is_string()) throw DataError(file_, place + ".data", "expected Base64 text");
    // Little-endian 32-bit global ids.
    static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<unsigned char> bytes;
    // Each character adds 6 bits at the low end of buffer, and once 8 or more are waiting, the
    // oldest 8 leave as a byte. The values 0 and 16 make 12 bits: byte 1 goes out and 4 bits wait.
    // At most 7 bits wait between characters, so older ones may fall off the top of the 32-bit
    // buffer unharmed.
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char ch : data.get<std::string>()) {
      if (ch == '=' || ch == '\n' || ch == '\r' || ch == ' ') continue;
      size_t v = kAlphabet.find(ch);
      if (v == std::string::npos) throw DataError(file_, place + ".data", "not Base64");
      buffer = (buffer << 6) | std::uint32_t(v);
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        bytes.push_back(static_cast<unsigned char>((buffer >> bits) & 0xFFu));
      }
    }
    // The bytes 1, 0, 0, 128 give 0x80000001, tile 1 with the horizontal flip. Up to three
    // left-over bytes are dropped here, and the count below decides whether the data is complete.
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
      cells.push_back(std::uint32_t(bytes[i]) | std::uint32_t(bytes[i + 1]) << 8 | std::uint32_t(bytes[i + 2]) << 16 |
                      std::uint32_t(bytes[i + 3]) << 24);
  } else {
    if (!data.is_array()) throw DataError(file_, place + ".data", "expected a list of tile ids, got " + JsonDocument::KindOf(found));
    // Tested before reserve and before reading the ids, so a list of the wrong length is refused
    // without being converted.
    if (data.size() != count)
      throw DataError(file_, place + ".data", "has " + std::to_string(data.size()) + " tiles, expected " + std::to_string(count));
    cells.reserve(count);
    const std::string dataPlace = place + ".data";
    for (const json& v : data) cells.push_back(TileId(&v, file_, dataPlace));
  }
  // The list was already measured above; for Base64 this is the check that catches text which is
  // too short or too long.
  if (cells.size() != count)
    throw DataError(file_, place + ".data", "has " + std::to_string(cells.size()) + " tiles, expected " + std::to_string(count));
  return cells;
}

void TiledMapLoader::ReadTileLayer(const json& layer, Vec3 offset, const std::string& place) {
  if (JsonDocument::Find(layer, "chunks")) throw DataError(file_, place, "chunked (infinite) layers are not supported");
  int width = WholeNumber(layer, "width", file_, place);
  int height = WholeNumber(layer, "height", file_, place);
  // Cells are indexed with the layer's own size but placed using the map's height in tiles, so the
  // two sizes have to agree.
  if (width != width_ || height != height_) throw DataError(file_, place, "layer size differs from the map size");
  std::vector<std::uint32_t> cells = ReadCells(layer, size_t(width) * size_t(height), place);
  const bool visible = BoolOr(layer, "visible", true, file_, place);
  if (TextOr(layer, "name", "", file_, place) == kTerrainLayer) {
    const TerrainGrid grid = TerrainOf(cells, width, height, place);
    // Colliders are made before visibility is considered: a hidden terrain layer is still checked
    // and still collides, it just draws nothing.
    AddTerrainColliders(grid, offset, place);
    if (!visible) return;
    // The ground is drawn in one piece; tiles that do not collide (grass on top) stay pictures.
    GameObject& holder = AddTileSprites(layer, cells, width, height, offset, place,
                                        [&](const Tile& tile) { return !tile.solid; });
    // The drawing goes on the holder of the sprites, so both share the layer's offset.
    AddTerrainDrawing(holder, layer, grid, place);
  } else if (visible) {
    AddTileSprites(layer, cells, width, height, offset, place, [](const Tile&) { return true; });
  }
}

// Gives an empty object when the layer has no properties, so callers can add their own keys
// straight away. Values go through PropertyValue, which means a layer property may also be a
// colour, a list or a reference.
json TiledMapLoader::LayerFields(const json& layer, const std::string& place) const {
  json fields = json::object();
  const json* found = JsonDocument::Find(layer, "properties");
  if (!found) return fields;
  const json& properties = *found;
  if (!properties.is_array()) throw DataError(file_, place + ".properties", "expected a list of properties, got " + JsonDocument::KindOf(properties));
  for (const json& p : properties) {
    std::string propertyName = Text(p, "name", file_, place + ".properties");
    fields[propertyName] = PropertyValue(p, place + ".properties." + propertyName);
  }
  return fields;
}

// Makes one top object for the layer, carrying its offset, and below it one "Tile" object for each
// cell whose tile passes drawn. The holder is returned even if no tile was drawn, because the
// terrain drawing is attached to it.
GameObject& TiledMapLoader::AddTileSprites(const json& layer, const std::vector<std::uint32_t>& cells, int width,
                                            int height, Vec3 offset, const std::string& place,
                                            const std::function<bool(const Tile&)>& drawn) {
  // The layer's own properties ("sortingLayer", "orderInLayer", ...) are fields of every tile's sprite.
  const json layerFields = LayerFields(layer, place);
  GameObject& holder = builder_.NewObject(TextOr(layer, "name", "Tiles", file_, place), nullptr);
  holder.transform().SetLocalPosition(offset);
  // TileFor is asked again only when the id changes, which also saves building the cell's message
  // text. last starts as null, so lastGid is not trusted before the first lookup.
  const Tile* last = nullptr;  // runs of one tile are the rule
  std::uint32_t lastGid = 0;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      std::uint32_t raw = cells[size_t(row) * size_t(width) + size_t(column)];
      std::uint32_t gid = raw & kGidMask;
      if (gid == 0) continue;
      const auto placeOfCell = [&] { return CellPlace(place, size_t(column), size_t(row)); };
      if (!last || gid != lastGid) {
        last = &TileFor(gid, placeOfCell());
        lastGid = gid;
      }
      const Tile& tile = *last;
      if (!drawn(tile)) continue;
      const std::string cellPlace = placeOfCell();
      const Tileset& ts = TilesetFor(gid, cellPlace);
      // Tested after drawn, so a solid terrain tile, drawn as part of the ground, needs no
      // picture. The error names the tileset's file, because that is where a picture has to be
      // set.
      if (tile.sprite.empty())
        throw DataError(ts.file, "tile " + std::to_string(gid - ts.firstGid) + " of tileset " + Quoted(ts.name),
                        "has no sprite: give it an image under assets/sprites or a \"sprite\" property");
      // Sizes in tiles. On 16-pixel tiles, a 32 by 48 picture is 2 by 3; in column 3, row 2 of a
      // map 10 high its cell has its lower left corner at (3, 7), so the centre goes to (4, 8.5).
      // A large picture thus reaches up and to the right of its cell.
      const float w = tile.widthPixels / tileWidth_, h = tile.heightPixels / tileHeight_;
      GameObject& sprite = builder_.NewObject("Tile", &holder.transform());
      // A tile image stands on its cell's bottom-left corner.
      sprite.transform().SetLocalPosition({float(column) + w / 2, float(height - row - 1) + h / 2, 0});
      // Copied for each tile, then the sprite and size are written over it, so a layer property
      // with one of those names has no effect here.
      json fields = layerFields;
      fields["sprite"] = tile.sprite;
      fields["size"] = {w, h};
      const bool flipH = raw & kFlipHorizontal, flipV = raw & kFlipVertical, flipD = raw & kFlipDiagonal;
      if (flipD) {
        // Tiled flips across the diagonal first, then horizontally, then vertically. In world axes
        // (y up) the diagonal flip is (x, y) -> (-y, -x); written as a rotation after a flipX.
        int m[2][2] = {{0, -1}, {-1, 0}};
        if (flipH) { m[0][0] = -m[0][0]; m[0][1] = -m[0][1]; }
        if (flipV) { m[1][0] = -m[1][0]; m[1][1] = -m[1][1]; }
        // A negative determinant means the picture is mirrored, which no rotation can do alone.
        // The diagonal flip by itself gives -1 and becomes flipX with a turn of +90 degrees. With
        // a horizontal flip added the matrix is {{0, 1}, {-1, 0}}, the determinant is 1, and
        // atan2(-1, 0) gives -90 degrees, a clockwise quarter turn without a mirror.
        const bool mirrored = m[0][0] * m[1][1] - m[0][1] * m[1][0] < 0;
        // R = M * flipX when mirrored.
        int r00 = mirrored ? -m[0][0] : m[0][0], r10 = mirrored ? -m[1][0] : m[1][0];
        sprite.transform().SetLocalRotation(Quat::FromZ(std::atan2(float(r10), float(r00)) * kDegreesPerRadian));
        if (mirrored) fields["flipX"] = true;
      } else {
        if (flipH) fields["flipX"] = true;
        if (flipV) fields["flipY"] = true;
      }
      Component& renderer = builder_.NewComponent(sprite, "SpriteRenderer", file_, cellPlace);
      builder_.QueueFields(renderer, std::move(fields), *scope_, cellPlace + ": SpriteRenderer");
    }
  }
  return holder;
}

// Reduces the layer to one character per cell and then checks that the slopes fit together. Empty
// cells and tiles that are not solid both become Air. The grid returned feeds the colliders as
// well as the drawing, so the two agree on where the ground is.
TerrainGrid TiledMapLoader::TerrainOf(const std::vector<std::uint32_t>& cells, int width, int height,
                                      const std::string& place) {
  const auto cellPlace = [&](size_t column, size_t row) { return CellPlace(place, column, row); };
  std::string text(cells.size(), char(TerrainCell::Air));
  const Tile* last = nullptr;  // runs of one tile are the rule
  std::uint32_t lastGid = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    const std::uint32_t gid = cells[i] & kGidMask;
    if (gid == 0) continue;
    if (!last || gid != lastGid) {
      last = &TileFor(gid, cellPlace(i % size_t(width), i / size_t(width)));
      lastGid = gid;
    }
    const Tile& tile = *last;
    if (!tile.solid) continue;
    // The shape comes from the tile and is not turned along with the flip bits, so a flipped slope
    // would collide as if it were not flipped. A full square has the same outline whichever way it
    // is turned, which is why Solid is exempt.
    if (tile.shape != TerrainCell::Solid && (cells[i] & ~kGidMask) != 0)
      throw DataError(file_, cellPlace(i % size_t(width), i / size_t(width)),
                      "a slope or ledge tile cannot be flipped or rotated");
    text[i] = char(tile.shape);
  }
  TerrainGrid grid(width, height, std::move(text));
  // Slopes stand on ground and come in whole pieces, so their colliders join the floor.
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      const TerrainCell cell = grid.At(column, row);
      if (cell == TerrainCell::Air || cell == TerrainCell::Solid) continue;
      // Ledges may hang free; slopes may not. The bottom row has no row below it to ask, so a
      // slope is accepted there.
      if (grid.IsSlope(cell) && row + 1 < height && grid.At(column, row + 1) != TerrainCell::Solid)
        throw DataError(file_, cellPlace(size_t(column), size_t(row)), "a slope needs solid ground right below it");
      // dx is the side on which the other half must lie. At the map's edge this asks for a column
      // outside the grid, such as -1, so At has to answer for those too. The pairing matters
      // later: AddTerrainColliders looks for the left half of a gentle slope alone and takes its
      // partner as given.
      const auto needs = [&](int dx, TerrainCell other, const char* what) {
        if (grid.At(column + dx, row) != other) throw DataError(file_, cellPlace(size_t(column), size_t(row)), what);
      };
      if (cell == TerrainCell::GentleUpRightLow) needs(1, TerrainCell::GentleUpRightHigh, "a gentle slope's low half needs its high half on its right");
      if (cell == TerrainCell::GentleUpRightHigh) needs(-1, TerrainCell::GentleUpRightLow, "a gentle slope's high half needs its low half on its left");
      if (cell == TerrainCell::GentleUpLeftHigh) needs(1, TerrainCell::GentleUpLeftLow, "a gentle slope's high half needs its low half on its right");
      if (cell == TerrainCell::GentleUpLeftLow) needs(-1, TerrainCell::GentleUpLeftHigh, "a gentle slope's low half needs its high half on its left");
    }
  return grid;
}

void TiledMapLoader::AddTerrainDrawing(GameObject& holder, const json& layer, const TerrainGrid& grid,
                                       const std::string& place) {
  json fields = LayerFields(layer, place);
  // A "sortingLayer" property on the layer wins over this default. Width, height and cells are set
  // without such a test, since the three must describe the same grid.
  if (!fields.contains("sortingLayer")) fields["sortingLayer"] = kTerrainLayer;
  fields["width"] = grid.Width();
  fields["height"] = grid.Height();
  fields["cells"] = grid.Cells();
  Component& renderer = builder_.NewComponent(holder, "TerrainRenderer", file_, place);
  builder_.QueueFields(renderer, std::move(fields), *scope_, place + ": TerrainRenderer");
}

// centre is relative to the holder, whose position is the layer's offset. The box takes its
// physics layer from the holder, so that has to be set before the first box is added.
void TiledMapLoader::AddTerrainBox(GameObject& holder, Vec3 centre, float width, float height, float degrees,
                                   const std::string& place) {
  const int layer = holder.Layer();
  GameObject& box = builder_.NewObject(kTerrainColliderName, &holder.transform());
  box.tag = kTerrainLayer;
  box.SetLayer(layer);
  box.transform().SetLocalPosition(centre);
  if (degrees != 0) box.transform().SetLocalRotation(Quat::FromZ(degrees));
  Component& collider = builder_.NewComponent(box, "BoxCollider", file_, place + " (terrain colliders)");
  builder_.QueueFields(collider, json{{"size", {width, height, 1.0f}}, {"center", {0.0f, 0.0f, 0.0f}}}, *scope_,
                       place + ": BoxCollider");
}

void TiledMapLoader::AddTerrainColliders(const TerrainGrid& grid, Vec3 offset, const std::string& place) {
  const int width = grid.Width(), height = grid.Height();
  // Just the full squares go to the merger; ledges and slopes count as gaps there and get their
  // own boxes below.
  std::vector<bool> solid(size_t(width) * size_t(height), false);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      solid[size_t(row) * size_t(width) + size_t(column)] = grid.At(column, row) == TerrainCell::Solid;
  // Looked up once, ahead of any object; a project without this layer name is a DataError even if
  // the terrain is empty.
  const int layer = builder_.LayerIndex(kTerrainLayer, file_, place);
  GameObject& holder = builder_.NewObject("TerrainColliders", nullptr);
  holder.SetLayer(layer);
  holder.transform().SetLocalPosition(offset);
  // Rows count down from the top and y counts up, so the top edge of a rectangle is at height -
  // row. On a map 10 high, column 2, row 3, width 4, height 2 gives the centre (4, 6), and the box
  // spans y from 5 to 7.
  for (const TerrainMerger::Rect& r : TerrainMerger::Merge(solid, width, height))
    AddTerrainBox(holder, {float(r.column) + float(r.width) / 2, float(height - r.row) - float(r.height) / 2, 0},
                  float(r.width), float(r.height), 0, place);

  // Ledges: one thin box per row of them.
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width;) {
      if (grid.At(column, row) != TerrainCell::Ledge) {
        ++column;
        continue;
      }
      // Ledges in columns 5 to 7 of row 4 on a map 10 high stop with end at 8: one box 3 wide,
      // centred at x = 6.5. Its top lies at y = 6, the upper edge of the cells, and a third of a
      // cell hangs below it.
      int end = column;
      while (end < width && grid.At(end, row) == TerrainCell::Ledge) ++end;
      AddTerrainBox(holder, {float(column + end) / 2, float(height - row) - kLedgeThickness / 2, 0}, float(end - column),
                    kLedgeThickness, 0, place);
      column = end;
    }

  // Slopes: one tilted box per straight run, its top face on the slope's surface,
  // reaching into the ground under it. A run starts where the cell one step back
  // along the slope is not the same piece.
  struct Run {
    TerrainCell cell;
    int stepColumns, stepRows;      // from one piece of the run to the next
    float startDy, riseDy;          // surface height at the run's start in its first cell; rise per piece
  };
  // Runs go from left to right. An upward slope starts at the bottom of its first cell and gains
  // one row per piece; a falling one starts at the top and loses one. Gentle slopes step two
  // columns and are listed by their left half, the low one when rising and the high one when
  // falling, because TerrainOf has made sure of the other half.
  constexpr Run kRuns[] = {
      {TerrainCell::SlopeUpRight, 1, -1, 0, 1},
      {TerrainCell::SlopeUpLeft, 1, 1, 1, -1},
      {TerrainCell::GentleUpRightLow, 2, -1, 0, 1},
      {TerrainCell::GentleUpLeftHigh, 2, 1, 1, -1},
  };
  for (const Run& run : kRuns)
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column) {
        // Skipping cells that continue a run gives one box per run instead of one for each of its
        // pieces. Both this test and the loop below step outside the grid at its edges and need At
        // to return something other than the run's cell there.
        if (grid.At(column, row) != run.cell || grid.At(column - run.stepColumns, row - run.stepRows) == run.cell) continue;
        int pieces = 0;
        while (grid.At(column + pieces * run.stepColumns, row + pieces * run.stepRows) == run.cell) ++pieces;
        // SlopeUpRight in column 4, row 6 of a map 10 high, three pieces long: from is (4, 3), to
        // is (7, 6), the length about 4.24 and the angle 45 degrees.
        const Vec3 from{float(column), float(height - 1 - row) + run.startDy, 0};
        const Vec3 to = from + Vec3{float(pieces * run.stepColumns), float(pieces) * run.riseDy, 0};
        const float dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
        // Perpendicular to the surface. Runs go left to right, so dx is positive and this points
        // downwards for rising and falling slopes alike. Moving the centre half a thickness along
        // it puts the box's upper face on the surface; in the example above it goes from (5.5,
        // 4.5) to about (5.85, 4.15).
        const Vec3 inward{dy / length, -dx / length, 0};
        const Vec3 centre = (from + to) * 0.5f + inward * (kSlopeThickness / 2);
        AddTerrainBox(holder, centre, length, kSlopeThickness, std::atan2(dy, dx) * kDegreesPerRadian, place);
      }
}

void TiledMapLoader::ReadDecorationLayer(const json& layer, Vec3 offset, bool front, const std::string& place) {
  const json* found = JsonDocument::Find(layer, "objects");
  // A hidden decoration layer makes nothing and its objects are not checked, unlike a single
  // hidden object, whose tile is still looked up before it is skipped.
  if (!found || !BoolOr(layer, "visible", true, file_, place)) return;
  const json& objects = *found;
  if (!objects.is_array()) throw DataError(file_, place + ".objects", "expected a list of objects, got " + JsonDocument::KindOf(objects));
  const json layerFields = LayerFields(layer, place);
  GameObject& holder = builder_.NewObject(TextOr(layer, "name", kDecorationLayer, file_, place), nullptr);
  holder.transform().SetLocalPosition(offset);
  for (const json& object : objects) {
    if (!object.is_object()) throw DataError(file_, place, "expected an object");
    const int id = WholeNumber(object, "id", file_, place + " object");
    const std::string objectPlace = place + ": object " + std::to_string(id);
    const json* gid = JsonDocument::Find(object, "gid");
    if (!gid) throw DataError(file_, objectPlace, "decoration is a tile object: place a picture from the decoration tileset");
    // The raw value is kept next to the masked lookup because its flip bits are needed again for
    // flipX and flipY.
    const std::uint32_t raw = TileId(gid, file_, objectPlace + ".gid");
    const Tile& tile = TileFor(raw & kGidMask, objectPlace);
    if (tile.sprite.empty()) throw DataError(file_, objectPlace, "its tile has no picture");
    if (!BoolOr(object, "visible", true, file_, objectPlace)) continue;
    // Tiled anchors a tile object at its bottom-left corner and turns it about that corner.
    const float x = Number(object, "x", file_, objectPlace), y = Number(object, "y", file_, objectPlace);
    const float w = NumberOr(object, "width", tile.widthPixels, file_, objectPlace);
    const float h = NumberOr(object, "height", tile.heightPixels, file_, objectPlace);
    const float rotation = NumberOr(object, "rotation", 0, file_, objectPlace);
    const float c = std::cos(rotation / kDegreesPerRadian), s = std::sin(rotation / kDegreesPerRadian);
    // From the anchor to the centre in pixels: up is negative. A 40 by 20 picture at (100, 200)
    // has its centre at (120, 190); turned by 90 degrees, the cosine is 0 and the sine 1, and the
    // centre goes to (110, 220).
    const float dx = w / 2, dy = -h / 2;
    GameObject& sprite = builder_.NewObject("Decoration", &holder.transform());
    // The layer's offset is not added, because the holder above this object already carries it.
    sprite.transform().SetLocalPosition(CheckPosition(ToWorld(x + c * dx - s * dy, y + s * dx + c * dy), objectPlace));
    // Tiled's angles grow clockwise and the world's counterclockwise, hence the sign.
    if (rotation != 0) sprite.transform().SetLocalRotation(Quat::FromZ(-rotation));
    json fields = layerFields;
    fields["sprite"] = tile.sprite;
    fields["size"] = {w / tileWidth_, h / tileHeight_};
    // These defaults give way to a property of the same name on the layer, which is already in
    // fields.
    if (!fields.contains("sortingLayer")) fields["sortingLayer"] = front ? kDecorationFrontSortingLayer : kDecorationSortingLayer;
    if (!fields.contains("orderInLayer")) fields["orderInLayer"] = kDecorationOrder;
    if (raw & kFlipHorizontal) fields["flipX"] = true;
    if (raw & kFlipVertical) fields["flipY"] = true;
    Component& renderer = builder_.NewComponent(sprite, "SpriteRenderer", file_, objectPlace);
    builder_.QueueFields(renderer, std::move(fields), *scope_, objectPlace + ": SpriteRenderer");
  }
}

void TiledMapLoader::ReadObjectLayer(const json& layer, Vec3 offset, const std::string& place) {
  const json* objects = JsonDocument::Find(layer, "objects");
  if (!objects) return;
  if (!objects->is_array()) throw DataError(file_, place + ".objects", "expected a list of objects, got " + JsonDocument::KindOf(objects));
  for (const json& object : *objects) ReadObject(object, offset, place);
}

void TiledMapLoader::ReadObject(const json& object, Vec3 offset, const std::string& layerPlace) {
  if (!object.is_object()) throw DataError(file_, layerPlace, "expected an object");
  const int id = WholeNumber(object, "id", file_, layerPlace + " object");
  const std::string name = TextOr(object, "name", "", file_, layerPlace + ": object " + std::to_string(id));
  const std::string place = layerPlace + ": object " + std::to_string(id) + (name.empty() ? "" : " " + Quoted(name));
  std::uint32_t gid = 0;
  // The flips of a tile object are dropped here: the tile serves to find a prefab, and the prefab
  // decides how it looks.
  if (const json* raw = JsonDocument::Find(object, "gid")) gid = TileId(raw, file_, place + ".gid") & kGidMask;
  // The object's own class wins; without one, the class of its tile is used, so placing a tile
  // from a tileset is enough to get the right prefab.
  std::string prefab = ClassOf(object, file_, place);
  if (prefab.empty() && gid != 0) prefab = TileFor(gid, place).className;
  if (prefab.empty()) throw DataError(file_, place, "has no class: set it to the name of a prefab");

  // No parent, so the instance is a top object of the load and nothing above it carries the
  // layer's offset. References inside the prefab resolve in the scope AddPrefab opens for it.
  GameObject& instance = builder_.AddPrefab(prefab, nullptr, file_, place);
  if (!name.empty()) instance.name = name;
  // This is what an "object" property finds: PropertyValue turns the target 12 into a reference to
  // "12". Lookup waits until ApplyFields, so the target may come later in the map.
  if (!scope_->ids.emplace(std::to_string(id), &instance).second)
    throw DataError(file_, place, "object id " + std::to_string(id) + " is used twice");

  // Where Tiled anchors the object: rectangles and ellipses at their top-left corner, tile
  // objects at their bottom-left corner, points at the point; each rotates about that anchor
  // (clockwise degrees, y down). The instance goes to the centre, or to the point.
  const float x = Number(object, "x", file_, place), y = Number(object, "y", file_, place);
  const float w = NumberOr(object, "width", 0, file_, place), h = NumberOr(object, "height", 0, file_, place);
  const float rotation = NumberOr(object, "rotation", 0, file_, place);
  const float c = std::cos(rotation / kDegreesPerRadian), s = std::sin(rotation / kDegreesPerRadian);
  float dx = 0, dy = 0;  // centre relative to the anchor, before rotation, pixels y down
  // Points, polygons and polylines keep dx and dy at 0, so the instance goes to the object's x and
  // y. This branch must come first, or a polygon would be treated as a rectangle.
  if (BoolOr(object, "point", false, file_, place) || object.contains("polygon") || object.contains("polyline")) {
  } else if (gid != 0) {
    dx = w / 2, dy = -h / 2;
  } else {
    dx = w / 2, dy = h / 2;
  }
  // A 32 by 16 rectangle at (32, 64) has its centre at (48, 72); with 16-pixel tiles and a map 10
  // high that is (3, 5.5), plus the offset. The check covers the sum, so a large layer offset is
  // caught as well.
  Vec3 at = CheckPosition(ToWorld(x + c * dx - s * dy, y + s * dx + c * dy) + offset, place);
  at.z = instance.transform().LocalPosition().z;  // depth belongs to the prefab
  instance.transform().SetLocalPosition(at);
  // Combined with the prefab's own rotation instead of replacing it; without a rotation in the
  // map, the prefab's stays untouched.
  if (rotation != 0) instance.transform().SetLocalRotation(Quat::FromZ(-rotation) * instance.transform().LocalRotation());
  // A hidden object is still built, just inactive, so references to it resolve. Visible ones are
  // left alone, so a prefab that is inactive by itself stays so.
  if (!BoolOr(object, "visible", true, file_, place)) instance.SetActive(false);
  if (object.contains("properties")) SetFields(instance, object["properties"], place);
}

// --- properties ---

json TiledMapLoader::PropertyValue(const json& property, const std::string& place) const {
  // A property without a "type" is treated as a text.
  const std::string type = TextOr(property, "type", "string", file_, place);
  const json* found = JsonDocument::Find(property, "value");
  if (!found) throw DataError(file_, place, "a property needs a \"value\"");
  const json& value = *found;
  if (type == "object") {
    const int target = JsonDocument::ToInt(&value, file_, place);
    // Tiled writes 0 for "no object", which becomes null. Any other id becomes {"ref": "12"}, the
    // same text ReadObject registers. Decoration objects are not registered, so they cannot be the
    // target of a reference.
    return target == 0 ? json(nullptr) : json{{"ref", std::to_string(target)}};
  }
  if (type == "color") {
    // Tiled writes "#aarrggbb"; the engine reads "#rrggbbaa".
    std::string text = value.is_string() ? value.get<std::string>() : std::string();
    // "#80ff0000" has its red, green and blue from position 3 and its alpha at 1, and becomes
    // "#ff000080". The shorter form has no alpha and needs no change.
    if (text.size() == 9 && text[0] == '#') return "#" + text.substr(3) + text.substr(1, 2);
    if (text.size() == 7 && text[0] == '#') return text;
    throw DataError(file_, place, "expected a colour, got " + Quoted(text));
  }
  if (type == "class") throw DataError(file_, place, "class properties are not supported; set each field on its own");
  if (type == "string" && value.is_string()) {
    // A text that reads as a JSON list or object gives the values Tiled has no type for
    // (vectors, lists); anything else is a plain text.
    const std::string text = value.get<std::string>();
    // The first character decides: "[1, 2]" becomes a list of two numbers, and a text that is
    // meant literally cannot begin with either bracket.
    if (!text.empty() && (text.front() == '[' || text.front() == '{')) return JsonDocument::Parse(text, file_ + ": " + place);
    return value;
  }
  // int, float, bool and file: the value as Tiled wrote it.
  return value;
}

void TiledMapLoader::SetFields(GameObject& instance, const json& properties, const std::string& place) {
  if (!properties.is_array()) throw DataError(file_, place + ".properties", "expected a list of properties");
  // "Type.field" names a component of that type; a plain "field" the first component that lists it.
  std::vector<std::pair<Component*, json>> groups;
  for (const json& p : properties) {
    const std::string property = Text(p, "name", file_, place + ".properties");
    const std::string propertyPlace = place + ": property " + Quoted(property);
    size_t dot = property.rfind('.');
    // Cut at the last dot: "Door.speed" gives the type "Door" and the field "speed".
    std::string field = dot == std::string::npos ? property : property.substr(dot + 1);
    Component* target = nullptr;
    if (dot != std::string::npos) {
      std::string type = property.substr(0, dot);
      target = FindComponent(instance, type);
      if (!target) throw DataError(file_, propertyPlace, "the prefab has no component " + Quoted(type));
    } else {
      // A component has a field if the JSON that JsonFieldWriter makes of it contains that key. A
      // misspelt name therefore fails here, with the property named in the message.
      target = FindComponentWithField(instance, field);
      if (!target) throw DataError(file_, propertyPlace, "unknown field: no component of the prefab has it");
    }
    auto group = std::find_if(groups.begin(), groups.end(), [&](auto& g) { return g.first == target; });
    if (group == groups.end()) group = groups.insert(groups.end(), {target, json::object()});
    // If the same field is set twice for one component, the later property replaces the earlier
    // one.
    group->second[field] = PropertyValue(p, propertyPlace);
  }
  // The prefab queued its own values while it was being built, so these stand behind them in the
  // queue and are applied later. Using scope_ makes their references resolve among the map's
  // objects.
  for (auto& [component, values] : groups)
    builder_.QueueFields(*component, std::move(values), *scope_,
                         place + ": " + JsonFieldWriter::ObjectPath(component->gameObject()) + ": " +
                             std::string(component->TypeName()));
}

}  // namespace engine
