#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/resources/Resources.h"
#include "engine/scene/JsonSceneLoader.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

using Pixel = PixelImage::Pixel;
constexpr Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};
constexpr Pixel kGrey{128, 128, 128, 255};
constexpr Color kClear{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};

testing::AssertionResult Close(Pixel got, Pixel want, int tolerance = 6) {
  auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a))
    return testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                       << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                       << int(want.b) << "," << int(want.a) << ")";
  return testing::AssertionSuccess();
}

// 200 x 200 pixels showing two units of height: 100 pixels a unit, so a one
// unit sprite at the origin covers pixels 50..150 on both axes.
struct RenderSdlBackendTest : ::testing::Test {
  Resources resources{{NUBBO_TEST_FIXTURES}};
  SdlRenderBackend backend{200, 200, resources};
  CameraView view{{0, 0, -10}, 1, 200, 200};

  PixelImage DrawOne(SpriteDraw sprite) {
    backend.BeginFrame(kClear);
    backend.DrawSprite(view, sprite);
    return backend.ReadPixels();
  }
};

struct QuadrantCase {
  const char* what;
  float width, height, degrees;
  Color tint;
  Pixel topLeft, topRight, bottomLeft, bottomRight;
};

}  // namespace

TEST_F(RenderSdlBackendTest, RasterisesTheSvgWhereTheCameraPutsIt) {
  const Color white{1, 1, 1, 1};
  const QuadrantCase cases[] = {
      {"upright", 1, 1, 0, white, kRed, kGreen, kBlue, kYellow},
      {"quarter turn counter-clockwise", 1, 1, 90, white, kGreen, kYellow, kRed, kBlue},
      {"mirrored", -1, 1, 0, white, kGreen, kRed, kYellow, kBlue},
      {"upside down", 1, -1, 0, white, kBlue, kYellow, kRed, kGreen},
      {"tinted", 1, 1, 0, {0, 1, 1, 1}, {0, 0, 0, 255}, kGreen, kBlue, kGreen},
      {"half faded over grey", 1, 1, 0, {1, 1, 1, 0.5f}, {191, 64, 64, 255}, {64, 191, 64, 255},
       {64, 64, 191, 255}, {191, 191, 64, 255}},
  };
  for (const QuadrantCase& c : cases) {
    SCOPED_TRACE(c.what);
    PixelImage image = DrawOne({"test/Quadrants", {0, 0, 0}, c.width, c.height, c.degrees, c.tint});
    ASSERT_EQ(image.width, 200);
    EXPECT_TRUE(Close(image.At(75, 125), c.topLeft));
    EXPECT_TRUE(Close(image.At(125, 125), c.topRight));
    EXPECT_TRUE(Close(image.At(75, 75), c.bottomLeft));
    EXPECT_TRUE(Close(image.At(125, 75), c.bottomRight));
    // Outside the quad: only the clear colour.
    EXPECT_TRUE(Close(image.At(25, 100), kGrey));
    EXPECT_TRUE(Close(image.At(175, 100), kGrey));
  }
}

// Half off the output's left edge, a mirrored picture shows its mirrored right
// half: the original's left half, turned round.
TEST_F(RenderSdlBackendTest, MirrorsWhatShowsOfAPictureAtTheEdge) {
  PixelImage image = DrawOne({"test/Quadrants", {-1, 0, 0}, -1, 1, 0, {}});
  EXPECT_TRUE(Close(image.At(25, 125), kRed));
  EXPECT_TRUE(Close(image.At(25, 75), kBlue));
  EXPECT_TRUE(Close(image.At(75, 100), kGrey));
  image = DrawOne({"test/Quadrants", {1, 0, 0}, -1, 1, 0, {}});  // half off the right edge
  EXPECT_TRUE(Close(image.At(175, 125), kGreen));
  EXPECT_TRUE(Close(image.At(175, 75), kYellow));
}

TEST_F(RenderSdlBackendTest, PlacesSpritesByWorldPositionWithYUp) {
  // A half-unit sprite up and to the right of the view's centre.
  PixelImage image = DrawOne({"test/Quadrants", {0.5f, 0.5f, 0}, 0.5f, 0.5f, 0, {}});
  EXPECT_TRUE(Close(image.At(137, 162), kRed));
  EXPECT_TRUE(Close(image.At(162, 137), kYellow));
  EXPECT_TRUE(Close(image.At(75, 75), kGrey));
}

TEST_F(RenderSdlBackendTest, KeepsThePicturesProportions) {
  PixelImage image = DrawOne({"test/Wide", {0, 0, 0}, 2, 1, 0, {}});
  auto size = backend.SpriteTextureSize("test/Wide");
  EXPECT_EQ(size.width, 200);  // the drawn size
  EXPECT_EQ(size.height, 100);
  EXPECT_TRUE(Close(image.At(20, 100), kRed));
  EXPECT_TRUE(Close(image.At(180, 100), kBlue));
}

// A picture is rasterised at the size it is drawn at, once that size has held
// for a few frames (a zoom or a scale animation stretches the nearest texture
// meanwhile), and not again for a pixel's difference.
TEST_F(RenderSdlBackendTest, RasterisesAtTheDrawnSizeOnceItHolds) {
  auto drawFrames = [&](float units, int frames) {
    PixelImage image;
    for (int i = 0; i < frames; ++i) image = DrawOne({"test/Stripe", {0, 0, 0}, units, units, 0, {}});
    return image;
  };
  constexpr int kHeld = 15;  // frames
  drawFrames(0.2f, 1);  // 20 pixels: the stripe is under a pixel
  EXPECT_EQ(backend.SpriteRasterCount(), 1);
  EXPECT_EQ(backend.SpriteTextureSize("test/Stripe").width, 20);
  drawFrames(0.205f, kHeld + 5);
  EXPECT_EQ(backend.SpriteRasterCount(), 1);

  // 800 pixels wide: first stretched from the small texture, then rasterised
  // at 800, where the stripe is 32 pixels, black in the middle.
  drawFrames(8, kHeld - 1);
  EXPECT_EQ(backend.SpriteRasterCount(), 1);
  PixelImage image = drawFrames(8, 2);
  EXPECT_EQ(backend.SpriteRasterCount(), 2);
  EXPECT_EQ(backend.SpriteTextureSize("test/Stripe").width, 800);
  EXPECT_TRUE(Close(image.At(100, 100), {0, 0, 0, 255}));
  EXPECT_TRUE(Close(image.At(60, 100), {255, 255, 255, 255}));

  // Smaller again: no texture is kept bigger than drawn.
  drawFrames(6, kHeld + 1);
  EXPECT_EQ(backend.SpriteRasterCount(), 3);
  EXPECT_EQ(backend.SpriteTextureSize("test/Stripe").width, 600);

  // Placed on whole pixels as it scrolls, a picture comes out a pixel wider
  // or narrower from frame to frame: that size holds all the same.
  for (int i = 0; i < kHeld + 1; ++i) drawFrames(i % 2 ? 4.006f : 3.996f, 1);
  EXPECT_EQ(backend.SpriteRasterCount(), 4);
  EXPECT_NEAR(backend.SpriteTextureSize("test/Stripe").width, 400, 1);
}

// Flat art is kept as its stretches of one colour, not pixel by pixel: a
// picture of four flat quadrants takes a small share of its raster's bytes,
// and draws the same, turned or not.
TEST_F(RenderSdlBackendTest, KeepsFlatPicturesAsTheirColours) {
  SdlRenderBackend big{400, 400, resources};
  const CameraView bigView{{0, 0, -10}, 2, 400, 400};
  for (float degrees : {0.0f, 90.0f}) {
    SCOPED_TRACE(degrees);
    big.BeginFrame(kClear);
    big.DrawSprite(bigView, {"test/Quadrants", {0, 0, 0}, 4, 4, degrees, {}});
    const PixelImage image = big.ReadPixels();
    EXPECT_TRUE(Close(image.At(100, 100), degrees == 0 ? kBlue : kRed));
    EXPECT_TRUE(Close(image.At(300, 300), degrees == 0 ? kGreen : kYellow));
    if (degrees != 0) continue;
    EXPECT_EQ(big.SpriteTextureSize("test/Quadrants").width, 400);
    EXPECT_LT(big.TextureBytes(), 400u * 400u * 4u / 10u);
  }
  // See-through stretches of one colour are kept as that colour too, and
  // blend as their pixels would.
  SdlRenderBackend soft{400, 400, resources};
  soft.BeginFrame(kClear);
  soft.DrawSprite(bigView, {"test/SoftBand", {0, 0, 0}, 4, 4, 0, {}});
  const PixelImage image = soft.ReadPixels();
  EXPECT_TRUE(Close(image.At(50, 300), {192, 64, 64, 255}, 1));
  EXPECT_TRUE(Close(image.At(200, 200), kBlue));
  EXPECT_LT(soft.TextureBytes(), 400u * 400u * 4u / 10u);
}

// What an opaque picture in front hides is not drawn: under a picture that
// fills the output, the one behind costs nothing, and a half faded one in
// front still blends over what hides it.
TEST_F(RenderSdlBackendTest, DrawsNothingUnderAnOpaquePicture) {
  backend.BeginFrame(kClear);
  backend.DrawSprite(view, {"test/Wide", {0, 0, 0}, 2, 1, 0, {}});
  backend.DrawSprite(view, {"test/Quadrants", {0, 0, 0}, 2, 2, 0, {}});
  backend.DrawSprite(view, {"test/Wide", {0, 0, 0}, 2, 1, 0, {1, 1, 1, 0.5f}});
  const PixelImage image = backend.ReadPixels();
  EXPECT_LE(backend.PixelsDrawn(), 200 * 200 + 200 * 100);
  EXPECT_TRUE(Close(image.At(20, 20), kBlue));
  EXPECT_TRUE(Close(image.At(180, 180), kGreen));
  EXPECT_TRUE(Close(image.At(20, 60), {128, 0, 128, 255}));  // half red over blue
  EXPECT_TRUE(Close(image.At(20, 140), kRed));               // half red over red
}

TEST_F(RenderSdlBackendTest, DrawsNothingThatCannotBeSeen) {
  PixelImage image = DrawOne({"test/Quadrants", {0, 0, 0}, 1, 1, 0, {1, 1, 1, 0}});
  EXPECT_EQ(backend.SpriteRasterCount(), 0);
  EXPECT_TRUE(Close(image.At(75, 125), kGrey));
  DrawOne({"test/Quadrants", {5, 0, 0}, 1, 1, 45, {}});  // off the output, even turned
  EXPECT_EQ(backend.SpriteRasterCount(), 0);
}

// A picture that is one plain rectangle needs no texture: it is a filled
// rectangle in its colour, tinted and faded like any sprite.
TEST_F(RenderSdlBackendTest, DrawsAPlainRectangleAsAFill) {
  PixelImage image = DrawOne({"test/Shade", {0, 0, 0}, 1, 1, 90, {}});
  EXPECT_EQ(backend.SpriteRasterCount(), 0);
  EXPECT_EQ(backend.SpriteTextureSize("test/Shade").width, 0);
  EXPECT_TRUE(Close(image.At(100, 100), {191, 64, 64, 255}));  // half red over grey
  EXPECT_TRUE(Close(image.At(40, 100), kGrey));
  EXPECT_TRUE(Close(image.At(160, 100), kGrey));
  image = DrawOne({"test/Shade", {0, 0, 0}, 1, 1, 0, {1, 1, 1, 0.5f}});
  EXPECT_TRUE(Close(image.At(100, 100), {160, 96, 96, 255}));  // a quarter red
}

// Textures not drawn for a while go (a level's pictures once it has ended).
TEST_F(RenderSdlBackendTest, ReleasesTexturesNoLongerDrawn) {
  DrawOne({"test/Quadrants", {0, 0, 0}, 1, 1, 0, {}});
  DrawOne({"test/Wide", {0, 0, 0}, 2, 1, 0, {}});
  for (int i = 0; i < 700; ++i) DrawOne({"test/Wide", {0, 0, 0}, 2, 1, 0, {}});
  EXPECT_EQ(backend.SpriteTextureSize("test/Quadrants").width, 0);
  EXPECT_EQ(backend.SpriteTextureSize("test/Wide").width, 200);
}

// A picture got ready ahead (a dialog's, while its scene starts) stays however
// long it goes undrawn, until the scene lets it go.
TEST_F(RenderSdlBackendTest, KeepsWhatWasPreparedUntilReleased) {
  backend.PrepareSprite(view, {"test/Quadrants", {0, 0, 0}, 0.5f, 0.5f, 0, {}});
  EXPECT_EQ(backend.SpriteRasterCount(), 1);
  EXPECT_EQ(backend.SpriteTextureSize("test/Quadrants").width, 50);
  for (int i = 0; i < 700; ++i) DrawOne({"test/Wide", {0, 0, 0}, 2, 1, 0, {}});
  EXPECT_EQ(backend.SpriteTextureSize("test/Quadrants").width, 50);
  DrawOne({"test/Quadrants", {0, 0, 0}, 0.5f, 0.5f, 0, {}});
  EXPECT_EQ(backend.SpriteRasterCount(), 2);  // the wide one's, and no other
  backend.ReleasePrepared();
  for (int i = 0; i < 700; ++i) DrawOne({"test/Wide", {0, 0, 0}, 2, 1, 0, {}});
  EXPECT_EQ(backend.SpriteTextureSize("test/Quadrants").width, 0);
}

// Drawn first at a size other than the one prepared (within a pixel of it, or
// while it scales in), a picture looks as it would had nothing been prepared.
TEST_F(RenderSdlBackendTest, APreparedPictureDrawnAtAnotherSizeLooksAsIfUnprepared) {
  for (float drawn : {0.505f, 0.8f}) {
    SCOPED_TRACE(drawn);
    SdlRenderBackend prepared{200, 200, resources}, fresh{200, 200, resources};
    prepared.PrepareSprite(view, {"test/Quadrants", {0, 0, 0}, 0.5f, 0.5f, 0, {}});
    const auto draw = [&](SdlRenderBackend& b) {
      b.BeginFrame(kClear);
      b.DrawSprite(view, {"test/Quadrants", {0.1f, 0, 0}, drawn, drawn, 0, {}});
      return b.ReadPixels();
    };
    EXPECT_TRUE(draw(prepared).rgba == draw(fresh).rgba);
    EXPECT_EQ(prepared.SpriteTextureSize("test/Quadrants").width, fresh.SpriteTextureSize("test/Quadrants").width);
  }
}

// A text's size got ready ahead opens its font then, not when the text shows.
TEST_F(RenderSdlBackendTest, PreparesAFontSizeBeforeItsTextShows) {
  const int before = backend.FontCount();
  backend.PrepareText(view, {"", {0, 0, 0}, 0.3f, {}, 0});
  const int prepared = backend.FontCount();
  EXPECT_GT(prepared, before);
  backend.BeginFrame(kClear);
  backend.DrawText(view, {"Ready 123", {0, 0, 0}, 0.3f, {1, 1, 1, 1}, 0});
  backend.ReadPixels();
  EXPECT_EQ(backend.FontCount(), prepared);
}

TEST_F(RenderSdlBackendTest, MissingOrUnreadablePicturesAreDataErrorsNamingThem) {
  try {
    DrawOne({"nope/Missing", {0, 0, 0}, 1, 1, 0, {}});
    FAIL() << "no error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("\"nope/Missing\""), std::string::npos) << e.what();
  }
  try {
    DrawOne({"test/Broken", {0, 0, 0}, 1, 1, 0, {}});
    FAIL() << "no error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("Broken.svg"), std::string::npos) << e.what();
  }
}

// Read where they lie, the pixels are those ReadPixels copies, also when the
// frame's last drawing is one SDL makes itself (a turned sprite on top) and
// when the frame was finished before it is read.
TEST_F(RenderSdlBackendTest, ReadsThePixelsInPlaceAsTheyAreCopied) {
  const struct {
    const char* what;
    float degrees;
    bool finished;
  } cases[] = {{"upright", 0, false}, {"turned, on top", 30, false}, {"turned, finished first", 30, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto draw = [&] {
      backend.BeginFrame(kClear);
      backend.DrawSprite(view, {"test/Quadrants", {-0.5f, 0.5f, 0}, 0.5f, 0.5f, 0, {}});
      backend.DrawSprite(view, {"test/Quadrants", {0, 0, 0}, 1, 1, c.degrees, {}});
    };
    draw();
    if (c.finished) backend.FinishFrame();
    std::vector<Pixel> inPlace;
    backend.ReadPixelsInPlace([&](const RenderBackend::PixelView& v) {
      ASSERT_EQ(v.width, 200);
      ASSERT_EQ(v.height, 200);
      for (int y : {25, 75, 100, 125, 175})
        for (int x : {25, 75, 100, 125, 175}) {
          const std::uint8_t* p = v.pixels + size_t(v.height - 1 - y) * size_t(v.pitch) + size_t(x) * 4;
          inPlace.push_back({p[v.red], p[v.green], p[v.blue], 255});
        }
    });
    draw();
    const PixelImage copy = backend.ReadPixels();
    ASSERT_EQ(inPlace.size(), 25u);
    size_t i = 0;
    for (int y : {25, 75, 100, 125, 175})
      for (int x : {25, 75, 100, 125, 175})
        EXPECT_TRUE(Close(inPlace[i++], copy.At(x, y), 0)) << x << "," << y;
  }
}

TEST_F(RenderSdlBackendTest, SavesTheFrameAsPng) {
  DrawOne({"test/Quadrants", {0, 0, 0}, 1, 1, 0, {}});
  const testsupport::TempFolder folder;  // of this run alone: suites may run side by side
  const std::filesystem::path file = folder.path / "shot.png";
  backend.SaveScreenshot(file);
  std::ifstream in(file, std::ios::binary);
  char signature[8] = {};
  in.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  std::filesystem::remove(file);
  EXPECT_THROW(backend.SaveScreenshot("/nonexistent-folder/shot.png"), std::runtime_error);
}

// A world-space label drawn by a world: ink where the label is, sized by its
// font size, placed by its alignment.
TEST(RenderTextLabelTest, DrawsItsTextAtItsPlaceAndSize) {
  VirtualClock clock;
  ComponentRegistry registry;
  Resources resources{{NUBBO_TEST_FIXTURES}};
  SdlRenderBackend backend{400, 200, resources};
  World world{Services{.clock = &clock, .renderer = &backend, .resources = &resources}, ProjectSettings{}, registry};
  GameObject& cam = world.CreateObject("Cam");
  cam.transform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>().orthographicSize = 1;  // 100 pixels a unit
  GameObject& o = world.CreateObject("Label");
  o.transform().SetPosition({-1, 0, 0});            // pixel (100, 100)
  TextLabel& label = o.AddComponent<TextLabel>();
  label.SetText("Hello");
  label.fontSize = 0.4f;                             // 40 pixels a line

  struct Ink {
    int count = 0, left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;
  };
  auto ink = [&] {
    world.Frame();
    PixelImage image = backend.ReadPixels();
    Ink found;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        if (image.At(x, y).r > 128) {
          ++found.count;
          found.left = std::min(found.left, x), found.right = std::max(found.right, x);
          found.bottom = std::min(found.bottom, y), found.top = std::max(found.top, y);
        }
    return found;
  };

  Ink centred = ink();
  ASSERT_GT(centred.count, 200);
  EXPECT_NEAR((centred.left + centred.right) / 2.0, 100, 6);
  EXPECT_NEAR((centred.bottom + centred.top) / 2.0, 100, 10);
  EXPECT_LE(centred.top - centred.bottom, 40);
  EXPECT_GE(centred.top - centred.bottom, 15);

  label.align = -1;
  Ink left = ink();
  EXPECT_GE(left.left, 100);
  EXPECT_NEAR(left.right - left.left, centred.right - centred.left, 2);

  label.fontSize = 0.8f;
  Ink big = ink();
  EXPECT_NEAR(double(big.right - big.left) / (left.right - left.left), 2.0, 0.15);

  label.SetColor({0, 0, 1, 1});  // red channel gone: no ink counted
  EXPECT_EQ(ink().count, 0);
}

// A template got ready before it is made (a dialog that opens at the end): its
// pictures and font at the size it will be drawn under a scaled parent, also
// what it shows later, and nothing of it left in the world.
TEST(RenderPrepareTest, ATemplateIsReadyAtTheSizeItWillBeDrawnAndLeavesNothingBehind) {
  const testsupport::TempFolder folder;
  std::filesystem::create_directories(folder.path / "prefabs");
  std::ofstream(folder.path / "prefabs/Card.json")
      << R"({"name": "Card", "components": [{"SpriteRenderer": {"sprite": "test/Quadrants", "size": [0.5, 0.5]}},
             {"TextLabel": {"text": "", "fontSize": 0.2}}]})";
  VirtualClock clock;
  ComponentRegistry registry;
  RegisterEngineComponents(registry);
  Resources resources{{folder.path, NUBBO_TEST_FIXTURES}};
  JsonSceneLoader loader(resources);
  SdlRenderBackend backend{400, 200, resources};
  World world{Services{.clock = &clock, .renderer = &backend, .resources = &resources}, ProjectSettings{}, registry};
  world.SetSceneLoader(&loader);
  GameObject& cam = world.CreateObject("Cam");
  cam.transform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>().orthographicSize = 1;  // 100 pixels a unit
  GameObject& holder = world.CreateObject("Holder");
  holder.transform().SetLocalScale({2, 2, 1});
  const size_t objects = world.ObjectCount();

  world.Render().PreparePrefab(PrefabRef("Card"), &holder.transform(), [](GameObject& card) {
    card.GetComponent<SpriteRenderer>()->SetSprite("test/Stripe");
  });
  EXPECT_EQ(world.ObjectCount(), objects);
  EXPECT_EQ(backend.SpriteTextureSize("test/Quadrants").width, 100);  // half a unit, twice, at 100 pixels a unit
  EXPECT_EQ(backend.SpriteTextureSize("test/Stripe").width, 100);
  const int rasters = backend.SpriteRasterCount(), fonts = backend.FontCount();

  GameObject& card = world.Instantiate(PrefabRef("Card"), {}, Quat::Identity());
  card.transform().SetParent(&holder.transform(), false);
  card.GetComponent<TextLabel>()->SetText("Ready");
  world.Frame();
  card.GetComponent<SpriteRenderer>()->SetSprite("test/Stripe");
  world.Frame();
  EXPECT_EQ(backend.SpriteRasterCount(), rasters);
  EXPECT_EQ(backend.FontCount(), fonts);
}
