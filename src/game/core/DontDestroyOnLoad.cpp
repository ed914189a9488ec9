/*
 * Hands its object to the world to be kept across scene loads, once at Awake, if the flag is set.
 */
#include "game/core/DontDestroyOnLoad.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game {

void DontDestroyOnLoad::Fields(engine::FieldVisitor& visitor) { visitor.Field("dontDestroyOnLoad", dontDestroyOnLoad); }

void DontDestroyOnLoad::Awake() {
  if (dontDestroyOnLoad) world().DontDestroyOnLoad(gameObject());
}

}  // namespace game
