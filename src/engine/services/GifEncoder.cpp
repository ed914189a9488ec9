/*
 * Turns a run of RGB frames into GIF bytes in two passes over the same source. The first pass
 * counts the colours of a sample of frames and settles one palette; the second maps each frame to
 * palette indices and writes it through giflib. GifWriter owns the giflib handle, whose output
 * WriteToVector appends to the vector that Encode returns. A failed status passed to Check()
 * becomes a std::runtime_error, and the destructor then closes the handle.
 */
#include "engine/services/GifEncoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/services/ColorPalette.h"

namespace engine {

namespace {

// giflib's palettes hold a power of two colours.
// Frames that choose a clip's palette: enough to see every scene it shows.
constexpr size_t kSampledFrames = 24;

// Smallest number of bits, at least 1, that can index this many colours: 5 colours need 3 bits,
// 256 need 8, and a single colour still takes 1.
int PaletteBits(size_t colors) {
  int bits = 1;
  while ((size_t(1) << bits) < colors) ++bits;
  return bits;
}

int WriteToVector(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + length);
  return length;
}

struct ColorMapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// Closes the file on every path; Close() reports the last write's outcome.
class GifWriter {
 public:
  explicit GifWriter(std::vector<std::uint8_t>& out) {
    int error = 0;
    gif_ = EGifOpen(&out, WriteToVector, &error);
    if (!gif_) throw std::runtime_error(std::string("GIF: ") + GifErrorString(error));
  }
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;
  ~GifWriter() {
    if (gif_) EGifCloseFile(gif_, nullptr);
  }
  GifFileType* operator->() const { return gif_; }
  GifFileType* get() const { return gif_; }
  void Check(int status) const {
    if (status != GIF_OK) throw std::runtime_error(std::string("GIF: ") + GifErrorString(gif_->Error));
  }
  void Close() {
    int error = 0;
    const int status = EGifCloseFile(gif_, &error);
    // Cleared before the status is tested, so a throw here leaves the destructor nothing to close
    // again.
    gif_ = nullptr;
    if (status != GIF_OK) throw std::runtime_error(std::string("GIF: ") + GifErrorString(error));
  }

 private:
  GifFileType* gif_ = nullptr;
};

}  // namespace

std::vector<std::uint8_t> GifEncoder::Encode(int width, int height, std::span<const Frame> frames,
                                             std::string_view comment) {
  return Encode(width, height, frames.size(), [&](const FrameVisitor& visit) {
    for (const Frame& frame : frames) visit(frame);
  }, comment);
}

std::vector<std::uint8_t> GifEncoder::Encode(int width, int height, size_t frameCount, const FrameSource& frames,
                                             std::string_view comment) {
  if (width <= 0 || height <= 0 || width > 0xffff || height > 0xffff)
    throw std::invalid_argument("GIF: picture size out of range");
  ColorPalette palette(width, height);
  if (frameCount > 0) {
    // A clip's colours change little from frame to frame: a sample of its
    // frames (the first and the last among them) chooses the palette.
    const size_t step = std::max<size_t>(1, frameCount / kSampledFrames);
    // 100 frames give a step of 4, so frames 0, 4, 8 and so on to 96 are counted, then 99 as the
    // last; below 48 frames the step is 1 and all are counted.
    size_t index = 0;
    frames([&](const Frame& frame) {
      if (index % step == 0 || index + 1 == frameCount) palette.Count(frame.rgb);
      ++index;
    });
    palette.Choose();
  }

  std::vector<GifColorType> colors;
  for (const auto& c : palette.Colors()) colors.push_back({c[0], c[1], c[2]});
  if (colors.empty()) colors.push_back({0, 0, 0});
  const int bits = PaletteBits(colors.size());
  // giflib refuses a map whose size is not a power of two. 200 colours are padded with 56 copies
  // of the last one, placed behind the real ones so that their indices stay as they are.
  colors.resize(size_t(1) << bits, colors.back());
  std::unique_ptr<ColorMapObject, ColorMapDeleter> colorMap(GifMakeMapObject(int(colors.size()), colors.data()));
  if (!colorMap) throw std::runtime_error("GIF: no memory for the palette");

  std::vector<std::uint8_t> out;
  // Declared after out so that on a throw it is destroyed first: closing can still write into the
  // vector.
  GifWriter gif(out);
  EGifSetGifVersion(gif.get(), true);
  gif.Check(EGifPutScreenDesc(gif.get(), width, height, bits, 0, colorMap.get()));

  // Loop forever (the NETSCAPE2.0 application extension).
  const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  const GifByteType loop[] = {1, 0, 0};
  gif.Check(EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE));
  gif.Check(EGifPutExtensionBlock(gif.get(), sizeof application, application));
  gif.Check(EGifPutExtensionBlock(gif.get(), sizeof loop, loop));
  gif.Check(EGifPutExtensionTrailer(gif.get()));
  if (!comment.empty()) gif.Check(EGifPutComment(gif.get(), std::string(comment).c_str()));

  // The bytes are complete only after Close(), so it comes before the return here as well as at
  // the end.
  if (frameCount == 0) {
    gif.Close();
    return out;
  }
  frames([&](const Frame& frame) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = std::clamp(frame.delayCentiseconds, 0, 0xffff);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    // A graphics control block applies to the image that follows it, so each frame writes its own
    // first.
    gif.Check(EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, int(length), extension));

    std::vector<std::uint8_t> indices = palette.Remap(frame.rgb);
    // Without a colour map of its own the frame uses the shared palette; not interlaced, its rows
    // go out in order from the top.
    gif.Check(EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr));
    for (int y = 0; y < height; ++y)
      gif.Check(EGifPutLine(gif.get(), indices.data() + size_t(y) * size_t(width), width));
  });
  gif.Close();
  return out;
}

}  // namespace engine
