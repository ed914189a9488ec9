#pragma once
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace engine {
class Camera;
class SpriteRenderer;
class UIAnchor;
}  // namespace engine

namespace game {

class PlayerManager;

// The fog's veil over a foggy level (on the object tagged "Fog", with its
// SpriteRenderer and UIAnchor) rides at the hero's height on the screen,
// easing after it, so its clear middle is where the hero is however the
// camera frames the route: held low over a low map on a wide screen, a little
// below the middle on a phone held upright. Across, it keeps the place its
// layout gives it (the middle of a wide screen, ahead of the hero; the hero's
// own column upright).
class FogVeil : public Base {
 public:
  // --- scene data ---
  float easing = 4;  // per second: how fast the veil catches up with the hero's height

  std::string_view TypeName() const override { return "FogVeil"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void LateUpdate() override;

  // Reference pixels from the screen's middle up to the hero.
  float HeroHeight() const;

 private:
  engine::Ref<PlayerManager> hero;
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::SpriteRenderer> veil;
  engine::Ref<engine::UIAnchor> anchor;
  float height = 0;  // the veil's centre above the screen's middle, reference pixels
  bool placed = false;
};

}  // namespace game
