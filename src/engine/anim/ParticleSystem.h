#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Vec3.h"
#include "engine/render/Drawable.h"

namespace engine {

// Emits small sprites from its object: a burst at the start of each cycle and a
// steady rate while it plays, each particle flying off within a cone, falling
// with its own gravity, growing or shrinking and fading over its lifetime.
//
// States: Play starts a cycle (or resumes a paused system); Stop ends emission
// and lets live particles finish; Pause freezes everything (particles stay
// drawn, nothing ages or moves or is emitted) until Play or Stop; Clear removes
// the live particles; Emit(n) adds n particles at once whatever the state.
// A looping system plays cycles of `duration` seconds until stopped; a
// non-looping one stops emitting after one cycle and counts as playing until
// its last particle dies.
//
// Deterministic: every random choice (direction within the spread, speed within
// its range, start point within the radius) is drawn from the world's random
// source, in a fixed order per particle. Simulated in Update with the frame
// time; drawn through the world's RenderSystem while it takes part.
class ParticleSystem final : public Behaviour, public Drawable {
 public:
  struct Particle {
    Vec3 position;  // world space, or the object's local space when !worldSpace
    Vec3 velocity;  // units per second, in the same space
    float age = 0, lifetime = 1;  // seconds
  };

  // --- data fields ---
  bool playOnAwake = true;
  float duration = 5;                    // seconds of one cycle
  bool loop = true;
  float startLifetime = 1;               // seconds
  float startSpeedMin = 1, startSpeedMax = 1;  // units per second, drawn per particle
  float startSize = 0.25f, endSize = 0.25f;    // world units, over the lifetime
  Color startColor{};
  float endAlpha = 1;                    // alpha at the end of the lifetime
  float gravity = 0;                     // units per second², along y (negative falls)
  float emissionRate = 10;               // particles per second while playing
  int burstCount = 0;                    // particles at the start of each cycle
  float direction = 90;                  // degrees from +x, counter-clockwise (90: up), turned with the object
  float spreadAngle = 30;                // degrees, the whole width of the cone (360: all around)
  float radius = 0;                      // particles start within this distance of the object
  int maxParticles = 100;                // live particles at most; emission beyond is dropped
  bool worldSpace = true;                // false: particles move with the object
  std::string sprite;                    // "family/name"; "" draws nothing
  int orderInLayer = 0;

  std::string_view TypeName() const override { return "ParticleSystem"; }
  void Fields(FieldVisitor& visitor) override;

  void Play();
  void Stop();
  void Pause();
  void Clear();
  void Emit(int count);
  // Rate and burst emission on or off; Emit(n) works either way.
  void SetEmission(bool on) { emission_ = on; }
  bool EmissionEnabled() const { return emission_; }

  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsPaused() const { return paused_; }
  // Playing, emitting and within its cycle.
  bool IsEmitting() const { return IsPlaying() && emission_ && !cycleDone_; }
  int ParticleCount() const { return int(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Seconds into the current cycle.
  float CycleTime() const { return float(cycleTime_); }

  void SetSortingLayer(std::string layer);
  const std::string& SortingLayer() const { return sortingLayer_; }

  DrawKey Key() const override;
  void Draw(DrawContext& context) const override;

  void Awake() override;
  void Update() override;

 protected:
  void OnActivation(bool active) override;

 private:
  void EmitOne();
  void StartCycle();

  std::vector<Particle> particles_;
  std::string sortingLayer_ = "Default";
  int sortingLayerIndex_ = 0;
  bool emission_ = true;
  bool playing_ = false;
  bool paused_ = false;
  bool cycleDone_ = false;  // a non-looping system has ended its one cycle
  bool awake_ = false;
  double cycleTime_ = 0;
  double rateCarry_ = 0;    // fraction of a particle owed by the rate
};

}  // namespace engine
