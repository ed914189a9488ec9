#include "game/core/LevelHero.h"

// LevelHero is an interface: its operations belong to the hero.
