#pragma once
#include <memory>

namespace engine {

class GameObject;

// A handle to a scene object that cannot dangle: once the object is destroyed
// Get() gives nullptr at once, even before its memory is released at the end
// of the frame.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(GameObject* object);  // NOLINT: a handle is made from any live object
  GameObject* Get() const;
  GameObject* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return Get() == o.Get(); }
  bool operator==(const GameObject* o) const { return Get() == o; }
  void Reset() { ptr_.reset(); raw_ = nullptr; }

 private:
  std::weak_ptr<GameObject> ptr_;
  GameObject* raw_ = nullptr;  // valid while ptr_ has not expired (all on the main thread)
};

// A handle to a component, valid exactly as long as its object is.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* component);  // NOLINT
  T* Get() const { return owner_.Get() ? component_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  GameObject* Object() const { return owner_.Get(); }

 private:
  ObjectRef owner_;
  T* component_ = nullptr;  // owned by its object; only handed out while the object lives
};

}  // namespace engine

#include "engine/core/Component.h"

template <class T>
engine::Ref<T>::Ref(T* component) {
  if (component) {
    owner_ = ObjectRef(&static_cast<Component*>(component)->gameObject());
    component_ = component;
  }
}
