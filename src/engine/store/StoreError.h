#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// The persistent store could not do what was asked (folder not creatable, disk
// full, read-only file, database unusable). Thrown so that a failed write is never
// taken for a saved one; the message is the same single line that was logged.
class StoreError : public std::runtime_error {
 public:
  explicit StoreError(const std::string& line) : std::runtime_error(line) {}
};

}  // namespace engine
