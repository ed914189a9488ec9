#pragma once
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vec3.h"
#include "engine/render/CameraView.h"

namespace engine {

// One sprite to draw: an SVG picture by name ("actor/Idle"), centred at a
// world position with a world size, rotated about z, tinted and faded by color.
struct SpriteDraw {
  std::string_view sprite;
  Vec3 position;        // world centre of the quad (z only orders)
  float width = 1, height = 1;  // world units; negative flips
  float rotationDegrees = 0;    // counter-clockwise about z
  Color color{};
};

// One line of text in world space (labels) or screen space (UI, z ignored).
struct TextDraw {
  std::string_view text;
  Vec3 position;
  float height = 0.5f;  // world units of one line
  Color color{};
  int align = 0;        // -1 left, 0 centre, 1 right of position
};

// What a Drawable draws with. Implemented by the renderer for the current camera.
class DrawContext {
 public:
  virtual ~DrawContext() = default;
  virtual void Sprite(const SpriteDraw& sprite) = 0;
  // A picture made at run time from its SVG text, drawn as a sprite named
  // `sprite.sprite` (the same name must always come with the same text).
  virtual void Picture(const SpriteDraw& sprite, std::string_view svg) {
    (void)svg;
    Sprite(sprite);
  }
  // Gets such a picture ready at that size without drawing it, so that it has
  // its texture by the time it scrolls into view; may do nothing.
  virtual void Prepare(const SpriteDraw& sprite, std::string_view svg) {
    (void)sprite;
    (void)svg;
  }
  virtual void Text(const TextDraw& text) = 0;
  virtual void Line(Vec3 from, Vec3 to, Color color) = 0;  // world space, one pixel wide
  // The view being drawn through (for drawables that follow the camera or snap
  // to pixels); a context without a camera gives the default view.
  virtual const CameraView& View() const {
    static constexpr CameraView kDefaultView{};
    return kDefaultView;
  }
};

// Order of drawing: sorting layer, then order in layer, then depth (a larger z
// is farther, so drawn first).
struct DrawKey {
  int sortingLayer = 0;
  int order = 0;
  float depth = 0;
};

// A component that draws (sprites, labels, particles). It registers with the
// world's RenderSystem while it participates.
class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual DrawKey Key() const = 0;
  virtual void Draw(DrawContext& context) const = 0;
  // What it may show, for getting it ready before it shows
  // (RenderSystem::Prepare): by default what it would draw now.
  virtual void Prepare(DrawContext& context) const { Draw(context); }
};

}  // namespace engine
