/*
 * Checks what a frame draws by running a World against a backend that records its calls instead of
 * painting. The fixture's helpers put cameras and sprites into the world, a frame is run, and the
 * recorded calls are compared with the expected order, camera view or debug lines. Later steps of
 * a test build on the objects left by earlier ones, so their order matters. The last two tests
 * cover a sorting layer missing from the settings and the creation of drawing components by name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"

using namespace engine;

namespace {

// The position in this list is the drawing order: Background is painted first and Foreground last,
// whatever the names say.
ProjectSettings LayeredSettings() {
  ProjectSettings s;
  s.sortingLayers = {"Background", "Default", "Foreground"};
  return s;
}

struct RenderSystemTest : ::testing::Test {
  VirtualClock clock;
  ComponentRegistry registry;
  RecordingRenderBackend backend{1280, 720};
  // Holds pointers to the clock and the backend and is handed the registry, so it is declared
  // after them: members are built top down and destroyed bottom up.
  World world{Services{.clock = &clock, .renderer = &backend}, LayeredSettings(), registry};

  GameObject& Camera(const std::string& name, const std::string& tag, Color background) {
    GameObject& o = world.CreateObject(name);
    o.tag = tag;
    o.transform().SetPosition({0, 0, -10});
    // Inside the fixture the plain name Camera means the helper above, so the component type needs
    // its namespace.
    o.AddComponent<engine::Camera>().backgroundColor = background;
    return o;
  }
  // Sprites are named after their object so the drawing order reads as names.
  SpriteRenderer& Sprite(const std::string& name, const std::string& layer, int order, float z) {
    // Created dormant so that the picture, layer and order are all set before WakeTree wakes the
    // object.
    GameObject& o = world.CreateDormantObject(name);
    o.transform().SetPosition({0, 0, z});
    SpriteRenderer& s = o.AddComponent<SpriteRenderer>();
    s.SetSprite(name);
    s.SetSortingLayer(layer);
    s.orderInLayer = order;
    world.WakeTree(o);
    return s;
  }
  // Runs a whole world frame first, so changes made since the last call show in the names
  // returned.
  std::vector<std::string> Drawn() {
    world.Frame();
    return backend.SpritesThisFrame();
  }
};

}  // namespace

TEST_F(RenderSystemTest, DrawsByLayerThenOrderThenFarthestFirstThenRegistration) {
  Camera("Cam", "MainCamera", {0, 0, 0, 1});
  // Made out of drawing order on purpose.
  Sprite("front", "Foreground", -5, 0);
  Sprite("tie1", "Default", 0, 0);
  Sprite("near", "Default", 0, -1);
  Sprite("order1", "Default", 1, 9);
  Sprite("far", "Default", 0, 5);
  Sprite("back", "Background", 5, -9);
  SpriteRenderer& tie2 = Sprite("tie2", "Default", 0, 0);

  // Layer beats order and order beats depth: "back" is nearest the camera at z -9 and "order1"
  // farthest at z 9, yet neither goes by its depth. Among the Default sprites of order 0 the z
  // values run 5, 0, 0, -1 away from a camera at -10, and the two at 0 keep the order they were
  // made in.
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"back", "far", "tie1", "tie2", "near", "order1", "front"}));

  // Hidden and shown again: it registers anew, so it goes behind its equals.
  world.Find("tie1")->GetComponent<SpriteRenderer>()->SetEnabled(false);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"back", "far", "tie2", "near", "order1", "front"}));
  world.Find("tie1")->GetComponent<SpriteRenderer>()->SetEnabled(true);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"back", "far", "tie2", "tie1", "near", "order1", "front"}));

  // Inactive and destroyed objects draw nothing; moving in depth re-sorts.
  world.Find("far")->SetActive(false);
  world.Destroy(*world.Find("front"));
  // At z -2 it is 8 units from the camera and "near" at z -1 is 9, so it now comes after "near".
  tie2.transform().SetPosition({0, 0, -2});
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"back", "tie1", "near", "tie2", "order1"}));
  // Seven sprites were made; the inactive one and the destroyed one no longer count.
  EXPECT_EQ(world.Render().DrawableCount(), 5u);
}

TEST_F(RenderSystemTest, DrawsThroughTheMainCameraAndClearsWithItsColour) {
  Sprite("s", "Default", 0, 0);
  // No camera: the frame is cleared, nothing drawn.
  EXPECT_TRUE(Drawn().empty());
  // A Begin as the last call means the frame was started and no sprite followed it.
  EXPECT_EQ(backend.Calls().back().kind, RecordingRenderBackend::Kind::Begin);

  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  GameObject& first = Camera("First", "", red);
  // An untagged camera serves as the main one while no camera carries the MainCamera tag.
  EXPECT_EQ(Drawn(), std::vector<std::string>{"s"});
  EXPECT_EQ(world.Render().MainCamera(), first.GetComponent<engine::Camera>());

  GameObject& tagged = Camera("Tagged", "MainCamera", blue);
  tagged.transform().SetPosition({4, 2, -10});
  tagged.GetComponent<engine::Camera>()->orthographicSize = 3;
  world.Frame();
  const auto& calls = backend.Calls();
  // Searched from the back to get the Begin of the newest frame, not one recorded by an earlier
  // frame.
  auto begin = std::find_if(calls.rbegin(), calls.rend(), [](auto& c) { return c.kind == RecordingRenderBackend::Kind::Begin; });
  EXPECT_EQ(begin->color, blue);
  const auto& drawn = calls.back();
  ASSERT_EQ(drawn.kind, RecordingRenderBackend::Kind::Sprite);
  EXPECT_EQ(drawn.view.center, Vec3(4, 2, -10));
  EXPECT_EQ(drawn.view.orthographicSize, 3);
  EXPECT_EQ(drawn.view.width, 1280);
  // A name before :: is looked up as a type or namespace only, so here Camera is the component and
  // not the fixture's helper.
  EXPECT_EQ(Camera::Main(world), tagged.GetComponent<engine::Camera>());

  // With the tagged camera inactive the choice falls back to the untagged one.
  tagged.SetActive(false);
  EXPECT_EQ(Camera::Main(world), first.GetComponent<engine::Camera>());
}

TEST_F(RenderSystemTest, DebugDrawersRunAfterTheSpritesOnlyWhenOn) {
  Camera("Cam", "MainCamera", {0, 0, 0, 1});
  Sprite("s", "Foreground", 0, 0);
  int id = world.Render().AddDebugDrawer([](DrawContext& c) { c.Line({0, 0, 0}, {1, 1, 0}, {0, 1, 0, 1}); });
  // Clears the record before the frame, so the count covers that one frame and not the ones before
  // it.
  auto lines = [&] {
    backend.Clear();
    world.Frame();
    int n = 0;
    for (auto& c : backend.Calls()) n += c.kind == RecordingRenderBackend::Kind::Line;
    return n;
  };
  // The drawer is already registered, but debug drawing is still off.
  EXPECT_EQ(lines(), 0);
  world.Render().SetDebugDraw(true);
  EXPECT_EQ(lines(), 1);
  EXPECT_EQ(backend.Calls().back().kind, RecordingRenderBackend::Kind::Line);
  world.Render().RemoveDebugDrawer(id);
  // Debug drawing is still on, so the zero comes from the removal alone.
  EXPECT_EQ(lines(), 0);
}

TEST_F(RenderSystemTest, UnknownSortingLayerIsADataErrorNamingIt) {
  GameObject& o = world.CreateDormantObject("Hero");
  o.AddComponent<SpriteRenderer>().SetSortingLayer("Nowhere");  // data sets it before Awake
  try {
    // Setting the unknown name on a dormant object passes; the error comes on waking, when it can
    // also name the object.
    world.WakeTree(o);
    FAIL() << "no error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("\"Nowhere\""), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Hero"), std::string::npos) << e.what();
  }
  GameObject& label = world.CreateObject("Label");
  // This object is not dormant, so the error comes at once, without a WakeTree.
  EXPECT_THROW(label.AddComponent<TextLabel>().SetSortingLayer("Nowhere"), DataError);
}

TEST(RenderComponentsTest, RegistersTheDrawingComponentsByName) {
  ComponentRegistry registry;
  RegisterEngineComponents(registry);
  for (const char* name : {"Camera", "SpriteRenderer", "TextLabel"}) {
    auto c = registry.Create(name);
    // Stops the test on a null component, which the next check would dereference.
    ASSERT_TRUE(c) << name;
    EXPECT_EQ(c->TypeName(), name);
  }
}
