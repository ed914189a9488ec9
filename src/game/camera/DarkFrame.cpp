/*
 * Lays five sprites out as one dark sheet with a picture in the middle, then moves the parent
 * object onto the hero each frame so that the children go along. Start's order matters: the layout
 * needs the child references, and FollowHero does nothing until InitVisibility has set `shown`.
 */
#include "game/camera/DarkFrame.h"

#include "engine/core/FieldVisitor.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Parameters.h"
#include "game/player/PlayerManager.h"

namespace game {

namespace {
constexpr float kOverlap = 0.02f;  // units the covers reach under the light's picture, so no seam shows
}

void DarkFrame::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("lightSize", lightSize);
  visitor.Field("coverSize", coverSize);
}

void DarkFrame::Start() {
  InitReferences();
  InitVisibility();
  FollowHero();
}

void DarkFrame::Update() { FollowHero(); }

void DarkFrame::InitReferences() {
  parameters = &RequireWithTag<Parameters>("Parameters", "Parameters");
  // The hero is optional: without one the sheet stays where the scene put it. The five children
  // are required.
  if (PlayerManager* player = FindWithTag<PlayerManager>("Player")) hero = player;
  const auto part = [this](const char* name) -> engine::SpriteRenderer* {
    engine::Transform* child = transform().Find(name);
    auto* renderer = child ? child->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!renderer) FailData(std::string("needs a child \"") + name + "\" with a SpriteRenderer");
    return renderer;
  };
  light = part("Light");
  coverLeft = part("CoverLeft");
  coverRight = part("CoverRight");
  coverTop = part("CoverTop");
  coverBottom = part("CoverBottom");
}

void DarkFrame::InitVisibility() {
  // The switch is read here once, so a later change shows after another call.
  shown = parameters->GetDark();
  for (engine::SpriteRenderer* r : {light.Get(), coverLeft.Get(), coverRight.Get(), coverTop.Get(), coverBottom.Get()})
    r->SetEnabled(shown);
  if (!shown) return;
  const float half = lightSize / 2;
  light->size = {lightSize, lightSize, 1};
  // Left and right run the whole height; top and bottom fill between them.
  coverLeft->size = coverRight->size = {coverSize + kOverlap, lightSize + 2 * coverSize, 1};
  coverTop->size = coverBottom->size = {lightSize, coverSize + kOverlap, 1};
  // With the defaults (32 and 60) the left cover is 60.02 wide and centred at -45.99. It runs from
  // -76 to -15.98, which is 0.02 under the picture's edge at -16.
  coverLeft->transform().SetLocalPosition({-half - coverSize / 2 + kOverlap / 2, 0, 0});
  coverRight->transform().SetLocalPosition({half + coverSize / 2 - kOverlap / 2, 0, 0});
  coverTop->transform().SetLocalPosition({0, half + coverSize / 2 - kOverlap / 2, 0});
  coverBottom->transform().SetLocalPosition({0, -half - coverSize / 2 + kOverlap / 2, 0});
}

void DarkFrame::FollowHero() {
  if (!shown || !hero) return;
  const engine::Vec3 at = hero->transform().Position();
  const engine::Vec3 here = transform().Position();
  transform().SetPosition({at.x, at.y, here.z});
  // The covers are symmetrical, so the picture alone is mirrored.
  light->flipX = hero->playerDirection == Direction::left;
}

}  // namespace game
