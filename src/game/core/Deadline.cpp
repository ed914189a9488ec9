#include "game/core/Deadline.h"

// Deadline is a value type: its operations are in its header.
