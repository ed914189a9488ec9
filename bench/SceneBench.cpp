// Whole-world frame costs on the virtual clock: an empty world, and a level-sized
// scene of static terrain with bodies running and jumping across it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

constexpr int kStaticBoxes = 500;
constexpr int kRunners = 50;
constexpr float kRunSpeed = 20;        // units/s, the hero's
constexpr float kJumpImpulse = 160;    // on mass 10
constexpr int kStepsBetweenJumps = 45;
constexpr float kRunRange = 12;        // units either side of a runner's start

// Runs back and forth like the hero and jumps now and then, so contacts keep changing.
struct Runner : Behaviour {
  float homeX = 0;
  float direction = 1;
  int steps = 0;
  Rigidbody* body = nullptr;
  std::string_view TypeName() const override { return "Runner"; }
  void Start() override { body = gameObject().GetComponent<Rigidbody>(); }
  void FixedUpdate() override {
    float x = transform().Position().x;
    if (x > homeX + kRunRange) direction = -1;
    if (x < homeX - kRunRange) direction = 1;
    Vec3 v = body->Velocity();
    body->SetVelocity({direction * kRunSpeed, v.y});
    if (++steps % kStepsBetweenJumps == 0) body->AddImpulse({0, kJumpImpulse});
  }
};

ProjectSettings BenchSettings() {
  ProjectSettings s;
  s.layers = {"Default", "Terrain"};
  s.gravityY = -100;
  return s;
}

struct Scene {
  VirtualClock clock;
  ComponentRegistry registry;
  World world{Services{&clock}, BenchSettings(), registry};
};

void BuildLevel(World& world) {
  // A floor of unit tiles with a platform tile above every other one: 500 static boxes.
  for (int i = 0; i < kStaticBoxes; ++i) {
    GameObject& tile = world.CreateObject("Tile" + std::to_string(i));
    tile.tag = "Terrain";
    tile.SetLayer(1);
    int column = i / 2;
    bool floor = i % 2 == 0;
    tile.transform().SetPosition({float(column), floor ? -0.5f : 4.0f + float(column % 3)});
    tile.AddComponent<BoxCollider>().size = {1, floor ? 1.0f : 0.5f, 1};
  }
  for (int i = 0; i < kRunners; ++i) {
    GameObject& o = world.CreateObject("Runner" + std::to_string(i));
    float x = 10.0f + float(i) * 4.6f;
    o.transform().SetPosition({x, 1});
    if (i % 2) o.AddComponent<SphereCollider>().radius = 0.5f;
    else o.AddComponent<BoxCollider>();
    auto& rb = o.AddComponent<Rigidbody>();
    rb.mass = 10;
    rb.freezeRotation = i % 2 == 0;
    o.AddComponent<Runner>().homeX = x;
  }
}

void BM_EmptyFrame(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 10; ++i) scene.world.Frame();
  for (auto _ : state) scene.world.Frame();
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyFrame);

void BM_LevelFrame500Static50Moving(benchmark::State& state) {
  Scene scene;
  BuildLevel(scene.world);
  for (int i = 0; i < 120; ++i) scene.world.Frame();  // bodies made, landed and running
  for (auto _ : state) scene.world.Frame();
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["touching"] = double(scene.world.Physics().TouchingPairCount());
}
BENCHMARK(BM_LevelFrame500Static50Moving);

}  // namespace
