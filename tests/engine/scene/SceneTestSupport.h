#pragma once
// Small components and a world for the scene loader's tests. The stand-ins for
// BoxCollider and SpriteRenderer carry the field names the loader relies on, so
// these tests do not depend on physics or drawing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/World.h"
#include "engine/scene/ProjectSettingsLoader.h"
#include "support/EngineStack.h"

namespace scene_test {

using namespace engine;

inline std::vector<std::string>* probeLog = nullptr;

// Every kind of field, and a log of Awake (with whether its target was already set) and Start.
struct Probe : Behaviour {
  enum class Mode { idle, patrol, chase };
  ObjectRef target;
  std::vector<ObjectRef> targets;
  float speed = 0;
  int count = 0;
  bool flag = false;
  std::string label;
  Mode mode = Mode::idle;
  Vec3 offset;
  Color tint;
  PrefabRef spawn;
  std::vector<float> weights;
  std::vector<std::string> names;
  Quat turn;

  std::string_view TypeName() const override { return "Probe"; }
  void Fields(FieldVisitor& v) override {
    v.Field("target", target);
    v.Field("targets", targets);
    v.Field("speed", speed);
    v.Field("count", count);
    v.Field("flag", flag);
    v.Field("label", label);
    v.Enum("mode", mode, {"idle", "patrol", "chase"});
    v.Field("offset", offset);
    v.Field("tint", tint);
    v.Field("spawn", spawn);
    v.Field("weights", weights);
    v.Field("names", names);
    v.Field("turn", turn);
  }
  void Awake() override {
    if (probeLog) probeLog->push_back(gameObject().name + ".Awake" + (target ? "+target" : ""));
  }
  void Start() override {
    if (probeLog) probeLog->push_back(gameObject().name + ".Start");
  }
};

struct Linker : Behaviour {
  ObjectRef linkedTeleport;
  std::string_view TypeName() const override { return "Linker"; }
  void Fields(FieldVisitor& v) override { v.Field("linkedTeleport", linkedTeleport); }
};

struct StandInBoxCollider : Component {
  Vec3 size{1, 1, 1};
  Vec3 center;
  bool isTrigger = false;
  std::string_view TypeName() const override { return "BoxCollider"; }
  void Fields(FieldVisitor& v) override {
    v.Field("size", size);
    v.Field("center", center);
    v.Field("isTrigger", isTrigger);
  }
};

struct StandInSpriteRenderer : Component {
  std::string sprite;
  Vec3 size{1, 1, 0};
  bool flipX = false, flipY = false;
  std::string sortingLayer = "Default";
  std::string_view TypeName() const override { return "SpriteRenderer"; }
  void Fields(FieldVisitor& v) override {
    v.Field("sprite", sprite);
    v.Field("size", size);
    v.Field("flipX", flipX);
    v.Field("flipY", flipY);
    v.Field("sortingLayer", sortingLayer);
  }
};

struct StandInTerrainRenderer : Component {
  int width = 0, height = 0;
  std::string cells;
  std::string sortingLayer = "Default";
  std::string_view TypeName() const override { return "TerrainRenderer"; }
  void Fields(FieldVisitor& v) override {
    v.Field("width", width);
    v.Field("height", height);
    v.Field("cells", cells);
    v.Field("sortingLayer", sortingLayer);
  }
};

inline ComponentRegistry TestRegistry() {
  ComponentRegistry r;
  r.Register<Probe>("Probe");
  r.Register<Linker>("Linker");
  r.Register<StandInBoxCollider>("BoxCollider");
  r.Register<StandInSpriteRenderer>("SpriteRenderer");
  r.Register<StandInTerrainRenderer>("TerrainRenderer");
  return r;
}

inline std::filesystem::path FixtureRoot() { return std::filesystem::path(NUBBO_TEST_FIXTURES) / "scenes"; }

// The scene tests' engine parts: the fixture scenes (the first root that has a
// file wins) and their project settings, the components `components` registers
// (the stand-ins of TestRegistry when not given), no touches.
inline testsupport::EngineOptions SceneOptions(std::vector<std::filesystem::path> roots = {FixtureRoot()},
                                               std::function<void(ComponentRegistry&)> components = {}) {
  testsupport::EngineOptions options;
  options.roots = std::move(roots);
  options.components = components ? std::move(components) : [](ComponentRegistry& r) { r = TestRegistry(); };
  options.touches = false;
  return options;
}

// A headless world over tests/fixtures/scenes, with its project settings.
struct SceneFixture : ::testing::Test, testsupport::EngineStack {
  std::vector<std::string> log;

  SceneFixture() : EngineStack(SceneOptions()) { probeLog = &log; }
  ~SceneFixture() override { probeLog = nullptr; }

  GameObject& Named(const std::string& name) {
    GameObject* o = nullptr;
    for (GameObject* candidate : world.AllObjects())
      if (candidate->name == name) { o = candidate; break; }
    if (!o) throw std::runtime_error("no object named " + name);
    return *o;
  }
  std::vector<GameObject*> AllNamed(const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* o : world.AllObjects())
      if (o->name == name) out.push_back(o);
    return out;
  }
};

}  // namespace scene_test
