#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

// Writes every contact it hears as "<receiver> <enter|exit|hit> <other> via <own collider's object>".
struct ContactLog : Behaviour {
  std::vector<std::string>* log = nullptr;
  std::function<void(const Contact&)> onEnter;  // runs after logging a trigger enter
  Contact lastHit;
  std::string_view TypeName() const override { return "ContactLog"; }
  void Write(const char* what, const Contact& c) {
    log->push_back(gameObject().name + " " + what + " " + c.otherObject->name + " via " +
                   c.collider->gameObject().name);
  }
  void OnTriggerEnter(const Contact& c) override {
    Write("enter", c);
    if (onEnter) onEnter(c);
  }
  void OnTriggerExit(const Contact& c) override { Write("exit", c); }
  void OnCollisionEnter(const Contact& c) override {
    Write("hit", c);
    lastHit = c;
  }
};

// Layers: Default 0, Terrain 1, Sensor 2 (meets only Terrain), Ghost 3 (meets nothing).
inline ProjectSettings TestSettings() {
  ProjectSettings s;
  s.layers = {"Default", "Terrain", "Sensor", "Ghost"};
  s.gravityY = -100;
  for (int i = 0; i < ProjectSettings::kMaxLayers; ++i) {
    s.SetLayersMeet(2, i, i == 1);
    s.SetLayersMeet(3, i, false);
  }
  return s;
}

struct PhysicsFixture : ::testing::Test {
  std::unique_ptr<VirtualClock> clock;
  ComponentRegistry registry;
  std::unique_ptr<World> world;
  std::vector<std::string> log;

  PhysicsFixture() { NewWorld(); }

  void NewWorld(ProjectSettings settings = TestSettings()) {
    world.reset();
    log.clear();
    clock = std::make_unique<VirtualClock>();
    world = std::make_unique<World>(Services{clock.get()}, std::move(settings), registry);
    // The first frame has no duration and so no physics step. The world's float
    // step is a hair longer than the clock's 1/60 s, so one early frame misses its
    // step; after these three frames every frame takes exactly one step.
    Frames(3);
  }

  // Frames of 1/60 s: one physics step each.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame();
  }

  GameObject& Object(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
    GameObject& o = world->CreateObject(name, parent ? &parent->transform() : nullptr);
    if (parent) o.transform().SetLocalPosition(position);
    else o.transform().SetPosition(position);
    o.AddComponent<ContactLog>().log = &log;
    return o;
  }
  BoxCollider& Box(GameObject& o, Vec3 size, bool trigger = false) {
    auto& c = o.AddComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
  }
  // A static box, tagged and layered like terrain unless told otherwise.
  GameObject& Ground(const std::string& name, Vec3 position, Vec3 size, int layer = 1) {
    GameObject& o = Object(name, position);
    o.tag = "Terrain";
    o.SetLayer(layer);
    Box(o, size);
    return o;
  }
  Rigidbody& Body(GameObject& o, float mass = 1) {
    auto& rb = o.AddComponent<Rigidbody>();
    rb.mass = mass;
    return rb;
  }

  size_t Count(const std::string& line) const { return size_t(std::count(log.begin(), log.end(), line)); }
  std::string Joined() const {
    std::string s;
    for (auto& l : log) s += l + "\n";
    return s;
  }
};

}  // namespace physics_test
