#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "engine/core/DataError.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// Raster sizes, in pixels, come in quarter-octave steps from this: a zoom
// re-rasterises a picture a few times per doubling at most, and a texture is
// never more than 19% bigger than the screen needs.
constexpr float kSmallestRaster = 8;
constexpr int kRasterStepsPerOctave = 4;
constexpr int kLargestRaster = 4096;       // pixels; also bounded by the renderer's limit
constexpr int kLargestTextLine = 512;      // pixels of one line of text
constexpr int kFontReferencePoints = 64;   // size the font is measured at
constexpr std::uint64_t kTextKeepFrames = 300;  // an unused text (or run-time picture) texture goes after this many frames

int RasterBucket(float pixels) {
  pixels = std::min(pixels, float(kLargestRaster));
  float size = kSmallestRaster;
  for (int step = 1; size < pixels; ++step)
    size = kSmallestRaster * std::exp2(float(step) / float(kRasterStepsPerOctave));
  return int(std::ceil(size - 1e-3f));
}

std::uint8_t Channel(float value) { return std::uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct FontDeleter {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class T>
using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

struct SpriteTexture {
  TexturePtr texture;
  int width = 0, height = 0;
  bool madeAtRunTime = false;      // from SpriteDraw::svg: dropped when unused
  std::uint64_t lastUsedFrame = 0;
};

struct TextTexture {
  TexturePtr texture;
  int width = 0, height = 0;
  int lineHeight = 1;  // pixels of one line in this texture
  std::uint64_t lastUsedFrame = 0;
};

[[noreturn]] void ThrowSdl(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

}  // namespace

// Declared in the order they must be released: textures and the font before
// the renderer, the renderer before its surface.
struct SdlRenderBackend::Impl {
  Impl(const Resources& res, std::filesystem::path font) : resources(res), fontFile(std::move(font)) {}
  ~Impl() {
    sprites.clear();
    texts.clear();
    font.reset();
    if (ttfStarted) TTF_Quit();
  }

  const Resources& resources;
  std::filesystem::path fontFile;
  SurfacePtr surface;          // offscreen only
  RendererPtr ownedRenderer;   // offscreen only
  SDL_Renderer* renderer = nullptr;
  int largestTexture = kLargestRaster;

  bool ttfStarted = false;
  FontPtr font;
  int fontPoints = 0;

  TextMap<SpriteTexture> sprites;
  TextMap<TextTexture> texts;
  std::uint64_t frame = 0;
  int spriteRasterCount = 0;

  void Attach(SDL_Renderer* r) {
    renderer = r;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
      int limit = std::min(info.max_texture_width > 0 ? info.max_texture_width : kLargestRaster,
                           info.max_texture_height > 0 ? info.max_texture_height : kLargestRaster);
      largestTexture = std::min(limit, kLargestRaster);
    }
  }

  TexturePtr ToTexture(SDL_Surface* s) const {
    TexturePtr t(SDL_CreateTextureFromSurface(renderer, s));
    if (!t) ThrowSdl("cannot create a texture");
    SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
    return t;
  }

  // The sprite's texture, at least as big as needed when the renderer allows it.
  // `svg` is the picture's text when it was made at run time, else empty.
  const SpriteTexture& Sprite(std::string_view name, std::string_view svg, float neededWidth, float neededHeight) {
    // Half a pixel of slack so rounding never triggers a new raster.
    auto it = sprites.find(name);
    int target;
    if (it == sprites.end()) {
      target = RasterBucket(std::max(neededWidth, neededHeight));
    } else {
      SpriteTexture& have = it->second;
      have.lastUsedFrame = frame;
      if (neededWidth <= float(have.width) + 0.5f && neededHeight <= float(have.height) + 0.5f) return have;
      // The picture's own proportions are known now: grow the longer side.
      float grow = std::max(neededWidth / float(have.width), neededHeight / float(have.height));
      target = RasterBucket(float(std::max(have.width, have.height)) * grow);
    }
    target = std::min(target, largestTexture);
    if (it != sprites.end() && target <= std::max(it->second.width, it->second.height)) return it->second;

    std::string source;  // for messages
    SDL_RWops* rw = nullptr;
    if (!svg.empty()) {
      source = "picture \"" + std::string(name) + "\"";
      rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    } else {
      const std::string relative = "sprites/" + std::string(name) + ".svg";
      std::optional<std::filesystem::path> file = resources.Find(relative);
      if (!file) throw DataError(relative, "sprite \"" + std::string(name) + "\"", "missing asset");
      source = file->string();
      rw = SDL_RWFromFile(file->c_str(), "rb");
    }
    if (!rw) throw DataError(source, "sprite \"" + std::string(name) + "\"", std::string("cannot open: ") + SDL_GetError());
    // Both sides bounded by target: the picture keeps its proportions and its
    // longer side gets target pixels.
    SurfacePtr picture(IMG_LoadSizedSVG_RW(rw, target, target));
    SDL_RWclose(rw);
    if (!picture || picture->w <= 0 || picture->h <= 0)
      throw DataError(source, "sprite \"" + std::string(name) + "\"", std::string("not a readable SVG: ") + IMG_GetError());
    SpriteTexture made{ToTexture(picture.get()), picture->w, picture->h, !svg.empty(), frame};
    ++spriteRasterCount;
    if (it == sprites.end()) it = sprites.emplace(std::string(name), std::move(made)).first;
    else it->second = std::move(made);
    return it->second;
  }

  void EnsureFont() {
    if (font) return;
    if (!ttfStarted) {
      if (TTF_Init() != 0) ThrowSdl("cannot start SDL_ttf");
      ttfStarted = true;
    }
    font.reset(TTF_OpenFont(fontFile.c_str(), kFontReferencePoints));
    if (!font) throw DataError(fontFile.string(), "", std::string("cannot open font: ") + TTF_GetError());
    fontPoints = kFontReferencePoints;
  }

  // A text at a line height of about `linePixels` pixels.
  const TextTexture& Text(std::string_view text, int linePixels, int align) {
    std::string key = std::to_string(linePixels) + '|' + std::to_string(align) + '|';
    key.append(text);
    auto it = texts.find(key);
    if (it == texts.end()) {
      EnsureFont();
      // Point size chosen so one line is linePixels high; the font's height per
      // point is measured once at the reference size.
      TTF_SetFontSize(font.get(), kFontReferencePoints);
      float heightPerPoint = float(TTF_FontHeight(font.get())) / float(kFontReferencePoints);
      int points = std::max(1, int(std::lround(float(linePixels) / heightPerPoint)));
      if (TTF_SetFontSize(font.get(), points) != 0) ThrowSdl("cannot size the font");
      TTF_SetFontWrappedAlign(font.get(), align < 0 ? TTF_WRAPPED_ALIGN_LEFT
                                          : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                      : TTF_WRAPPED_ALIGN_CENTER);
      std::string line(text);
      // Wrap length 0: lines break only at newlines.
      SurfacePtr s(TTF_RenderUTF8_Blended_Wrapped(font.get(), line.c_str(), SDL_Color{255, 255, 255, 255}, 0));
      if (!s) ThrowSdl("cannot render text \"" + line + "\"");
      TextTexture made{ToTexture(s.get()), s->w, s->h, std::max(1, TTF_FontLineSkip(font.get())), frame};
      it = texts.emplace(std::move(key), std::move(made)).first;
    }
    it->second.lastUsedFrame = frame;
    return it->second;
  }

  void Tint(SDL_Texture* t, Color c) const {
    SDL_SetTextureColorMod(t, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(t, Channel(c.a));
  }

  int Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return w;
  }
  int Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return h;
  }
};

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, const Resources& resources, std::filesystem::path fontFile)
    : impl_(std::make_unique<Impl>(resources, std::move(fontFile))) {
  if (!renderer) throw std::invalid_argument("SdlRenderBackend needs a renderer");
  impl_->Attach(renderer);
}

SdlRenderBackend::SdlRenderBackend(int width, int height, const Resources& resources, std::filesystem::path fontFile)
    : impl_(std::make_unique<Impl>(resources, std::move(fontFile))) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("offscreen output needs a positive size");
  impl_->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!impl_->surface) ThrowSdl("cannot create an offscreen surface");
  impl_->ownedRenderer.reset(SDL_CreateSoftwareRenderer(impl_->surface.get()));
  if (!impl_->ownedRenderer) ThrowSdl("cannot create a software renderer");
  impl_->Attach(impl_->ownedRenderer.get());
}

SdlRenderBackend::~SdlRenderBackend() = default;

void SdlRenderBackend::BeginFrame(Color clear) {
  Impl& m = *impl_;
  ++m.frame;
  std::erase_if(m.texts, [&](const auto& entry) { return entry.second.lastUsedFrame + kTextKeepFrames < m.frame; });
  std::erase_if(m.sprites, [&](const auto& entry) {
    return entry.second.madeAtRunTime && entry.second.lastUsedFrame + kTextKeepFrames < m.frame;
  });
  SDL_RenderSetViewport(m.renderer, nullptr);
  SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(m.renderer, Channel(clear.r), Channel(clear.g), Channel(clear.b), Channel(clear.a));
  SDL_RenderClear(m.renderer);
}

int SdlRenderBackend::OutputWidth() const { return impl_->Width(); }
int SdlRenderBackend::OutputHeight() const { return impl_->Height(); }

void SdlRenderBackend::DrawSprite(const CameraView& view, const SpriteDraw& sprite) { DrawPicture(view, sprite, {}); }

void SdlRenderBackend::DrawPicture(const CameraView& view, const SpriteDraw& sprite, std::string_view svg) {
  Impl& m = *impl_;
  if (sprite.sprite.empty()) return;
  const float ppu = view.PixelsPerUnit();
  const float w = std::fabs(sprite.width) * ppu, h = std::fabs(sprite.height) * ppu;
  if (!(w >= 0.01f && h >= 0.01f) || !std::isfinite(w) || !std::isfinite(h)) return;  // also a degenerate view
  const Vec3 centre = view.WorldToScreen(sprite.position);
  const float cx = centre.x, cy = float(view.height) - centre.y;  // SDL counts rows from the top
  // Off the output, even rotated: nothing to rasterise or draw.
  const float reach = 0.5f * std::hypot(w, h);
  if (cx + reach < 0 || cy + reach < 0 || cx - reach > float(m.Width()) || cy - reach > float(m.Height())) return;

  const SpriteTexture& t = m.Sprite(sprite.sprite, svg, w, h);
  m.Tint(t.texture.get(), sprite.color);
  const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
  int flip = (sprite.width < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sprite.height < 0 ? SDL_FLIP_VERTICAL : 0);
  // SDL turns clockwise on a screen whose rows go down: the world's
  // counter-clockwise angle, negated.
  SDL_RenderCopyExF(m.renderer, t.texture.get(), nullptr, &dst, -double(sprite.rotationDegrees), nullptr,
                    SDL_RendererFlip(flip));
}

void SdlRenderBackend::DrawText(const CameraView& view, const TextDraw& text) {
  Impl& m = *impl_;
  if (text.text.empty() || text.height <= 0) return;
  const float needed = text.height * view.PixelsPerUnit();  // pixels of one line
  if (!(needed >= 1) || !std::isfinite(needed)) return;
  const int bucket = std::min(RasterBucket(needed), kLargestTextLine);
  const TextTexture& t = m.Text(text.text, bucket, text.align);
  const float scale = needed / float(t.lineHeight);
  const float w = float(t.width) * scale, h = float(t.height) * scale;
  const Vec3 anchor = view.WorldToScreen(text.position);
  float left = text.align < 0 ? anchor.x : text.align > 0 ? anchor.x - w : anchor.x - w * 0.5f;
  float top = float(view.height) - anchor.y - h * 0.5f;
  m.Tint(t.texture.get(), text.color);
  const SDL_FRect dst{left, top, w, h};
  SDL_RenderCopyF(m.renderer, t.texture.get(), nullptr, &dst);
}

void SdlRenderBackend::DrawLine(const CameraView& view, Vec3 from, Vec3 to, Color color) {
  Impl& m = *impl_;
  Vec3 a = view.WorldToScreen(from), b = view.WorldToScreen(to);
  SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(m.renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
  SDL_RenderDrawLineF(m.renderer, a.x, float(view.height) - a.y, b.x, float(view.height) - b.y);
}

void SdlRenderBackend::Present() { SDL_RenderPresent(impl_->renderer); }

PixelImage SdlRenderBackend::ReadPixels() {
  PixelImage image;
  image.width = OutputWidth();
  image.height = OutputHeight();
  image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
  if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) != 0)
    ThrowSdl("cannot read the drawn pixels");
  return image;
}

void SdlRenderBackend::SaveScreenshot(const std::filesystem::path& file) {
  PixelImage image = ReadPixels();
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32, image.width * 4,
                                                  SDL_PIXELFORMAT_RGBA32));
  if (!s) ThrowSdl("cannot wrap the screenshot");
  if (IMG_SavePNG(s.get(), file.c_str()) != 0)
    throw std::runtime_error(file.string() + ": cannot save screenshot: " + IMG_GetError());
}

int SdlRenderBackend::SpriteRasterCount() const { return impl_->spriteRasterCount; }

SdlRenderBackend::TextureSize SdlRenderBackend::SpriteTextureSize(const std::string& sprite) const {
  auto it = impl_->sprites.find(sprite);
  if (it == impl_->sprites.end()) return {};
  return {it->second.width, it->second.height};
}

}  // namespace engine
