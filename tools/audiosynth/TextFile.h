#pragma once
#include <filesystem>
#include <string>

namespace audiosynth {

class TextFile {
 public:
  // The whole file; throws std::runtime_error "<file>: cannot be read".
  static std::string Read(const std::filesystem::path& file);
};

}  // namespace audiosynth
