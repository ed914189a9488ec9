/*
 * Simulates small moving sprites and draws them. Play starts a cycle, which emits its burst at
 * once; Update moves and ages the living particles, then emits what the rate owes for the frame,
 * and Draw works out size and alpha from each particle's age. Pausing freezes both the cycle and
 * the particles, whereas Stop ends only the cycle and lets living particles run out. A cycle that
 * does not loop counts as playing until its last particle is gone.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DataError.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
// A cycle shorter than this would loop without end inside one frame.
constexpr double kMinCycleSeconds = 1e-3;
}  // namespace

void ParticleSystem::Fields(FieldVisitor& v) {
  v.Field("playOnAwake", playOnAwake);
  v.Field("duration", duration);
  v.Field("loop", loop);
  v.Field("startLifetime", startLifetime);
  v.Field("startSpeedMin", startSpeedMin);
  v.Field("startSpeedMax", startSpeedMax);
  v.Field("startSize", startSize);
  v.Field("endSize", endSize);
  v.Field("startColor", startColor);
  v.Field("endAlpha", endAlpha);
  v.Field("gravity", gravity);
  v.Field("emission", emission_);
  v.Field("emissionRate", emissionRate);
  v.Field("burstCount", burstCount);
  v.Field("direction", direction);
  v.Field("spreadAngle", spreadAngle);
  v.Field("radius", radius);
  v.Field("maxParticles", maxParticles);
  v.Field("worldSpace", worldSpace);
  v.Field("sprite", sprite);
  v.Field("sortingLayer", sortingLayer_);
  v.Field("orderInLayer", orderInLayer);
}

void ParticleSystem::Awake() {
  awake_ = true;
  sortingLayerIndex_ = world().Render().SortingLayerIndex(sortingLayer_, *this);
  if (const Resources* resources = world().GetServices().resources; resources && !sprite.empty()) {
    const std::string relative = "sprites/" + sprite + ".svg";
    if (!resources->Find(relative))
      throw DataError(relative, "ParticleSystem on \"" + gameObject().name + "\"", "missing sprite \"" + sprite + "\"");
  }
  if (playOnAwake) Play();
}

void ParticleSystem::OnActivation(bool active) {
  if (active) world().Render().Add(*this);
  else world().Render().Remove(*this);
}

void ParticleSystem::SetSortingLayer(std::string layer) {
  // The index is looked up before the move below takes the name away. Before Awake the name is
  // only stored, and Awake resolves it.
  if (awake_) sortingLayerIndex_ = world().Render().SortingLayerIndex(layer, *this);
  sortingLayer_ = std::move(layer);
}

void ParticleSystem::Play() {
  // Pause can also be set while nothing is playing; Play then clears it and goes on to start a new
  // cycle.
  if (paused_) {
    paused_ = false;
    if (playing_) return;  // resumes where it was
  }
  if (playing_) return;
  playing_ = true;
  StartCycle();
}

void ParticleSystem::StartCycle() {
  cycleTime_ = 0;
  rateCarry_ = 0;
  cycleDone_ = false;
  if (emission_) Emit(burstCount);
}

void ParticleSystem::Stop() {
  playing_ = false;
  paused_ = false;
  cycleDone_ = false;
}

void ParticleSystem::Pause() { paused_ = true; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  // At the cap the rest of the count is dropped, not kept for a later frame.
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  Random& random = world().random;
  const Transform& t = transform();
  // Draw order fixed: angle, speed, then the start point.
  const float half = spreadAngle * 0.5f;
  // The spread is centred on the direction: 90 with a spread of 30 gives angles from 75 to 105.
  float angle = direction + random.Range(-half, half);
  // A world-space particle no longer follows the object, so the rotation is added once here; a
  // local one is carried along by TransformPoint in Draw.
  if (worldSpace) angle += t.Rotation().ZDegrees();
  const float speed = random.Range(startSpeedMin, startSpeedMax);
  Vec3 offset;
  if (radius > 0) {
    // Half the radius encloses a quarter of the area, and the root sends just the lowest quarter
    // of the random values there.
    const float distance = radius * std::sqrt(random.Value());  // even over the disc
    const float around = random.Range(0.0f, 360.0f) * kDegreesToRadians;
    offset = {std::cos(around) * distance, std::sin(around) * distance, 0};
  }
  Particle p;
  const float a = angle * kDegreesToRadians;
  p.velocity = Vec3{std::cos(a), std::sin(a), 0} * speed;
  p.position = worldSpace ? t.Position() + offset : offset;
  p.lifetime = startLifetime;
  particles_.push_back(p);
}

void ParticleSystem::Update() {
  if (paused_) return;
  const float dt = world().time.deltaTime;

  // Runs even after Stop so that leftover particles die, and before emission so that new ones are
  // not moved in the frame that emits them.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!playing_) return;
  if (!cycleDone_) {
    const double cycle = std::max(double(duration), kMinCycleSeconds);
    double remaining = dt;
    // A frame may span several cycles. With a looping duration of 1, cycleTime_ at 0.9 and a step
    // of 0.25, the first pass spends 0.1 and starts a new cycle with its burst, and the second
    // spends 0.15 in it.
    while (remaining > 0) {
      const double span = std::min(remaining, cycle - cycleTime_);
      if (emission_) {
        // The fraction is carried over: a rate of 10 and spans of 0.25 owe 2.5, so 2 are emitted
        // and then 3. The small tolerance lets a sum just under a whole number count as whole.
        rateCarry_ += double(emissionRate) * span;
        const int owed = int(std::floor(rateCarry_ + 1e-9));
        rateCarry_ -= owed;
        Emit(owed);
      }
      cycleTime_ += span;
      remaining -= span;
      if (cycleTime_ + 1e-9 < cycle) break;
      if (!loop) {
        cycleTime_ = cycle;
        cycleDone_ = true;
        break;
      }
      StartCycle();
    }
  }
  if (cycleDone_ && particles_.empty()) {
    playing_ = false;
    cycleDone_ = false;
  }
}

DrawKey ParticleSystem::Key() const { return {sortingLayerIndex_, orderInLayer, transform().Position().z}; }

void ParticleSystem::Draw(DrawContext& context) const {
  if (sprite.empty()) return;
  const Transform& t = transform();
  const float depth = t.Position().z;
  for (const Particle& p : particles_) {
    // A lifetime of 0 goes straight to the end values instead of dividing by zero. Age 0.5 of 2
    // gives 0.25, so a size going from 1 to 0 is drawn at 0.75.
    const float k = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    SpriteDraw d;
    d.sprite = sprite;
    d.position = worldSpace ? p.position : t.TransformPoint(p.position);
    // Particles share the object's z, the same depth that Key sorts by.
    d.position.z = depth;
    d.width = d.height = startSize + (endSize - startSize) * k;
    d.color = startColor;
    d.color.a = startColor.a + (endAlpha - startColor.a) * k;
    context.Sprite(d);
  }
}

}  // namespace engine
