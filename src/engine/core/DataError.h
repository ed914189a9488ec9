#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Bad shipped or user data: a malformed file, an unknown prefab or component,
// a field of the wrong type, a missing asset. The message is one line that names
// the file and the place ("assets/scenes/Menu.json: objects[3].components[0]: ...").
// The runner prints it and exits non-zero; nothing carries on with a silent default.
class DataError : public std::runtime_error {
 public:
  DataError(const std::string& file, const std::string& place, const std::string& what)
      : std::runtime_error(file + (place.empty() ? "" : ": " + place) + ": " + what) {}
  explicit DataError(const std::string& line) : std::runtime_error(line) {}
};

}  // namespace engine
