#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace engine {

// What a raster of a picture turned out to be, read from its pixels.
struct RasterTraits {
  bool opaque = false;   // every pixel fully opaque: drawn without blending
  bool uniform = false;  // every pixel the same: drawn as a filled rectangle
  std::uint8_t r = 0, g = 0, b = 0, a = 0;  // that one colour, when uniform
};

// One SVG picture's source, read once and rasterised at any pixel size with
// SDL2_image. A raster fills exactly the size asked for: the picture is
// stretched to it as it is to the quad it is drawn on, so a texture drawn at
// its own size needs no scaling. Rasterise is const and touches only its own
// surface, so rasters of one picture may run on several threads at once.
class SvgPicture {
 public:
  struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
  };
  using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

  // `source` is the file's text; `file` and `place` (the sprite) name it in errors.
  SvgPicture(std::string source, std::string file, std::string place);

  // width x height pixels (both at least 1), 32-bit RGBA. Throws DataError
  // naming the file when the text is not a readable SVG.
  SurfacePtr Rasterise(int width, int height) const;
  // Opacity and uniformity of a raster made by Rasterise.
  static RasterTraits Inspect(const SDL_Surface& raster);

  // The picture is one rectangle and nothing else (a shade, a fade): a tiny
  // raster then tells its colour at every size.
  bool IsSingleRectangle() const { return singleRectangle_; }
  // Throws the DataError for this picture.
  [[noreturn]] void Fail(const std::string& what) const;

 private:
  std::string source_;
  std::string file_, place_;
  size_t tagEnd_ = std::string::npos;  // where the root <svg ...> tag's attributes end
  bool singleRectangle_ = false;
};

}  // namespace engine
