/*
 * Finds a clip's sound file and works out its length from a few header bytes. Duration looks at
 * the first bytes to tell the formats apart: an Ogg stream goes to OggDuration, which divides the
 * last page's sample position by the sample rate, and a WAVE file is walked chunk by chunk until
 * its data size can be divided by its byte rate. Input that cannot be read this way ends in a
 * DataError.
 */
#include "engine/audio/ClipFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// Builds the value byte by byte, lowest first, so the result does not depend on the machine's byte
// order: 44 AC 00 00 (hex) gives 0xAC44, or 44100.
std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// How far from its end an Ogg stream's last page starts, at most: a page holds
// under 64 KiB.
constexpr std::streamoff kLastPageReach = 65307;

// Samples per second from the Vorbis identification header, and the last
// page's granule position: the stream's length in samples.
float OggDuration(std::ifstream& in, const std::string& name) {
  // Room for the largest page header (27 fixed bytes and up to 255 segment sizes) plus the 16
  // packet bytes that end with the sample rate. Zero-filled, so a short read leaves defined bytes
  // for the checks below.
  std::array<unsigned char, 27 + 255 + 16> first{};
  in.seekg(0);
  in.read(reinterpret_cast<char*>(first.data()), first.size());
  const size_t segments = first[26];
  const unsigned char* packet = first.data() + 27 + segments;
  if (in.gcount() < std::streamsize(27 + segments + 16) || packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0)
    throw DataError(name, "header", "not an Ogg Vorbis stream");
  const std::uint32_t rate = Le32(packet + 12);
  // A file shorter than the buffer leaves the stream in a failed state, and seeking would then do
  // nothing.
  in.clear();
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  const std::streamoff from = std::max<std::streamoff>(0, size - kLastPageReach);
  in.seekg(from);
  std::vector<unsigned char> tail{std::istreambuf_iterator<char>(in), {}};
  // Searches backwards so that the first match is the last page. Starting 27 bytes before the end
  // keeps the header reads in bounds, and the break at 0 stops the unsigned index from wrapping
  // round.
  for (size_t at = tail.size() >= 27 ? tail.size() - 27 : 0; at + 27 <= tail.size(); --at) {
    if (std::memcmp(tail.data() + at, "OggS", 4) == 0 && tail[at + 4] == 0) {
      std::uint64_t granule = 0;
      // The position is stored lowest byte first, so it is gathered from the top byte down; 88200
      // samples at a rate of 44100 give 2 seconds.
      for (int i = 7; i >= 0; --i) granule = granule << 8 | tail[at + 6 + size_t(i)];
      if (rate == 0) break;
      return float(double(granule) / double(rate));
    }
    if (at == 0) break;
  }
  throw DataError(name, "", "no last page in the Ogg stream");
}

}  // namespace

std::optional<std::filesystem::path> ClipFile::Find(const Resources& resources, const std::string& clip) {
  if (auto ogg = resources.Find(Expected(clip))) return ogg;
  return resources.Find("audio/" + clip + ".wav");
}

float ClipFile::Duration(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string name = file.string();
  if (!in) throw DataError(name, "", "cannot open the sound file");
  std::array<unsigned char, 12> riff{};
  const bool read = bool(in.read(reinterpret_cast<char*>(riff.data()), riff.size()));
  if (read && std::memcmp(riff.data(), "OggS", 4) == 0) return OggDuration(in, name);
  if (!read || std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
    throw DataError(name, "header", "not an Ogg Vorbis or RIFF WAVE file");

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
      // Skips what is left of the chunk and its padding byte: a size of 18 leaves 2 bytes to pass,
      // a size of 16 none.
      in.seekg(std::streamoff(size - fmt.size() + (size & 1u)), std::ios::cur);
    } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
      if (byteRate == 0) throw DataError(name, "header", "\"data\" before a valid \"fmt \" chunk");
      // 176400 bytes of data at 88200 bytes per second last 2 seconds.
      return float(double(size) / double(byteRate));
    } else {
      in.seekg(std::streamoff(size + (size & 1u)), std::ios::cur);
    }
  }
}

}  // namespace engine
