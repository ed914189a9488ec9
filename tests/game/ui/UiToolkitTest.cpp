// The engine's interface toolkit: the canvas that scales with the window,
// anchors, drawing over the scene, touches through box colliders, text
// wrapping and the desktop's languages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/PreferredLanguages.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIClickListener.h"
#include "engine/ui/UITallLayout.h"
#include "support/UiTestParts.h"
#include "engine/ui/UITextWrap.h"

using namespace engine;
using ::testing::ElementsAre;
using Kind = ScriptedInputSource::Kind;

namespace {

using testsupport::ClickCounter;
using testsupport::UiSettings;

// Builds a small world with a camera and an empty canvas, on a scripted input and a renderer that
// records its draw calls. A test adds widgets, sets the window's shape with Screen(), and then
// compares where a widget is hit, from the canvas, with where it was drawn, from the recorded
// calls. Input and layout take effect when a frame runs, so Screen() and Touch() each end with
// one. The plain tests at the end check text wrapping and language choice without any world.
struct Toolkit : ::testing::Test {
  VirtualClock clock;
  ComponentRegistry registry;
  Resources resources{{std::filesystem::path(SOURCE_ASSETS_DIR)}};
  ScriptedInputSource input;
  RecordingRenderBackend renderer;
  // The world gets pointers to the members above, so it has to stay declared after them: members
  // are built in order and destroyed in reverse, which keeps the services alive for as long as the
  // world.
  World world{Services{&clock, &input, &renderer, nullptr, nullptr, &resources}, UiSettings(), registry};
  UICanvas* canvas = nullptr;
  GameObject* camera = nullptr;

  Toolkit() {
    camera = &world.CreateObject("Camera");
    // The tag is set before the component is added, so the camera is a tagged object from the
    // start.
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
    canvas = &world.CreateObject("Canvas").AddComponent<UICanvas>();
  }

  void Screen(int width, int height) {
    // Input and renderer each hold their own size. Both must change together, or touches and
    // drawing would be measured against different windows.
    input.SetScreen(width, height, 96);
    renderer.SetOutputSize(width, height);
    world.Frame();
  }
  // A widget of `size` reference pixels at `position` under the canvas.
  GameObject& Widget(const std::string& name, Vec3 position, Vec3 size, int order = 0) {
    GameObject& o = world.CreateObject(name, &canvas->transform());
    o.transform().SetLocalPosition(position);
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.SetSortingLayer("UI");
    sprite.SetSprite("ui/Button");
    sprite.size = size;
    sprite.orderInLayer = order;
    // The collider is as large as the sprite, so a widget is hit exactly where it is seen.
    o.AddComponent<BoxCollider>().size = size;
    o.AddComponent<UIButton>();
    o.AddComponent<ClickCounter>();
    return o;
  }
  static int Clicks(GameObject& widget) { return widget.GetComponent<ClickCounter>()->clicks; }
  void Touch(Kind kind, Vec3 screen) {
    // The event is stamped with the current frame number and the frame then run takes it in. A tap
    // is therefore two frames, one for the press and one for the release.
    input.Add({world.time.frameCount, kind, false, screen});
    world.Frame();
  }
  void Tap(Vec3 screen) {
    Touch(Kind::Down, screen);
    Touch(Kind::Up, screen);
  }
  Vec3 ScreenOf(GameObject& o) const { return canvas->WorldToScreen(o.transform().Position()); }
  // Where the last frame drew a sprite, in pixels.
  Vec3 DrawnAt(const std::string& sprite) const {
    // Searches from the end, so when several widgets share a picture the one drawn last is found.
    for (auto it = renderer.Calls().rbegin(); it != renderer.Calls().rend(); ++it)
      if (it->kind == RecordingRenderBackend::Kind::Sprite && it->name == sprite) return it->view.WorldToScreen(it->position);
    // Not drawn at all: a point off the screen, which no expected position matches.
    return {-1, -1, -1};
  }
};

struct ShapeCase {
  int width, height;
  float canvasWidth, canvasHeight;
};

TEST_F(Toolkit, TheCanvasShowsTheWholeReferenceAndGrowsAlongTheScreensLongerSide) {
  const ShapeCase cases[] = {
      {1280, 720, 1280, 720},    // the reference
      {2560, 1440, 1280, 720},   // the same shape, bigger
      {1024, 768, 1280, 960},    // 4:3: room above and below
      {1080, 2340, 720, 1560},   // a tall phone: the reference on its side, room above and below
      {768, 1024, 960, 1280},    // an upright tablet: room at the sides
      {2560, 1080, 1706.67f, 720},   // very wide: room at the sides
  };
  for (const ShapeCase& c : cases) {
    // The scale is the smaller of the two ratios of screen to reference, so the whole reference
    // fits. For 1024x768 they are 0.8 and 1.07; 0.8 wins and the height becomes 768 / 0.8 = 960.
    // An upright screen is measured against 720x1280: for 1080x2340 the ratios are 1.5 and 1.83,
    // and 2340 / 1.5 = 1560.
    const Vec3 size = canvas->Size(c.width, c.height);
    EXPECT_NEAR(size.x, c.canvasWidth, 0.01f) << c.width << "x" << c.height;
    EXPECT_NEAR(size.y, c.canvasHeight, 0.01f) << c.width << "x" << c.height;
  }
}

TEST_F(Toolkit, AnchoredWidgetsKeepTheirCornerAtEveryShape) {
  GameObject& back = Widget("Back", {}, {100, 100});
  auto& anchor = back.AddComponent<UIAnchor>();
  // The upper left corner, as y counts upwards; the offset then leads right and down into the
  // screen.
  anchor.anchor = {0, 1, 0};
  anchor.anchoredPosition = {80, -60, 0};
  GameObject& middle = Widget("Middle", {0, -100, 0}, {100, 100});
  for (auto [w, h] : std::vector<std::pair<int, int>>{{1280, 720}, {1024, 768}, {1080, 2340}, {2560, 1080}}) {
    Screen(w, h);
    const float scale = canvas->ScreenScale(w, h);
    const Vec3 corner = ScreenOf(back);
    // The offset scales with the canvas. At 1024x768 the scale is 0.8, which puts the widget at x
    // = 64 and y = 768 - 48 = 720.
    EXPECT_NEAR(corner.x, 80 * scale, 0.01f) << w << "x" << h;
    EXPECT_NEAR(corner.y, float(h) - 60 * scale, 0.01f) << w << "x" << h;
    const Vec3 centre = ScreenOf(middle);
    EXPECT_NEAR(centre.x, float(w) / 2, 0.01f);
    EXPECT_NEAR(centre.y, float(h) / 2 - 100 * scale, 0.01f);
    // And it is drawn where it is hit.
    EXPECT_NEAR(DrawnAt("ui/Button").x, ScreenOf(middle).x, 0.01f);
  }
}

TEST_F(Toolkit, OnATallScreenWidgetsTakeTheirTallPlacementAndGiveItBackWhenWide) {
  GameObject& play = Widget("Play", {-200, 0, 0}, {300, 100});
  auto& tall = play.AddComponent<UITallLayout>();
  tall.position = {0, 150};
  tall.scale = {1.5f};
  tall.sprite = "ui/ButtonWide";
  GameObject& corner = Widget("Corner", {}, {100, 100});
  auto& anchor = corner.AddComponent<UIAnchor>();
  anchor.anchor = {1, 1, 0};
  anchor.anchoredPosition = {-80, -60, 0};
  auto& cornerTall = corner.AddComponent<UITallLayout>();
  // Moves the widget from the upper right corner to the middle of the bottom edge.
  cornerTall.anchor = {0.5f, 0};
  cornerTall.anchoredPosition = {0, 100};
  GameObject& plain = Widget("Plain", {0, -200, 0}, {100, 100});
  plain.AddComponent<UITallLayout>();  // nothing given: the data's placement everywhere

  // The second round shows that the wide placement, scale and picture come back after a tall
  // screen, and that the tall ones can be applied again.
  for (int round = 0; round < 2; ++round) {
    Screen(1280, 720);
    EXPECT_FALSE(canvas->IsTall());
    EXPECT_NEAR(ScreenOf(play).x, 640 - 200, 0.01f);
    EXPECT_NEAR(play.transform().LocalScale().x, 1, 1e-6f);
    EXPECT_EQ(play.GetComponent<SpriteRenderer>()->Sprite(), "ui/Button");
    EXPECT_NEAR(ScreenOf(corner).x, 1280 - 80, 0.01f);
    EXPECT_NEAR(ScreenOf(corner).y, 720 - 60, 0.01f);

    Screen(1080, 2340);  // 1.5 screen pixels a reference pixel
    EXPECT_TRUE(canvas->IsTall());
    EXPECT_NEAR(ScreenOf(play).x, 540, 0.01f);
    EXPECT_NEAR(ScreenOf(play).y, 1170 + 150 * 1.5f, 0.01f);
    EXPECT_NEAR(play.transform().LocalScale().y, 1.5f, 1e-6f);
    EXPECT_EQ(play.GetComponent<SpriteRenderer>()->Sprite(), "ui/ButtonWide");
    EXPECT_NEAR(ScreenOf(corner).x, 540, 0.01f);
    EXPECT_NEAR(ScreenOf(corner).y, 100 * 1.5f, 0.01f);
    EXPECT_NEAR(ScreenOf(plain).y, 1170 - 200 * 1.5f, 0.01f);
    // Hit where it is drawn, at its tall size.
    Tap({540 + 180 * 1.5f, 1170 + 150 * 1.5f, 0});  // 180 reference pixels out: only the tall size reaches
    // One click per round. The scaled button reaches 225 reference pixels from its centre, the
    // unscaled one only 150, so a touch at 180 would miss if the collider had not grown too.
    EXPECT_EQ(Clicks(play), round + 1);
  }
}

TEST_F(Toolkit, TheInterfaceIsDrawnOverTheSceneWhereverTheCameraGoes) {
  GameObject& hud = Widget("Hud", {300, 200, 0}, {100, 50});
  GameObject& tree = world.CreateObject("Tree");
  tree.AddComponent<SpriteRenderer>().SetSprite("hero/Nubbo");
  Screen(1280, 720);
  const Vec3 hudAt = DrawnAt("ui/Button"), treeAt = DrawnAt("hero/Nubbo");
  EXPECT_NEAR(hudAt.x, 640 + 300, 0.01f);
  EXPECT_NEAR(hudAt.y, 360 + 200, 0.01f);
  // The order matters: the list follows the drawing, so the interface coming last means it lies on
  // top.
  EXPECT_THAT(renderer.SpritesThisFrame(), ElementsAre("hero/Nubbo", "ui/Button"));

  camera->transform().SetPosition({40, 12, -10});
  world.Frame();
  EXPECT_NEAR(DrawnAt("ui/Button").x, hudAt.x, 0.01f);
  EXPECT_NEAR(DrawnAt("ui/Button").y, hudAt.y, 0.01f);
  // The tree has to move on the screen, or the unchanged place of the widget would prove nothing.
  EXPECT_GT(std::abs(DrawnAt("hero/Nubbo").x - treeAt.x), 100);

  // Without a camera the scene is not drawn, the interface still is.
  camera->SetActive(false);
  world.Frame();
  EXPECT_THAT(renderer.SpritesThisFrame(), ElementsAre("ui/Button"));
  hud.SetActive(false);
  world.Frame();
  EXPECT_TRUE(renderer.SpritesThisFrame().empty());
}

TEST_F(Toolkit, ATouchClicksTheTopWidgetWhoseColliderIsOn) {
  // On this screen Under spans x from 490 to 790 and Over from 590 to 790. A touch at 690 lies on
  // both and the higher order decides; one at 520 lies on Under alone.
  GameObject& under = Widget("Under", {0, 0, 0}, {300, 100}, 1);
  GameObject& over = Widget("Over", {50, 0, 0}, {200, 100}, 2);
  Screen(1280, 720);
  Tap({690, 360, 0});
  EXPECT_EQ(Clicks(over), 1);
  EXPECT_EQ(Clicks(under), 0);
  Tap({520, 360, 0});  // only the one below is there
  EXPECT_EQ(Clicks(under), 1);

  // With its collider off a widget is no longer there for touches, and they fall through to the
  // one below.
  over.GetComponent<BoxCollider>()->SetEnabled(false);  // as behind a dialog
  Tap({690, 360, 0});
  EXPECT_EQ(Clicks(under), 2);
  EXPECT_EQ(Clicks(over), 1);

  over.GetComponent<BoxCollider>()->SetEnabled(true);
  // Unlike a disabled collider, this still blocks: neither count rises.
  over.GetComponent<UIButton>()->SetInteractable(false);  // takes the touch, does nothing
  Tap({690, 360, 0});
  EXPECT_EQ(Clicks(over), 1);
  EXPECT_EQ(Clicks(under), 2);
  Tap({100, 100, 0});  // nothing there
  EXPECT_EQ(Clicks(under), 2);
}

TEST_F(Toolkit, AClickNeedsThePressAndTheReleaseOnTheSameWidget) {
  GameObject& a = Widget("A", {-200, 0, 0}, {100, 100});
  GameObject& b = Widget("B", {200, 0, 0}, {100, 100});
  Screen(1280, 720);
  Touch(Kind::Down, ScreenOf(a));
  EXPECT_TRUE(a.GetComponent<UIButton>()->Pressed());
  // The release on another widget clicks neither of the two, and it also ends A's pressed state.
  Touch(Kind::Up, ScreenOf(b));
  EXPECT_EQ(Clicks(a) + Clicks(b), 0);
  EXPECT_FALSE(a.GetComponent<UIButton>()->Pressed());
  // Down and up in the same frame still click.
  input.Add({world.time.frameCount, Kind::Down, false, ScreenOf(b)});
  // Both events are added by hand because Touch() would run a frame between them.
  input.Add({world.time.frameCount, Kind::Up, false, ScreenOf(b)});
  world.Frame();
  EXPECT_EQ(Clicks(b), 1);
}

TEST_F(Toolkit, StretchAndCoverFitTheSpriteToTheCanvas) {
  GameObject& fade = world.CreateObject("Fade", &canvas->transform());
  fade.AddComponent<SpriteRenderer>().size = {100, 100, 1};
  fade.AddComponent<UIAnchor>().fit = UIAnchor::Fit::stretch;
  GameObject& sky = world.CreateObject("Sky", &canvas->transform());
  sky.AddComponent<SpriteRenderer>().size = {1600, 900, 1};
  sky.AddComponent<UIAnchor>().fit = UIAnchor::Fit::cover;
  Screen(1080, 2340);
  // The fitted sprite reaches past the canvas by the overscan on both sides, hence twice.
  const float margin = 2 * UIAnchor::kFitOverscan;
  const Vec3 size = canvas->Size();
  EXPECT_NEAR(fade.GetComponent<SpriteRenderer>()->size.x, size.x + margin, 0.01f);
  EXPECT_NEAR(fade.GetComponent<SpriteRenderer>()->size.y, size.y + margin, 0.01f);
  const Vec3 cover = sky.GetComponent<SpriteRenderer>()->size;
  // The canvas is 720x1560 here, so the height decides: a 16:9 picture that tall is over 2770
  // wide, and the surplus hangs over the sides. Fitting the width instead would leave bands above
  // and below.
  EXPECT_NEAR(cover.y, size.y + margin, 0.01f);
  EXPECT_NEAR(cover.x / cover.y, 1600.0f / 900.0f, 1e-4f);
  EXPECT_GE(cover.x, size.x);
}

TEST(TextWrap, BreaksAtSpacesKeepsNewlinesAndCountsCharactersNotBytes) {
  EXPECT_EQ(UITextWrap::Wrap("aa bb cc", 5), "aa bb\ncc");
  EXPECT_EQ(UITextWrap::Wrap("aa bb cc", 100), "aa bb cc");
  // A newline in the text starts the count afresh: "one" is not charged to the next line, and "two
  // three", at 9 characters, is broken.
  EXPECT_EQ(UITextWrap::Wrap("one\ntwo three", 5), "one\ntwo\nthree");
  // A word longer than the limit stays whole on its own line.
  EXPECT_EQ(UITextWrap::Wrap("supercalifragilistic x", 5), "supercalifragilistic\nx");
  // "¡Más!" has 5 characters but 7 bytes in UTF-8, so counting bytes would find it too long.
  EXPECT_EQ(UITextWrap::Wrap("¡Más! ¡Ñu!", 5), "¡Más!\n¡Ñu!");
  EXPECT_EQ(UITextWrap::Wrap("", 5), "");
}

struct LanguagesCase {
  std::map<std::string, std::string> variables;
  std::vector<std::string> languages;
};

// The entries of LANGUAGE come first, then one locale: LC_ALL if set, else LC_MESSAGES, else LANG.
// In the second row LANG adds nothing, as "fr" is already listed. In the third LC_ALL hides the
// other two. "C" and "POSIX" name no language and give an empty list.
TEST(PreferredLanguagesTest, TheListAndThenTheMessagesLocaleWithoutRepeats) {
  const LanguagesCase cases[] = {
      {{{"LANG", "es_ES.UTF-8"}}, {"es"}},
      {{{"LANGUAGE", "fr:es_MX:en"}, {"LANG", "fr_FR.UTF-8"}}, {"fr", "es", "en"}},
      {{{"LC_ALL", "en_GB.UTF-8"}, {"LC_MESSAGES", "es_ES"}, {"LANG", "de_DE"}}, {"en"}},
      {{{"LC_MESSAGES", "es_ES@euro"}, {"LANG", "de_DE"}}, {"es"}},
      {{{"LANG", "C.UTF-8"}}, {}},
      {{{"LANGUAGE", ""}, {"LANG", "POSIX"}}, {}},
      {{}, {}},
  };
  for (const LanguagesCase& c : cases) {
    // The variables come from a lookup function, so the rows do not depend on the environment the
    // test runs in. An unset variable reads as an empty string.
    const auto languages = PreferredLanguages::FromVariables([&](const char* name) {
      auto it = c.variables.find(name);
      return it == c.variables.end() ? std::string() : it->second;
    });
    EXPECT_EQ(languages, c.languages);
  }
  // The language is put in lower case and the region after the hyphen dropped.
  EXPECT_EQ(PreferredLanguages::LanguageOf("ES-mx"), "es");
  EXPECT_EQ(PreferredLanguages::LanguageOf("C"), "");
}

}  // namespace
