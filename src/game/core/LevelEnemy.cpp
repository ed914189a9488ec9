#include "game/core/LevelEnemy.h"

// LevelEnemy is an interface: its operations belong to the enemies.
