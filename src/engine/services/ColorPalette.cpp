#include "engine/services/ColorPalette.h"

#include <libimagequant.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Light dithering: smooth skies without the noise that makes a GIF large.
constexpr float kDithering = 0.5f;
// The library's fastest setting (it keeps 7 bits a channel): two hundred frames are saved in seconds.
constexpr int kSpeed = 10;
constexpr size_t kSampledPictures = 24;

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

void ColorPalette::AttrDeleter::operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
void ColorPalette::ResultDeleter::operator()(liq_result* result) const { liq_result_destroy(result); }

ColorPalette ColorPalette::Build(int width, int height, std::span<const std::span<const std::uint8_t>> pictures) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("a palette needs pictures of a positive size");
  const size_t bytes = size_t(width) * size_t(height) * 3;
  for (const auto& picture : pictures)
    if (picture.size() != bytes) throw std::invalid_argument("a picture is not of the palette's size");

  ColorPalette palette;
  palette.width_ = width;
  palette.height_ = height;
  palette.attr_.reset(liq_attr_create());
  if (!palette.attr_) throw std::runtime_error("libimagequant cannot start");
  liq_set_max_colors(palette.attr_.get(), kMaxColors);
  liq_set_speed(palette.attr_.get(), kSpeed);

  struct HistogramDeleter {
    void operator()(liq_histogram* histogram) const { liq_histogram_destroy(histogram); }
  };
  std::unique_ptr<liq_histogram, HistogramDeleter> histogram(liq_histogram_create(palette.attr_.get()));
  // A clip's colours change little from frame to frame: a sample of its
  // frames (the first and last always among them) chooses the palette.
  const size_t step = std::max<size_t>(1, pictures.size() / kSampledPictures);
  for (size_t i = 0; i < pictures.size(); i += step) {
    const size_t at = i + step >= pictures.size() ? pictures.size() - 1 : i;
    const std::vector<std::uint8_t> rgba = Rgba(pictures[at]);
    Image image = MakeImage(palette.attr_.get(), rgba, width, height);
    if (liq_histogram_add_image(histogram.get(), palette.attr_.get(), image.get()) != LIQ_OK)
      throw std::runtime_error("the clip's pictures cannot be counted");
  }
  liq_result* result = nullptr;
  if (liq_histogram_quantize(histogram.get(), palette.attr_.get(), &result) != LIQ_OK || !result)
    throw std::runtime_error("the clip's colours cannot be chosen");
  palette.result_.reset(result);
  liq_set_dithering_level(result, kDithering);

  const liq_palette* colors = liq_get_palette(result);
  for (unsigned i = 0; i < colors->count; ++i)
    palette.colors_.push_back({colors->entries[i].r, colors->entries[i].g, colors->entries[i].b});
  return palette;
}

std::vector<std::uint8_t> ColorPalette::Remap(std::span<const std::uint8_t> rgb) const {
  if (rgb.size() != size_t(width_) * size_t(height_) * 3)
    throw std::invalid_argument("a picture is not of the palette's size");
  const std::vector<std::uint8_t> rgba = Rgba(rgb);
  Image image = MakeImage(attr_.get(), rgba, width_, height_);
  std::vector<std::uint8_t> indices(size_t(width_) * size_t(height_));
  if (liq_write_remapped_image(result_.get(), image.get(), indices.data(), indices.size()) != LIQ_OK)
    throw std::runtime_error("the clip's picture cannot be mapped to its colours");
  return indices;
}

}  // namespace engine
