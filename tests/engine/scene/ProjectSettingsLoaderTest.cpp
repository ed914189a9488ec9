/*
 * Checks how project settings are read: once from the fixture folder with correct values, and then
 * from short texts that each hold one mistake. The good case also goes through the collision
 * matrix pair by pair. The bad cases call Parse directly with a file name, which the error
 * messages then have to repeat.
 */
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/core/DataError.h"

using namespace scene_test;

TEST(ProjectSettingsLoader, ReadsLayersMatrixAndNumbers) {
  Resources resources{{FixtureRoot()}};
  ProjectSettings s = ProjectSettingsLoader::Load(resources);
  EXPECT_EQ(s.firstScene, "Basic");
  EXPECT_EQ(s.layers, (std::vector<std::string>{"Default", "Terrain", "Player", "Sensor", "Enemy"}));
  EXPECT_EQ(s.sortingLayers, (std::vector<std::string>{"Background", "Default", "Foreground"}));
  EXPECT_EQ(s.fixedDeltaTime, 0.02f);
  EXPECT_EQ(s.maxFixedStepsPerFrame, 3);
  EXPECT_EQ(s.gravityY, -20);
  EXPECT_EQ(s.referenceWidth, 1920);
  EXPECT_EQ(s.referenceHeight, 1080);

  // The matrix works on layer indices, so the names are translated first.
  auto meet = [&](const char* a, const char* b) { return s.LayersMeet(s.LayerIndex(a), s.LayerIndex(b)); };
  // "Sensor": ["Terrain"] and "Enemy": ["Default", "Terrain", "Player"]; every other pair meets.
  EXPECT_TRUE(meet("Sensor", "Terrain"));
  EXPECT_FALSE(meet("Sensor", "Player"));
  // The same pair as above in the other order, since the answer must not depend on which layer is
  // asked first.
  EXPECT_FALSE(meet("Player", "Sensor"));
  EXPECT_FALSE(meet("Sensor", "Sensor"));
  EXPECT_FALSE(meet("Sensor", "Enemy"));
  EXPECT_TRUE(meet("Enemy", "Player"));
  EXPECT_FALSE(meet("Enemy", "Enemy"));
  EXPECT_TRUE(meet("Player", "Player"));
  EXPECT_TRUE(meet("Default", "Terrain"));
}

TEST(ProjectSettingsLoader, BadSettingsNameThePlace) {
  struct Case {
    const char* text;
    const char* mustName;
  };
  const Case cases[] = {
      {R"({"layers": ["Default", "A"], "colisions": {}})", "project.json: colisions: unknown setting"},
      {R"({"layers": ["Default", "A", "A"]})", "project.json: layers[2]: \"A\" is listed twice"},
      {R"({"layers": ["Default"], "collisions": {"Default": ["Water"]}})",
       "project.json: collisions.Default[0]: unknown layer \"Water\""},
      {R"({"layers": ["Default", "A", "B"], "collisions": {"A": ["B"], "B": []}})", "disagrees"},
      {R"({"fixedDeltaTime": "fast"})", "project.json: fixedDeltaTime: expected a number, got the text \"fast\""},
      {R"({"fixedDeltaTime": 0})", "fixedDeltaTime: must be greater than 0"},
      {"{\n  \"firstScene\": \"Menu\"\n  \"layers\": []\n}", "project.json: line 3, column 10: malformed JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ProjectSettingsLoader::Parse(c.text, "project.json");
      ADD_FAILURE() << "parsed without error";
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mustName), std::string::npos) << e.what();
    }
  }
}
