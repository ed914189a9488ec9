/*
 * Builds the 44-byte header and the samples in one string, then writes it out in a single call.
 * Put16 and Put32 emit the low byte first, as RIFF requires, whatever the machine's own byte
 * order.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Instrument.h"

namespace audiosynth {

namespace {

void Put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

void WavWriter::Write(const std::filesystem::path& file, const AudioBuffer& clip) {
  constexpr uint32_t bytesPerSample = 2;
  const uint32_t channels = static_cast<uint32_t>(clip.Channels());
  const uint32_t rate = static_cast<uint32_t>(Instrument::sampleRate);
  const uint32_t dataBytes = static_cast<uint32_t>(clip.Samples().size()) * bytesPerSample;

  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // This size leaves out the 8 bytes up to and including itself: 44 - 8 = 36.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, channels);
  Put32(out, rate);
  // Bytes per second, then bytes per frame: mono at 44100 Hz gives 88200 and 2.
  Put32(out, rate * channels * bytesPerSample);
  Put16(out, channels * bytesPerSample);
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (const float s : clip.Samples()) {
    // Clamping first keeps the cast to int16_t from wrapping: 1.5 becomes 32767 and -1.0 becomes
    // -32767.
    const long value = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
    Put16(out, static_cast<uint32_t>(static_cast<int16_t>(value)) & 0xFFFF);
  }

  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!stream) throw std::runtime_error(file.string() + ": cannot write the clip");
}

}  // namespace audiosynth
