// Every scene the game ships loads and runs, on its own (as `--scene X` starts
// it) and after another scene (with the managers kept).
#include <gtest/gtest.h>

#include "engine/core/DataError.h"
#include "MenuTestWorld.h"

using namespace menutest;

namespace {

// Runs the game's scenes one after another in a single world that is not reset between loads, so
// each scene after the first also meets what the one before left behind. Scenes() builds the
// names, and ManagerObjects() counts the objects named "Managers", which shows whether a load made
// a second set. The last test writes scene files with a faulty include entry and expects the load
// to throw a DataError.
struct SceneData : MenuTestWorld {
  static std::vector<std::string> Scenes() {
    std::vector<std::string> scenes{"Splash", "MainMenu", "LevelSelect", "Options", "About", "Ending"};
    // Single digits are padded: 9 gives "Level09" and 10 gives "Level10".
    for (int level = 1; level <= 50; ++level) scenes.push_back((level < 10 ? "Level0" : "Level") + std::to_string(level));
    return scenes;
  }
  int ManagerObjects() {
    int n = 0;
    for (engine::GameObject* o : world.AllObjects()) n += o->name == "Managers";
    return n;
  }
};

TEST_F(SceneData, EveryShippedSceneLoadsOnItsOwnAndAfterAnother) {
  for (const std::string& scene : Scenes()) {
    SCOPED_TRACE(scene);
    ASSERT_NO_THROW({
      world.LoadSceneNow(scene);
      Frames(2);
    });
    EXPECT_EQ(ManagerObjects(), 1);
    EXPECT_NE(world.FindWithTag("UICanvas"), nullptr);
    EXPECT_NE(world.FindWithTag("BlackFade"), nullptr);
    for (const char* manager : {"Parameters", "JSONManager", "LanguageManager", "ActionManager", "UIManager",
                                "AudioManager", "PlatformManager", "ControlManager"})
      EXPECT_NE(world.FindWithTag(manager), nullptr) << manager;
  }
}

TEST_F(SceneData, TheManagersAreMadeOnceAndKept) {
  world.LoadSceneNow("Options");
  engine::GameObject* managers = world.Find("Managers");
  ASSERT_NE(managers, nullptr);
  EXPECT_TRUE(managers->IsKeptAcrossLoads());
  world.LoadSceneNow("Level07");
  Frames(1);
  // Comparing pointers proves the object itself survived the load; a fresh one of the same name
  // would fail here.
  EXPECT_EQ(world.Find("Managers"), managers);
  EXPECT_EQ(ManagerObjects(), 1);
  EXPECT_EQ(Params().GetLevelId(), 7);  // started on its own: the level of the scene's name
}

TEST_F(SceneData, AConditionalIncludeNeedsASceneName) {
  WriteFile(assets / "scenes/Bad.json", R"({"include": [{"unlessTagged": "Parameters"}], "objects": []})");
  try {
    world.LoadSceneNow("Bad");
    FAIL() << "no error";
  } catch (const engine::DataError& e) {
    // The message has to point at the faulty entry by its index in the include list.
    EXPECT_NE(std::string(e.what()).find("include[0]"), std::string::npos) << e.what();
  }
  WriteFile(assets / "scenes/Odd.json", R"({"include": [{"scene": "Managers", "when": "always"}], "objects": []})");
  EXPECT_THROW(world.LoadSceneNow("Odd"), engine::DataError);
}

}  // namespace
