// Moving between the interface's widgets and pressing them with keys or a
// gamepad: which widget a step focuses, what submit presses, which widgets
// the focus passes over, and how the pointer takes over again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIClickListener.h"
#include "support/UiTestParts.h"
#include "engine/ui/UIToggle.h"

using namespace engine;
using Kind = ScriptedInputSource::Kind;

namespace {

using testsupport::ClickCounter;
using testsupport::UiSettings;

// A 1280 x 720 screen (the reference size, so canvas pixels are screen pixels
// from the centre) with four buttons:
//
//            Middle (20, 30)
//   Left (-300, 0)          Right (300, 0)
//            Below (0, -200)
struct CanvasFocus : ::testing::Test {
  VirtualClock clock;
  ComponentRegistry registry;
  Resources resources{{std::filesystem::path(SOURCE_ASSETS_DIR)}};
  ScriptedInputSource input;
  RecordingRenderBackend renderer;
  World world{Services{&clock, &input, &renderer, nullptr, nullptr, &resources}, UiSettings(), registry};
  UICanvas* canvas = nullptr;
  GameObject *left = nullptr, *middle = nullptr, *right = nullptr, *below = nullptr;

  CanvasFocus() {
    GameObject& camera = world.CreateObject("Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<Camera>();
    canvas = &world.CreateObject("Canvas").AddComponent<UICanvas>();
    left = &Widget("Left", {-300, 0, 0});
    middle = &Widget("Middle", {20, 30, 0});
    right = &Widget("Right", {300, 0, 0});
    below = &Widget("Below", {0, -200, 0});
    input.SetScreen(1280, 720, 96);
    renderer.SetOutputSize(1280, 720);
    world.Frame();
  }

  GameObject& Widget(const std::string& name, Vec3 position, int order = 0) {
    GameObject& o = world.CreateObject(name, &canvas->transform());
    o.transform().SetLocalPosition(position);
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.SetSortingLayer("UI");
    sprite.SetSprite("ui/Button");
    sprite.size = {120, 60, 0};
    sprite.orderInLayer = order;
    o.AddComponent<BoxCollider>().size = {120, 60, 0};
    o.AddComponent<UIButton>();
    o.AddComponent<ClickCounter>();
    return o;
  }
  static int Clicks(GameObject& widget) { return widget.GetComponent<ClickCounter>()->clicks; }

  void Send(Kind kind, Vec3 screen = {}, bool centred = true) {
    input.Add({world.time.frameCount, kind, centred, screen});
    world.Frame();
  }
  std::string FocusedName() const {
    const UIButton* focused = canvas->Focused();
    return focused ? focused->gameObject().name : "";
  }
};

struct StepCase {
  Kind step;
  const char* focused;  // after the step
};

TEST_F(CanvasFocus, TheFirstStepFocusesTheWidgetNearestTheCentreAndLaterStepsTheNearestInTheirDirection) {
  const StepCase steps[] = {
      {Kind::NavRight, "Middle"},  // first step: nearest the centre, whatever its direction
      {Kind::NavRight, "Right"},
      {Kind::NavRight, "Right"},   // nothing further right: the focus stays
      {Kind::NavLeft, "Middle"},   // in line beats the same distance off to the side
      {Kind::NavLeft, "Left"},
      {Kind::NavDown, "Below"},    // the only one below Left
      {Kind::NavUp, "Middle"},     // nearly straight up beats Left and Right off to the sides
      {Kind::NavUp, "Middle"},
  };
  for (const StepCase& c : steps) {
    Send(c.step);
    EXPECT_EQ(FocusedName(), c.focused) << "after step to " << c.focused;
  }
  EXPECT_TRUE(world.GetInput().WidgetFocused());
}

TEST_F(CanvasFocus, SubmitClicksOnlyTheFocusedWidgetAndTheFocusShowsAsAGrownWidget) {
  Send(Kind::Submit);  // nothing focused yet: nothing to press
  EXPECT_EQ(Clicks(*left) + Clicks(*middle) + Clicks(*right) + Clicks(*below), 0);

  Send(Kind::NavDown);
  ASSERT_EQ(FocusedName(), "Middle");
  EXPECT_FLOAT_EQ(middle->transform().LocalScale().x, UIButton::kFocusScale);
  Send(Kind::Submit);
  EXPECT_EQ(Clicks(*middle), 1);
  EXPECT_EQ(Clicks(*left) + Clicks(*right) + Clicks(*below), 0);
  EXPECT_FALSE(middle->GetComponent<UIButton>()->Pressed());

  Send(Kind::NavDown);
  EXPECT_EQ(FocusedName(), "Below");
  EXPECT_FLOAT_EQ(middle->transform().LocalScale().x, 1.0f);  // restored when the focus left
  EXPECT_FLOAT_EQ(below->transform().LocalScale().x, UIButton::kFocusScale);
}

TEST_F(CanvasFocus, SubmitOnAToggleFlipsItAsATouchWould) {
  GameObject& check = world.CreateObject("Check", &canvas->transform());
  check.transform().SetLocalPosition({0, -100, 0});  // between Middle and Below
  check.AddComponent<BoxCollider>().size = {40, 40, 0};
  auto& toggle = check.AddComponent<UIToggle>();
  world.Frame();
  Send(Kind::NavDown);
  Send(Kind::NavDown);
  ASSERT_EQ(FocusedName(), "Check");
  Send(Kind::Submit);
  EXPECT_TRUE(toggle.Value());
}

TEST_F(CanvasFocus, TheFocusPassesOverWidgetsATouchCouldNotPress) {
  middle->GetComponent<UIButton>()->SetInteractable(false);
  right->GetComponent<BoxCollider>()->SetEnabled(false);  // as behind a dialog
  GameObject& cover = Widget("Cover", {-300, 0, 0}, 5);  // drawn over Left
  cover.GetComponent<BoxCollider>()->SetEnabled(false);
  world.Frame();

  Send(Kind::NavLeft);
  EXPECT_EQ(FocusedName(), "Below");  // Middle is not interactable, Below is the next nearest
  Send(Kind::NavRight);
  EXPECT_EQ(FocusedName(), "Below");  // Right's collider is off
  Send(Kind::NavUp);
  EXPECT_EQ(FocusedName(), "Left");

  // A dialog opening over the focused widget: a cover that takes the touches.
  cover.GetComponent<BoxCollider>()->SetEnabled(true);
  world.Frame();
  EXPECT_EQ(FocusedName(), "");  // Left is out of reach now, and nothing else is taken instead
  Send(Kind::Submit);
  EXPECT_EQ(Clicks(*left), 0);

  // Back to the plain layout: switching the focused widget's collider off drops the focus.
  cover.SetActive(false);
  Send(Kind::NavUp);
  Send(Kind::NavUp);
  ASSERT_EQ(FocusedName(), "Left");
  left->GetComponent<BoxCollider>()->SetEnabled(false);
  world.Frame();
  EXPECT_EQ(FocusedName(), "");
  EXPECT_FALSE(world.GetInput().WidgetFocused());
}

TEST_F(CanvasFocus, UsingThePointerDropsTheFocus) {
  Send(Kind::NavRight);
  Send(Kind::NavRight);
  ASSERT_EQ(FocusedName(), "Right");
  Send(Kind::Down, {640, 600, 0}, false);  // on empty space
  EXPECT_EQ(FocusedName(), "");
  EXPECT_FLOAT_EQ(right->transform().LocalScale().x, 1.0f);
  EXPECT_FALSE(world.GetInput().WidgetFocused());
  Send(Kind::Up, {640, 600, 0}, false);
  Send(Kind::Submit);
  EXPECT_EQ(Clicks(*right), 0);

  // Steps while the pointer is held do not move a focus under the finger.
  Send(Kind::Down, {640, 600, 0}, false);
  Send(Kind::NavRight);
  EXPECT_EQ(FocusedName(), "");
}

}  // namespace
