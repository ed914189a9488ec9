#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/scene/JsonFieldReader.h"
#include "engine/scene/JsonFieldWriter.h"
#include "engine/scene/WorldStateDump.h"

using namespace scene_test;

namespace {

std::string RunAndDump(int frames) {
  testsupport::EngineStack stack(SceneOptions());
  World& world = stack.world;
  world.LoadSceneNow("Basic");
  for (int i = 0; i < frames; ++i) world.Frame();
  return WorldStateDump::Write(world);
}

}  // namespace

TEST(WorldStateDump, SameRunGivesTheSameTextAndShowsFieldsAndReferences) {
  std::string first = RunAndDump(5);
  EXPECT_EQ(first, RunAndDump(5));
  EXPECT_NE(first.find(R"("name":"Saw A")"), std::string::npos);
  EXPECT_NE(first.find(R"("target":"Door")"), std::string::npos);
  EXPECT_NE(first.find(R"("targets":["Door/Frame","Door/Light",null])"), std::string::npos);
  EXPECT_NE(first.find(R"("mode":"patrol")"), std::string::npos);
  EXPECT_NE(first.find(R"("layer":"Enemy")"), std::string::npos);
  EXPECT_NE(first.find(R"("enabled":false)"), std::string::npos);
}

TEST(WorldStateDump, WriterOutputReadsBackIntoTheSameFields) {
  // Every field kind except references (written as paths, for reading by people) survives a round trip.
  ComponentRegistry registry = TestRegistry();
  Probe original;
  original.speed = 0.1f;  // not exact in decimal: the text must still give the same float
  original.count = -7;
  original.flag = true;
  original.label = "x\"y";
  original.mode = Probe::Mode::chase;
  original.offset = {1.25f, -3, 1e-7f};
  original.tint = {0.2f, 0.4f, 0.6f, 0.8f};
  original.spawn = PrefabRef("Saw");
  original.weights = {0.3f, 7};
  original.names = {"a", ""};
  original.turn = Quat::FromZ(33);
  nlohmann::json written = JsonFieldWriter::Write(original);
  written.erase("target");
  written.erase("targets");
  Probe copy;
  JsonFieldReader::Apply(copy, nlohmann::json::parse(written.dump()), {"dump", "Probe", nullptr, nullptr});
  EXPECT_EQ(JsonFieldWriter::Write(copy).dump(), JsonFieldWriter::Write(original).dump());
  EXPECT_EQ(copy.speed, 0.1f);
  EXPECT_EQ(copy.turn, original.turn);
}

TEST(WorldStateDump, EngineCollidersAndSpritesHaveTheFieldNamesMapsSet) {
  // Maps set these fields by name on whatever the engine registers under these types.
  ComponentRegistry registry;
  RegisterEngineComponents(registry);
  for (auto [type, fields] : {std::pair<const char*, std::vector<const char*>>{"BoxCollider", {"size", "center", "isTrigger"}},
                              {"SpriteRenderer", {"sprite", "size", "flipX", "flipY", "sortingLayer"}}}) {
    auto component = registry.Create(type);
    if (!component) continue;  // not registered yet: the stand-ins cover the loader
    nlohmann::json names = JsonFieldWriter::Write(*component);
    for (const char* f : fields) EXPECT_TRUE(names.contains(f)) << type << " has no field " << f;
  }
}
