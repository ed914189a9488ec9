#pragma once
#include <filesystem>

#include "AudioBuffer.h"

namespace audiosynth {

// Writes a clip as a RIFF WAVE file: 16-bit PCM at 44.1 kHz, the way the game's
// audio backend loads them.
class WavWriter {
 public:
  // Throws std::runtime_error naming the file when it cannot be written.
  static void Write(const std::filesystem::path& file, const AudioBuffer& clip);
};

}  // namespace audiosynth
