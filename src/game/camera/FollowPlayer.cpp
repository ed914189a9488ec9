/*
 * Moves and sizes an orthographic camera around the hero. FixedUpdate picks the tracked point,
 * eases towards it and then lets KeepInView correct the result; Update handles the screen's shape,
 * the zoom and the dark frame. `initSize` is the base size for the device, `viewSize` the unzoomed
 * size for the present shape, and the camera's own orthographicSize the zoomed value that drifts
 * between them and the zoom target. Upright framing is expressed through Lift, which the tracking
 * takes off and puts back.
 */
#include "game/camera/FollowPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Parameters.h"
#include "game/player/PlayerManager.h"
#include "game/services/PlatformManager.h"

namespace game {

namespace {
// The clamp on `t` makes a long step land on the target instead of overshooting it.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
float ScreenAspect(const engine::Input& input) { return float(input.ScreenWidth()) / float(input.ScreenHeight()); }
}  // namespace

void FollowPlayer::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("darkFrame", darkFrame);
  visitor.Field("darkFrameEnabled", darkFrameEnabled);
  visitor.Field("fixedX", fixedX);
  visitor.Field("fixedY", fixedY);
  visitor.Field("fixedXMargin", fixedXMargin);
  visitor.Field("fixedYMargin", fixedYMargin);
  visitor.Field("xAllowedOffset", xAllowedOffset);
  visitor.Field("yAllowedOffset", yAllowedOffset);
  visitor.Field("xSmoothing", xSmoothing);
  visitor.Field("ySmoothing", ySmoothing);
  visitor.Field("minYPos", minYPos);
}

void FollowPlayer::Start() {
  camera = gameObject().GetComponent<engine::Camera>();
  if (!camera) FailData("FollowPlayer needs a Camera on its object");
  InitReferences();
  InitPosition();
  InitSize();
  UpdateShape();
  // The first InitPosition ran before UpdateShape could set `upright`, so the lead and the lift
  // were not in it yet.
  if (upright) InitPosition();  // framed for the upright view
  KeepInView();
}

engine::Camera& FollowPlayer::Cam() const { return *camera; }

void FollowPlayer::InitReferences() {
  playerRight = world().FindWithTag("PlayerCameraRight");
  playerLeft = world().FindWithTag("PlayerCameraLeft");
  playerCenter = world().FindWithTag("Player");
  playerScript = FindWithTag<PlayerManager>("Player");
  platformManager = FindWithTag<PlatformManager>("PlatformManager");
  parameters = FindWithTag<Parameters>("Parameters");
  if (darkFrame) darkFrameSprite = darkFrame->GetComponent<engine::SpriteRenderer>();
  // Kept as the base for FitDarkFrame, which scales from it each time, so repeated turns of the
  // screen do not add up.
  if (darkFrameSprite) darkFrameSize = darkFrameSprite->size;
  mapBounds = MapBounds::Find(world());
  UpdatePlayerTrack();
}

void FollowPlayer::InitPosition() {
  if (!playerCenter) return;
  const engine::Vec3 hero = playerCenter->transform().Position();
  const engine::Vec3 own = transform().Position();
  if (!upright) {
    transform().SetPosition({hero.x, hero.y, own.z});
    return;
  }
  const bool left = playerScript && playerScript->playerDirection == Direction::left;
  // Upright, half the width is 12 units, so the lead is 8 and the hero stands 4 from the trailing
  // edge.
  const float lead = std::max(0.0f, viewSize * ScreenAspect(world().GetInput()) - kTallHeroBehind);
  transform().SetPosition({hero.x + (left ? -lead : lead), hero.y + Lift(), own.z});
}

void FollowPlayer::InitSize() {
  // Without a platform manager the width counts as 0, which selects kDefaultSize.
  const float inches = platformManager ? platformManager->GetScreenWidth() : 0;
  initSize = inches > kWideScreenInches ? kWideSize : kDefaultSize;
  viewSize = WideSize();
  Cam().orthographicSize = viewSize;
  if (viewSize != initSize) FitDarkFrame();
}

bool FollowPlayer::BossArena() const { return parameters && parameters->GetBoss(); }

float FollowPlayer::WideSize() const { return BossArena() ? initSize * kBossViewScale : initSize; }

void FollowPlayer::UpdateShape() {
  const engine::Input& input = world().GetInput();
  if (input.ScreenWidth() <= 0 || input.ScreenHeight() <= 0) return;
  const bool tall = input.ScreenHeight() > input.ScreenWidth();
  // On a 720 by 1280 screen the aspect is 0.5625, so the size is 12 / 0.5625, about 21.33.
  const float size = tall ? kTallViewWidth / 2 / ScreenAspect(input) : WideSize();
  if (size == viewSize && tall == upright) return;
  // Must be read before `upright` and `viewSize` change, since Lift depends on both.
  const float oldLift = Lift();
  upright = tall;
  // Scaling by the ratio keeps a zoom in progress: 7 of 8 becomes about 18.67 of 21.33.
  Cam().orthographicSize *= size / viewSize;
  viewSize = size;
  // KeepInView returns before setting this on a wide screen, so the upright offset has to be
  // cleared here.
  Cam().backdropOffsetY = 0;
  // Reframed at once, even while the level is paused (the phone turned on the
  // pause dialog).
  const engine::Vec3 p = transform().Position();
  transform().SetPosition({p.x, p.y + Lift() - oldLift, p.z});
  KeepInView();
  FitDarkFrame();
}

void FollowPlayer::FitDarkFrame() {
  if (!darkFrameSprite) return;
  const float scale = viewSize / initSize;
  darkFrameSprite->size = {darkFrameSize.x * scale, darkFrameSize.y * scale, darkFrameSize.z};
}

float FollowPlayer::LowestY() const {
  // Adding the current size holds the bottom edge still while zooming. With minYPos 0 and initSize
  // 8 that edge is at -26 upright and at -7 in a boss arena.
  if (upright) return minYPos - initSize - kTallBelowMap + Cam().orthographicSize;
  return BossArena() ? minYPos - initSize + kBossFloorRise + Cam().orthographicSize : minYPos;
}

float FollowPlayer::Lift() const { return upright ? viewSize * (1 - 2 * kTallTrackShare) : 0; }

engine::Transform* FollowPlayer::PlayerTrack() const {
  return playerTrack ? &playerTrack->transform() : nullptr;
}

// Needs a tracked point. The distance is taken to that point itself, without the margin that
// TrackPlayer steers for.
bool FollowPlayer::CheckXMargin() const {
  return std::abs(transform().Position().x - playerTrack->transform().Position().x) > xAllowedOffset;
}

bool FollowPlayer::CheckYMargin() const {
  return std::abs(transform().Position().y - Lift() - playerTrack->transform().Position().y) > yAllowedOffset;
}

void FollowPlayer::UpdatePlayerTrack() {
  if (!playerScript) {
    playerTrack = playerCenter;
    return;
  }
  // The remaining states, dying among them, track the hero's centre.
  switch (playerScript->playerState) {
    case PlayerState::run:
    case PlayerState::jump:
    case PlayerState::roll:
    case PlayerState::attack:
    case PlayerState::slide:
      playerTrack = playerScript->playerDirection == Direction::left ? playerLeft : playerRight;
      break;
    default: playerTrack = playerCenter; break;
  }
}

void FollowPlayer::Update() {
  const float dt = world().time.deltaTime;
  // The shape comes first because the zoom target is derived from `viewSize`.
  UpdateShape();
  UpdateZoom(dt);
  if (playerScript && !playerScript->fixedPaused) KeepInView();  // the zoom changes the view's size
  UpdateDarkFrame();
}

void FollowPlayer::FixedUpdate() {
  if (!playerRight || !playerLeft || !playerScript || playerScript->fixedPaused) return;
  if (playerScript->justAppear) InitPosition();
  UpdatePlayerTrack();
  if (playerTrack) TrackPlayer(world().time.fixedDeltaTime);
  KeepInView();
}

void FollowPlayer::KeepInView() {
  const engine::Input& input = world().GetInput();
  if (input.ScreenWidth() <= 0 || input.ScreenHeight() <= 0) return;
  const float halfHeight = Cam().orthographicSize;
  const float halfWidth = halfHeight * float(input.ScreenWidth()) / float(input.ScreenHeight());
  // Upright, the hero keeps its place near the trailing edge however the
  // tracking lags.
  const float lowest = LowestY();
  // The limits are applied in order of rising priority: reach around the hero, then the map's
  // edges, then the hero's room at the sides. On a 16:9 screen at size 8 the half width is 14.22,
  // so the hero may be 7.11 off centre in the open but 8.22 beside a map edge.
  engine::Vec3 p = transform().Position();
  if (playerCenter) {
    const engine::Vec3 hero = playerCenter->transform().Position();
    const float reachX = upright ? std::max(0.0f, halfWidth - kTallHeroBehind)
                                 : std::max(0.0f, std::min(halfWidth - kHeroEdgeMargin, halfWidth * kHeroReachShare));
    const float reachY = std::max(0.0f, halfHeight - kHeroEdgeMargin);
    p.x = std::clamp(p.x, hero.x - reachX, hero.x + reachX);
    p.y = std::max(std::clamp(p.y, hero.y - reachY, hero.y + reachY), lowest);
  }
  if (mapBounds) {
    // Centring also avoids a clamp whose lower bound would lie above its upper one.
    if (mapBounds->Width() <= 2 * halfWidth) p.x = (mapBounds->left + mapBounds->right) / 2;
    else p.x = std::clamp(p.x, mapBounds->left + halfWidth, mapBounds->right - halfWidth);
    // Upright, the view is so tall that keeping it under the map's top would
    // crowd the route down into the ground: it shows the open sky instead.
    if (!upright) p.y = std::min(p.y, mapBounds->top - halfHeight + 2 * halfHeight * kTopBarShare);
  }
  if (playerCenter) {
    const float room = std::max(0.0f, halfWidth - (upright ? kTallHeroBehind : kHeroSideRoom));
    const float heroX = playerCenter->transform().Position().x;
    p.x = std::clamp(p.x, heroX - room, heroX + room);
  }
  transform().SetPosition(p);
  if (!upright) return;
  // The backdrop stands where the wide view would show it around the route
  // (below the map, the ground and a pit's depth cover where its layers end).
  float wideY = std::max(p.y - Lift(), minYPos);
  // Caps the height at the centre a view of `initSize` has when its top edge meets the map's top.
  if (mapBounds) wideY = std::min(wideY, mapBounds->top - initSize);
  Cam().backdropOffsetY = wideY - p.y;
}

void FollowPlayer::TrackPlayer(float dt) {
  const engine::Vec3 camera = transform().Position();
  const engine::Vec3 tracked = playerTrack->transform().Position();
  // With a smoothing of 5 and a step of 0.02 seconds, a tenth of the gap closes per step, or 0.12
  // of it while dying.
  const float catchUp = playerScript->playerState == PlayerState::die ? kDieCatchUp : 1.0f;
  float x = camera.x;
  float y = camera.y;

  // Upright, the lead (half the view, more than the smoothing ever catches up
  // with) pushes the hero to the trailing edge, where KeepInView holds it; the
  // vertical tracking works on the framing below the centre.
  const float lead = upright ? Cam().orthographicSize * ScreenAspect(world().GetInput()) : fixedXMargin;
  const float xMargin = playerScript->playerDirection == Direction::left ? -lead : lead;
  if (fixedX) x = tracked.x + xMargin;
  else if (CheckXMargin()) x = Lerp(camera.x, tracked.x + xMargin, xSmoothing * dt * catchUp);

  // Smoothing runs on the height without the lift, which is added back afterwards, so the dead
  // zone and margin mean the same in both shapes.
  const float lift = Lift();
  if (fixedY) y = tracked.y + fixedYMargin + lift;
  else if (CheckYMargin()) y = Lerp(camera.y - lift, tracked.y + fixedYMargin, ySmoothing * dt * catchUp) + lift;

  // The floor is applied after the smoothing, so it also holds for a fixed Y.
  y = std::max(y, LowestY());
  transform().SetPosition({x, y, camera.z});
}

void FollowPlayer::UpdateZoom(float dt) {
  if (!playerScript) return;
  // A larger view (upright, a boss arena) zooms in proportion.
  const float step = viewSize == initSize ? kZoomStep : kZoomStep * viewSize / initSize;
  const float target = playerScript->cameraZoomed ? viewSize - step : viewSize;
  // The size approaches its target by a share of the gap per frame; an xSmoothing of 0 leaves the
  // zoom unchanged.
  Cam().orthographicSize = Lerp(Cam().orthographicSize, target, xSmoothing * dt);
}

void FollowPlayer::UpdateDarkFrame() {
  if (!darkFrameEnabled || !darkFrameSprite || !playerTrack) return;
  const float trackedY = playerTrack->transform().Position().y;
  // The drop is measured from the bottom edge as on a level's wide view.
  const float drop = viewSize == initSize ? kDarkFrameDrop : kDarkFrameDrop + viewSize - initSize;
  // At size 8 the drop of 10 lies 2 units below the unzoomed view's bottom edge; at 21.33 it
  // becomes 23.33, again 2 below.
  darkFrameSprite->SetEnabled(trackedY <= transform().Position().y - drop);
}

}  // namespace game
