#include "engine/services/GifEncoder.h"

#include <algorithm>
#include <stdexcept>

#include "engine/services/ColorPalette.h"

namespace engine {

namespace {

constexpr int kMaxCodeBits = 12;  // GIF's limit
constexpr int kMaxCodes = 1 << kMaxCodeBits;
constexpr int kMaxSubBlock = 255;  // bytes of one data sub-block

void Put16(std::vector<std::uint8_t>& out, int value) {
  out.push_back(std::uint8_t(value & 0xff));
  out.push_back(std::uint8_t((value >> 8) & 0xff));
}

// Bytes in sub-blocks of at most 255, then the zero-length terminator.
void PutSubBlocks(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
  for (size_t at = 0; at < bytes.size(); at += kMaxSubBlock) {
    const size_t n = std::min<size_t>(kMaxSubBlock, bytes.size() - at);
    out.push_back(std::uint8_t(n));
    out.insert(out.end(), bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + n));
  }
  out.push_back(0);
}

// Codes packed least significant bit first, as GIF wants.
class BitPacker {
 public:
  explicit BitPacker(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  void Put(int code, int bits) {
    buffer_ |= std::uint32_t(code) << filled_;
    filled_ += bits;
    while (filled_ >= 8) {
      bytes_.push_back(std::uint8_t(buffer_ & 0xff));
      buffer_ >>= 8;
      filled_ -= 8;
    }
  }
  void Finish() {
    if (filled_ > 0) bytes_.push_back(std::uint8_t(buffer_ & 0xff));
    buffer_ = 0;
    filled_ = 0;
  }

 private:
  std::vector<std::uint8_t>& bytes_;
  std::uint32_t buffer_ = 0;
  int filled_ = 0;
};

// The LZW dictionary: the code of (prefix code, next index), valid while its
// stamp is the current one, so that a reset is one increment instead of a clear
// of the whole table. Kept across the frames of one file.
class LzwDictionary {
 public:
  explicit LzwDictionary(int alphabet)
      : alphabet_(size_t(alphabet)), codes_(size_t(kMaxCodes) * alphabet_), stamps_(codes_.size(), 0) {}

  void Reset() {
    if (++stamp_ == 0) {
      std::fill(stamps_.begin(), stamps_.end(), 0);
      stamp_ = 1;
    }
  }
  // The code of prefix + symbol, or -1; `slot` is where to add it.
  int Find(int prefix, int symbol, size_t& slot) const {
    slot = size_t(prefix) * alphabet_ + size_t(symbol);
    return stamps_[slot] == stamp_ ? codes_[slot] : -1;
  }
  void Add(size_t slot, int code) {
    codes_[slot] = std::uint16_t(code);
    stamps_[slot] = stamp_;
  }

 private:
  size_t alphabet_;
  std::vector<std::uint16_t> codes_;
  std::vector<std::uint16_t> stamps_;
  std::uint16_t stamp_ = 0;
};

void Compress(std::span<const std::uint8_t> indices, int minimumCodeSize, LzwDictionary& dictionary,
              std::vector<std::uint8_t>& packed, std::vector<std::uint8_t>& out) {
  const int clearCode = 1 << minimumCodeSize;
  const int endCode = clearCode + 1;
  packed.clear();
  BitPacker bits(packed);
  int codeBits = minimumCodeSize + 1;
  int nextCode = endCode + 1;
  dictionary.Reset();
  bits.Put(clearCode, codeBits);
  if (!indices.empty()) {
    int prefix = indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
      const int symbol = indices[i];
      size_t slot;
      if (const int code = dictionary.Find(prefix, symbol, slot); code >= 0) {
        prefix = code;
        continue;
      }
      bits.Put(prefix, codeBits);
      if (nextCode < kMaxCodes) {
        dictionary.Add(slot, nextCode);
        // The decoder adds each code one step after the encoder, so the width
        // grows once the code just added no longer fits.
        if (nextCode == (1 << codeBits) && codeBits < kMaxCodeBits) ++codeBits;
        ++nextCode;
      } else {
        bits.Put(clearCode, codeBits);
        codeBits = minimumCodeSize + 1;
        nextCode = endCode + 1;
        dictionary.Reset();
      }
      prefix = symbol;
    }
    bits.Put(prefix, codeBits);
  }
  bits.Put(endCode, codeBits);
  bits.Finish();
  PutSubBlocks(out, packed);
}

}  // namespace

void GifEncoder::CompressLzw(std::span<const std::uint8_t> indices, int minimumCodeSize,
                             std::vector<std::uint8_t>& out) {
  LzwDictionary dictionary(1 << minimumCodeSize);
  std::vector<std::uint8_t> packed;
  Compress(indices, minimumCodeSize, dictionary, packed, out);
}

std::vector<std::uint8_t> GifEncoder::Encode(int width, int height, std::span<const Frame> frames,
                                             std::string_view comment) {
  if (width <= 0 || height <= 0 || width > 0xffff || height > 0xffff)
    throw std::invalid_argument("a GIF picture is 1 to 65535 pixels on each side");
  const size_t pixels = size_t(width) * size_t(height);
  std::vector<std::span<const std::uint8_t>> pictures;
  for (const Frame& frame : frames) {
    if (frame.rgb.size() != pixels * 3) throw std::invalid_argument("a GIF frame of the wrong size");
    pictures.push_back(frame.rgb);
  }
  const ColorPalette palette = ColorPalette::Build(pictures);

  std::vector<std::uint8_t> out;
  out.reserve(1024 + frames.size() * pixels / 2);
  const char signature[] = "GIF89a";
  out.insert(out.end(), signature, signature + 6);
  Put16(out, width);
  Put16(out, height);
  constexpr int kTableBits = 8;                                                    // 256 entries
  out.push_back(std::uint8_t(0x80 | ((kTableBits - 1) << 4) | (kTableBits - 1)));  // global table, 8-bit colour
  out.push_back(0);                                                                // background colour index
  out.push_back(0);                                                                // square pixels
  for (int i = 0; i < (1 << kTableBits); ++i) {
    const auto& c = size_t(i) < palette.Colors().size() ? palette.Colors()[size_t(i)] : std::array<std::uint8_t, 3>{};
    out.insert(out.end(), c.begin(), c.end());
  }

  // Loop forever (the NETSCAPE2.0 application extension).
  const char application[] = "NETSCAPE2.0";
  out.insert(out.end(), {0x21, 0xff, 11});
  out.insert(out.end(), application, application + 11);
  out.insert(out.end(), {3, 1, 0, 0, 0});

  if (!comment.empty()) {
    out.insert(out.end(), {0x21, 0xfe});
    PutSubBlocks(out, {reinterpret_cast<const std::uint8_t*>(comment.data()), comment.size()});
  }

  std::vector<std::uint8_t> indices(pixels);
  std::vector<std::uint8_t> packed;
  LzwDictionary dictionary(1 << kTableBits);
  for (const Frame& frame : frames) {
    // Graphic control: keep the frame in place, its delay, no transparency.
    out.insert(out.end(), {0x21, 0xf9, 4, 0x04});
    Put16(out, std::clamp(frame.delayCentiseconds, 0, 0xffff));
    out.insert(out.end(), {0, 0});
    out.push_back(0x2c);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, width);
    Put16(out, height);
    out.push_back(0);  // no local table, not interlaced
    const std::uint8_t* rgb = frame.rgb.data();
    for (size_t p = 0; p < pixels; ++p, rgb += 3) indices[p] = palette.IndexOf(rgb[0], rgb[1], rgb[2]);
    out.push_back(std::uint8_t(kTableBits));
    Compress(indices, kTableBits, dictionary, packed, out);
  }
  out.push_back(0x3b);
  return out;
}

}  // namespace engine
