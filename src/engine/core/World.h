#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameTime.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/core/Services.h"
#include "engine/core/Vec3.h"

namespace engine {

class Behaviour;
class ComponentRegistry;
class GameObject;
class Input;
class PhysicsWorld;
class PrefabRef;
class RenderSystem;
class SceneLoader;
class Transform;

// One running game: its objects, clocks, physics, drawing and the frame loop.
//
// A frame: read input -> Start of components not yet started -> zero or more
// fixed steps (FixedUpdate of every component, physics step, contact reports)
// -> Update, LateUpdate -> due timed calls -> draw -> release of what was
// destroyed during the frame -> a requested scene load.
class World {
 public:
  World(Services services, ProjectSettings settings, const ComponentRegistry& registry);
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // --- objects ---
  // A new, awake, active root object (or child of parent).
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // For loaders: an object that does not wake until WakeTree on its root, so
  // fields and references can be set first and every Awake of a file runs
  // before any Start.
  GameObject& CreateDormantObject(std::string name);
  void WakeTree(GameObject& root);
  // Creates a template by name (assets/prefabs/NAME.json) at a world pose.
  // Throws DataError for an unknown template.
  GameObject& Instantiate(const PrefabRef& prefab, Vec3 position, Quat rotation, Transform* parent = nullptr);
  // The object and its descendants leave every lookup at once and are freed at
  // the end of the frame. Destroying twice is harmless.
  void Destroy(GameObject& object);
  void Destroy(GameObject& object, float seconds);  // later, in game time
  // Keeps the object's root across scene loads.
  void DontDestroyOnLoad(GameObject& object);

  // Active objects with this tag, in creation order.
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* FindWithTag(std::string_view tag) const;
  // Active object by name (first in creation order).
  GameObject* Find(std::string_view name) const;
  template <class T>
  T* FindObjectOfType() const;
  // Every object not yet destroyed, in creation order (active or not).
  std::vector<GameObject*> AllObjects() const;
  size_t ObjectCount() const { return objects_.size(); }
  // Counts every change of an object's parent and every component added, so
  // what was found up an object's parent chain holds until it moves on.
  std::uint64_t StructureChanges() const { return structureChanges_; }

  // --- scenes ---
  // Replaces every object not kept across loads, at the end of this frame.
  void LoadScene(std::string name);
  // Loads at once (for the runner's first scene and for tests).
  void LoadSceneNow(const std::string& name);
  const std::string& SceneName() const { return sceneName_; }
  void SetSceneLoader(SceneLoader* loader) { loader_ = loader; }
  SceneLoader* Loader() const { return loader_; }

  // --- the loop ---
  void Frame();
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // --- timed calls (Behaviour::Invoke wraps these) ---
  void Invoke(Behaviour& owner, std::string name, float seconds, std::function<void()> call);
  void CancelInvoke(const Behaviour& owner, const std::string* name);
  bool IsInvoking(const Behaviour& owner, const std::string& name) const;

  // --- parsed assets shared by every component of this world ---
  // The asset under `key` ("anim/Actor"), made by `load` the first time it is asked for.
  template <class T, class Load>
  std::shared_ptr<const T> SharedAsset(const std::string& key, Load&& load) {
    auto it = assets_.find(key);
    if (it != assets_.end()) return std::static_pointer_cast<const T>(it->second);
    std::shared_ptr<const T> asset = std::make_shared<const T>(load());
    assets_.emplace(key, asset);
    return asset;
  }

  // --- services and systems ---
  GameTime time;
  Random random;
  const ProjectSettings& Settings() const { return settings_; }
  const Services& GetServices() const { return services_; }
  const ComponentRegistry& Registry() const { return registry_; }
  Input& GetInput() { return *input_; }
  const Input& GetInput() const { return *input_; }
  PhysicsWorld& Physics() { return *physics_; }
  RenderSystem& Render() { return *render_; }

 private:
  friend class GameObject;
  struct TimedCall {
    ObjectRef owner;
    const Behaviour* behaviour;
    std::string name;
    double dueTime;
    std::uint64_t order;
    std::function<void()> call;
  };

  GameObject& NewObject(std::string name, bool awake);
  void RegisterBehaviour(Behaviour& b) { behaviours_.push_back(&b); }
  void StartPending();
  void FixedStep();
  void RunDueCalls();
  void ReleaseDestroyed();
  void ReplaceScene(const std::string& name);

  Services services_;
  ProjectSettings settings_;
  const ComponentRegistry& registry_;
  SceneLoader* loader_ = nullptr;
  std::unique_ptr<Input> input_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<RenderSystem> render_;

  std::vector<std::shared_ptr<GameObject>> objects_;  // creation order; owns every object
  std::vector<Behaviour*> behaviours_;                // creation order; pruned at release
  std::vector<TimedCall> calls_;
  std::unordered_map<std::string, std::shared_ptr<const void>> assets_;
  std::uint64_t callOrder_ = 0;
  std::uint64_t structureChanges_ = 0;
  bool anyDestroyed_ = false;
  double clockLast_ = -1;
  double gameClock_ = 0;
  double sceneClock_ = 0;
  bool sceneStarting_ = true;  // the next frame is the current scene's first
  double fixedAccumulator_ = 0;
  std::string sceneName_;
  std::string pendingScene_;
  bool quitRequested_ = false;
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
T* engine::World::FindObjectOfType() const {
  for (auto& o : objects_)
    if (!o->IsDestroyed() && o->ActiveInHierarchy())
      if (auto* c = o->GetComponent<T>()) return c;
  return nullptr;
}
