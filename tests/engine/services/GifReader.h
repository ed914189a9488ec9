/*
 * Hands a byte vector to giflib through a read callback, lets it decode the whole file, and then
 * turns its records into plain values that outlive the decoder. Extension blocks supply the
 * comment and the loop flag. The images are painted in order onto one shared canvas, and each
 * frame is a copy of that canvas at its turn.
 */
#pragma once
// Reads a GIF back for tests with giflib's decoder, composing every frame to
// RGB as a viewer shows it.
#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace servicestest {

struct GifFile {
  int width = 0, height = 0;
  // Set when a NETSCAPE2.0 application block is present; the repeat count inside it is not looked
  // at.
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
  // Throws std::runtime_error with giflib's reason when the file is malformed.
  static GifFile Read(const std::vector<std::uint8_t>& bytes) {
    // giflib keeps this address as its UserData, so the source has to live until the file is
    // closed.
    Source source{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, ReadFromMemory, &error);
    if (!gif) throw std::runtime_error(std::string("GIF: ") + GifErrorString(error));
    // Closes the decoder on each way out, including the throws below.
    struct Closer {
      GifFileType* gif;
      ~Closer() { DGifCloseFile(gif, nullptr); }
    } closer{gif};
    if (DGifSlurp(gif) != GIF_OK) throw std::runtime_error(std::string("GIF: ") + GifErrorString(gif->Error));

    GifFile file;
    file.width = gif->SWidth;
    file.height = gif->SHeight;
    // giflib attaches the blocks it meets before an image to that image, and those after the last
    // image to the file, so both places are searched.
    auto extensions = [&](const ExtensionBlock* blocks, int count) {
      for (int i = 0; i < count; ++i) {
        const ExtensionBlock& b = blocks[i];
        if (b.Function == COMMENT_EXT_FUNC_CODE) file.comment.append(reinterpret_cast<const char*>(b.Bytes), size_t(b.ByteCount));
        if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 && std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
          file.loops = true;
      }
    };
    extensions(gif->ExtensionBlocks, gif->ExtensionBlockCount);
    // Starts black and is never cleared between frames: pixels a frame leaves out keep what
    // earlier frames painted.
    std::vector<std::uint8_t> canvas(size_t(file.width) * size_t(file.height) * 3, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      extensions(image.ExtensionBlocks, image.ExtensionBlockCount);
      GraphicsControlBlock control{};
      // Sets no delay and no transparent index (-1) before it searches, so a frame without a
      // control block is still drawn in full and the result can be ignored.
      DGifSavedExtensionToGCB(gif, i, &control);
      // A frame's own palette takes precedence over the shared one.
      const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
      if (!map) throw std::runtime_error("GIF: a frame without a palette");
      const GifImageDesc& d = image.ImageDesc;
      for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x) {
          const int index = image.RasterBits[size_t(y) * size_t(d.Width) + size_t(x)];
          // Tested before the palette range, since a transparent index needs no colour.
          if (index == control.TransparentColor) continue;
          if (index >= map->ColorCount) throw std::runtime_error("GIF: an index outside the palette");
          // The frame may cover only part of the canvas; Left and Top shift its pixels into place.
          const size_t at = (size_t(d.Top + y) * size_t(file.width) + size_t(d.Left + x)) * 3;
          canvas[at] = map->Colors[index].Red;
          canvas[at + 1] = map->Colors[index].Green;
          canvas[at + 2] = map->Colors[index].Blue;
        }
      file.frames.push_back({control.DelayTime, canvas});
    }
    return file;
  }

 private:
  struct Source {
    const std::vector<std::uint8_t>* bytes;
    size_t at;
  };
  static int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
    auto* source = static_cast<Source*>(gif->UserData);
    // The position never passes the end, so the subtraction cannot wrap. At the end of the bytes
    // the count falls short, which giflib treats as a read error.
    const size_t n = std::min(size_t(length), source->bytes->size() - source->at);
    std::memcpy(out, source->bytes->data() + source->at, n);
    source->at += n;
    return int(n);
  }
};

}  // namespace servicestest
