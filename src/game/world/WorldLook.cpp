/*
 * Start settles which world to show and hands it to Apply, which reads that world's entry from the
 * JSON file and passes its parts to the helpers below. AddLayers and AddDeep create new child
 * objects, while StyleTerrain, SwapSprites and ColourTeleports alter objects already in the scene,
 * so the map's objects must exist before Apply runs. A part the entry leaves out keeps what the
 * scene has. Nothing made by an earlier Apply is removed, so a second call adds another set of
 * backdrop objects.
 */
#include "game/world/WorldLook.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/render/Camera.h"
#include "engine/render/ParallaxSprite.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/resources/Resources.h"
#include "game/camera/MapBounds.h"
#include "game/core/Parameters.h"
#include "game/data/JSONManager.h"
#include "game/objects/TeleportManager.h"

namespace game {

namespace {

constexpr int kWorldCount = 4;
constexpr const char* kBackdropSortingLayer = "Background";
constexpr int kFarthestBackdropOrder = -50;  // layers count up from here, all behind the decoration
constexpr float kBackdropDepth = 50;         // far behind everything on the same sorting layer
// The depth under the map, in front of the play (what a map keeps below its
// bottom edge, out of a wide view, stays out of sight), behind the interface:
// from the map's bottom edge, the lowest a wide view shows, far below anything
// a tall view shows, wider than the map by a tall view on each side.
constexpr const char* kDeepSprite = "effects/Deep";
constexpr const char* kDeepSortingLayer = "Foreground";
constexpr int kDeepOrder = 500;  // over lava and the decoration in front, under a dark level's dark
constexpr float kDeepTop = 0, kDeepHeight = 40, kDeepMargin = 24;
// Down a pit the same depth begins a little higher behind the ground, over
// where the backdrop's layers end (they reach 2 units below a wide view).
constexpr float kPitDeepTop = 3;
// The teleport pictures, one colour a pair, used in turn.
constexpr const char* kTeleportSprites[] = {"objects/Teleport1", "objects/Teleport2", "objects/Teleport3"};

// Reads an [x, y] pair. A missing pair gives back `otherwise` whole, its z included; a given one
// gets z 0, so [12, 8] becomes (12, 8, 0).
engine::Vec3 VectorOf(const engine::JsonNode& node, engine::Vec3 otherwise) {
  if (node.IsNull()) return otherwise;
  return {node[size_t(0)].ToFloat(), node[size_t(1)].ToFloat(), 0};
}

}  // namespace

// The quoted names are the keys in scene data: shownWorld is stored as "world", so renaming the
// member must leave the key alone.
void WorldLook::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("worldsFile", worldsFile);
  visitor.Field("world", shownWorld);
  visitor.Field("referenceY", referenceY);
}

int WorldLook::WorldOfLevel(int levelId) {
  // Levels below 1 count as level 1. WorldIndex counts from 0, so index 0 becomes world 1, and the
  // clamp holds a higher result at world 4.
  return std::clamp(JSONManager::WorldIndex(std::max(1, levelId)) + 1, 1, kWorldCount);
}

void WorldLook::Start() {
  // A 0 is replaced by the level's world, so the member then tells which world is shown. Without a
  // Parameters object the level is taken as 1. A world set in scene data goes to Apply unclamped.
  if (shownWorld == 0) {
    auto* parameters = FindWithTag<Parameters>("Parameters");
    shownWorld = WorldOfLevel(parameters ? parameters->GetLevelId() : 1);
  }
  Apply(shownWorld);
}

engine::JsonNode WorldLook::Entry(int which) const { return ReadEntry(world(), worldsFile, which); }

engine::JsonNode WorldLook::ReadEntry(const engine::World& world, const std::string& worldsFile, int which) {
  const engine::Resources* resources = world.GetServices().resources;
  if (!resources) throw engine::DataError(worldsFile, "", "no resources to read it from");
  const engine::JsonNode worlds = engine::JsonNode::Parse(resources->ReadText(worldsFile), worldsFile)["worlds"];
  // Worlds count from 1, the array from 0: world 3 is worlds[2].
  const engine::JsonNode entry = worlds[size_t(which - 1)];
  // Past this check callers can look up keys without testing the entry itself.
  if (!entry.IsObject()) throw engine::DataError(worldsFile, "worlds", "no entry for world " + std::to_string(which));
  return entry;
}

void WorldLook::Apply(int which) {
  const engine::JsonNode entry = Entry(which);
  if (std::optional<std::string> background = entry["background"].Text()) {
    engine::Color colour;
    // The colour is checked before the camera is looked up, so a bad one is reported even in a
    // scene with no main camera.
    if (!engine::Color::FromHex(*background, colour)) FailData("world " + std::to_string(which) + ": bad background colour");
    if (engine::Camera* camera = world().Render().MainCamera()) camera->backgroundColor = colour;
  }
  AddLayers(entry["layers"]);
  // The number of layers tells AddDeep which order lies just over the nearest one.
  AddDeep(entry["deep"], int(entry["layers"].Size()));
  StyleTerrain(entry["terrain"]);
  SwapSprites(entry["sprites"]);
  // Runs after SwapSprites so that a pair's colour wins over a swap naming a teleport picture.
  ColourTeleports();
}

void WorldLook::AddLayers(const engine::JsonNode& layers) {
  for (size_t i = 0; i < layers.Size(); ++i) {
    const engine::JsonNode layer = layers[i];
    // Dormant until WakeTree below, so the sprite has all its values before it wakes.
    engine::GameObject& o = world().CreateDormantObject("Backdrop");
    o.transform().SetParent(&transform(), false);
    o.transform().SetPosition({0, 0, kBackdropDepth});
    auto& sprite = o.AddComponent<engine::ParallaxSprite>();
    sprite.sprite = layer["sprite"].Text().value_or("");
    sprite.cover = !layer["cover"].IsNull() && layer["cover"].ToBool();
    // Keys the layer leaves out keep the component's own defaults.
    sprite.size = VectorOf(layer["size"], sprite.size);
    sprite.follow = VectorOf(layer["follow"], sprite.follow);
    sprite.offset = VectorOf(layer["offset"], sprite.offset);
    sprite.referenceY = referenceY;
    if (std::optional<std::string> below = layer["below"].Text())
      if (!engine::Color::FromHex(*below, sprite.below)) FailData("layer below: bad colour \"" + *below + "\"");
    sprite.SetSortingLayer(kBackdropSortingLayer);
    // Later layers draw over earlier ones: three layers take -50, -49 and -48.
    sprite.orderInLayer = kFarthestBackdropOrder + int(i);
    world().WakeTree(o);
  }
}

void WorldLook::AddDeep(const engine::JsonNode& colour, int backdropLayers) {
  const std::optional<std::string> text = colour.Text();
  if (!text) return;
  engine::Color tint;
  if (!engine::Color::FromHex(*text, tint)) FailData("deep: bad colour \"" + *text + "\"");
  // The strips are placed and sized from the map's bounds, so a scene without them gets none.
  const std::optional<MapBounds> map = MapBounds::Find(world());
  if (!map) return;
  const auto add = [&](const char* name, float top, const char* sortingLayer, int order) {
    engine::GameObject& o = world().CreateDormantObject(name);
    o.transform().SetParent(&transform(), false);
    // The position is the strip's centre, half its height below its top. With the map's bottom at
    // 0, "Deep" is centred at -20 and spans -40 to 0; "PitDeep" is centred at -17 and spans -37 to
    // 3.
    o.transform().SetPosition({(map->left + map->right) / 2, map->bottom + top - kDeepHeight / 2, 0});
    auto& sprite = o.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite(kDeepSprite);
    // The margin counts on both sides: a map 100 wide gets a strip 148 wide.
    sprite.size = {map->Width() + 2 * kDeepMargin, kDeepHeight, 1};
    sprite.SetColor(tint);
    sprite.SetSortingLayer(sortingLayer);
    sprite.orderInLayer = order;
    world().WakeTree(o);
  };
  add("Deep", kDeepTop, kDeepSortingLayer, kDeepOrder);
  // With three layers this is -50 + 3 = -47, one above the last layer's -48.
  add("PitDeep", kPitDeepTop, kBackdropSortingLayer, kFarthestBackdropOrder + backdropLayers);  // over every layer
}

void WorldLook::StyleTerrain(const engine::JsonNode& terrain) {
  if (terrain.IsNull()) return;
  // Colours are parsed again for each ground, so a bad one is reported only in a scene that has a
  // TerrainRenderer.
  const auto colour = [&](const char* key, engine::Color otherwise) {
    std::optional<std::string> text = terrain[key].Text();
    if (!text) return otherwise;
    engine::Color c;
    if (!engine::Color::FromHex(*text, c)) FailData(std::string("terrain ") + key + ": bad colour \"" + *text + "\"");
    return c;
  };
  const auto number = [&](const char* key, float otherwise) {
    return terrain[key].IsNull() ? otherwise : terrain[key].ToFloat();
  };
  for (engine::GameObject* o : world().AllObjects()) {
    auto* ground = o->GetComponent<engine::TerrainRenderer>();
    if (!ground) continue;
    // Starts from the ground's present style, so keys missing from the entry keep their values,
    // and SetStyle is called once with the finished result.
    engine::TerrainStyle s = ground->Style();
    s.fill = colour("fill", s.fill);
    s.outline = colour("outline", s.outline);
    s.outlineWidth = number("outlineWidth", s.outlineWidth);
    s.surface = colour("surface", s.surface);
    s.surfaceDepth = number("surfaceDepth", s.surfaceDepth);
    s.surfaceWave = number("surfaceWave", s.surfaceWave);
    s.surfaceWavelength = number("surfaceWavelength", s.surfaceWavelength);
    s.surfaceHighlight = colour("surfaceHighlight", s.surfaceHighlight);
    s.highlightWidth = number("highlightWidth", s.highlightWidth);
    s.underside = colour("underside", s.underside);
    s.undersideDepth = number("undersideDepth", s.undersideDepth);
    if (!terrain["detailEvery"].IsNull()) s.detailEvery = terrain["detailEvery"].ToInt();
    const engine::JsonNode details = terrain["details"];
    if (!details.IsNull()) {
      // A given list replaces the old details instead of adding to them; an empty list leaves
      // none.
      s.details.clear();
      for (size_t i = 0; i < details.Size(); ++i) s.details.push_back(details[i].Text().value_or(""));
    }
    ground->SetStyle(std::move(s));
  }
}

void WorldLook::SwapSprites(const engine::JsonNode& sprites) {
  std::map<std::string, std::string, std::less<>> swaps;
  // A value that is not text maps the picture to itself, which changes nothing.
  for (const std::string& from : sprites.Keys()) swaps[from] = sprites[from].Text().value_or(from);
  if (swaps.empty()) return;
  for (engine::GameObject* o : world().AllObjects()) {
    auto* sprite = o->GetComponent<engine::SpriteRenderer>();
    if (!sprite) continue;
    // Each sprite is looked up once by its present picture, so swaps do not chain: with A to B and
    // B to C, a sprite showing A ends at B.
    auto it = swaps.find(sprite->Sprite());
    if (it != swaps.end()) sprite->SetSprite(it->second);
  }
}

void WorldLook::ColourTeleports() {
  // Pairs in the order their first teleport was made: the map's order.
  std::vector<engine::GameObject*> coloured;
  size_t pair = 0;
  for (engine::GameObject* o : world().FindGameObjectsWithTag("Teleport")) {
    // The second teleport of a pair was coloured with the first; skipping it keeps it from using
    // up another colour.
    if (std::find(coloured.begin(), coloured.end(), o) != coloured.end()) continue;
    auto* teleport = o->GetComponent<TeleportManager>();
    // The fourth pair starts over with the first picture, as 3 % 3 is 0. A teleport with no link
    // takes a colour alone.
    const char* sprite = kTeleportSprites[pair++ % std::size(kTeleportSprites)];
    for (engine::GameObject* end : {o, teleport ? teleport->linkedTeleport.Get() : nullptr}) {
      if (!end) continue;
      if (auto* renderer = end->GetComponent<engine::SpriteRenderer>()) renderer->SetSprite(sprite);
      coloured.push_back(end);
    }
  }
}

}  // namespace game
