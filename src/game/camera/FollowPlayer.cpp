#include "game/camera/FollowPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/PlayerManager.h"
#include "game/services/PlatformManager.h"

namespace game {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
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
  KeepInView();
}

engine::Camera& FollowPlayer::Cam() const { return *camera; }

void FollowPlayer::InitReferences() {
  playerRight = world().FindWithTag("PlayerCameraRight");
  playerLeft = world().FindWithTag("PlayerCameraLeft");
  playerCenter = world().FindWithTag("Player");
  playerScript = FindWithTag<PlayerManager>("Player");
  platformManager = FindWithTag<PlatformManager>("PlatformManager");
  if (darkFrame) darkFrameSprite = darkFrame->GetComponent<engine::SpriteRenderer>();
  mapBounds = MapBounds::Find(world());
  UpdatePlayerTrack();
}

void FollowPlayer::InitPosition() {
  if (!playerCenter) return;
  const engine::Vec3 hero = playerCenter->transform().Position();
  const engine::Vec3 own = transform().Position();
  transform().SetPosition({hero.x, hero.y, own.z});
}

void FollowPlayer::InitSize() {
  const float inches = platformManager ? platformManager->GetScreenWidth() : 0;
  initSize = inches > kWideScreenInches ? kWideSize : kDefaultSize;
  Cam().orthographicSize = initSize;
}

engine::Transform* FollowPlayer::PlayerTrack() const {
  return playerTrack ? &playerTrack->transform() : nullptr;
}

bool FollowPlayer::CheckXMargin() const {
  return std::abs(transform().Position().x - playerTrack->transform().Position().x) > xAllowedOffset;
}

bool FollowPlayer::CheckYMargin() const {
  return std::abs(transform().Position().y - playerTrack->transform().Position().y) > yAllowedOffset;
}

void FollowPlayer::UpdatePlayerTrack() {
  if (!playerScript) {
    playerTrack = playerCenter;
    return;
  }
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
  engine::Vec3 p = transform().Position();
  if (playerCenter) {
    const engine::Vec3 hero = playerCenter->transform().Position();
    const float reachX = std::max(0.0f, std::min(halfWidth - kHeroEdgeMargin, halfWidth * kHeroReachShare));
    const float reachY = std::max(0.0f, halfHeight - kHeroEdgeMargin);
    p.x = std::clamp(p.x, hero.x - reachX, hero.x + reachX);
    p.y = std::max(std::clamp(p.y, hero.y - reachY, hero.y + reachY), minYPos);
  }
  if (mapBounds) {
    if (mapBounds->Width() <= 2 * halfWidth) p.x = (mapBounds->left + mapBounds->right) / 2;
    else p.x = std::clamp(p.x, mapBounds->left + halfWidth, mapBounds->right - halfWidth);
    p.y = std::min(p.y, mapBounds->top - halfHeight);
  }
  transform().SetPosition(p);
}

void FollowPlayer::TrackPlayer(float dt) {
  const engine::Vec3 camera = transform().Position();
  const engine::Vec3 tracked = playerTrack->transform().Position();
  const float catchUp = playerScript->playerState == PlayerState::die ? kDieCatchUp : 1.0f;
  float x = camera.x;
  float y = camera.y;

  const float xMargin = playerScript->playerDirection == Direction::left ? -fixedXMargin : fixedXMargin;
  if (fixedX) x = tracked.x + xMargin;
  else if (CheckXMargin()) x = Lerp(camera.x, tracked.x + xMargin, xSmoothing * dt * catchUp);

  if (fixedY) y = tracked.y + fixedYMargin;
  else if (CheckYMargin()) y = Lerp(camera.y, tracked.y + fixedYMargin, ySmoothing * dt * catchUp);

  y = std::max(y, minYPos);
  transform().SetPosition({x, y, camera.z});
}

void FollowPlayer::UpdateZoom(float dt) {
  if (!playerScript) return;
  const float target = playerScript->cameraZoomed ? initSize - kZoomStep : initSize;
  Cam().orthographicSize = Lerp(Cam().orthographicSize, target, xSmoothing * dt);
}

void FollowPlayer::UpdateDarkFrame() {
  if (!darkFrameEnabled || !darkFrameSprite || !playerTrack) return;
  const float trackedY = playerTrack->transform().Position().y;
  darkFrameSprite->SetEnabled(trackedY <= transform().Position().y - kDarkFrameDrop);
}

}  // namespace game
