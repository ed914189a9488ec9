#include "engine/core/AppName.h"

#include <cstdlib>

namespace engine {

std::string AppName::Environment(std::string_view name) const {
  if (environmentPrefix.empty()) return "";
  const char* value = std::getenv((environmentPrefix + std::string(name)).c_str());
  return value ? value : "";
}

}  // namespace engine
