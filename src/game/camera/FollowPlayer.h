#pragma once
#include <optional>

#include "engine/core/ObjectRef.h"
#include "engine/core/Vec3.h"
#include "game/camera/MapBounds.h"
#include "game/core/Base.h"

namespace engine {
class Camera;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class Parameters;
class PlatformManager;
class PlayerManager;

// The level camera (on the object with the orthographic Camera). Each physics
// step it follows one of three points of the hero, with a dead zone and its
// own smoothing per axis: while the hero moves, the look-ahead point on the
// side it faces ("PlayerCameraRight" / "PlayerCameraLeft"), else its centre.
// It never goes below minYPos, zooms in one unit while the hero asks for it
// (`cameraZoomed`), snaps onto the hero when it (re)appears, stands still
// while the hero is paused, and shows a dark frame when the tracked point
// falls 10 units below the view's centre.
class FollowPlayer : public Base {
 public:
  static constexpr float kDefaultSize = 8;       // half the view height on a phone, units
  static constexpr float kWideSize = 10;         // on a screen wider than kWideScreenInches
  static constexpr float kWideScreenInches = 6;
  static constexpr float kZoomStep = 1;          // units the view shrinks when zoomed
  static constexpr float kDieCatchUp = 1.2f;     // faster smoothing while the hero dies
  static constexpr float kDarkFrameDrop = 10;    // units below the camera that show the dark frame
  static constexpr float kHeroEdgeMargin = 1.5f;  // units the hero's centre stays inside the view's edges
  static constexpr float kHeroReachShare = 0.5f;  // and at most this share of the half width off the centre
  // By a side of the map the view goes past it (the border's ground goes on
  // there) rather than let the hero come closer than this to the screen's
  // side: a hero climbing a shaft by the map's wall stays off the edge.
  static constexpr float kHeroSideRoom = 6;
  // The interface's top bar covers this share of a wide view's height: the
  // view may rise that far over the map's top (its ground goes on above), so
  // the map's top row and what hangs from it show just under the bar.
  static constexpr float kTopBarShare = 0.14f;
  // On a screen taller than wide (a phone held upright) the view is sized by
  // its width: the hero, kept kTallHeroBehind from the trailing edge, sees the
  // rest ahead (20 units, a second at full run), at 30 pixels a unit on a
  // 720-pixel-wide phone. The followed point sits kTallTrackShare of the
  // height above the bottom edge: the route runs a little below the middle,
  // where the eyes rest and above the thumb, with the ground going on below
  // it; the view goes down to kTallBelowMap under the wide view's lowest for
  // that (the ground and a pit's depth are drawn there).
  // A boss arena on a wide screen is seen from further off (a tablet's view
  // on a phone), its bottom edge kBossFloorRise higher than a level's lowest:
  // the floor the hero fights on at the bottom, and what hangs over the arena
  // (the boss, a bomb dropper) under the interface's top bar.
  static constexpr float kBossViewScale = 1.25f;
  static constexpr float kBossFloorRise = 1;
  static constexpr float kTallViewWidth = 24;    // units across an upright view
  static constexpr float kTallHeroBehind = 4;    // units from the trailing edge to the hero's centre
  static constexpr float kTallTrackShare = 0.42f;  // share of the upright view's height below the followed point
  static constexpr float kTallBelowMap = 18;     // units the upright view may reach below the wide view's lowest

  // --- scene data ---
  engine::ObjectRef darkFrame;
  bool darkFrameEnabled = false;
  bool fixedX = false, fixedY = false;
  float fixedXMargin = 0;     // look-ahead, mirrored while the hero faces left
  float fixedYMargin = 0;
  float xAllowedOffset = 0;   // dead zone half-width, units
  float yAllowedOffset = 0;   // dead zone half-height, units
  float xSmoothing = 1;       // per second; also the zoom rate
  float ySmoothing = 1;       // per second
  float minYPos = -1000;      // lowest camera centre

  std::string_view TypeName() const override { return "FollowPlayer"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  void InitReferences();
  void InitPosition();
  void InitSize();
  bool CheckXMargin() const;
  bool CheckYMargin() const;
  void UpdateZoom(float dt);
  void UpdatePlayerTrack();
  void UpdateDarkFrame();
  void TrackPlayer(float dt);
  // After the tracking: the hero stays in view whatever the screen's shape
  // (the look-ahead shrinks on a narrow screen), and the view stays inside the
  // map's left, right and top edges (a map narrower than the view is centred;
  // the top bar's height over the top on a wide screen; upright, the view
  // shows the sky above the top instead), except that the
  // hero keeps its room from the screen's sides (kHeroSideRoom, upright
  // kTallHeroBehind).
  void KeepInView();
  // Follows the screen's shape: on a turn between wide and upright (or a
  // resize while upright) the view takes its size for the new shape at once,
  // keeping the zoom it was in.
  void UpdateShape();
  bool Upright() const { return upright; }
  // Units the view's centre stands above the framing the tracking works on:
  // 0 on a wide screen.
  float Lift() const;
  // The lowest the view's centre goes: minYPos on a wide screen (in a boss
  // arena, where its bottom edge is kBossFloorRise higher); upright, the
  // view's bottom edge goes kTallBelowMap below the wide view's lowest, so a
  // route on a low map still runs a little below the middle.
  float LowestY() const;

  float InitSizeValue() const { return initSize; }
  float ViewSize() const { return viewSize; }  // the unzoomed size for this shape
  engine::Transform* PlayerTrack() const;

 private:
  engine::Camera& Cam() const;
  bool BossArena() const;
  float WideSize() const;  // the unzoomed size on a wide screen
  void FitDarkFrame();     // the dark frame's sprite covers the view at its size

  engine::Ref<engine::SpriteRenderer> darkFrameSprite;
  engine::ObjectRef playerCenter, playerRight, playerLeft, playerTrack;
  engine::Ref<PlayerManager> playerScript;
  engine::Ref<PlatformManager> platformManager;
  engine::Ref<Parameters> parameters;
  engine::Ref<engine::Camera> camera;
  std::optional<MapBounds> mapBounds;
  float initSize = kDefaultSize;
  float viewSize = kDefaultSize;
  bool upright = false;
  engine::Vec3 darkFrameSize{};  // as authored, for the wide view
};

}  // namespace game
