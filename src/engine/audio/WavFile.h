#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Reads what the engine needs from a RIFF WAVE file's header without decoding it.
class WavFile {
 public:
  // Seconds of sound in the file (data bytes / bytes per second). A file that is
  // not a readable WAVE file is a DataError naming it.
  static float Duration(const std::filesystem::path& file);
};

}  // namespace engine
