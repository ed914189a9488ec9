#pragma once
#include <cstdint>

namespace engine {

class Input;

// Something that feeds an Input once per frame: SDL events in a window, a
// script of touches headless, a replay.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Poll(Input& input, std::uint64_t frame) = 0;
};

}  // namespace engine
