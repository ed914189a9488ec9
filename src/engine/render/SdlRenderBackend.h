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
// SDL2_image at the size the screen needs; text is SDL2_ttf with a bold rounded
// font. Both are cached as textures: a sprite keeps one texture and is
// rasterised again only when it is drawn bigger than that texture; a text keeps
// one texture per text and size, and is dropped when unused for a few seconds.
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
  void DrawText(const CameraView& view, const TextDraw& text) override;
  void DrawLine(const CameraView& view, Vec3 from, Vec3 to, Color color) override;
  void Present() override;
  PixelImage ReadPixels() override;
  void SaveScreenshot(const std::filesystem::path& file) override;

  // How many times a sprite picture has been rasterised so far (tests, benchmarks).
  int SpriteRasterCount() const;
  // The pixel size of a sprite's cached texture; 0 x 0 before it is first drawn.
  struct TextureSize {
    int width = 0, height = 0;
  };
  TextureSize SpriteTextureSize(const std::string& sprite) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
