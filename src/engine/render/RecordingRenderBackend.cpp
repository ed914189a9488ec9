/*
 * Stands in for a real renderer by turning each drawing call into an entry of one log, in call
 * order. The draw methods copy what they are given, with the camera view, and BeginFrame also
 * keeps the clear colour that ReadPixels later fills its image with. Frames are told apart only by
 * their Begin entries.
 */
#include "engine/render/RecordingRenderBackend.h"

#include "engine/core/CallLog.h"

#include <algorithm>

namespace engine {

void RecordingRenderBackend::BeginFrame(Color clear) {
  clear_ = clear;
  Call c{Kind::Begin, {}, {}, {}};
  c.color = clear;
  AppendToCallLog(calls_, c);
}

void RecordingRenderBackend::DrawSprite(const CameraView& view, const SpriteDraw& sprite) {
  // The sprite's name arrives as a view of someone else's text, so the entry takes its own copy.
  Call c{Kind::Sprite, std::string(sprite.sprite), sprite.position, {}};
  c.width = sprite.width;
  c.height = sprite.height;
  c.rotationDegrees = sprite.rotationDegrees;
  c.color = sprite.color;
  c.view = view;
  AppendToCallLog(calls_, c);
}

void RecordingRenderBackend::DrawText(const CameraView& view, const TextDraw& text) {
  Call c{Kind::Text, std::string(text.text), text.position, {}};
  c.height = text.height;
  c.align = text.align;
  c.color = text.color;
  c.view = view;
  AppendToCallLog(calls_, c);
}

void RecordingRenderBackend::DrawLine(const CameraView& view, Vec3 from, Vec3 to, Color color) {
  Call c{Kind::Line, {}, from, to};
  c.color = color;
  c.view = view;
  AppendToCallLog(calls_, c);
}

void RecordingRenderBackend::Present() { AppendToCallLog(calls_, Call{Kind::Present, {}, {}, {}}); }

PixelImage RecordingRenderBackend::ReadPixels() {
  PixelImage image;
  image.width = width_;
  image.height = height_;
  image.rgba.resize(size_t(width_) * size_t(height_) * 4);
  // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128, and values outside 0 to 1 are clamped
  // first.
  auto byte = [](float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = byte(clear_.r);
    image.rgba[i + 1] = byte(clear_.g);
    image.rgba[i + 2] = byte(clear_.b);
    image.rgba[i + 3] = byte(clear_.a);
  }
  return image;
}

void RecordingRenderBackend::SaveScreenshot(const std::filesystem::path& file) {
  AppendToCallLog(calls_, Call{Kind::Screenshot, file.string(), {}, {}});
}

std::vector<std::string> RecordingRenderBackend::SpritesThisFrame() const {
  std::vector<std::string> out;
  for (const Call& c : calls_) {
    // Each Begin drops the names gathered so far, which leaves those of the last frame in the log.
    if (c.kind == Kind::Begin) out.clear();
    if (c.kind == Kind::Sprite) out.push_back(c.name);
  }
  return out;
}

}  // namespace engine
