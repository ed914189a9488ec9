#pragma once

#include "engine/core/Vec3.h"

namespace engine {

// The mapping between world units and output pixels for one orthographic view:
// the view is centred on `center`, shows 2 * orthographicSize world units of
// height and as much width as the output's aspect ratio gives. Screen points are
// in pixels with (0, 0) at the bottom-left corner; a screen point's z is its
// distance in front of the view (world z minus the view's z).
struct CameraView {
  Vec3 center;
  float orthographicSize = 8;
  int width = 1280, height = 720;  // output pixels
  float backdropOffsetY = 0;       // see Camera::backdropOffsetY

  // A view whose world units are the output's pixels (origin bottom-left), for
  // interface drawing.
  static constexpr CameraView Screen(int width, int height) {
    return {{float(width) * 0.5f, float(height) * 0.5f, 0}, float(height) * 0.5f, width, height};
  }

  constexpr float PixelsPerUnit() const { return float(height) / (2 * orthographicSize); }
  constexpr float Aspect() const { return float(width) / float(height); }
  constexpr float HalfWidth() const { return orthographicSize * Aspect(); }  // world units
  constexpr bool Upright() const { return height > width; }

  constexpr Vec3 WorldToScreen(Vec3 world) const {
    float ppu = PixelsPerUnit();
    return {(world.x - center.x) * ppu + float(width) * 0.5f, (world.y - center.y) * ppu + float(height) * 0.5f,
            world.z - center.z};
  }
  constexpr Vec3 ScreenToWorld(Vec3 screen) const {
    float ppu = PixelsPerUnit();
    return {(screen.x - float(width) * 0.5f) / ppu + center.x, (screen.y - float(height) * 0.5f) / ppu + center.y,
            screen.z + center.z};
  }
};

}  // namespace engine
