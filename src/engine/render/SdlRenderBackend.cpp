#include "engine/render/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "engine/core/DataError.h"
#include "engine/render/BackgroundRasters.h"
#include "engine/render/CompositeImage.h"
#include "engine/render/CompositorFrame.h"
#include "engine/render/SvgPicture.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

constexpr int kLargestRaster = 4096;            // pixels a side; also bounded by the renderer's limit
constexpr int kLargestTextLine = 512;           // pixels of one line of text; bigger lines are scaled up
constexpr int kFontReferencePoints = 64;        // size the font is measured at
// An unused text goes after this many frames: the HUD's clock makes a new one
// every frame.
constexpr std::uint64_t kTextKeepFrames = 10;
constexpr std::uint64_t kRunTimePictureKeepFrames = 300;  // an unused run-time picture goes after this many
// A texture not drawn for this many frames is released (10 s at 60 frames a
// second): a level's pictures go soon after it ends, a pause menu's stay
// while the level goes on.
constexpr std::uint64_t kTextureKeepFrames = 600;
// One that a newer size of the same picture has replaced goes sooner.
constexpr std::uint64_t kReplacedKeepFrames = 10;
// The SDL texture a compositor's picture was turned, mirrored, tinted or
// stretched with goes when not needed for this many frames; the pixels stay.
constexpr std::uint64_t kSdlCopyKeepFrames = 60;
// How often unused textures are looked for.
constexpr std::uint64_t kReleaseEveryFrames = 30;
// A picture drawn at a new size is rasterised at that size once the size has
// held this many frames (a quarter of a second); until then (a zoom, a scale
// animation) the nearest texture is stretched, so a slow zoom does not make a
// raster of every pixel it passes through.
constexpr std::uint64_t kSettleFrames = 15;
// A texture within this many pixels of the drawn size is drawn at its own size.
constexpr float kSizeSlack = 1.0f;
// Pixels of a plain rectangle's probe raster, which tells its colour.
constexpr int kProbeSide = 16;
// In a window, a picture's first raster bigger than this many pixels is made at
// this size and stretched while its full size is made in the background.
constexpr int kQuickRasterPixels = 256 * 256;
// How far off the output, as a share of its size, a picture is rasterised ahead.
constexpr float kRasterAheadShare = 0.25f;
constexpr std::uint32_t kTranslucentFormat = SDL_PIXELFORMAT_ARGB8888;
// Drawn once when a font size is prepared, so that the glyphs a text at that
// size may need are rendered and cached by SDL_ttf before any is shown.
constexpr const char* kPreparedGlyphs =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

std::uint8_t Channel(float value) { return std::uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The pixel size a picture drawn `pixels` wide is rasterised at: rounded up,
// so that neighbours drawn at fractional sizes overlap rather than gap.
int RasterSide(float pixels, int largest) { return std::clamp(int(std::ceil(pixels - 0.05f)), 1, largest); }

bool IsQuarterTurn(float degrees) { return std::fmod(std::fabs(degrees), 90.0f) == 0.0f; }
bool IsSideways(float degrees) { return std::fmod(std::fabs(degrees), 180.0f) == 90.0f; }

struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct FontDeleter {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using SurfacePtr = SvgPicture::SurfacePtr;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class T>
using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

// A picture at one size: its pixels for the software compositor, and an SDL
// texture for what the compositor does not draw (turned, mirrored or tinted
// sprites, stretching) and for GPU renderers.
struct SizedTexture {
  std::shared_ptr<const CompositeImage> image;
  TexturePtr texture;  // made when first needed
  int width = 0, height = 0;
  bool opaque = false;
  bool full = true;  // false: a quick small raster standing in until the full one is made
  std::uint64_t lastUsedFrame = 0;
  std::uint64_t textureUsedFrame = 0;
};

// One sprite's picture and the textures made of it.
struct Picture {
  std::shared_ptr<const SvgPicture> source;
  std::optional<RasterTraits> plain;  // a single uniform rectangle: drawn as a fill
  std::vector<SizedTexture> textures;
  struct Wanted {
    int width, height;
    std::uint64_t since, last;  // frames
  };
  std::vector<Wanted> wanted;  // sizes drawn lately without a texture of their own
  std::vector<std::pair<int, int>> inBackground;
  std::vector<std::pair<int, int>> prepared;  // sizes kept until ReleasePrepared, however long undrawn
  bool madeAtRunTime = false;  // from DrawPicture's text: dropped whole when unused
  bool drawn = false;          // false while it has only been prepared
  std::uint64_t lastUsedFrame = 0;
};

struct TextTexture {
  std::shared_ptr<const CompositeImage> image;  // software compositor only
  TexturePtr texture;
  int width = 0, height = 0;
  int lineHeight = 1;  // pixels of one line in this texture
  std::uint64_t lastUsedFrame = 0;
};

[[noreturn]] void ThrowSdl(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

// Pictures come and go by the megabyte. Left to itself glibc's allocator keeps
// such blocks in its heap once one has been freed, so a level's pictures would
// stay resident after it ended: blocks of this size and more are mapped and
// given back to the system when freed.
void GiveBackLargeBlocks() {
#if defined(__GLIBC__)
  constexpr int kLargeBlock = 256 * 1024;  // bytes
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
  mallopt(M_TRIM_THRESHOLD, 2 * kLargeBlock);
#endif
}

// Pixels one line of the text is rendered at; none for a text too small to see.
std::optional<int> LinePixels(const CameraView& view, const TextDraw& text) {
  if (text.height <= 0) return std::nullopt;
  const float needed = text.height * view.PixelsPerUnit();
  if (!(needed >= 1) || !std::isfinite(needed)) return std::nullopt;
  return std::min(int(std::lround(needed)), kLargestTextLine);
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// Declared in the order they must be released: the background rasters, then
// textures and the font before the renderer, the renderer before its surface.
struct SdlRenderBackend::Impl {
  Impl(const Resources& res, std::filesystem::path font) : resources(res), fontFile(std::move(font)) {}
  ~Impl() {
    rasters.reset();
    pictures.clear();
    texts.clear();
    fonts.clear();
    if (ttfStarted) TTF_Quit();
  }

  const Resources& resources;
  std::filesystem::path fontFile;
  SurfacePtr surface;          // offscreen only
  RendererPtr ownedRenderer;   // offscreen only
  SDL_Renderer* renderer = nullptr;
  int largestTexture = kLargestRaster;
  RasterFormats formats{kTranslucentFormat, kTranslucentFormat};

  bool ttfStarted = false;
  // One font per point size: resizing a font drops its glyph cache, and the
  // HUD's clock renders a new text every frame.
  std::map<int, FontPtr> fonts;
  std::vector<int> glyphsPrepared;  // point sizes whose glyphs have been rendered ahead
  float lineSkipPerPoint = 0;

  TextMap<Picture> pictures;
  TextMap<TextTexture> texts;
  std::unique_ptr<BackgroundRasters> rasters;  // windowed only: offscreen frames stay deterministic
  std::uint64_t frame = 0;
  int spriteRasterCount = 0;
  TextMap<int> rastersMade;  // by sprite

  // With SDL's software renderer the compositor draws straight onto its
  // target (the window's surface, or the offscreen one): SDL's own blending
  // is several times slower.
  bool software = false;
  SDL_Surface* target = nullptr;  // refreshed every frame: a resize replaces it

  // The clear of BeginFrame waits for the first drawing, which may cover it.
  bool clearPending = false;
  // With the compositor, the frame's drawings until it is read or presented.
  CompositorFrame composed;
  long long pixelsDrawn = 0;
  Color clearColour{};

  void Attach(SDL_Renderer* r, bool inBackground) {
    renderer = r;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return;
    int limit = std::min(info.max_texture_width > 0 ? info.max_texture_width : kLargestRaster,
                         info.max_texture_height > 0 ? info.max_texture_height : kLargestRaster);
    largestTexture = std::min(limit, kLargestRaster);
    // Opaque pictures in the output's own format are copied, not converted.
    std::uint32_t output = surface ? surface->format->format : std::uint32_t(SDL_PIXELFORMAT_UNKNOWN);
    if (SDL_Window* window = SDL_RenderGetWindow(renderer)) output = SDL_GetWindowPixelFormat(window);
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      if (info.texture_formats[i] == output && SDL_BYTESPERPIXEL(output) == 4) formats.opaque = output;
    if (inBackground) rasters = std::make_unique<BackgroundRasters>();
    software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }

  // The compositor's target for this frame, or null to draw through SDL.
  SDL_Surface* CompositorTarget() const {
    if (!software) return nullptr;
    SDL_Surface* s = surface.get();
    if (SDL_Window* window = SDL_RenderGetWindow(renderer)) s = SDL_GetWindowSurface(window);
    return s && CompositeImage::IsCompositorTarget(*s) ? s : nullptr;
  }

  // The frame so far, drawn onto the compositor's target (what SDL has
  // queued first), for reading or presenting. SDL's own drawings made last
  // (a turned sprite on top) are done too, not left queued for the present.
  SDL_Surface& Composite() {
    if (!composed.Empty()) {
      composed.Draw(*target, [this] { SDL_RenderFlush(renderer); });
      pixelsDrawn = composed.PixelsDrawn();
    }
    SDL_RenderFlush(renderer);
    return *target;
  }

  // A drawing SDL makes: now, or with the compositor in the frame's order,
  // left out when hidden. `reach`: pixels from (cx, cy) it may touch.
  void BySdl(float cx, float cy, float reach, std::function<void()> draw) {
    if (!target) {
      draw();
      return;
    }
    const int left = int(std::floor(cx - reach)) - 1, top = int(std::floor(cy - reach)) - 1;
    const int side = int(std::ceil(2 * reach)) + 3;
    composed.Other({left, top, side, side}, std::move(draw));
  }

  SDL_Texture* TextureOf(SizedTexture& t) {
    t.textureUsedFrame = frame;
    if (!t.texture) {
      const SurfacePtr s = t.image->Unpack();
      t.texture.reset(SDL_CreateTexture(renderer, s->format->format, SDL_TEXTUREACCESS_STATIC, s->w, s->h));
      if (!t.texture) ThrowSdl("cannot create a texture");
      if (SDL_UpdateTexture(t.texture.get(), nullptr, s->pixels, s->pitch) != 0) ThrowSdl("cannot fill a texture");
      SDL_SetTextureScaleMode(t.texture.get(), SDL_ScaleModeLinear);
      if (!target) t.image.reset();  // a GPU holds the pixels now
    }
    return t.texture.get();
  }

  // The picture of a sprite: its file's, or `svg` when it was made at run time.
  Picture& PictureNamed(std::string_view name, std::string_view svg) {
    auto it = pictures.find(name);
    if (it != pictures.end()) {
      it->second.lastUsedFrame = frame;
      return it->second;
    }
    const std::string place = "sprite \"" + std::string(name) + "\"";
    Picture picture;
    if (!svg.empty()) {
      picture.source = std::make_shared<const SvgPicture>(std::string(svg), "picture \"" + std::string(name) + "\"", place);
      picture.madeAtRunTime = true;
    } else {
      const std::string relative = "sprites/" + std::string(name) + ".svg";
      std::optional<std::filesystem::path> file = resources.Find(relative);
      if (!file) throw DataError(relative, place, "missing asset");
      std::string text = ReadFile(*file);
      if (text.empty()) throw DataError(file->string(), place, "cannot open the picture");
      picture.source = std::make_shared<const SvgPicture>(std::move(text), file->string(), place);
    }
    if (picture.source->IsSingleRectangle()) {
      ReadyRaster probe = MakeRaster(*picture.source, std::string(name), kProbeSide, kProbeSide, {});
      if (probe.traits.uniform) picture.plain = probe.traits;
    }
    picture.lastUsedFrame = frame;
    return pictures.emplace(std::string(name), std::move(picture)).first->second;
  }

  SizedTexture& AddTexture(Picture& picture, ReadyRaster ready, bool full) {
    ++spriteRasterCount;
    ++rastersMade[ready.sprite];
    if (full) std::erase_if(picture.textures, [](const SizedTexture& old) { return !old.full; });
    SizedTexture made{std::move(ready.image), nullptr, ready.width, ready.height, ready.traits.opaque, full, frame, frame};
    if (!target) TextureOf(made);
    picture.textures.push_back(std::move(made));
    return picture.textures.back();
  }

  bool InBackground(const Picture& p, int width, int height) const {
    return std::find(p.inBackground.begin(), p.inBackground.end(), std::pair{width, height}) != p.inBackground.end();
  }

  void RasterAhead(Picture& p, std::string_view name, float w, float h) {
    if (p.plain || !p.textures.empty()) return;
    StartInBackground(p, name, RasterSide(w, largestTexture), RasterSide(h, largestTexture));
  }

  void StartInBackground(Picture& p, std::string_view name, int width, int height) {
    if (InBackground(p, width, height)) return;
    p.inBackground.emplace_back(width, height);
    rasters->Post(p.source, std::string(name), width, height, formats);
  }

  // The texture to draw the picture with at w x h pixels: one of that size
  // when there is one, or one made now; else the nearest, to be stretched.
  SizedTexture& TextureFor(Picture& p, std::string_view name, float w, float h) {
    const int width = RasterSide(w, largestTexture), height = RasterSide(h, largestTexture);
    // Drawn for the first time, a picture has a texture of exactly its size as
    // if nothing had been prepared of it (one made for another drawing within
    // a pixel of this one would place it a pixel off).
    const bool first = !p.drawn;
    p.drawn = true;
    if (SizedTexture* own = Own(p, w, h, first)) return Used(*own);

    // In a window a prepared picture first drawn at another size (while it
    // scales in) is stretched from what was prepared until its own is made.
    if (p.textures.empty() || (first && !rasters)) {
      if (!rasters || width * height <= kQuickRasterPixels)
        return AddTexture(p, MakeRaster(*p.source, std::string(name), width, height, formats), true);
      const float shrink = std::sqrt(float(kQuickRasterPixels) / (float(width) * float(height)));
      const int quickWidth = std::max(1, int(float(width) * shrink)), quickHeight = std::max(1, int(float(height) * shrink));
      StartInBackground(p, name, width, height);
      return AddTexture(p, MakeRaster(*p.source, std::string(name), quickWidth, quickHeight, formats), false);
    }

    // A new size: made once it has held a few frames. Sizes within a pixel of
    // one wanted count as that one: a picture placed on whole pixels comes out
    // a pixel wider or narrower as it moves.
    std::erase_if(p.wanted, [&](const Picture::Wanted& x) { return x.last + 1 < frame; });
    auto wanted = std::find_if(p.wanted.begin(), p.wanted.end(), [&](const Picture::Wanted& x) {
      return std::fabs(float(x.width) - w) <= kSizeSlack && std::fabs(float(x.height) - h) <= kSizeSlack;
    });
    if (wanted == p.wanted.end()) wanted = p.wanted.insert(p.wanted.end(), {width, height, frame, frame});
    wanted->last = frame;
    if (frame - wanted->since >= kSettleFrames) {
      const int settledWidth = wanted->width, settledHeight = wanted->height;
      if (!rasters) {
        p.wanted.erase(wanted);
        return AddTexture(p, MakeRaster(*p.source, std::string(name), settledWidth, settledHeight, formats), true);
      }
      StartInBackground(p, name, settledWidth, settledHeight);
    }
    // The nearest: the smallest at least as big, else the biggest.
    SizedTexture* nearest = &p.textures.front();
    auto area = [](const SizedTexture& t) { return t.width * t.height; };
    const int needed = width * height;
    for (SizedTexture& t : p.textures) {
      const bool big = area(t) >= needed, nearestBig = area(*nearest) >= needed;
      if ((big && (!nearestBig || area(t) < area(*nearest))) || (!big && !nearestBig && area(t) > area(*nearest)))
        nearest = &t;
    }
    return Used(*nearest);
  }

  // The full texture drawn at its own size for w x h pixels, if there is one
  // (`exact`: only one rasterised for just that size).
  SizedTexture* Own(Picture& p, float w, float h, bool exact = false) {
    const int width = RasterSide(w, largestTexture), height = RasterSide(h, largestTexture);
    SizedTexture* own = nullptr;
    for (SizedTexture& t : p.textures)
      if (t.full && std::fabs(float(t.width) - w) <= kSizeSlack && std::fabs(float(t.height) - h) <= kSizeSlack &&
          (!exact || (t.width == width && t.height == height)) &&
          (!own || std::abs(t.width - width) + std::abs(t.height - height) <
                       std::abs(own->width - width) + std::abs(own->height - height)))
        own = &t;
    return own;
  }

  static bool Prepared(const Picture& p, const SizedTexture& t) {
    return t.full && std::find(p.prepared.begin(), p.prepared.end(), std::pair{t.width, t.height}) != p.prepared.end();
  }

  // The picture's texture for w x h pixels made now, whatever sizes it was
  // drawn at before (in a window a big one on the background thread, as its
  // first raster would be), and kept until ReleasePrepared.
  void Prepare(Picture& p, std::string_view name, float w, float h) {
    std::pair<int, int> size{RasterSide(w, largestTexture), RasterSide(h, largestTexture)};
    if (const SizedTexture* own = Own(p, w, h)) size = {own->width, own->height};
    else if (rasters && size.first * size.second > kQuickRasterPixels) StartInBackground(p, name, size.first, size.second);
    else AddTexture(p, MakeRaster(*p.source, std::string(name), size.first, size.second, formats), true);
    if (std::find(p.prepared.begin(), p.prepared.end(), size) == p.prepared.end()) p.prepared.push_back(size);
  }

  SizedTexture& Used(SizedTexture& t) {
    t.lastUsedFrame = frame;
    return t;
  }

  void CollectBackgroundRasters() {
    if (!rasters) return;
    for (ReadyRaster& ready : rasters->TakeFinished()) {
      auto it = pictures.find(ready.sprite);
      if (it == pictures.end()) continue;
      Picture& p = it->second;
      std::erase(p.inBackground, std::pair{ready.width, ready.height});
      std::erase_if(p.wanted, [&](const Picture::Wanted& x) { return x.width == ready.width && x.height == ready.height; });
      if (ready.image) AddTexture(p, std::move(ready), true);
    }
  }

  void ReleaseUnused() {
    if (frame % kReleaseEveryFrames != 0) return;
    std::erase_if(pictures, [&](const auto& entry) {
      const Picture& p = entry.second;
      return p.madeAtRunTime && p.inBackground.empty() && p.lastUsedFrame + kRunTimePictureKeepFrames < frame;
    });
    for (auto& entry : pictures) {
      Picture& p = entry.second;
      std::uint64_t newest = 0;
      for (const SizedTexture& t : p.textures) newest = std::max(newest, t.lastUsedFrame);
      std::erase_if(p.textures, [&](const SizedTexture& t) {
        if (Prepared(p, t)) return false;
        return t.lastUsedFrame + kTextureKeepFrames < frame ||
               (t.lastUsedFrame < newest && t.lastUsedFrame + kReplacedKeepFrames < frame);
      });
      for (SizedTexture& t : p.textures)
        if (t.image && t.texture && t.textureUsedFrame + kSdlCopyKeepFrames < frame) t.texture.reset();
    }
    std::erase_if(texts, [&](const auto& entry) { return entry.second.lastUsedFrame + kTextKeepFrames < frame; });
  }

  TTF_Font& FontAt(int points) {
    if (!ttfStarted) {
      if (TTF_Init() != 0) ThrowSdl("cannot start SDL_ttf");
      ttfStarted = true;
    }
    FontPtr& font = fonts[points];
    if (!font) {
      font.reset(TTF_OpenFont(fontFile.c_str(), points));
      if (!font) throw DataError(fontFile.string(), "", std::string("cannot open font: ") + TTF_GetError());
    }
    return *font;
  }

  // The point size whose lines are about `linePixels` apart.
  int PointsForLine(int linePixels) {
    if (lineSkipPerPoint == 0)
      lineSkipPerPoint = float(std::max(1, TTF_FontLineSkip(&FontAt(kFontReferencePoints)))) / kFontReferencePoints;
    return std::max(1, int(std::lround(float(linePixels) / lineSkipPerPoint)));
  }
  TTF_Font& FontForLine(int linePixels) { return FontAt(PointsForLine(linePixels)); }

  // The font for lines `linePixels` apart opened, and its glyphs rendered once.
  void PrepareFont(int linePixels) {
    const int points = PointsForLine(linePixels);
    TTF_Font& font = FontAt(points);
    if (std::find(glyphsPrepared.begin(), glyphsPrepared.end(), points) != glyphsPrepared.end()) return;
    glyphsPrepared.push_back(points);
    SurfacePtr(TTF_RenderUTF8_Blended(&font, kPreparedGlyphs, SDL_Color{255, 255, 255, 255}));
  }

  // A text whose lines are about `linePixels` apart, in its colour.
  const TextTexture& Text(std::string_view text, int linePixels, int align, SDL_Color colour) {
    std::string key = std::to_string(linePixels) + '|' + std::to_string(align) + '|' + std::to_string(colour.r) + ',' +
                      std::to_string(colour.g) + ',' + std::to_string(colour.b) + '|';
    key.append(text);
    auto it = texts.find(key);
    if (it == texts.end()) {
      TTF_Font& font = FontForLine(linePixels);
      TTF_SetFontWrappedAlign(&font, align < 0 ? TTF_WRAPPED_ALIGN_LEFT
                                     : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                 : TTF_WRAPPED_ALIGN_CENTER);
      std::string line(text);
      // Wrap length 0: lines break only at newlines.
      SurfacePtr s(TTF_RenderUTF8_Blended_Wrapped(&font, line.c_str(), colour, 0));
      if (!s) ThrowSdl("cannot render text \"" + line + "\"");
      const int width = s->w, height = s->h;
      const bool scaled = linePixels == kLargestTextLine;  // maybe stretched bigger
      TexturePtr t;
      if (!target || scaled || s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        t.reset(SDL_CreateTextureFromSurface(renderer, s.get()));
        if (!t) ThrowSdl("cannot create a texture");
        SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
      }
      std::shared_ptr<const CompositeImage> image;
      if (!t) image = std::make_shared<const CompositeImage>(std::move(s), false);
      TextTexture made{std::move(image), std::move(t), width, height, std::max(1, TTF_FontLineSkip(&font)), frame};
      it = texts.emplace(std::move(key), std::move(made)).first;
    }
    it->second.lastUsedFrame = frame;
    return it->second;
  }

  SDL_Texture* Tinted(SDL_Texture* texture, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
                      bool opaque) const {
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return texture;
  }

  // Clears the frame unless this first drawing (`cover`, when it is opaque) hides all of it.
  void ClearUnlessCovered(const SDL_Rect* cover) {
    if (!clearPending) return;
    clearPending = false;
    if (cover && cover->x <= 0 && cover->y <= 0 && cover->x + cover->w >= Width() && cover->y + cover->h >= Height())
      return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, Channel(clearColour.r), Channel(clearColour.g), Channel(clearColour.b),
                           Channel(clearColour.a));
    SDL_RenderClear(renderer);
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
  GiveBackLargeBlocks();
  impl_->Attach(renderer, true);
}

SdlRenderBackend::SdlRenderBackend(int width, int height, const Resources& resources, std::filesystem::path fontFile)
    : impl_(std::make_unique<Impl>(resources, std::move(fontFile))) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("offscreen output needs a positive size");
  impl_->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!impl_->surface) ThrowSdl("cannot create an offscreen surface");
  impl_->ownedRenderer.reset(SDL_CreateSoftwareRenderer(impl_->surface.get()));
  if (!impl_->ownedRenderer) ThrowSdl("cannot create a software renderer");
  impl_->Attach(impl_->ownedRenderer.get(), false);
}

SdlRenderBackend::~SdlRenderBackend() = default;

void SdlRenderBackend::BeginFrame(Color clear) {
  Impl& m = *impl_;
  ++m.frame;
  m.target = m.CompositorTarget();
  m.CollectBackgroundRasters();
  m.ReleaseUnused();
  SDL_RenderSetViewport(m.renderer, nullptr);
  m.clearColour = clear;
  // A frame never read or presented is covered by this one's clear.
  m.composed = CompositorFrame();
  m.clearPending = !m.target;
  if (m.target)
    m.composed.Clear(SDL_MapRGBA(m.target->format, Channel(clear.r), Channel(clear.g), Channel(clear.b), Channel(clear.a)));
}

int SdlRenderBackend::OutputWidth() const { return impl_->Width(); }
int SdlRenderBackend::OutputHeight() const { return impl_->Height(); }

void SdlRenderBackend::DrawSprite(const CameraView& view, const SpriteDraw& sprite) { DrawPicture(view, sprite, {}); }

void SdlRenderBackend::DrawPicture(const CameraView& view, const SpriteDraw& sprite, std::string_view svg) {
  Impl& m = *impl_;
  if (sprite.sprite.empty()) return;
  const std::uint8_t alpha = Channel(sprite.color.a);
  if (alpha == 0) return;  // nothing to see
  const float ppu = view.PixelsPerUnit();
  const float w = std::fabs(sprite.width) * ppu, h = std::fabs(sprite.height) * ppu;
  if (!(w >= 0.01f && h >= 0.01f) || !std::isfinite(w) || !std::isfinite(h)) return;  // also a degenerate view
  const Vec3 centre = view.WorldToScreen(sprite.position);
  const float cx = centre.x, cy = float(view.height) - centre.y;  // SDL counts rows from the top
  // Off the output, even rotated: nothing to draw. In a window a picture about
  // to come into view (the ground ahead) is rasterised in the background now,
  // so that it shows sharp from its first frame.
  const float reach = 0.5f * std::hypot(w, h);
  const float outW = float(m.Width()), outH = float(m.Height());
  if (cx + reach < 0 || cy + reach < 0 || cx - reach > outW || cy - reach > outH) {
    const float ahead = kRasterAheadShare * std::max(outW, outH);
    if (m.rasters && cx + reach >= -ahead && cy + reach >= -ahead && cx - reach <= outW + ahead &&
        cy - reach <= outH + ahead)
      m.RasterAhead(m.PictureNamed(sprite.sprite, svg), sprite.sprite, w, h);
    return;
  }

  Picture& picture = m.PictureNamed(sprite.sprite, svg);
  const std::uint8_t r = Channel(sprite.color.r), g = Channel(sprite.color.g), b = Channel(sprite.color.b);
  if (picture.plain && IsQuarterTurn(sprite.rotationDegrees)) {
    // One colour all over: a filled rectangle, no texture.
    const RasterTraits& c = *picture.plain;
    const std::uint8_t a = std::uint8_t((unsigned(c.a) * alpha + 127) / 255);
    if (a == 0) return;
    const bool sideways = IsSideways(sprite.rotationDegrees);
    const float fw = sideways ? h : w, fh = sideways ? w : h;
    const int left = int(std::lround(cx - fw * 0.5f)), top = int(std::lround(cy - fh * 0.5f));
    const SDL_Rect rect{left, top, int(std::lround(cx + fw * 0.5f)) - left, int(std::lround(cy + fh * 0.5f)) - top};
    m.ClearUnlessCovered(a == 255 ? &rect : nullptr);
    const std::uint8_t fr = std::uint8_t((unsigned(c.r) * r + 127) / 255), fg = std::uint8_t((unsigned(c.g) * g + 127) / 255),
                       fb = std::uint8_t((unsigned(c.b) * b + 127) / 255);
    if (m.target) {
      m.composed.Fill(rect, fr, fg, fb, a);
      return;
    }
    SDL_SetRenderDrawBlendMode(m.renderer, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m.renderer, fr, fg, fb, a);
    SDL_RenderFillRect(m.renderer, &rect);
    return;
  }

  SizedTexture& t = m.TextureFor(picture, sprite.sprite, w, h);
  const bool opaque = t.opaque && alpha == 255;
  const int flip = (sprite.width < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sprite.height < 0 ? SDL_FLIP_VERTICAL : 0);
  // SDL turns clockwise on a screen whose rows go down: the world's
  // counter-clockwise angle, negated.
  const double angle = -double(sprite.rotationDegrees);
  // A stand-in of another size (a new size is still being made) is stretched like any other.
  if (t.full && std::fabs(float(t.width) - w) <= kSizeSlack && std::fabs(float(t.height) - h) <= kSizeSlack) {
    // At its own size, on whole pixels: a plain copy, no resampling.
    const SDL_Rect dst{int(std::lround(cx - float(t.width) * 0.5f)), int(std::lround(cy - float(t.height) * 0.5f)),
                       t.width, t.height};
    m.ClearUnlessCovered(opaque && angle == 0 ? &dst : nullptr);
    if (m.target && t.image && angle == 0 && (flip & SDL_FLIP_VERTICAL) == 0) {
      // Facing left or tinted: mirrored and tinted by the compositor.
      m.composed.Image(t.image, dst.x, dst.y, alpha, flip != 0, std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b);
      return;
    }
    SDL_Texture* texture = m.TextureOf(t);
    m.BySdl(cx, cy, reach, [&m, texture, r, g, b, alpha, opaque, dst, angle, flip] {
      m.Tinted(texture, r, g, b, alpha, opaque);
      if (angle == 0 && flip == 0) SDL_RenderCopy(m.renderer, texture, nullptr, &dst);
      else SDL_RenderCopyEx(m.renderer, texture, nullptr, &dst, angle, nullptr, SDL_RendererFlip(flip));
    });
    return;
  }
  m.ClearUnlessCovered(nullptr);
  if (m.target && t.image && angle == 0 && flip == 0) {
    const int left = int(std::lround(cx - w * 0.5f)), top = int(std::lround(cy - h * 0.5f));
    const SDL_Rect to{left, top, int(std::lround(cx + w * 0.5f)) - left, int(std::lround(cy + h * 0.5f)) - top};
    m.composed.Stretched(t.image, to, alpha, std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b);
    return;
  }
  SDL_Texture* texture = m.TextureOf(t);
  const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
  m.BySdl(cx, cy, reach, [&m, texture, r, g, b, alpha, opaque, dst, angle, flip] {
    m.Tinted(texture, r, g, b, alpha, opaque);
    SDL_RenderCopyExF(m.renderer, texture, nullptr, &dst, angle, nullptr, SDL_RendererFlip(flip));
  });
}

void SdlRenderBackend::PreparePicture(const CameraView& view, const SpriteDraw& sprite, std::string_view svg) {
  Impl& m = *impl_;
  if (sprite.sprite.empty()) return;
  const float ppu = view.PixelsPerUnit();
  const float w = std::fabs(sprite.width) * ppu, h = std::fabs(sprite.height) * ppu;
  if (!(w >= 0.01f && h >= 0.01f) || !std::isfinite(w) || !std::isfinite(h)) return;
  Picture& picture = m.PictureNamed(sprite.sprite, svg);
  if (picture.plain) return;
  // In a window, made on the background thread only: not yet in view, it
  // needs no small stand-in made on this one.
  if (m.rasters && picture.textures.empty()) m.RasterAhead(picture, sprite.sprite, w, h);
  else m.TextureFor(picture, sprite.sprite, w, h);
}

void SdlRenderBackend::DrawText(const CameraView& view, const TextDraw& text) {
  Impl& m = *impl_;
  if (text.text.empty()) return;
  const std::uint8_t alpha = Channel(text.color.a);
  if (alpha == 0) return;
  const std::optional<int> line = LinePixels(view, text);
  if (!line) return;
  const int linePixels = *line;
  const float needed = text.height * view.PixelsPerUnit();  // pixels of one line
  const SDL_Color colour{Channel(text.color.r), Channel(text.color.g), Channel(text.color.b), 255};
  const TextTexture& t = m.Text(text.text, linePixels, text.align, colour);
  m.ClearUnlessCovered(nullptr);
  SDL_Texture* texture = t.texture.get();
  const Vec3 anchor = view.WorldToScreen(text.position);
  const float top = float(view.height) - anchor.y;  // of the middle, from the top
  if (linePixels == int(std::lround(needed))) {
    // Rendered at its drawn size: copied on whole pixels.
    const float left = text.align < 0 ? anchor.x : text.align > 0 ? anchor.x - float(t.width) : anchor.x - float(t.width) * 0.5f;
    const SDL_Rect dst{int(std::lround(left)), int(std::lround(top - float(t.height) * 0.5f)), t.width, t.height};
    if (t.image) {
      m.composed.Image(t.image, dst.x, dst.y, alpha);
      return;
    }
    m.BySdl(float(dst.x) + float(dst.w) * 0.5f, float(dst.y) + float(dst.h) * 0.5f,
            0.5f * std::hypot(float(dst.w), float(dst.h)), [texture, alpha, dst, &m] {
              SDL_SetTextureAlphaMod(texture, alpha);
              SDL_RenderCopy(m.renderer, texture, nullptr, &dst);
            });
    return;
  }
  const float scale = needed / float(t.lineHeight);
  const float w = float(t.width) * scale, h = float(t.height) * scale;
  const float left = text.align < 0 ? anchor.x : text.align > 0 ? anchor.x - w : anchor.x - w * 0.5f;
  const SDL_FRect dst{left, top - h * 0.5f, w, h};
  m.BySdl(left + w * 0.5f, top, 0.5f * std::hypot(w, h), [texture, alpha, dst, &m] {
    SDL_SetTextureAlphaMod(texture, alpha);
    SDL_RenderCopyF(m.renderer, texture, nullptr, &dst);
  });
}

void SdlRenderBackend::PrepareSprite(const CameraView& view, const SpriteDraw& sprite) {
  Impl& m = *impl_;
  if (sprite.sprite.empty()) return;
  const float ppu = view.PixelsPerUnit();
  const float w = std::fabs(sprite.width) * ppu, h = std::fabs(sprite.height) * ppu;
  if (!(w >= 0.01f && h >= 0.01f) || !std::isfinite(w) || !std::isfinite(h)) return;
  m.target = m.CompositorTarget();  // also before the first frame: the textures are made for it
  Picture& picture = m.PictureNamed(sprite.sprite, {});
  if (!picture.plain) m.Prepare(picture, sprite.sprite, w, h);
}

void SdlRenderBackend::PrepareText(const CameraView& view, const TextDraw& text) {
  if (const std::optional<int> linePixels = LinePixels(view, text)) impl_->PrepareFont(*linePixels);
}

void SdlRenderBackend::ReleasePrepared() {
  for (auto& [name, p] : impl_->pictures) p.prepared.clear();
}

void SdlRenderBackend::DrawLine(const CameraView& view, Vec3 from, Vec3 to, Color color) {
  Impl& m = *impl_;
  m.ClearUnlessCovered(nullptr);
  const Vec3 a = view.WorldToScreen(from), b = view.WorldToScreen(to);
  const float ay = float(view.height) - a.y, by = float(view.height) - b.y;
  m.BySdl((a.x + b.x) * 0.5f, (ay + by) * 0.5f, 0.5f * std::hypot(b.x - a.x, by - ay) + 1, [a, b, ay, by, color, &m] {
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m.renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    SDL_RenderDrawLineF(m.renderer, a.x, ay, b.x, by);
  });
}

void SdlRenderBackend::FinishFrame() {
  impl_->ClearUnlessCovered(nullptr);
  if (impl_->target) impl_->Composite();
  else SDL_RenderFlush(impl_->renderer);
}

void SdlRenderBackend::Present() {
  FinishFrame();  // nothing left to draw when the frame was finished already
  SDL_RenderPresent(impl_->renderer);
}

PixelImage SdlRenderBackend::ReadPixels() {
  impl_->ClearUnlessCovered(nullptr);
  if (impl_->target) impl_->Composite();
  PixelImage image;
  image.width = OutputWidth();
  image.height = OutputHeight();
  image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
  if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) != 0)
    ThrowSdl("cannot read the drawn pixels");
  return image;
}

void SdlRenderBackend::ReadPixelsInPlace(const std::function<void(const PixelView&)>& read) {
  Impl& m = *impl_;
  if (!m.target) {
    RenderBackend::ReadPixelsInPlace(read);
    return;
  }
  m.ClearUnlessCovered(nullptr);
  SDL_Surface& s = m.Composite();
  const bool lock = SDL_MUSTLOCK(&s);
  if (lock && SDL_LockSurface(&s) != 0) ThrowSdl("cannot read the drawn pixels");
  // The compositor's targets keep ARGB8888's layout: blue, green, red in memory order.
  read({static_cast<const std::uint8_t*>(s.pixels), s.w, s.h, s.pitch, 2, 1, 0});
  if (lock) SDL_UnlockSurface(&s);
}

void SdlRenderBackend::SaveScreenshot(const std::filesystem::path& file) {
  PixelImage image = ReadPixels();
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height, 32, image.width * 4,
                                                  SDL_PIXELFORMAT_RGBA32));
  if (!s) ThrowSdl("cannot wrap the screenshot");
  if (IMG_SavePNG(s.get(), file.c_str()) != 0)
    throw std::runtime_error(file.string() + ": cannot save screenshot: " + IMG_GetError());
}

int SdlRenderBackend::SpriteRasterCount(std::string_view prefix) const {
  if (prefix.empty()) return impl_->spriteRasterCount;
  int count = 0;
  for (const auto& [name, made] : impl_->rastersMade)
    if (name.starts_with(prefix)) count += made;
  return count;
}

int SdlRenderBackend::FontCount() const { return int(impl_->fonts.size()); }

SdlRenderBackend::TextureSize SdlRenderBackend::SpriteTextureSize(const std::string& sprite) const {
  auto it = impl_->pictures.find(sprite);
  if (it == impl_->pictures.end() || it->second.textures.empty()) return {};
  const SizedTexture* newest = &it->second.textures.front();
  for (const SizedTexture& t : it->second.textures)
    if (t.lastUsedFrame >= newest->lastUsedFrame) newest = &t;
  return {newest->width, newest->height};
}

long long SdlRenderBackend::PixelsDrawn() const { return impl_->pixelsDrawn; }

size_t SdlRenderBackend::TextureBytes() const {
  const auto bytes = [](const std::shared_ptr<const CompositeImage>& image, const TexturePtr& texture, int w, int h) {
    return (image ? image->Bytes() : 0) + (texture ? size_t(w) * size_t(h) * 4 : 0);
  };
  size_t total = 0;
  for (const auto& [name, p] : impl_->pictures)
    for (const SizedTexture& t : p.textures) total += bytes(t.image, t.texture, t.width, t.height);
  for (const auto& [key, t] : impl_->texts) total += bytes(t.image, t.texture, t.width, t.height);
  return total;
}

}  // namespace engine
