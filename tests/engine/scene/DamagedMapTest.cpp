// Damaged maps and scenes: each is one DataError line naming the file, the place and
// what is wrong, and the load leaves nothing behind. The damaged files are the
// fixture level with one key removed or changed, written over the fixtures.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "engine/core/DataError.h"
#include "engine/scene/JsonPatch.h"
#include "support/TempFolder.h"

using namespace scene_test;

namespace {

// Binary mode keeps the bytes as they are on disk, line ends included. A path that cannot be
// opened gives an empty string instead of an error.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the missing folders first, since an ofstream does not create them. The stream is a
// temporary that closes at the end of its statement, so the text is on disk before a load reads
// it.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string Level01() { return ReadFile(FixtureRoot() / "levels" / "Level01.tmj"); }

// The fixture level with `patch` applied, indented by `indent` (-1: on one line).
std::string Patched(const std::string& patch, int indent = -1) { return JsonPatch::Apply(Level01(), patch, indent); }

// Walks from lead byte to lead byte and checks that the promised number of continuation bytes
// follows. That is enough to notice a character cut in half.
bool IsUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so two bytes. A stray
    // continuation byte such as 0xA9 matches none of the patterns and gets 0.
    const size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Has to come before the inner loop, which reads up to text[i + length - 1]. It also rejects a
    // text that ends inside a character.
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// Loads `scene` from a fixture folder overlaid with `files` (path -> text) and
// returns the DataError's message, or "" when it loaded.
std::string LoadError(const std::vector<std::pair<std::string, std::string>>& files, const std::string& scene) {
  // Declared before the stack, so it is destroyed after it and outlives the world that reads from
  // it.
  testsupport::TempFolder overlay;
  for (const auto& [path, text] : files) WriteFile(overlay.path / path, text);
  // The overlay comes first because the first root that has a file wins. The fixture root behind
  // it supplies what `files` does not replace, such as the project settings.
  testsupport::EngineStack stack(SceneOptions({overlay.path, FixtureRoot()}));
  World& world = stack.world;
  std::string message;
  try {
    world.LoadSceneNow(scene);
  } catch (const DataError& e) {
    // Other exception types are not caught here and fail the calling test, so a returned message
    // did come from a DataError.
    message = e.what();
  }
  // A successful load is meant to leave objects, so the world has to be empty only after an error.
  // The check belongs here because the world ends with this function.
  if (!message.empty()) {
    EXPECT_TRUE(world.AllObjects().empty()) << message;
  }
  return message;
}

// One row of the table below. Each entry of mustName is searched for on its own, so neither the
// order of the parts nor the words between them are fixed.
struct MapDamage {
  const char* patch;                   // a JSON patch applied to Level01.tmj
  std::vector<std::string> mustName;  // place and reason
};

// The paths count from 0, while messages use names or ids: /layers/1 is "Terrain" and
// /layers/2/objects/0 is object 1 "Entry". A layer whose name cannot be read is called by its
// index, hence layer "0". The large values sit just past a type: 4294967297 is 2^32 + 1 and would
// become tile 1 if cut to 32 bits, and 1e39 is beyond a float. 1e38 still fits a float, so it has
// to be stopped by the distance check instead.
const MapDamage kMapDamage[] = {
    // Required keys, missing.
    {R"([{"op": "remove", "path": "/tilewidth"}])", {"map.tilewidth", "expected a number, got nothing"}},
    {R"([{"op": "remove", "path": "/height"}])", {"map.height", "expected a whole number, got nothing"}},
    {R"([{"op": "remove", "path": "/layers/1/width"}])", {"layer \"Terrain\".width", "got nothing"}},
    {R"([{"op": "remove", "path": "/layers/1/data"}])", {"layer \"Terrain\".data", "expected a list of tile ids"}},
    {R"([{"op": "remove", "path": "/layers/0/type"}])", {"layer \"Back\".type", "expected a text, got nothing"}},
    {R"([{"op": "remove", "path": "/tilesets/0/firstgid"}])", {"tilesets[0].firstgid", "got nothing"}},
    {R"([{"op": "remove", "path": "/tilesets/1/tilecount"}])", {"tilesets[1].tilecount", "got nothing"}},
    {R"([{"op": "remove", "path": "/tilesets/1/tiles/0/id"}])", {"tilesets[1].tiles[0].id", "got nothing"}},
    {R"([{"op": "remove", "path": "/layers/2/objects/0/id"}])", {"layer \"Objects\" object.id", "got nothing"}},
    {R"([{"op": "remove", "path": "/layers/2/objects/0/x"}])", {"object 1 \"Entry\".x", "got nothing"}},
    {R"([{"op": "remove", "path": "/layers/2/objects/0/properties/0/name"}])", {"object 1 \"Entry\".properties.name", "got nothing"}},
    {R"([{"op": "remove", "path": "/layers/2/objects/0/properties/0/value"}])",
     {"object 1 \"Entry\": property \"linkedTeleport\"", "needs a \"value\""}},
    {R"([{"op": "remove", "path": "/properties/0/value"}])", {"properties[0].value", "got nothing"}},
    {R"([{"op": "remove", "path": "/layers"}])", {"layers", "expected a list of layers, got nothing"}},
    // Wrong types, also under optional keys.
    {R"([{"op": "replace", "path": "/properties/0", "value": 5}])", {"properties[0].name", "got nothing"}},
    {R"([{"op": "replace", "path": "/layers/2/objects/0/width", "value": "wide"}])",
     {"object 1 \"Entry\".width", "expected a number, got the text \"wide\""}},
    {R"([{"op": "replace", "path": "/layers/2/objects/0/visible", "value": "yes"}])", {"object 1 \"Entry\".visible", "expected a bool"}},
    {R"([{"op": "replace", "path": "/layers/2/objects/0/name", "value": 7}])", {"object 1.name", "expected a text, got the number 7"}},
    {R"([{"op": "replace", "path": "/layers/2/objects/0/type", "value": []}])", {"object 1 \"Entry\".type", "got a list"}},
    {R"([{"op": "replace", "path": "/layers/0/name", "value": 7}])", {"layer \"0\".name", "expected a text"}},
    {R"([{"op": "add", "path": "/layers/0/offsetx", "value": "left"}])", {"layer \"Back\".offsetx", "expected a number"}},
    {R"([{"op": "add", "path": "/layers/1/encoding", "value": false}])", {"layer \"Terrain\".encoding", "expected a text"}},
    {R"([{"op": "replace", "path": "/infinite", "value": "no"}])", {"infinite", "expected a bool"}},
    {R"([{"op": "replace", "path": "/tilesets/1/name", "value": {}}])", {"tilesets[1].name", "got an object"}},
    {R"([{"op": "replace", "path": "/layers/2/objects/0/properties/0/type", "value": 3}])", {"property \"linkedTeleport\".type", "expected a text"}},
    // Numbers too large for their type, and tile ids outside 32 bits.
    {R"([{"op": "replace", "path": "/width", "value": 10000000000}])", {"map.width", "the number 10000000000 is out of range"}},
    {R"([{"op": "replace", "path": "/tilewidth", "value": 1e39}])", {"map.tilewidth", "out of range"}},
    {R"([{"op": "replace", "path": "/layers/2/objects/2/gid", "value": -1}])", {"object 3.gid", "expected a tile id"}},
    {R"([{"op": "replace", "path": "/layers/2/objects/2/gid", "value": 4294967299}])", {"object 3.gid", "expected a tile id"}},
    {R"([{"op": "replace", "path": "/layers/1/data/0", "value": 4294967297}])", {"layer \"Terrain\".data", "expected a tile id"}},
    {R"([{"op": "replace", "path": "/layers/2/objects/0/properties/0/value", "value": 10000000000}])", {"property \"linkedTeleport\"", "out of range"}},
    // Positions that no physics could take.
    {R"([{"op": "replace", "path": "/layers/2/objects/0/x", "value": 1e39}])", {"object 1 \"Entry\".x", "out of range"}},
    {R"([{"op": "replace", "path": "/layers/2/objects/0/x", "value": 1e38}])", {"object 1 \"Entry\"", "too far off the map"}},
    {R"([{"op": "add", "path": "/layers/0/offsety", "value": 3e37}])", {"layer \"Back\"", "too far off the map"}},
    {R"([{"op": "replace", "path": "/tilewidth", "value": 1e-30}])", {"object 1 \"Entry\"", "too far off the map"}},
    {R"([{"op": "replace", "path": "/layers/2/objects/2/properties/0/value", "value": 1e39}])", {"Probe.speed", "out of range"}},
};

}  // namespace

TEST(DamagedMap, EachMissingOrMistypedKeyIsOneLineNamingThePlace) {
  for (const MapDamage& c : kMapDamage) {
    SCOPED_TRACE(c.patch);
    // Written with indentation, so the damaged file spans many lines while the message about it
    // must stay on one.
    const std::string message =
        LoadError({{"levels/Damaged.tmj", Patched(c.patch, 1)}}, "Damaged");
    // An ASSERT, because the searches below mean nothing without a message. It ends the whole
    // test, so rows after one that loads are not tried.
    ASSERT_FALSE(message.empty()) << "loaded without error";
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_NE(message.find("Damaged.tmj"), std::string::npos) << message;
    for (const std::string& part : c.mustName) EXPECT_NE(message.find(part), std::string::npos) << message;
  }
}

TEST(DamagedMap, ANumberBeyondADoubleIsNamedWithItsLine) {
  // The empty patch changes no value. It is used for the indentation, which spreads the map over
  // several lines and gives the key the spacing searched for below.
  std::string text = Patched("[]", 1);
  const std::string key = "\"tilewidth\": 16";
  // Edited as text so that 1e400, which no double can hold, reaches the loader as written. If the
  // key were not found, rfind would give npos and replace would throw std::out_of_range, so a
  // changed fixture does not pass unnoticed.
  text.replace(text.rfind(key), key.size(), "\"tilewidth\": 1e400");
  const std::string message = LoadError({{"levels/Damaged.tmj", text}}, "Damaged");
  EXPECT_NE(message.find("Damaged.tmj: line "), std::string::npos) << message;
  EXPECT_NE(message.find("1e400"), std::string::npos) << message;
}

TEST(DamagedMap, ALongNonAsciiTextIsCutBetweenCharacters) {
  std::string wide = "a";  // so that a cut after an even number of bytes falls inside a character
  // Two bytes each, so the text is 1 + 120 = 121 bytes long and the characters start at odd
  // offsets. Keeping 40 bytes, for example, would end on the lead byte at offset 39.
  for (int i = 0; i < 60; ++i) wide += "\xC3\xA9";  // é
  const std::string map = Patched(R"([{"op": "replace", "path": "/layers/2/objects/0/x", "value": ")" + wide + R"("}])");
  const std::string message = LoadError({{"levels/Damaged.tmj", map}}, "Damaged");
  EXPECT_NE(message.find("object 1 \"Entry\".x: expected a number, got the text \"a\xC3\xA9"), std::string::npos) << message;
  EXPECT_NE(message.find("...\""), std::string::npos) << message;
  // Checks the whole message: a lone 0xC3 followed by the dots of "..." would fail, as '.' is not
  // a continuation byte.
  EXPECT_TRUE(IsUtf8(message)) << message;
}

TEST(DamagedMap, DeeplyNestedGroupLayersAreRefused) {
  // Forty times: the layers moved into one group layer, which becomes the only layer.
  std::string wrap = "[";
  // Each round builds an empty group at /g, moves the present layers into it, puts an empty list
  // back at /layers and moves the group in as its first entry. The list must exist again before
  // that last move, and the move frees /g for the next round. After 40 rounds the original layers
  // lie 40 groups deep.
  for (int i = 0; i < 40; ++i)
    wrap += std::string(i ? ", " : "") + R"({"op": "add", "path": "/g", "value": {"type": "group", "name": "g"}},)" +
            R"({"op": "move", "from": "/layers", "path": "/g/layers"}, {"op": "add", "path": "/layers", "value": []},)" +
            R"({"op": "move", "from": "/g", "path": "/layers/0"})";
  const std::string message = LoadError({{"levels/Damaged.tmj", Patched(wrap + "]")}}, "Damaged");
  // The limit itself is left out of the searched text, so the test does not depend on its exact
  // value.
  EXPECT_NE(message.find("layer groups nested more than"), std::string::npos) << message;
}

TEST(DamagedScene, NumbersAPhysicsBodyCannotTakeAreRefusedWithTheirPlace) {
  // 1e39 is beyond the largest float, about 3.4e38, and 3000000000 is beyond the largest 32-bit
  // int, 2147483647.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"objects": [{"name": "Thing", "transform": {"position": [1e39, 0]}}]})", "Thing.transform.position"},
      {R"({"objects": [{"name": "Thing", "transform": {"scale": -1e39}}]})", "Thing.transform.scale"},
      {R"({"objects": [{"name": "Thing", "components": [{"BoxCollider": {"size": [1, 1e39, 1]}}]}]})", "Thing: BoxCollider.size"},
      {R"({"objects": [{"name": "Thing", "components": [{"Probe": {"count": 3000000000}}]}]})", "Thing: Probe.count"},
  };
  for (const auto& [scene, place] : cases) {
    SCOPED_TRACE(scene);
    const std::string message = LoadError({{"scenes/Damaged.json", scene}}, "Damaged");
    // Joining the file name and the place pins the place directly behind the file name.
    EXPECT_NE(message.find(std::string("Damaged.json: ") + place), std::string::npos) << message;
    EXPECT_NE(message.find("out of range"), std::string::npos) << message;
  }
}

namespace {

// A scene of one object with `depth` children inside each other.
std::string NestedScene(int depth) {
  // Built from the inside out: a depth of 2 gives Box > Box > Leaf, which is three objects deep.
  std::string object = R"({"name": "Leaf"})";
  for (int i = 0; i < depth; ++i) object = R"({"name": "Box", "children": [)" + object + "]}";
  return R"({"objects": [)" + object + "]}";
}

// Prefabs P0 ... P<levels - 1>, each holding `copies` of the next, and a scene of one P0.
std::vector<std::pair<std::string, std::string>> PrefabTower(int levels, int copies) {
  std::vector<std::pair<std::string, std::string>> files{{"scenes/Damaged.json", R"({"objects": [{"prefab": "P0"}]})"}};
  for (int i = 0; i < levels; ++i) {
    std::string children;
    // The last prefab gets no children, since `i + 1 < levels` fails for it. Without that it would
    // name a prefab that has no file.
    for (int k = 0; k < copies && i + 1 < levels; ++k)
      children += std::string(k ? ", " : "") + R"({"prefab": "P)" + std::to_string(i + 1) + "\"}";
    files.emplace_back("prefabs/P" + std::to_string(i) + ".json", R"({"name": "P", "children": [)" + children + "]}");
  }
  return files;
}

}  // namespace

TEST(DamagedScene, WhatOneSceneMayMakeIsBounded) {
  // Each case is sized to meet its own limit first. A nested scene of depth d has 2d + 3 levels of
  // JSON: 20,000 gives 40,003, but 100 gives 203, which passes the JSON limit and fails on
  // objects. Two copies per prefab make at most 2^16 - 1 = 65,535 objects in 16 levels, too few
  // for the object count to be reached before the depth. Eight levels of eight copies stay shallow
  // but would make (8^8 - 1) / 7 = 2,396,745 objects.
  const std::pair<std::vector<std::pair<std::string, std::string>>, const char*> cases[] = {
      {{{"scenes/Damaged.json", NestedScene(20'000)}}, "nested more than 512 levels deep"},
      {{{"scenes/Damaged.json", NestedScene(100)}}, "objects nested more than 64 deep"},
      {PrefabTower(25, 2), "prefabs nested more than 16 deep"},
      {PrefabTower(8, 8), "makes more than 250000 objects"},
  };
  for (const auto& [files, mustName] : cases) {
    SCOPED_TRACE(mustName);
    const std::string message = LoadError(files, "Damaged");
    // Cut to 300 bytes so that a failure does not print a very long message.
    EXPECT_NE(message.find(mustName), std::string::npos) << message.substr(0, 300);
  }
  // The counterpart below the limits: 60 boxes and the leaf are 61 objects deep, under 64, and
  // must load.
  EXPECT_EQ(LoadError({{"scenes/Damaged.json", NestedScene(60)}}, "Damaged"), "");
}
