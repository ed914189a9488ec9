// Every picture of the game that uses a gradient is drawn with it: sampled
// colours follow the gradient's stops instead of one flat colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

// A point of the picture (fractions of its width and height, from the top
// left) and the colour expected there: `opacity` of the mix of `from` and `to`
// at `t`, over the grey the picture is drawn on.
struct Sample {
  float x, y;
  const char* from;
  const char* to;
  float t;
  float opacity;
};

struct Picture {
  const char* sprite;
  float aspect;  // width / height
  std::vector<Sample> samples;
};

constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr const char* kNight = "#100a14";

Color Hex(const char* text) {
  Color c;
  EXPECT_TRUE(Color::FromHex(text, c)) << text;
  return c;
}

Color Expected(const Sample& s) {
  const Color a = Hex(s.from), b = Hex(s.to);
  const auto mix = [](float p, float q, float t) { return p + (q - p) * t; };
  const Color stop{mix(a.r, b.r, s.t), mix(a.g, b.g, s.t), mix(a.b, b.b, s.t), 1};
  return {mix(kGrey.r, stop.r, s.opacity), mix(kGrey.g, stop.g, s.opacity), mix(kGrey.b, stop.b, s.opacity), 1};
}

std::vector<Sample> LinearTopToBottom(const char* top, const char* bottom, bool withBottom = true) {
  std::vector<Sample> s{{0.5f, 0.02f, top, bottom, 0.02f, 1}, {0.5f, 0.5f, top, bottom, 0.5f, 1}};
  if (withBottom) s.push_back({0.5f, 0.98f, top, bottom, 0.98f, 1});
  return s;
}

const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures{
      {"backgrounds/Sky1", 16.0f / 9, LinearTopToBottom("#7cc7f5", "#d4f0ff")},
      {"backgrounds/Sky2", 16.0f / 9, LinearTopToBottom("#a79a92", "#e6d5c3")},
      {"backgrounds/Sky3", 16.0f / 9, LinearTopToBottom("#120a10", "#2e1a22")},
      {"backgrounds/Sky4", 16.0f / 9, LinearTopToBottom("#1d1236", "#4b3579")},
      {"ui/Sky01", 16.0f / 9, LinearTopToBottom("#7cc7f5", "#c9ecff", false)},
      {"ui/Sky02", 16.0f / 9, {{0.5f, 0.02f, "#a79a92", "#e6d5c3", 0.02f, 1}, {0.5f, 0.3f, "#a79a92", "#e6d5c3", 0.3f, 1}}},
      {"ui/Sky03", 16.0f / 9, {{0.5f, 0.3f, "#120a10", "#2e1a22", 0.3f, 1}, {0.1f, 0.5f, "#120a10", "#2e1a22", 0.5f, 1}}},
      {"ui/SkyNight", 16.0f / 9, LinearTopToBottom("#1d1236", "#4b3579", false)},
      // The level pages: the sky shows between the frame and the scenery.
      {"ui/WorldPage1", 2000.0f / 1200, {{0.5f, 0.08f, "#7cc7f5", "#d4f0ff", 0.05f, 1}, {0.5f, 0.5f, "#7cc7f5", "#d4f0ff", 0.49f, 1}}},
      {"ui/WorldPage2", 2000.0f / 1200, {{0.5f, 0.08f, "#a79a92", "#e6d5c3", 0.05f, 1}, {0.5f, 0.5f, "#a79a92", "#e6d5c3", 0.49f, 1}}},
      {"ui/WorldPage3", 2000.0f / 1200, {{0.5f, 0.4f, "#120a10", "#2e1a22", 0.38f, 1}, {0.5f, 0.7f, "#120a10", "#2e1a22", 0.69f, 1}}},
      {"ui/WorldPage4", 2000.0f / 1200, {{0.75f, 0.62f, "#1d1236", "#4b3579", 0.61f, 1}, {0.5f, 0.78f, "#1d1236", "#4b3579", 0.78f, 1}}},
      // Clear in the middle, thick in the corners, between the two at the sides.
      {"ui/Fog", 1600.0f / 1800,
       {{0.5f, 0.5f, "#f3eefa", "#f3eefa", 0, 0},
        {0.01f, 0.01f, "#f3eefa", "#f3eefa", 0, 0.9f},
        {0.01f, 0.5f, "#f3eefa", "#f3eefa", 0, 0.74f}}},
      {"ui/Fog3", 1600.0f / 1800,
       {{0.5f, 0.5f, "#c8947a", "#c8947a", 0, 0},
        {0.01f, 0.01f, "#c8947a", "#c8947a", 0, 0.9f},
        {0.01f, 0.5f, "#c8947a", "#c8947a", 0, 0.74f}}},
      {"ui/Fog4", 1600.0f / 1800,
       {{0.5f, 0.5f, "#6d5fa0", "#6d5fa0", 0, 0},
        {0.01f, 0.01f, "#6d5fa0", "#6d5fa0", 0, 0.9f},
        {0.01f, 0.5f, "#6d5fa0", "#6d5fa0", 0, 0.74f}}},
      {"effects/DarkFrame", 5600.0f / 2100, {{0.5f, 0.5f, kNight, kNight, 0, 0}, {0.01f, 0.01f, kNight, kNight, 0, 0.8f}}},
      // White, tinted by the world: clear at its top, solid from an eighth down.
      {"effects/Deep", 1,
       {{0.5f, 0.03f, "#ffffff", "#ffffff", 0, 0.24f},
        {0.5f, 0.1f, "#ffffff", "#ffffff", 0, 0.8f},
        {0.5f, 0.6f, "#ffffff", "#ffffff", 0, 1}}},
      {"effects/DarkLight", 1, {{0.5f, 0.5f, kNight, kNight, 0, 0}, {0.01f, 0.01f, kNight, kNight, 0, 1}}},
  };
  return pictures;
}

}  // namespace

TEST(GradientPictures, EveryGradientPictureIsCheckedHere) {
  std::set<std::string> listed;
  for (const Picture& p : Pictures()) listed.insert(p.sprite);
  const std::filesystem::path sprites = std::filesystem::path(SOURCE_ASSETS_DIR) / "sprites";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sprites)) {
    if (entry.path().extension() != ".svg") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().find("Gradient") == std::string::npos) continue;
    const std::string name = entry.path().lexically_relative(sprites).replace_extension().generic_string();
    EXPECT_TRUE(listed.count(name)) << name << " uses a gradient: add its colours to this test";
  }
}

TEST(GradientPictures, DrawTheirGradientsNotOneFlatColour) {
  const Resources resources{{std::filesystem::path(SOURCE_ASSETS_DIR)}};
  constexpr int kHeight = 180;
  for (const Picture& p : Pictures()) {
    const int width = int(std::lround(float(kHeight) * p.aspect));
    SdlRenderBackend backend(width, kHeight, resources);
    backend.BeginFrame(kGrey);
    const CameraView view{{0, 0, -10}, 0.5f, width, kHeight};  // one unit is the picture's height
    SpriteDraw d;
    d.sprite = p.sprite;
    d.width = p.aspect;
    d.height = 1;
    backend.DrawSprite(view, d);
    const PixelImage image = backend.ReadPixels();
    for (const Sample& s : p.samples) {
      const PixelImage::Pixel got = image.At(int(s.x * float(width - 1)), int((1 - s.y) * float(kHeight - 1)));
      const Color want = Expected(s);
      const auto off = [](int channel, float value) { return std::abs(channel - int(value * 255 + 0.5f)); };
      EXPECT_LE(std::max({off(got.r, want.r), off(got.g, want.g), off(got.b, want.b)}), 14)
          << p.sprite << " at (" << s.x << ", " << s.y << "): got " << int(got.r) << "," << int(got.g) << ","
          << int(got.b) << " want " << int(want.r * 255) << "," << int(want.g * 255) << "," << int(want.b * 255);
    }
  }
}

// The dark around the hero's light is two pictures side by side: the light's
// edges must be the very colour of the solid dark beyond them, or the light's
// square shows as a faint frame on a dark level.
TEST(GradientPictures, TheLightsEdgesAreTheSolidDarksColour) {
  const Resources resources{{std::filesystem::path(SOURCE_ASSETS_DIR)}};
  constexpr int kSide = 400;
  const CameraView view{{0, 0, -10}, 0.5f, 2 * kSide, kSide};
  const auto draw = [&](const char* sprite) {
    SdlRenderBackend backend(2 * kSide, kSide, resources);
    backend.BeginFrame(kGrey);
    SpriteDraw d;
    d.sprite = sprite;
    d.position = {-0.5f, 0, 0};
    backend.DrawSprite(view, d);
    d.position = {0.5f, 0, 0};
    d.width = -1;  // facing left, as the light turns with the hero
    backend.DrawSprite(view, d);
    return backend.ReadPixels();
  };
  const PixelImage light = draw("effects/DarkLight"), solid = draw("effects/DarkSolid");
  for (int i = 0; i < kSide; i += 7) {
    for (auto [x, y] : {std::pair{i, 0}, {i, kSide - 1}, {0, i}, {kSide - 1, i}, {kSide, i}, {2 * kSide - 1, i}}) {
      const PixelImage::Pixel got = light.At(x, y), want = solid.At(x, y);
      EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
          << "at " << x << "," << y << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b) << " beside "
          << int(want.r) << "," << int(want.g) << "," << int(want.b);
    }
  }
}
