#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;

namespace engine {

class Resources;

// Draws with SDL2's SDL_Renderer. Sprites are SVG pictures (sprite "family/name"
// is assets/sprites/family/name.svg, found through Resources) rasterised with
// SDL2_image; text is SDL2_ttf with a bold rounded font.
//
// Drawing costs what the picture needs:
//  - nothing is drawn for a fully transparent sprite or text, or one off the
//    output; the frame is not cleared when its first drawing is opaque and
//    covers it all (a sky);
//  - a picture is rasterised at the pixel size it is drawn at, once that size
//    has held for a couple of frames, and drawn at its own size on whole
//    pixels: a straight copy, no resampling. While its size changes (a zoom, a
//    scale animation) the nearest texture is stretched. Textures not drawn for
//    a while are released;
//  - opaque pictures are kept in the output's pixel format and copied without
//    blending; a picture that is one plain rectangle (a shade, a fade) is a
//    filled rectangle, never a texture; with the software compositor a
//    picture keeps only its visible pixels, and its stretches of one colour
//    as that colour (CompositeImage);
//  - a text is rendered once per text, size and colour, at its drawn size.
// In a window, a picture's first raster of more than a small size is made
// small and stretched while its full size is made on a thread of its own, so
// that a dialog's first frame is not held up; offscreen (tests, screenshots)
// every raster is made when needed, so frames are the same from run to run.
//
// The resources must outlive the backend. All calls on the main thread.
class SdlRenderBackend final : public RenderBackend {
 public:
  static constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";

  // Draws with a renderer someone else owns (a Window's); it must outlive this.
  SdlRenderBackend(SDL_Renderer* renderer, const Resources& resources,
                   std::filesystem::path fontFile = kDefaultFontFile);
  // Offscreen: a software renderer on a surface of its own, width x height
  // pixels. Needs no display (tests, headless screenshots).
  SdlRenderBackend(int width, int height, const Resources& resources,
                   std::filesystem::path fontFile = kDefaultFontFile);
  SdlRenderBackend(const SdlRenderBackend&) = delete;
  SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;
  ~SdlRenderBackend() override;

  void BeginFrame(Color clear) override;
  int OutputWidth() const override;
  int OutputHeight() const override;
  void DrawSprite(const CameraView& view, const SpriteDraw& sprite) override;
  void DrawPicture(const CameraView& view, const SpriteDraw& sprite, std::string_view svg) override;
  void PreparePicture(const CameraView& view, const SpriteDraw& sprite, std::string_view svg) override;
  void DrawText(const CameraView& view, const TextDraw& text) override;
  void PrepareSprite(const CameraView& view, const SpriteDraw& sprite) override;
  void PrepareText(const CameraView& view, const TextDraw& text) override;
  void ReleasePrepared() override;
  void DrawLine(const CameraView& view, Vec3 from, Vec3 to, Color color) override;
  void FinishFrame() override;
  void Present() override;
  PixelImage ReadPixels() override;
  void ReadPixelsInPlace(const std::function<void(const PixelView&)>& read) override;
  void SaveScreenshot(const std::filesystem::path& file) override;

  // How many textures have been made of sprite pictures so far (tests,
  // benchmarks); with a prefix, of those whose names start with it ("ui/").
  int SpriteRasterCount(std::string_view prefix = {}) const;
  // How many fonts (one per point size) have been opened so far (tests).
  int FontCount() const;
  // The pixel size of a sprite's texture drawn last; 0 x 0 before it is first
  // drawn, and for a plain rectangle, which needs none.
  struct TextureSize {
    int width = 0, height = 0;
  };
  TextureSize SpriteTextureSize(const std::string& sprite) const;
  // Bytes the pictures and texts drawn lately keep (tests, benchmarks).
  size_t TextureBytes() const;
  // With the software compositor, pixels drawn for the last frame presented
  // or read (tests, benchmarks): what was hidden under opaque drawings is not
  // drawn.
  long long PixelsDrawn() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
