/*
 * Loads scenes, prefabs and maps that are broken on disk and checks the DataError each one gives.
 * A table pairs a scene name with the pieces of text its message must contain, and one loop runs
 * through it with a new engine stack per row. A separate test uses a sound map with a component
 * registry that lacks a type the terrain needs.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/core/DataError.h"

using namespace scene_test;

namespace {

// `scene` is the name given to LoadSceneNow, not always the file at fault: "SelfPrefab" expects
// Looping.json in its message, as the mistake is in that prefab.
struct BadCase {
  const char* scene;
  std::vector<std::string> mustName;  // file, place and reason
};

// Each bad file gives one DataError line naming the file, the place and what is wrong,
// and the failed load leaves no object behind.
const BadCase kBadCases[] = {
    {"BadJson", {"BadJson.json", "line 3, column 22", "malformed JSON"}},
    {"UnknownPrefab", {"UnknownPrefab.json", "Holder/Spawner", "unknown prefab \"Sawz\""}},
    {"UnknownComponent", {"UnknownComponent.json", "Thing.components[0]", "unknown component type \"Nope\""}},
    {"WrongType", {"WrongType.json", "Thing: Probe.speed", "expected a number, got the text \"fast\""}},
    {"UnknownField", {"UnknownField.json", "Thing: Probe.sped", "unknown field"}},
    {"UnknownEnum", {"UnknownEnum.json", "Thing: Probe.mode", "unknown member \"fly\""}},
    {"UnknownRef", {"UnknownRef.json", "Thing: Probe.target", "no object with id \"ghost\""}},
    {"UnknownLayer", {"UnknownLayer.json", "Thing.layer", "unknown layer \"Water\""}},
    {"IncludeLoop", {"IncludeLoop.json", "include[0]", "already part of this scene"}},
    {"SelfPrefab", {"Looping.json", "Looping/Looping", "contains itself"}},
    {"BadOverride", {"BadOverride.json", "Saw: Probe.count", "expected a whole number, got the number 1.5"}},
    {"MissingMap", {"MissingMap.json", "map", "unknown map \"NoSuchLevel\""}},
    {"Nowhere", {"scene \"Nowhere\"", "missing asset"}},
    {"BadMap", {"BadMap.tmj", "line 5, column 26", "malformed JSON"}},
    {"MapUnknownPrefab", {"MapUnknownPrefab.tmj", "layer \"Objects\": object 1", "unknown prefab \"Sawz\""}},
    {"MapUnknownField", {"MapUnknownField.tmj", "object 1: property \"sped\"", "unknown field"}},
    {"MapWrongType", {"MapWrongType.tmj", "object 1: Saw: Probe.count", "expected a whole number, got the text \"many\""}},
    {"MapNoClass", {"MapNoClass.tmj", "object 1", "has no class"}},
    {"MapBadLink", {"MapBadLink.tmj", "Linker.linkedTeleport", "no object with id \"7\""}},
    {"MapBadTile", {"MapBadTile.tmj", "layer \"Terrain\" cell (1, 0)", "past the end"}},
};

}  // namespace

TEST(SceneDataError, EachBadFileNamesFileAndPlaceAndLeavesNothing) {
  for (const BadCase& c : kBadCases) {
    SCOPED_TRACE(c.scene);
    // Built anew for each row, so objects found at the end can only come from this load.
    testsupport::EngineStack stack(SceneOptions());
    World& world = stack.world;
    try {
      world.LoadSceneNow(c.scene);
      ADD_FAILURE() << "loaded without error";
    } catch (const DataError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
      for (const std::string& part : c.mustName) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
    // Outside the try block, so it runs after the exception while the world still exists. It shows
    // that objects made before the error was met are gone as well.
    EXPECT_TRUE(world.AllObjects().empty());
  }
}

TEST(SceneDataError, TerrainNeedsARegisteredBoxCollider) {
  testsupport::EngineStack stack(SceneOptions({FixtureRoot()}, [](ComponentRegistry& registry) {
    registry.Register<Probe>("Probe");
    registry.Register<Linker>("Linker");
    registry.Register<StandInSpriteRenderer>("SpriteRenderer");
  }));
  World& world = stack.world;
  try {
    world.LoadSceneNow("Level01");
    ADD_FAILURE() << "loaded without error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("Level01.tmj"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("unknown component type \"BoxCollider\""), std::string::npos) << e.what();
  }
}
