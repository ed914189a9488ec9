#pragma once
#include <string>

namespace engine {

class World;

// The state of every object of a world as JSON text: roots in creation order,
// each with name, tag, layer (by name), active flag, local transform, its
// components (type, enabled flag, every field from Fields()) and children.
// Floats are written exactly, so two headless runs that end in the same state
// give the same text, byte for byte; the runner prints it at the end.
class WorldStateDump {
 public:
  // indent < 0: one line; otherwise pretty-printed with that indent.
  static std::string Write(const World& world, int indent = -1);
};

}  // namespace engine
