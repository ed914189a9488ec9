/*
 * Joins the world's render system while active, and combines its object's position with its own
 * settings into a CameraView, which does the conversions.
 */
#include "engine/render/Camera.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// backdropOffsetY is not visited, so visitors never see it.
void Camera::Fields(FieldVisitor& visitor) {
  visitor.Field("orthographicSize", orthographicSize);
  visitor.Field("backgroundColor", backgroundColor);
}

CameraView Camera::View(int screenWidth, int screenHeight) const {
  return {transform().Position(), orthographicSize, screenWidth, screenHeight, backdropOffsetY};
}

CameraView Camera::View() const {
  // Read on each call, so a conversion after a resize uses the new size.
  const Input& input = world().GetInput();
  return View(input.ScreenWidth(), input.ScreenHeight());
}

Camera* Camera::Main(World& world) { return world.Render().MainCamera(); }

void Camera::OnActivation(bool active) {
  if (active) world().Render().AddCamera(*this);
  else world().Render().RemoveCamera(*this);
}

}  // namespace engine
