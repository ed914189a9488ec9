#include "engine/audio/WavFile.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/core/DataError.h"

namespace engine {

namespace {

std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

}  // namespace

float WavFile::Duration(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string name = file.string();
  if (!in) throw DataError(name, "", "cannot open the sound file");
  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
      std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
    throw DataError(name, "header", "not a RIFF WAVE file");

  std::uint32_t byteRate = 0;
  // Chunks follow one another: 4-byte id, 4-byte size, body padded to even length.
  for (;;) {
    std::array<unsigned char, 8> chunk{};
    if (!in.read(reinterpret_cast<char*>(chunk.data()), chunk.size()))
      throw DataError(name, "header", "no \"data\" chunk");
    const std::uint32_t size = Le32(chunk.data() + 4);
    if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
      std::array<unsigned char, 16> fmt{};
      if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size()))
        throw DataError(name, "fmt chunk", "too short");
      byteRate = Le32(fmt.data() + 8);
      in.seekg(std::streamoff(size - fmt.size() + (size & 1u)), std::ios::cur);
    } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
      if (byteRate == 0) throw DataError(name, "header", "\"data\" before a valid \"fmt \" chunk");
      return float(double(size) / double(byteRate));
    } else {
      in.seekg(std::streamoff(size + (size & 1u)), std::ios::cur);
    }
  }
}

}  // namespace engine
