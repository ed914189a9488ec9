#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Clock.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabRef.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

namespace {
// A frame longer than this (a stall, a debugger) is not simulated in full.
constexpr double kMaxFrameSeconds = 0.25;
}  // namespace

World::World(Services services, ProjectSettings settings, const ComponentRegistry& registry)
    : services_(services), settings_(std::move(settings)), registry_(registry),
      input_(std::make_unique<Input>()) {
  time.fixedDeltaTime = settings_.fixedDeltaTime;
  physics_ = std::make_unique<PhysicsWorld>(*this);
  render_ = std::make_unique<RenderSystem>(*this);
}

World::~World() {
  // Components leave their systems before the systems go.
  for (auto& o : objects_) o->MarkDestroyed();
  calls_.clear();
  behaviours_.clear();
  objects_.clear();
}

GameObject& World::NewObject(std::string name, bool awake) {
  auto object = std::make_shared<GameObject>(*this, std::move(name));
  objects_.push_back(object);
  if (awake) {
    object->awake_ = true;
    object->RefreshActivity();
  }
  return *object;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
  GameObject& o = NewObject(std::move(name), false);
  if (parent) o.transform().SetParent(parent, false);
  WakeTree(o);
  return o;
}

GameObject& World::CreateDormantObject(std::string name) { return NewObject(std::move(name), false); }

void World::WakeTree(GameObject& root) {
  root.Wake();
  root.RefreshActivity();
}

GameObject& World::Instantiate(const PrefabRef& prefab, Vec3 position, Quat rotation, Transform* parent) {
  if (!loader_) throw DataError("no scene loader to create template \"" + prefab.Name() + "\"");
  GameObject& o = loader_->Instantiate(*this, prefab, parent);
  o.transform().SetPosition(position);
  o.transform().SetRotation(rotation);
  WakeTree(o);
  return o;
}

void World::Destroy(GameObject& object) {
  if (object.IsDestroyed()) return;
  object.MarkDestroyed();
  anyDestroyed_ = true;
}

void World::Destroy(GameObject& object, float seconds) {
  ObjectRef ref(&object);
  calls_.push_back({ref, nullptr, "Destroy", gameClock_ + seconds, callOrder_++, [this, ref] {
                      if (GameObject* o = ref.Get()) Destroy(*o);
                    }});
}

void World::DontDestroyOnLoad(GameObject& object) { object.transform().Root()->gameObject().keepAcrossLoads_ = true; }

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (o->tag == tag && o->ActiveInHierarchy()) out.push_back(o.get());
  return out;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->tag == tag && o->ActiveInHierarchy()) return o.get();
  return nullptr;
}

GameObject* World::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name == name && o->ActiveInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (!o->IsDestroyed()) out.push_back(o.get());
  return out;
}

void World::LoadScene(std::string name) { pendingScene_ = std::move(name); }

void World::LoadSceneNow(const std::string& name) { ReplaceScene(name); }

void World::ReplaceScene(const std::string& name) {
  if (!loader_) throw DataError("no scene loader to load scene \"" + name + "\"");
  for (auto& o : objects_) {
    if (o->IsDestroyed() || o->transform().Parent()) continue;
    if (!o->keepAcrossLoads_) Destroy(*o);
  }
  // Timed calls of the old scene die with their objects; engine-level ones too.
  ReleaseDestroyed();
  sceneName_ = name;
  sceneStarting_ = true;
  loader_->LoadScene(*this, name);
}

void World::Invoke(Behaviour& owner, std::string name, float seconds, std::function<void()> call) {
  calls_.push_back({ObjectRef(&owner.gameObject()), &owner, std::move(name), gameClock_ + double(seconds),
                    callOrder_++, std::move(call)});
}

void World::CancelInvoke(const Behaviour& owner, const std::string* name) {
  std::erase_if(calls_, [&](const TimedCall& c) { return c.behaviour == &owner && (!name || c.name == *name); });
}

bool World::IsInvoking(const Behaviour& owner, const std::string& name) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const TimedCall& c) { return c.behaviour == &owner && c.name == name && c.owner; });
}

void World::Frame() {
  double now = services_.clock->Tick();
  double dt = clockLast_ < 0 ? 0.0 : std::clamp(now - clockLast_, 0.0, kMaxFrameSeconds);
  clockLast_ = now;
  // A scene's first frame takes no time, as the very first frame does: a scene
  // entered late in a session then steps, moves and times everything exactly
  // as one played first.
  if (sceneStarting_) {
    dt = 0;
    sceneClock_ = 0;
    fixedAccumulator_ = 0;
    sceneStarting_ = false;
  }
  gameClock_ += dt;
  sceneClock_ += dt;
  time.deltaTime = float(dt);
  time.time = float(gameClock_);
  time.sceneTime = float(sceneClock_);
  time.realtimeSinceStartup = now;

  input_->BeginFrame();
  if (services_.input) services_.input->Poll(*input_, time.frameCount);

  StartPending();

  const double step = settings_.fixedDeltaTime;
  // A frame that lasts one step (to within rounding: the step is a float, the
  // virtual clock's frame a double) counts as exactly one step, so the two
  // never drift apart and a headless frame always has its one physics step.
  fixedAccumulator_ += std::abs(dt - step) < step * 1e-4 ? step : dt;
  int steps = 0;
  // The small tolerance keeps a 1/60 frame from missing its 1/60 step to rounding.
  while (fixedAccumulator_ + 1e-9 >= step && steps < settings_.maxFixedStepsPerFrame) {
    FixedStep();
    fixedAccumulator_ -= step;
    ++steps;
  }
  if (steps == settings_.maxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, step);

  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b->started_ && (b->hooks_ & Behaviour::kUpdate) && b->IsActiveAndEnabled()) b->Update();
  }
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b->started_ && (b->hooks_ & Behaviour::kLateUpdate) && b->IsActiveAndEnabled()) b->LateUpdate();
  }

  RunDueCalls();

  if (services_.renderer) render_->Draw(*services_.renderer);

  ReleaseDestroyed();
  ++time.frameCount;

  if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    ReplaceScene(name);
  }
}

void World::StartPending() {
  // Index loop: a Start may create objects; those start next frame.
  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (!b->started_ && b->IsActiveAndEnabled()) {
      b->started_ = true;
      b->Start();
    }
  }
}

void World::FixedStep() {
  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b->started_ && (b->hooks_ & Behaviour::kFixedUpdate) && b->IsActiveAndEnabled()) b->FixedUpdate();
  }
  physics_->Step(settings_.fixedDeltaTime);
  physics_->DeliverContacts();
}

void World::RunDueCalls() {
  if (calls_.empty()) return;
  // Calls due now run in due order; calls they add wait for a later frame.
  std::vector<TimedCall> due;
  for (auto it = calls_.begin(); it != calls_.end();) {
    if (it->dueTime <= gameClock_ + 1e-9) {
      due.push_back(std::move(*it));
      it = calls_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const TimedCall& a, const TimedCall& b) {
    return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.order < b.order;
  });
  for (auto& c : due)
    if (c.owner) c.call();
}

void World::ReleaseDestroyed() {
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  std::erase_if(calls_, [](const TimedCall& c) { return !c.owner; });
  std::erase_if(behaviours_, [](Behaviour* b) { return b->gameObject().IsDestroyed(); });
  // Keep the objects alive until every one of them is unlinked.
  std::vector<std::shared_ptr<GameObject>> released;
  std::erase_if(objects_, [&](std::shared_ptr<GameObject>& o) {
    if (!o->IsDestroyed()) return false;
    released.push_back(std::move(o));
    return true;
  });
  for (auto& o : released) {
    Transform* p = o->transform_.parent_;
    if (p && !p->gameObject().IsDestroyed()) p->DetachChild(&o->transform_);
  }
  // Survivors whose parent went (re-parented during the frame) become roots.
  for (auto& o : objects_) {
    Transform* p = o->transform().Parent();
    if (p && p->gameObject().IsDestroyed()) {
      o->transform_.parent_ = nullptr;
      o->transform_.ForgetPose();
      ++structureChanges_;
    }
  }
  for (auto& o : released) {
    o->transform_.parent_ = nullptr;
    o->transform_.children_.clear();
  }
  released.clear();
}

}  // namespace engine
