/*
 * Makes pixel surfaces of an exact size from SVG text and reads back what their pixels are like.
 * The constructor finds once where the root tag's attributes end and whether the picture is a lone
 * rectangle. Rasterise puts the wanted size in at that spot in a copy of the text and lets
 * SDL2_image render it, and Inspect then scans such a raster.
 */
#include "engine/render/SvgPicture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string_view>

#include "engine/core/DataError.h"

namespace engine {

namespace {

// Elements that put paint on the picture.
constexpr std::string_view kShapeTags[] = {"rect", "path", "circle", "ellipse", "line", "polyline",
                                           "polygon", "text", "image", "use"};

// The character after a tag name has to be one of these, so that "line" does not match a
// linearGradient element.
bool EndsName(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '/' || c == '>'; }

// How many shape elements the text has, and whether the only one is a rectangle.
bool OnlyOneRectangle(const std::string& text) {
  // This scans text and does not parse XML: a shape inside defs counts like one outside. Closing
  // tags do not count, as a slash follows their bracket. One rect gives true; a rect and a circle
  // make two shapes and give false.
  int shapes = 0;
  bool rectangle = false;
  for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
    for (std::string_view tag : kShapeTags) {
      const size_t end = at + 1 + tag.size();
      if (end < text.size() && text.compare(at + 1, tag.size(), tag) == 0 && EndsName(text[end])) {
        ++shapes;
        rectangle = tag == "rect";
        break;
      }
    }
  }
  return shapes == 1 && rectangle;
}

}  // namespace

void SvgPicture::SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

SvgPicture::SvgPicture(std::string source, std::string file, std::string place)
    : source_(std::move(source)), file_(std::move(file)), place_(std::move(place)) {
  // The size and stretch of a raster are set by attributes added last to the
  // root element: SDL2_image's SVG reader lets a later attribute win.
  const size_t root = source_.find("<svg");
  // Without a root element tagEnd_ stays npos; the constructor does not throw, Rasterise reports
  // it.
  if (root != std::string::npos) {
    tagEnd_ = source_.find('>', root);
    // In a self-closing tag the attributes must go in before the slash.
    if (tagEnd_ != std::string::npos && tagEnd_ > root && source_[tagEnd_ - 1] == '/') --tagEnd_;
  }
  singleRectangle_ = OnlyOneRectangle(source_);
}

SvgPicture::SurfacePtr SvgPicture::Rasterise(int width, int height) const {
  if (tagEnd_ == std::string::npos) Fail("not a readable SVG: no <svg> element");
  std::string text;
  text.reserve(source_.size() + 80);
  text.append(source_, 0, tagEnd_);
  text += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
          "\" preserveAspectRatio=\"none\"";
  text.append(source_, tagEnd_);
  // The stream reads text's own memory without copying it, so text must live until the stream is
  // closed.
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
  if (!rw) Fail(std::string("cannot read: ") + SDL_GetError());
  SurfacePtr raster(IMG_LoadSizedSVG_RW(rw, width, height));
  // The SVG loader leaves the stream open. Closing it before the check below frees it on failure
  // too.
  SDL_RWclose(rw);
  if (!raster || raster->w <= 0 || raster->h <= 0)
    Fail(std::string("not a readable SVG: ") + IMG_GetError());
  if (raster->w == width && raster->h == height) return raster;
  // Rounding gave a pixel more or less on a side: fit it exactly.
  SurfacePtr fitted(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, raster->format->format));
  if (!fitted) Fail(std::string("cannot make a raster: ") + SDL_GetError());
  // Copies colour and alpha as they are. Blending onto the new, fully clear surface would darken
  // soft edges: white at half alpha would turn grey.
  SDL_SetSurfaceBlendMode(raster.get(), SDL_BLENDMODE_NONE);
  SDL_BlitScaled(raster.get(), nullptr, fitted.get(), nullptr);
  return fitted;
}

void SvgPicture::Fail(const std::string& what) const { throw DataError(file_, place_, what); }

RasterTraits SvgPicture::Inspect(const SDL_Surface& raster) {
  RasterTraits traits;
  // Anything but 4-byte pixels gets the default traits, neither opaque nor uniform, so no shortcut
  // is taken for it.
  if (raster.w <= 0 || raster.h <= 0 || raster.format->BytesPerPixel != 4) return traits;
  const SDL_PixelFormat& f = *raster.format;
  const auto* row0 = static_cast<const std::uint8_t*>(raster.pixels);
  std::uint32_t first = 0;
  std::memcpy(&first, row0, 4);
  bool opaque = true, uniform = true;
  // Stops after the first row by which both answers are false; one still open needs the rest of
  // the picture.
  for (int y = 0; y < raster.h && (opaque || uniform); ++y) {
    // Rows are pitch bytes apart, which may be more than width times 4.
    const std::uint8_t* row = row0 + size_t(y) * size_t(raster.pitch);
    for (int x = 0; x < raster.w; ++x) {
      std::uint32_t pixel = 0;
      std::memcpy(&pixel, row + size_t(x) * 4, 4);
      opaque = opaque && (pixel & f.Amask) == f.Amask;
      uniform = uniform && pixel == first;
    }
  }
  traits.opaque = opaque;
  traits.uniform = uniform;
  SDL_GetRGBA(first, &f, &traits.r, &traits.g, &traits.b, &traits.a);
  return traits;
}

}  // namespace engine
