/*
 * Picks one shared palette for many RGB pictures with libimagequant and maps pictures to it. The
 * calls run in a fixed order: Count adds each picture to a histogram, Choose turns the histogram
 * into a result and a list of colours, and Remap uses that result to give palette indices. The
 * handles in Library mark the stage: a histogram is present while counting is open, a result once
 * the colours are chosen. Calling Count or Remap at the wrong stage throws std::logic_error.
 */
#include "engine/services/ColorPalette.h"

#include <libimagequant.h>

#include <stdexcept>

namespace engine {

namespace {

// Light dithering: smooth skies without the noise that makes a GIF large.
constexpr float kDithering = 0.5f;
// The library's fastest setting (it keeps 7 bits a channel): two hundred frames are saved in seconds.
constexpr int kSpeed = 10;

// Widens 3 bytes a pixel to the 4 the library takes, so 6 bytes for two pixels become 8. Alpha is
// fixed at 255, making each pixel opaque.
std::vector<std::uint8_t> Rgba(std::span<const std::uint8_t> rgb) {
  std::vector<std::uint8_t> rgba(rgb.size() / 3 * 4);
  for (size_t p = 0, q = 0; p < rgb.size(); p += 3, q += 4) {
    rgba[q] = rgb[p];
    rgba[q + 1] = rgb[p + 1];
    rgba[q + 2] = rgb[p + 2];
    rgba[q + 3] = 255;
  }
  return rgba;
}

struct ImageDeleter {
  void operator()(liq_image* image) const { liq_image_destroy(image); }
};
using Image = std::unique_ptr<liq_image, ImageDeleter>;

// The library reads the pixels where they lie: `rgba` must outlive the image.
Image MakeImage(liq_attr* attr, const std::vector<std::uint8_t>& rgba, int width, int height) {
  Image image(liq_image_create_rgba(attr, rgba.data(), width, height, 0));
  if (!image) throw std::runtime_error("the clip's picture cannot be quantised");
  return image;
}

}  // namespace

// The library's handles, each released with its own call.
struct ColorPalette::Library {
  struct AttrDeleter {
    void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
  };
  struct HistogramDeleter {
    void operator()(liq_histogram* histogram) const { liq_histogram_destroy(histogram); }
  };
  struct ResultDeleter {
    void operator()(liq_result* result) const { liq_result_destroy(result); }
  };
  std::unique_ptr<liq_attr, AttrDeleter> attr;
  std::unique_ptr<liq_histogram, HistogramDeleter> histogram;
  std::unique_ptr<liq_result, ResultDeleter> result;
  // Set by the first successful Count, so that Choose can refuse a histogram that holds no
  // picture.
  bool counted = false;
};

ColorPalette::ColorPalette(int width, int height) : width_(width), height_(height), library_(std::make_unique<Library>()) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("a palette needs pictures of a positive size");
  library_->attr.reset(liq_attr_create());
  if (!library_->attr) throw std::runtime_error("libimagequant cannot start");
  liq_set_max_colors(library_->attr.get(), kMaxColors);
  liq_set_speed(library_->attr.get(), kSpeed);
  library_->histogram.reset(liq_histogram_create(library_->attr.get()));
  if (!library_->histogram) throw std::runtime_error("libimagequant cannot start");
}

// The move operations and destructor are defined here because unique_ptr needs the complete
// Library type to delete it, and the header only declares it.
ColorPalette::ColorPalette(ColorPalette&&) noexcept = default;
ColorPalette& ColorPalette::operator=(ColorPalette&&) noexcept = default;
ColorPalette::~ColorPalette() = default;

void ColorPalette::CheckSize(std::span<const std::uint8_t> rgb) const {
  // The factors are widened before multiplying: 30000 by 30000 pixels need 2,700,000,000 bytes,
  // more than a 32-bit int holds. The library is given only width and height, so this check is
  // what keeps it from reading past a shorter picture.
  if (rgb.size() != size_t(width_) * size_t(height_) * 3)
    throw std::invalid_argument("a picture is not of the palette's size");
}

void ColorPalette::Count(std::span<const std::uint8_t> rgb) {
  CheckSize(rgb);
  if (!library_->histogram) throw std::logic_error("the palette's colours are chosen already");
  // Declared before the image and therefore destroyed after it, as the image points into these
  // bytes. The same order holds in Remap.
  const std::vector<std::uint8_t> rgba = Rgba(rgb);
  Image image = MakeImage(library_->attr.get(), rgba, width_, height_);
  if (liq_histogram_add_image(library_->histogram.get(), library_->attr.get(), image.get()) != LIQ_OK)
    throw std::runtime_error("the clip's pictures cannot be counted");
  library_->counted = true;
}

void ColorPalette::Choose() {
  if (!library_->counted) throw std::runtime_error("a palette needs a picture");
  liq_result* result = nullptr;
  if (liq_histogram_quantize(library_->histogram.get(), library_->attr.get(), &result) != LIQ_OK || !result)
    throw std::runtime_error("the clip's colours cannot be chosen");
  library_->result.reset(result);
  // Releasing the histogram closes the counting stage: from here on Count throws, so the palette
  // can't fall out of step with pictures added later.
  library_->histogram.reset();
  liq_set_dithering_level(result, kDithering);
  const liq_palette* colors = liq_get_palette(result);
  colors_.clear();
  // The library may choose fewer colours than kMaxColors, so its own count sets the length. Alpha
  // is not copied, since the pictures counted were opaque.
  for (unsigned i = 0; i < colors->count; ++i)
    colors_.push_back({colors->entries[i].r, colors->entries[i].g, colors->entries[i].b});
}

std::vector<std::uint8_t> ColorPalette::Remap(std::span<const std::uint8_t> rgb) const {
  CheckSize(rgb);
  if (!library_->result) throw std::logic_error("the palette's colours are not chosen yet");
  const std::vector<std::uint8_t> rgba = Rgba(rgb);
  Image image = MakeImage(library_->attr.get(), rgba, width_, height_);
  // One byte a pixel is enough, because kMaxColors limits the indices to 0 to 255.
  std::vector<std::uint8_t> indices(size_t(width_) * size_t(height_));
  if (liq_write_remapped_image(library_->result.get(), image.get(), indices.data(), indices.size()) != LIQ_OK)
    throw std::runtime_error("the clip's picture cannot be mapped to its colours");
  return indices;
}

}  // namespace engine
