#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"

namespace engine {

struct Contact;

// Base of every game component. The world calls the hooks on the main thread:
//  - Awake: once, when the object is first active (for a loaded scene, every
//    Awake runs before any Start). Fields from data are already set.
//  - Start: once, at the beginning of the first frame in which the component is
//    active and enabled, before its first FixedUpdate or Update. Objects created
//    during a frame start in the next frame.
//  - FixedUpdate: every physics step, before the step.
//  - Update, then LateUpdate: every frame, after the physics steps and contacts.
//  - OnTriggerEnter/Exit, OnCollisionEnter: after each physics step, for contacts
//    of colliders on this object or on colliders whose body is on this object.
// Hooks may create, destroy, activate and move objects freely: destruction takes
// effect for lookups at once and frees memory at the end of the frame.
class Behaviour : public Component {
 public:
  virtual void Awake() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(const Contact&) {}
  virtual void OnTriggerExit(const Contact&) {}
  virtual void OnCollisionEnter(const Contact&) {}

  // Timed call in game time, cancelled if this object is destroyed first.
  void Invoke(std::string name, float seconds, std::function<void()> call);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  bool HasStarted() const { return started_; }

 protected:
  void OnAwake() override { Awake(); }

 private:
  friend class ComponentRegistry;
  friend class GameObject;
  friend class World;
  enum Hook : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
  // Made as a T, a behaviour is called only for the per-frame hooks T (or a base
  // between) declares: the world's loops skip the empty ones.
  template <class T>
  void KeepHooksOf() {
    using Empty = void (Behaviour::*)();
    hooks_ = std::uint8_t((std::is_same_v<decltype(&T::FixedUpdate), Empty> ? 0 : kFixedUpdate) |
                          (std::is_same_v<decltype(&T::Update), Empty> ? 0 : kUpdate) |
                          (std::is_same_v<decltype(&T::LateUpdate), Empty> ? 0 : kLateUpdate));
  }
  bool started_ = false;
  std::uint8_t hooks_ = kFixedUpdate | kUpdate | kLateUpdate;
};

}  // namespace engine
