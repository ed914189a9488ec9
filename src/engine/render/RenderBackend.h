#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vec3.h"
#include "engine/render/CameraView.h"
#include "engine/render/Drawable.h"
#include "engine/render/PixelImage.h"

namespace engine {

// Where a world's RenderSystem draws. One frame is:
//   BeginFrame(clear) -> DrawSprite / DrawText / DrawLine ... -> [FinishFrame()] -> Present().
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
  // Makes the texture DrawPicture would need for it, drawing nothing
  // (DrawContext::Prepare); a backend without textures does nothing.
  virtual void PreparePicture(const CameraView& view, const SpriteDraw& sprite, std::string_view svg) {
    (void)view;
    (void)sprite;
    (void)svg;
  }
  virtual void DrawText(const CameraView& view, const TextDraw& text) = 0;
  // Makes now what drawing this sprite or text at its drawn size will need
  // (the picture's texture; the font at that size and its glyphs), drawing
  // nothing, and keeps it until ReleasePrepared however long it goes undrawn:
  // a scene gets ready when it starts what it may show later (a dialog), so
  // that no frame of it is held up. A backend without textures does nothing.
  virtual void PrepareSprite(const CameraView& view, const SpriteDraw& sprite) {
    (void)view;
    (void)sprite;
  }
  virtual void PrepareText(const CameraView& view, const TextDraw& text) {
    (void)view;
    (void)text;
  }
  // What was prepared goes as anything else does once it is not drawn.
  virtual void ReleasePrepared() {}
  virtual void DrawLine(const CameraView& view, Vec3 from, Vec3 to, Color color) = 0;

  // Does whatever drawing of the frame is still to do, so that Present only
  // shows it: a window finishes its frame before it waits for the frame's
  // deadline, and presents right at it however long the drawing took.
  virtual void FinishFrame() {}
  virtual void Present() = 0;

  // What has been drawn since BeginFrame. SaveScreenshot writes it as a PNG and
  // throws std::runtime_error when the file cannot be written.
  virtual PixelImage ReadPixels() = 0;
  // What has been drawn, read where it lies when the backend can (no copy of
  // the whole frame): `read` sees the pixels only while it runs. Rows from the
  // top; each pixel takes 4 bytes, its red, green and blue at these offsets.
  struct PixelView {
    const std::uint8_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;  // pitch: bytes from one row to the next
    int red = 0, green = 1, blue = 2;
  };
  virtual void ReadPixelsInPlace(const std::function<void(const PixelView&)>& read) {
    const PixelImage image = ReadPixels();
    read({image.rgba.data(), image.width, image.height, image.width * 4, 0, 1, 2});
  }
  virtual void SaveScreenshot(const std::filesystem::path& file) = 0;
};

}  // namespace engine
