/*
 * Steps emitters through a World on a virtual clock and compares particle counts, motion, playback
 * state and recorded sprite calls with numbers worked out by hand. Emitters are built dormant,
 * configured and then woken, so their settings are in place when play begins. Time passes only
 * through world frames, which makes each result depend on a frame count and not on the machine's
 * speed. Tests read the live particles directly, or clear the recording backend, run one frame and
 * look at what was drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

// The world is given pointers to the clock, backend and resources, so it is declared after them
// and destroyed before them. Being a plain struct, it serves both as a fixture base and as a
// throwaway world inside one test.
struct ParticleWorld {
  VirtualClock clock;  // 1/60 s a frame
  ComponentRegistry registry;
  Resources resources{{std::string(NUBBO_TEST_FIXTURES) + "/anim"}};
  RecordingRenderBackend backend;
  World world{Services{.clock = &clock, .renderer = &backend, .resources = &resources}, ProjectSettings{}, registry};

  // A system set up by `setup` before it wakes (and, by default, plays).
  template <class Setup>
  ParticleSystem& Make(Setup setup, Vec3 position = {}) {
    GameObject& o = world.CreateDormantObject("Emitter");
    o.transform().SetPosition(position);
    ParticleSystem& p = o.AddComponent<ParticleSystem>();
    // A lifetime of 100 s outlasts the runs below and a rate of 0 emits nothing, so a count
    // changes only through what `setup` or the test asks for.
    p.startLifetime = 100;
    p.emissionRate = 0;
    setup(p);
    world.WakeTree(o);
    return p;
  }
  void RunSeconds(double seconds) {
    // Rounding keeps a product that lands just under a whole number from losing a frame: 0.3 s is
    // 18 frames, 2.5 s is 150.
    for (int i = 0, n = int(std::lround(seconds * 60)); i < n; ++i) world.Frame();
  }
};

// The empty first frame is used up here; otherwise the first RunSeconds of a test would come up
// one frame short.
struct ParticleSystemTest : ::testing::Test, ParticleWorld {
  void SetUp() override { world.Frame(); }  // the first frame lasts no time
};

// Angle in the XY plane from -180 to 180: 0 points along +x and 90 straight up. The z part is
// ignored.
float DegreesOf(Vec3 v) { return std::atan2(v.y, v.x) * 180.0f / 3.14159265f; }

}  // namespace

TEST_F(ParticleSystemTest, EmitsTheBurstThenAtItsRate) {
  struct Case {
    const char* what;
    int burst;
    float rate, duration;
    bool loop;
    int maxParticles;
    std::vector<std::pair<double, int>> counts;  // seconds since play, live particles
  };
  // Worked counts: 5 + 10 * 2.5 = 30 for the first case; a burst of 3 at 0, 1 and 2 s gives 9 by
  // 2.5 s; the single cycle ends at 2 + 10 * 1 = 12 and stays there; the capped one would reach 15
  // after a second but is held at 8.
  const Case cases[] = {
      {"burst then 10 a second", 5, 10, 100, true, 100, {{0, 5}, {1, 15}, {2.5, 30}}},
      {"burst again each cycle", 3, 0, 1, true, 100, {{0, 3}, {0.5, 3}, {1.5, 6}, {2.5, 9}}},
      {"one cycle only", 2, 10, 1, false, 100, {{0.5, 7}, {1, 12}, {3, 12}}},
      {"capped", 5, 10, 100, true, 8, {{0, 5}, {0.2, 7}, {1, 8}, {3, 8}}},
  };
  for (const Case& c : cases) {
    ParticleSystem& p = Make([&](ParticleSystem& s) {
      s.burstCount = c.burst;
      s.emissionRate = c.rate;
      s.duration = c.duration;
      s.loop = c.loop;
      s.maxParticles = c.maxParticles;
    });
    double now = 0;
    for (auto [at, count] : c.counts) {
      // Times in the table count from the start of play, so only the difference from the last
      // check is run.
      RunSeconds(at - now);
      now = at;
      EXPECT_EQ(p.ParticleCount(), count) << c.what << " at " << at << " s";
    }
    world.Destroy(p.gameObject());
  }
}

// Emission ends at 1 s but the burst lives 1.5 s. At 1.2 s the system therefore still plays
// without emitting, and at 1.7 s the particles are gone and play has ended by itself.
TEST_F(ParticleSystemTest, NonLoopingSystemPlaysUntilItsLastParticleDies) {
  ParticleSystem& p = Make([](ParticleSystem& s) {
    s.burstCount = 4;
    s.duration = 1;
    s.loop = false;
    s.startLifetime = 1.5f;
  });
  RunSeconds(1.2);
  EXPECT_TRUE(p.IsPlaying());
  EXPECT_FALSE(p.IsEmitting());
  RunSeconds(0.5);
  EXPECT_EQ(p.ParticleCount(), 0);
  EXPECT_FALSE(p.IsPlaying());
}

TEST_F(ParticleSystemTest, EmissionSwitchStopsRateAndBurstButNotEmit) {
  ParticleSystem& p = Make([](ParticleSystem& s) {
    s.burstCount = 5;
    s.emissionRate = 10;
    s.SetEmission(false);
  });
  RunSeconds(1);
  EXPECT_EQ(p.ParticleCount(), 0);
  EXPECT_TRUE(p.IsPlaying());
  p.Emit(4);
  EXPECT_EQ(p.ParticleCount(), 4);
  p.SetEmission(true);
  RunSeconds(0.5);
  // 4 from Emit plus 10 * 0.5 from the rate. Switching emission back on neither fires the burst of
  // 5 that was held back nor makes up for the silent second.
  EXPECT_EQ(p.ParticleCount(), 9);
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishPauseFreezesClearEmpties) {
  // One fixed speed and no spread make the motion exact: each particle climbs 2 units a second.
  auto steady = [](ParticleSystem& s) {
    s.emissionRate = 10;
    s.startLifetime = 1;
    s.spreadAngle = 0;
    s.startSpeedMin = s.startSpeedMax = 2;
  };

  // Stop: no new particles; the live ones fly on and die at their lifetime.
  ParticleSystem& stopped = Make(steady);
  RunSeconds(0.5);
  ASSERT_EQ(stopped.ParticleCount(), 5);
  stopped.Stop();
  EXPECT_FALSE(stopped.IsPlaying());
  const float firstY = stopped.Particles().front().position.y;
  // The oldest particle is now about 0.8 s old, under its 1 s lifetime, so all five remain and
  // have risen 2 * 0.3 = 0.6.
  RunSeconds(0.3);
  EXPECT_EQ(stopped.ParticleCount(), 5);
  EXPECT_NEAR(stopped.Particles().front().position.y, firstY + 0.6f, 1e-3f);
  RunSeconds(1);
  EXPECT_EQ(stopped.ParticleCount(), 0);

  // Pause: nothing ages, moves or is emitted; Play resumes the same cycle.
  ParticleSystem& paused = Make(steady);
  RunSeconds(0.5);
  paused.Pause();
  EXPECT_TRUE(paused.IsPaused());
  EXPECT_FALSE(paused.IsPlaying());
  // A copy, not a reference, so the later comparison is with the moment of pausing.
  const std::vector<ParticleSystem::Particle> before = paused.Particles();
  RunSeconds(2);
  ASSERT_EQ(paused.ParticleCount(), 5);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(paused.Particles()[i].position, before[i].position);
    EXPECT_EQ(paused.Particles()[i].age, before[i].age);
  }
  paused.Play();
  EXPECT_TRUE(paused.IsPlaying());
  RunSeconds(0.3);
  EXPECT_EQ(paused.ParticleCount(), 8);  // none old enough to die yet, three new
  // 0.5 s before the pause plus 0.3 s after it; the two paused seconds do not count.
  EXPECT_NEAR(paused.CycleTime(), 0.8f, 1e-3f);

  // Clear: the live particles go at once; a playing system goes on emitting.
  ParticleSystem& cleared = Make(steady);
  RunSeconds(0.5);
  cleared.Clear();
  EXPECT_EQ(cleared.ParticleCount(), 0);
  EXPECT_TRUE(cleared.IsPlaying());
  RunSeconds(0.5);
  EXPECT_EQ(cleared.ParticleCount(), 5);
}

TEST(ParticleSystemDeterminism, SameSeedSameParticlesWithinTheirRanges) {
  // Each run has its own world, seeded before its first frame and before the emitter exists, so no
  // earlier random draw can shift the sequence. The particles are returned by value and outlive
  // that world.
  auto run = [](std::uint64_t seed) {
    ParticleWorld w;
    w.world.random.Seed(seed);
    w.world.Frame();
    ParticleSystem& p = w.Make([](ParticleSystem& s) {
      s.burstCount = 10;
      s.emissionRate = 20;
      s.direction = 90;
      s.spreadAngle = 90;
      s.startSpeedMin = 1;
      s.startSpeedMax = 3;
      s.radius = 0.5f;
    });
    w.RunSeconds(1);
    return p.Particles();
  };
  const auto a = run(7), b = run(7), c = run(8);
  // A burst of 10 plus 20 a second for one second.
  ASSERT_EQ(a.size(), 30u);
  ASSERT_EQ(b.size(), a.size());
  bool allSame = true, anyDifferent = false;
  for (size_t i = 0; i < a.size(); ++i) {
    allSame = allSame && a[i].position == b[i].position && a[i].velocity == b[i].velocity;
    anyDifferent = anyDifferent || !(a[i].velocity == c[i].velocity);
    const float angle = DegreesOf(a[i].velocity), speed = a[i].velocity.Length();
    // The spread is the full width of the fan, centred on the direction: 90 - 45 to 90 + 45
    // degrees.
    EXPECT_GE(angle, 45 - 1e-3f);
    EXPECT_LE(angle, 135 + 1e-3f);
    EXPECT_GE(speed, 1 - 1e-4f);
    EXPECT_LE(speed, 3 + 1e-4f);
  }
  EXPECT_TRUE(allSame);
  EXPECT_TRUE(anyDifferent);
  // The burst starts within the radius of the emitter.
  for (size_t i = 0; i < 10; ++i) EXPECT_LE((a[i].position - a[i].velocity * 1.0f).Length(), 0.5f + 1e-3f);
}

TEST_F(ParticleSystemTest, DrawsEachParticleGrowingAndFadingOverItsLife) {
  world.CreateObject("Cam").AddComponent<Camera>();
  ParticleSystem& p = Make(
      [](ParticleSystem& s) {
        // Without play on awake, the two particles from Emit are the only ones, and they still age
        // and fall although the system was never played.
        s.playOnAwake = false;
        s.sprite = "blob/A";
        s.startLifetime = 1;
        s.startSpeedMin = s.startSpeedMax = 0;
        s.startSize = 1;
        s.endSize = 0;
        s.startColor = {1, 0.5f, 0, 1};
        s.endAlpha = 0;
        s.gravity = -10;
        s.orderInLayer = 3;
      },
      {2, 3, 4});
  p.Emit(2);
  RunSeconds(0.5);
  // Dropping the calls of the first 30 frames leaves the sprites of one frame to count.
  backend.Clear();
  world.Frame();  // 31/60 s old
  const float k = 31.0f / 60;
  int drawn = 0;
  for (const auto& call : backend.Calls()) {
    if (call.kind != RecordingRenderBackend::Kind::Sprite) continue;
    ++drawn;
    EXPECT_EQ(call.name, "blob/A");
    // Size and alpha both run linearly from 1 to 0 over the 1 s life, so at 31/60 s each is about
    // 0.483. Green stays at 0.5, since fading touches alpha alone.
    EXPECT_NEAR(call.width, 1 - k, 1e-3f);
    EXPECT_NEAR(call.height, 1 - k, 1e-3f);
    EXPECT_NEAR(call.color.a, 1 - k, 1e-3f);
    EXPECT_FLOAT_EQ(call.color.g, 0.5f);
    EXPECT_NEAR(call.position.x, 2, 1e-4f);
    // The fall is about 1.33 units, which puts y near 1.67. The loose bound leaves room for the
    // difference between stepped motion and the formula.
    EXPECT_LT(call.position.y, 3 - 1);  // falling: about 3 - 10 k^2 / 2
    EXPECT_FLOAT_EQ(call.position.z, 4);
  }
  EXPECT_EQ(drawn, 2);
  EXPECT_NEAR(p.Particles().front().velocity.y, -10 * k, 1e-3f);
  EXPECT_EQ(p.Key().order, 3);

  // An inactive system is not drawn.
  p.gameObject().SetActive(false);
  backend.Clear();
  world.Frame();
  for (const auto& call : backend.Calls()) EXPECT_NE(call.kind, RecordingRenderBackend::Kind::Sprite);
}

TEST_F(ParticleSystemTest, LocalSpaceParticlesFollowTheEmitterWorldSpaceOnesStay) {
  world.CreateObject("Cam").AddComponent<Camera>();
  auto still = [](bool world) {
    // The flag is captured by value because the returned lambda outlives this call. Here `world`
    // is the bool parameter, which hides the fixture's World.
    return [world](ParticleSystem& s) {
      s.playOnAwake = false;
      s.sprite = "blob/A";
      s.startSpeedMin = s.startSpeedMax = 0;
      s.worldSpace = world;
    };
  };
  ParticleSystem& inWorld = Make(still(true), {1, 0, 0});
  ParticleSystem& inLocal = Make(still(false), {1, 0, 0});
  inWorld.Emit(1);
  inLocal.Emit(1);
  // Both emitters move after emitting at x = 1, so the drawn x tells whether a particle kept its
  // place or its offset from the emitter.
  inWorld.transform().SetPosition({5, 0, 0});
  inLocal.transform().SetPosition({5, 0, 0});
  backend.Clear();
  world.Frame();
  std::vector<float> xs;
  for (const auto& call : backend.Calls())
    if (call.kind == RecordingRenderBackend::Kind::Sprite) xs.push_back(call.position.x);
  // The checks below rely on sprites being recorded in the order the emitters were made, world
  // space first.
  ASSERT_EQ(xs.size(), 2u);
  EXPECT_NEAR(xs[0], 1, 1e-4f);  // left where it was emitted
  EXPECT_NEAR(xs[1], 5, 1e-4f);  // carried along
}

TEST_F(ParticleSystemTest, MissingSpriteIsADataError) {
  // The error comes out of Make itself, so a bad sprite name is refused before the emitter gets a
  // frame.
  EXPECT_THROW(Make([](ParticleSystem& s) { s.sprite = "blob/Nope"; }), DataError);
}
