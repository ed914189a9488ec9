#pragma once
#include <filesystem>
#include <string>

#include "AudioBuffer.h"

namespace audiosynth {

// Writes a clip as Ogg Vorbis at 44.1 kHz, the way the game ships and plays
// its sounds: about a tenth of the WAV's size, with no audible change. The
// output depends only on the clip and its name (the stream's serial number).
class OggWriter {
 public:
  // Throws std::runtime_error naming the file when it cannot be encoded or written.
  static void Write(const std::filesystem::path& file, const AudioBuffer& clip, const std::string& name);
};

}  // namespace audiosynth
