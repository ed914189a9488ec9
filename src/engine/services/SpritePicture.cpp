/*
 * Turns an SVG sprite into PNG bytes in memory. EncodePng finds the file, has SDL_image rasterise
 * it, and saves the surface through a custom SDL_RWops whose callbacks live in GrowingBuffer. The
 * stream holds only pointers to EncodePng's local byte vector and write position, so it must be
 * closed before that function returns.
 */
#include "engine/services/SpritePicture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/DataError.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

struct FreeSurface {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

// An SDL_RWops that appends everything written to a byte vector.
struct GrowingBuffer {
  static Sint64 Size(SDL_RWops* rw) { return Sint64(Bytes(rw).size()); }
  static Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
    Sint64& at = Position(rw);
    const Sint64 size = Size(rw);
    // Offsets from the end are usually negative: size 100 and offset -10 give 90. A position past
    // the end is accepted; the next Write fills the gap with zeros.
    Sint64 to = whence == RW_SEEK_SET ? offset : whence == RW_SEEK_CUR ? at + offset : size + offset;
    if (to < 0) return SDL_SetError("seek before the start");
    at = to;
    return at;
  }
  static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
  static size_t Write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    std::vector<std::uint8_t>& bytes = Bytes(rw);
    Sint64& at = Position(rw);
    const size_t length = size * count;
    // Grows only when the write passes the end: at position 90 of 100 bytes, 20 more make 110,
    // while 4 bytes at position 8 overwrite in place.
    if (size_t(at) + length > bytes.size()) bytes.resize(size_t(at) + length);
    std::memcpy(bytes.data() + at, data, length);
    at += Sint64(length);
    return count;
  }
  // Frees the SDL_RWops alone; the bytes and the position belong to EncodePng.
  static int Close(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
  }
  static std::vector<std::uint8_t>& Bytes(SDL_RWops* rw) {
    return *static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
  }
  static Sint64& Position(SDL_RWops* rw) { return *static_cast<Sint64*>(rw->hidden.unknown.data2); }
};

}  // namespace

std::vector<std::uint8_t> SpritePicture::EncodePng(const Resources& resources, std::string_view sprite,
                                                   int longerSidePixels) {
  const std::string relative = "sprites/" + std::string(sprite) + ".svg";
  const std::string place = "sprite \"" + std::string(sprite) + "\"";
  std::optional<std::filesystem::path> file = resources.Find(relative);
  if (!file) throw DataError(relative, place, "missing asset");
  SDL_RWops* in = SDL_RWFromFile(file->c_str(), "rb");
  if (!in) throw DataError(file->string(), place, std::string("cannot open: ") + SDL_GetError());
  // The same limit for both sides keeps the proportions: a 200 × 100 drawing with 512 becomes 512
  // × 256.
  std::unique_ptr<SDL_Surface, FreeSurface> picture(IMG_LoadSizedSVG_RW(in, longerSidePixels, longerSidePixels));
  // The loader leaves the stream open, so it is closed here, before the check below can throw.
  SDL_RWclose(in);
  if (!picture || picture->w <= 0 || picture->h <= 0)
    throw DataError(file->string(), place, std::string("not a readable SVG: ") + IMG_GetError());

  std::vector<std::uint8_t> png;
  Sint64 position = 0;
  SDL_RWops* out = SDL_AllocRW();
  if (!out) throw std::runtime_error(std::string("cannot encode a picture: ") + SDL_GetError());
  out->size = GrowingBuffer::Size;
  out->seek = GrowingBuffer::Seek;
  out->read = GrowingBuffer::Read;
  out->write = GrowingBuffer::Write;
  out->close = GrowingBuffer::Close;
  out->type = SDL_RWOPS_UNKNOWN;
  out->hidden.unknown.data1 = &png;
  out->hidden.unknown.data2 = &position;
  // The final 1 hands the stream over to be closed by SDL_image, which ends in
  // GrowingBuffer::Close.
  if (IMG_SavePNG_RW(picture.get(), out, 1) != 0)
    throw std::runtime_error(file->string() + ": cannot encode as PNG: " + IMG_GetError());
  return png;
}

}  // namespace engine
