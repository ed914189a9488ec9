#pragma once
#include <filesystem>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vec3.h"
#include "engine/render/CameraView.h"
#include "engine/render/Drawable.h"
#include "engine/render/PixelImage.h"

namespace engine {

// Where a world's RenderSystem draws. One frame is:
//   BeginFrame(clear) -> DrawSprite / DrawText / DrawLine ... -> Present().
// World::Frame does the BeginFrame and the drawing; the runner presents, so a
// screenshot (SaveScreenshot, ReadPixels) taken between the two sees the frame.
// Every draw call takes the camera view that maps its world positions to pixels.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  // Clears the whole output with this colour.
  virtual void BeginFrame(Color clear) = 0;
  // The output's size in pixels (on a HiDPI window: real pixels, not points).
  virtual int OutputWidth() const = 0;
  virtual int OutputHeight() const = 0;

  // Throws DataError when the sprite's picture is missing or unreadable.
  virtual void DrawSprite(const CameraView& view, const SpriteDraw& sprite) = 0;
  // A picture made at run time from its SVG text (DrawContext::Picture); a
  // backend that rasterises nothing draws it as the sprite it names. Its
  // texture is kept only while it is drawn.
  virtual void DrawPicture(const CameraView& view, const SpriteDraw& sprite, std::string_view svg) {
    (void)svg;
    DrawSprite(view, sprite);
  }
  virtual void DrawText(const CameraView& view, const TextDraw& text) = 0;
  virtual void DrawLine(const CameraView& view, Vec3 from, Vec3 to, Color color) = 0;

  virtual void Present() = 0;

  // What has been drawn since BeginFrame. SaveScreenshot writes it as a PNG and
  // throws std::runtime_error when the file cannot be written.
  virtual PixelImage ReadPixels() = 0;
  virtual void SaveScreenshot(const std::filesystem::path& file) = 0;
};

}  // namespace engine
