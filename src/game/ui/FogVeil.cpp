/*
 * Each LateUpdate turns the hero's place on the screen into canvas units and eases the veil's
 * anchor towards that height, leaving x and z alone.
 */
#include "game/ui/FogVeil.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UICanvas.h"
#include "game/player/PlayerManager.h"

namespace game {

void FogVeil::Fields(engine::FieldVisitor& visitor) { visitor.Field("easing", easing); }

void FogVeil::Start() {
  if (PlayerManager* player = FindWithTag<PlayerManager>("Player")) hero = player;
  camera = world().Render().MainCamera();
  veil = gameObject().GetComponent<engine::SpriteRenderer>();
  anchor = gameObject().GetComponent<engine::UIAnchor>();
}

float FogVeil::HeroHeight() const {
  const engine::Input& input = world().GetInput();
  const engine::UICanvas* canvas = engine::UICanvas::Find(*this);
  // Without a hero, camera, canvas or screen size the answer is 0, the middle of the screen.
  if (!hero || !camera || !canvas || input.ScreenWidth() <= 0 || input.ScreenHeight() <= 0) return 0;
  const engine::Vec3 screen = camera->WorldToScreenPoint(hero->transform().Position());
  // On a screen 1080 high with a scale of 1.5, a hero at 810 gives (810 - 540) / 1.5 = 180.
  return (screen.y - float(input.ScreenHeight()) / 2) / canvas->ScreenScale(input.ScreenWidth(), input.ScreenHeight());
}

void FogVeil::LateUpdate() {
  if (!veil || !anchor || !veil->IsEnabled()) return;
  const float target = HeroHeight();
  // The first placement jumps straight to the target. At easing 4 and a 0.025 second frame, later
  // ones close a tenth of the gap; the clamp stops a long frame overshooting.
  height = placed ? height + (target - height) * std::clamp(easing * world().time.deltaTime, 0.0f, 1.0f) : target;
  placed = true;
  const engine::Vec3 at = anchor->AnchoredPosition();
  if (at.y != height) anchor->SetAnchoredPosition({at.x, height, at.z});
}

}  // namespace game
