#include "engine/core/ObjectRef.h"

#include "engine/core/GameObject.h"

namespace engine {

ObjectRef::ObjectRef(GameObject* object) {
  if (object) ptr_ = object->weak_from_this();
}

GameObject* ObjectRef::Get() const {
  // The world keeps every object alive until the end of the frame in which it
  // was destroyed, so the raw pointer stays valid for the caller's frame.
  if (ptr_.expired()) return nullptr;
  GameObject* o = ptr_.lock().get();
  return o && !o->IsDestroyed() ? o : nullptr;
}

}  // namespace engine
