#pragma once
// A small GIF reader for tests: checks the structure of the file byte by byte
// and decodes every frame back to RGB, independently of the encoder's code.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace servicestest {

struct GifFile {
  int width = 0, height = 0;
  bool loops = false;
  std::string comment;
  struct Frame {
    int delayCentiseconds = 0;
    std::vector<std::uint8_t> rgb;  // full frame, rows from the top
  };
  std::vector<Frame> frames;
};

class GifReader {
 public:
  // Throws std::runtime_error naming what is malformed.
  static GifFile Read(const std::vector<std::uint8_t>& bytes) { return GifReader(bytes).ReadAll(); }

  // GIF LZW decoding of sub-block data (after the minimum code size byte).
  static std::vector<std::uint8_t> DecodeLzw(const std::vector<std::uint8_t>& data, int minimumCodeSize) {
    const int clear = 1 << minimumCodeSize, end = clear + 1;
    std::vector<std::vector<std::uint8_t>> table;
    auto reset = [&] {
      table.assign(size_t(clear + 2), {});
      for (int i = 0; i < clear; ++i) table[size_t(i)] = {std::uint8_t(i)};
    };
    reset();
    int width = minimumCodeSize + 1;
    size_t bit = 0;
    auto next = [&]() -> int {
      int code = 0;
      for (int i = 0; i < width; ++i, ++bit) {
        if (bit / 8 >= data.size()) throw std::runtime_error("LZW data ends without an end code");
        code |= ((data[bit / 8] >> (bit % 8)) & 1) << i;
      }
      return code;
    };
    std::vector<std::uint8_t> out;
    int previous = -1;
    for (;;) {
      const int code = next();
      if (code == clear) {
        reset();
        width = minimumCodeSize + 1;
        previous = -1;
        continue;
      }
      if (code == end) break;
      std::vector<std::uint8_t> entry;
      if (code < int(table.size()))
        entry = table[size_t(code)];
      else if (code == int(table.size()) && previous >= 0) {
        entry = table[size_t(previous)];
        entry.push_back(table[size_t(previous)][0]);
      } else {
        throw std::runtime_error("LZW code " + std::to_string(code) + " not in the table");
      }
      out.insert(out.end(), entry.begin(), entry.end());
      if (previous >= 0 && table.size() < 4096) {
        std::vector<std::uint8_t> added = table[size_t(previous)];
        added.push_back(entry[0]);
        table.push_back(added);
        if (int(table.size()) == (1 << width) && width < 12) ++width;
      }
      previous = code;
    }
    return out;
  }

 private:
  explicit GifReader(const std::vector<std::uint8_t>& bytes) : b_(bytes) {}

  std::uint8_t U8() {
    if (at_ >= b_.size()) throw std::runtime_error("file ends early at byte " + std::to_string(at_));
    return b_[at_++];
  }
  int U16() {
    const int lo = U8();
    return lo | (U8() << 8);
  }
  std::vector<std::uint8_t> SubBlocks() {
    std::vector<std::uint8_t> data;
    for (int n = U8(); n != 0; n = U8())
      for (int i = 0; i < n; ++i) data.push_back(U8());
    return data;
  }

  GifFile ReadAll() {
    GifFile gif;
    std::string signature;
    for (int i = 0; i < 6; ++i) signature += char(U8());
    if (signature != "GIF89a") throw std::runtime_error("not GIF89a: " + signature);
    gif.width = U16();
    gif.height = U16();
    const int packed = U8();
    U8();  // background
    U8();  // aspect
    std::vector<std::array<std::uint8_t, 3>> palette;
    if (packed & 0x80) {
      const int entries = 1 << ((packed & 7) + 1);
      for (int i = 0; i < entries; ++i) palette.push_back({U8(), U8(), U8()});
    }
    int delay = 0;
    for (;;) {
      const int introducer = U8();
      if (introducer == 0x3b) break;
      if (introducer == 0x21) {
        const int label = U8();
        std::vector<std::uint8_t> data = SubBlocks();
        if (label == 0xf9) {
          if (data.size() != 4) throw std::runtime_error("graphic control block of the wrong size");
          delay = data[1] | (data[2] << 8);
        } else if (label == 0xff) {
          gif.loops = data.size() >= 14 && std::string(data.begin(), data.begin() + 11) == "NETSCAPE2.0";
        } else if (label == 0xfe) {
          gif.comment = std::string(data.begin(), data.end());
        }
        continue;
      }
      if (introducer != 0x2c) throw std::runtime_error("unknown block " + std::to_string(introducer));
      const int left = U16(), top = U16(), w = U16(), h = U16();
      const int imagePacked = U8();
      if (left != 0 || top != 0 || w != gif.width || h != gif.height) throw std::runtime_error("partial frame");
      if (imagePacked & 0xc0) throw std::runtime_error("local table or interlace not expected");
      const int minimumCodeSize = U8();
      std::vector<std::uint8_t> indices = DecodeLzw(SubBlocks(), minimumCodeSize);
      if (indices.size() != size_t(w) * size_t(h))
        throw std::runtime_error("frame has " + std::to_string(indices.size()) + " pixels");
      GifFile::Frame frame;
      frame.delayCentiseconds = delay;
      for (std::uint8_t i : indices) {
        if (i >= palette.size()) throw std::runtime_error("index outside the palette");
        frame.rgb.insert(frame.rgb.end(), palette[i].begin(), palette[i].end());
      }
      gif.frames.push_back(std::move(frame));
    }
    if (at_ != b_.size()) throw std::runtime_error("bytes after the trailer");
    return gif;
  }

  const std::vector<std::uint8_t>& b_;
  size_t at_ = 0;
};

}  // namespace servicestest
