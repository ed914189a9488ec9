#include "game/core/LevelObject.h"

namespace game {

void LevelObject::SetPause(bool /*state*/) {}
void LevelObject::FixTimes(float /*increment*/) {}
void LevelObject::Reset() {}

}  // namespace game
