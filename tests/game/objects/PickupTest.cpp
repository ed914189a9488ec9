// Candy bars and tutorial signs.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/LanguageManager.h"
#include "game/objects/CandyBarManager.h"
#include "game/objects/TutorialManager.h"
#include "ObjectLevel.h"

using namespace objecttest;
using Language = game::Base::LanguageSelection;

// Runs candy bars and tutorial signs in loaded levels, each test or language case on its own fresh
// level. Settings that decide what a sign does, such as the stored tutorial choice and the
// language, are put in place before Start(), which acts on them. The later steps then drive pause,
// reset or the hero and look at components, tags and animator states.
TEST(CandyBars, TakenBarLeavesItsEffectInFrontWhateverItsDepthAndComesBackAtReset) {
  ObjectLevel level;
  level.Load("ObjectsPark");
  level.Start();
  auto& candy = level.Named<game::CandyBarManager>("Sweet");
  // A depth of 3 differs from the effect's expected -5, so an effect that merely copied the bar's
  // position would fail.
  candy.transform().SetPosition({58, 5, 3});
  candy.Disable();
  EXPECT_FALSE(candy.gameObject().GetComponent<engine::Collider>()->IsEnabled());
  EXPECT_FALSE(candy.gameObject().GetComponent<engine::SpriteRenderer>()->IsEnabled());
  EXPECT_EQ(level.audio.PlayCount("Candy"), 1);
  const std::vector<engine::GameObject*> effects = level.ObjectsNamed("CandyParticles");
  // Stops the test here if there is no effect, since the next line indexes the list.
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]->transform().Position(), (engine::Vec3{58, 5, -5}));

  level.gameManager->Reset();
  EXPECT_TRUE(candy.gameObject().GetComponent<engine::Collider>()->IsEnabled());
  EXPECT_TRUE(candy.gameObject().GetComponent<engine::SpriteRenderer>()->IsEnabled());
}

TEST(TutorialSigns, WithTutorialsOffEverySignIsRemovedAtTheStartAndResetsSkipThem) {
  ObjectLevel level;
  level.store.Set("TUTORIALS", "no");
  level.Load("ObjectsPark");
  // Proves the level does hold a sign before the start, so the empty list afterwards means it was
  // removed.
  ASSERT_EQ(level.world.FindGameObjectsWithTag("Tutorial").size(), 1u);
  level.Start();
  EXPECT_TRUE(level.world.FindGameObjectsWithTag("Tutorial").empty());
  level.Frames(1);
  // Pause, resume and reset all run with the sign already gone, so none of them may depend on it.
  level.gameManager->SetPause(true, true, false);
  level.gameManager->SetPause(false, true, false);
  level.gameManager->Reset();
  EXPECT_TRUE(level.world.FindGameObjectsWithTag("Tutorial").empty());
}

TEST(TutorialSigns, PictureFollowsTheChosenLanguage) {
  const struct {
    Language selection;
    const char* systemLanguage;
    const char* picture;
  } cases[] = {
      {Language::es, "", "objects/TutorialJumpES"},
      {Language::en, "es", "objects/TutorialJumpEN"},
      {Language::automatic, "es", "objects/TutorialJumpES"},
      // No language chosen: the picture it was placed with stays.
      {Language::automatic, "fr", "objects/TutorialRollES"},
  };
  for (const auto& c : cases) {
    ObjectLevel level;
    level.Load("ObjectsPark");
    level.parameters->languageSelection = c.selection;
    level.Component<game::LanguageManager>("LanguageManager")->systemLanguage = c.systemLanguage;
    auto& sign = level.Named<engine::SpriteRenderer>("Sign");
    // A picture that differs from both jump pictures shows whether the start replaced it. An
    // explicit English choice wins over the system's "es", while automatic with "fr" leaves this
    // one.
    sign.SetSprite("objects/TutorialRollES");
    level.Start();
    EXPECT_EQ(sign.Sprite(), c.picture) << c.systemLanguage;
  }
}

TEST(TutorialSigns, OnlyTheHeroFadesASignAndAResetShowsItAgain) {
  ObjectLevel level;
  level.Load("LauncherRun");
  level.Start();
  auto& sign = level.Named<engine::Animator>("Sign");
  level.Frames(30);
  ASSERT_EQ(sign.CurrentState(), "TutorialShow");

  // A bug flying through it leaves it alone.
  engine::GameObject& bug = level.world.CreateObject("Bug");
  bug.tag = "Enemy";
  bug.transform().SetPosition({28, 8, 0});
  bug.AddComponent<engine::Rigidbody>().SetKinematic(true);
  bug.AddComponent<engine::BoxCollider>().isTrigger = true;
  level.Frames(5);
  EXPECT_EQ(sign.CurrentState(), "TutorialShow");

  // Waits until the hero is past x = 30, beyond the bug at 28, and stops the test if he doesn't
  // get there within 300 frames.
  ASSERT_TRUE(level.RunUntil([&] { return level.HeroPosition().x > 30; }, 300));
  EXPECT_EQ(sign.CurrentState(), "TutorialFade");
  level.gameManager->Reset();
  EXPECT_EQ(sign.CurrentState(), "TutorialShow");
}
