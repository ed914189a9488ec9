#pragma once
#include <string_view>

namespace engine {

class FieldVisitor;
class GameObject;
class Transform;
class World;

// Anything attached to a scene object. Engine components (bodies, colliders,
// renderers, ...) and game behaviours alike.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // The name data uses for this kind of component ("BoxCollider", "SawBladeManager").
  virtual std::string_view TypeName() const = 0;
  // Lists the fields that scene data may set. Called by the loader before Awake.
  virtual void Fields(FieldVisitor&) {}

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const { return enabled_ && ownerActive_ && *ownerActive_; }

 protected:
  // Engine hooks, in call order. OnAwake: the object became active for the first
  // time (fields are set, siblings exist). OnActivation: the component starts or
  // stops taking part (enabled flag or object activity changed). OnDestroyed: the
  // object was destroyed; it leaves every system at once.
  virtual void OnAwake() {}
  virtual void OnActivation(bool /*active*/) {}
  virtual void OnDestroyed() {}

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;  // the object owns this component
  const bool* ownerActive_ = nullptr;  // the owner's activity in the hierarchy: read every frame for every behaviour
  bool enabled_ = true;
  bool awoken_ = false;
  bool participating_ = false;   // last state passed to OnActivation
  void UpdateParticipation();
};

}  // namespace engine
