#pragma once
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vec3.h"
#include "engine/render/CameraView.h"

namespace engine {

// An orthographic camera. It sits at its object's position and looks along +z,
// so within one sorting layer and order a smaller z is nearer and drawn on top;
// its rotation is ignored. orthographicSize is half the view's height in world
// units; the width follows the screen's aspect ratio. The world draws through
// its main camera (RenderSystem::MainCamera): the first active Camera on an
// object tagged "MainCamera", else the first active Camera.
//
// Screen points are pixels with y measured from the bottom, as Input gives
// them; the conversions without a size use the current screen (Input's size).
class Camera final : public Component {
 public:
  float orthographicSize = 8;            // world units, half the view height
  Color backgroundColor{0, 0, 0, 1};     // clears the frame
  // Backdrop layers (ParallaxSprite) are placed as if the view's centre were
  // this many units higher: a camera that frames its subject off-centre keeps
  // the backdrop where it stands around the subject.
  float backdropOffsetY = 0;

  std::string_view TypeName() const override { return "Camera"; }
  void Fields(FieldVisitor& visitor) override;

  CameraView View(int screenWidth, int screenHeight) const;
  CameraView View() const;
  Vec3 WorldToScreenPoint(Vec3 world) const { return View().WorldToScreen(world); }
  Vec3 ScreenToWorldPoint(Vec3 screen) const { return View().ScreenToWorld(screen); }

  // The world's main camera, or nullptr.
  static Camera* Main(World& world);

 protected:
  void OnActivation(bool active) override;
};

}  // namespace engine
