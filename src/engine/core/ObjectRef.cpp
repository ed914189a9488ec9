#include "engine/core/ObjectRef.h"

#include "engine/core/GameObject.h"

namespace engine {

ObjectRef::ObjectRef(GameObject* object) {
  if (object) {
    ptr_ = object->weak_from_this();
    raw_ = object;
  }
}

GameObject* ObjectRef::Get() const {
  // The world keeps every object alive until the end of the frame in which it
  // was destroyed, so the raw pointer stays valid for the caller's frame.
  // expired() is one atomic read; lock() would cost two atomic updates, and
  // handles are read many times a frame.
  if (ptr_.expired()) return nullptr;
  return raw_->IsDestroyed() ? nullptr : raw_;
}

}  // namespace engine
