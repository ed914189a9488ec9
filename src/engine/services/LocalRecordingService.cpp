#include "engine/services/LocalRecordingService.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/services/GifEncoder.h"
#include "engine/services/WebBrowser.h"

namespace engine {

namespace {

// A frame longer than this (a stall) counts as this long in the clip.
constexpr double kMaxFrameSeconds = 0.25;
// Browsers show shorter GIF delays as 1/10 s, so nothing goes below.
constexpr int kMinDelayCentiseconds = 2;

std::string LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

LocalRecordingService::LocalRecordingService(LocalRecordingSettings settings, WebBrowser* viewer)
    : settings_(std::move(settings)), viewer_(viewer) {
  settings_.captureEveryFrames = std::max(1, settings_.captureEveryFrames);
  settings_.frameWidth = std::max(16, settings_.frameWidth);
}

LocalRecordingService::~LocalRecordingService() { WaitForSave(); }

void LocalRecordingService::StartRecording() {
  state_ = State::recording;
  current_ = std::make_shared<Clip>();
  framesSeen_ = 0;
  recordedSeconds_ = 0;
  previousSeconds_.reset();
}

void LocalRecordingService::StopRecording() {
  if (state_ == State::idle) return;
  state_ = State::idle;
  last_ = std::move(current_);
  current_.reset();
}

void LocalRecordingService::PauseRecording() {
  if (state_ == State::recording) state_ = State::paused;
}

void LocalRecordingService::ResumeRecording() {
  if (state_ != State::paused) return;
  state_ = State::recording;
  previousSeconds_.reset();  // the pause is not part of the clip
}

size_t LocalRecordingService::HeldFrames() const {
  if (current_) return current_->frames.CountFrom(current_->keepFrom);
  return last_ ? last_->frames.CountFrom(last_->keepFrom) : 0;
}

void LocalRecordingService::CaptureFrame(RenderBackend& renderer, double seconds) {
  if (state_ != State::recording || !current_) {
    previousSeconds_.reset();
    return;
  }
  // The first frame after a start or a resume follows the one before by a
  // frame's length, so the pause itself is left out of the clip.
  if (previousSeconds_) frameSeconds_ = std::clamp(seconds - *previousSeconds_, 0.0, kMaxFrameSeconds);
  if (framesSeen_ > 0) recordedSeconds_ += frameSeconds_;
  previousSeconds_ = seconds;
  if (framesSeen_++ % std::uint64_t(settings_.captureEveryFrames) != 0) return;
  try {
    Grab(renderer);
  } catch (const std::exception& e) {
    // A renderer that cannot give its pixels ends the recording, not the game.
    Log::Error(std::string("Recording stopped: ") + e.what());
    state_ = State::idle;
    current_.reset();
  }
}

void LocalRecordingService::Grab(RenderBackend& renderer) {
  renderer.ReadPixelsInPlace([this](const RenderBackend::PixelView& image) { Sample(image); });
}

void LocalRecordingService::Sample(const RenderBackend::PixelView& image) {
  if (image.width <= 0 || image.height <= 0) return;
  Clip& clip = *current_;
  if (clip.width == 0) {
    clip.width = std::min(settings_.frameWidth, image.width);
    clip.height = std::max(1, int(std::lround(double(image.height) * clip.width / image.width)));
  }
  // Two samples a side, at the quarter points of the block each clip pixel covers.
  if (image.width != sampledWidth_ || image.height != sampledHeight_) {
    sampledWidth_ = image.width;
    sampledHeight_ = image.height;
    auto samples = [](int from, int to, std::vector<int>& out) {
      out.resize(size_t(to) * 2);
      for (int i = 0; i < to; ++i) {
        const double start = double(i) * from / to, length = double(from) / to;
        out[size_t(i) * 2] = std::min(from - 1, int(start + length * 0.25));
        out[size_t(i) * 2 + 1] = std::min(from - 1, int(start + length * 0.75));
      }
    };
    samples(image.width, clip.width, sampleColumns_);
    samples(image.height, clip.height, sampleRows_);
  }

  clip.keepFrom = recordedSeconds_ - settings_.clipSeconds + 1e-9;
  clip.frames.DropBefore(clip.keepFrom);
  sampled_.resize(size_t(clip.width) * size_t(clip.height) * 3);

  // The four samples of a clip pixel averaged all channels at once: bytes 0
  // and 2 of each pixel in one pair of 16-bit lanes, bytes 1 and 3 in another
  // (four bytes add up to at most 1020, so no lane spills into the next).
  const auto load = [](const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
  };
  constexpr std::uint32_t kLanes = 0x00FF00FFu, kHalf = 0x00020002u;  // + 2: rounded to nearest
  const unsigned red = unsigned(image.red) * 8, green = unsigned(image.green) * 8, blue = unsigned(image.blue) * 8;
  std::uint8_t* out = sampled_.data();
  bool halved = true;
  for (int x = 0; x < clip.width && halved; ++x)
    halved = sampleColumns_[size_t(x) * 2] == 2 * x && sampleColumns_[size_t(x) * 2 + 1] == 2 * x + 1;
  for (int y = 0; y < clip.height; ++y) {
    const std::uint8_t* rowA = image.pixels + size_t(sampleRows_[size_t(y) * 2]) * size_t(image.pitch);
    const std::uint8_t* rowB = image.pixels + size_t(sampleRows_[size_t(y) * 2 + 1]) * size_t(image.pitch);
    int x = 0;
#if defined(__SSE2__)
    // Halving the width (1280 to 640): clip pixel x samples columns 2x and
    // 2x + 1, so four clip pixels come from eight neighbours in each row.
    if (halved) {
      const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
      const auto pairs = [&](const std::uint8_t* a, const std::uint8_t* b) {
        // The sums of pixels 0+1 and 2+3 of a's and b's four, as 16-bit channels.
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
        const __m128i low = _mm_add_epi16(_mm_unpacklo_epi8(pa, zero), _mm_unpacklo_epi8(pb, zero));
        const __m128i high = _mm_add_epi16(_mm_unpackhi_epi8(pa, zero), _mm_unpackhi_epi8(pb, zero));
        return _mm_unpacklo_epi64(_mm_add_epi16(low, _mm_srli_si128(low, 8)), _mm_add_epi16(high, _mm_srli_si128(high, 8)));
      };
      for (; x + 4 <= clip.width; x += 4, out += 12) {
        const std::uint8_t* a = rowA + size_t(x) * 8;
        const std::uint8_t* b = rowB + size_t(x) * 8;
        const __m128i first = _mm_srli_epi16(_mm_add_epi16(pairs(a, b), two), 2);
        const __m128i second = _mm_srli_epi16(_mm_add_epi16(pairs(a + 16, b + 16), two), 2);
        alignas(16) std::uint8_t mean[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(mean), _mm_packus_epi16(first, second));
        for (int i = 0; i < 4; ++i) {
          out[i * 3] = mean[i * 4 + image.red];
          out[i * 3 + 1] = mean[i * 4 + image.green];
          out[i * 3 + 2] = mean[i * 4 + image.blue];
        }
      }
    }
#endif
    for (; x < clip.width; ++x, out += 3) {
      const size_t a = size_t(sampleColumns_[size_t(x) * 2]) * 4, b = size_t(sampleColumns_[size_t(x) * 2 + 1]) * 4;
      const std::uint32_t p = load(rowA + a), q = load(rowA + b), r = load(rowB + a), t = load(rowB + b);
      const std::uint32_t even = (((p & kLanes) + (q & kLanes) + (r & kLanes) + (t & kLanes) + kHalf) >> 2) & kLanes;
      const std::uint32_t odd =
          ((((p >> 8) & kLanes) + ((q >> 8) & kLanes) + ((r >> 8) & kLanes) + ((t >> 8) & kLanes) + kHalf) >> 2) & kLanes;
      const std::uint32_t mean = even | odd << 8;
      out[0] = std::uint8_t(mean >> red);
      out[1] = std::uint8_t(mean >> green);
      out[2] = std::uint8_t(mean >> blue);
    }
  }
  Pack(sampled_, packed_);
  clip.frames.Add(packed_, recordedSeconds_);
}

// Packets of pixels: a count byte n, then for n < kRunFlag n + 1 different
// pixels, else one pixel repeated n - kRunFlag + kShortestRun times.
namespace {
constexpr int kRunFlag = 128;
constexpr int kShortestRun = 2;
constexpr int kLongestRun = 255 - kRunFlag + kShortestRun;
constexpr int kLongestStretch = kRunFlag;
}  // namespace

void LocalRecordingService::Pack(std::span<const std::uint8_t> rgb, std::vector<std::uint8_t>& packed) {
  packed.clear();
  const size_t pixels = rgb.size() / 3;
  auto same = [&](size_t a, size_t b) {
    return rgb[a * 3] == rgb[b * 3] && rgb[a * 3 + 1] == rgb[b * 3 + 1] && rgb[a * 3 + 2] == rgb[b * 3 + 2];
  };
  size_t stretch = 0, stretchLength = 0;  // different pixels waiting to be written
  auto flush = [&] {
    if (stretchLength == 0) return;
    packed.push_back(std::uint8_t(stretchLength - 1));
    packed.insert(packed.end(), rgb.begin() + std::ptrdiff_t(stretch * 3),
                  rgb.begin() + std::ptrdiff_t((stretch + stretchLength) * 3));
    stretchLength = 0;
  };
  for (size_t p = 0; p < pixels;) {
    size_t run = 1;
    while (p + run < pixels && run < size_t(kLongestRun) && same(p, p + run)) ++run;
    if (run >= size_t(kShortestRun)) {
      flush();
      packed.push_back(std::uint8_t(kRunFlag + int(run) - kShortestRun));
      packed.insert(packed.end(), rgb.begin() + std::ptrdiff_t(p * 3), rgb.begin() + std::ptrdiff_t(p * 3 + 3));
      p += run;
      continue;
    }
    if (stretchLength == 0) stretch = p;
    if (++stretchLength == size_t(kLongestStretch)) flush();
    ++p;
  }
  flush();
  packed.shrink_to_fit();
}

void LocalRecordingService::Unpack(std::span<const std::uint8_t> packed, std::vector<std::uint8_t>& rgb) {
  rgb.clear();
  for (size_t at = 0; at < packed.size();) {
    const int n = packed[at++];
    if (n < kRunFlag) {
      const size_t bytes = size_t(n + 1) * 3;
      rgb.insert(rgb.end(), packed.begin() + std::ptrdiff_t(at), packed.begin() + std::ptrdiff_t(at + bytes));
      at += bytes;
    } else {
      for (int i = 0; i < n - kRunFlag + kShortestRun; ++i)
        rgb.insert(rgb.end(), packed.begin() + std::ptrdiff_t(at), packed.begin() + std::ptrdiff_t(at + 3));
      at += 3;
    }
  }
}

std::string LocalRecordingService::FileName(const std::string& pattern, const std::map<std::string, int>& metadata,
                                            const std::string& time) {
  std::string name;
  for (size_t at = 0; at < pattern.size();) {
    const size_t open = pattern.find('{', at);
    const size_t close = open == std::string::npos ? std::string::npos : pattern.find('}', open);
    if (close == std::string::npos) {
      name += pattern.substr(at);
      break;
    }
    name += pattern.substr(at, open - at);
    const std::string key = pattern.substr(open + 1, close - open - 1);
    if (key == "time")
      name += time;
    else if (auto it = metadata.find(key); it != metadata.end())
      name += std::to_string(it->second);
    at = close + 1;
  }
  // A name never leaves the folder.
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

void LocalRecordingService::ShowSharingDialog() {
  if (IsSaving()) {
    Log::Info("Recording: a clip is being saved already");
    return;
  }
  if (!last_ || last_->frames.CountFrom(last_->keepFrom) == 0) {
    Log::Info("Recording: nothing recorded to share yet");
    return;
  }
  std::filesystem::path file = settings_.folder / FileName(settings_.fileNamePattern, metadata_, LocalTimeText());
  std::string comment;
  for (const auto& [key, value] : metadata_)
    comment += (comment.empty() ? "" : ", ") + key + " " + std::to_string(value);

  saveDone_ = false;
#ifdef __EMSCRIPTEN__
  // A page has no threads: the clip is made here, and its event still comes at the next Poll.
  saveResult_ = Save(*last_, file, comment);
  saveDone_ = true;
#else
  worker_ = std::thread([this, clip = last_, file = std::move(file), comment = std::move(comment)] {
    saveResult_ = Save(*clip, file, comment);
    saveDone_.store(true, std::memory_order_release);
  });
#endif
}

LocalRecordingService::SaveResult LocalRecordingService::Save(const Clip& clip, const std::filesystem::path& file,
                                                              const std::string& comment) {
  SaveResult result;
  result.file = file;
  try {
    // Delays from the recorded times, rounded so that their sum keeps time.
    const std::vector<double> times = clip.frames.TimesFrom(clip.keepFrom);
    const double typical = times.size() > 1 ? (times.back() - times.front()) / double(times.size() - 1) : 0.05;
    std::vector<int> delays;
    for (size_t i = 0; i < times.size(); ++i) {
      const double end = i + 1 < times.size() ? times[i + 1] : times[i] + typical;
      delays.push_back(std::max(kMinDelayCentiseconds, int(std::lround(end * 100) - std::lround(times[i] * 100))));
    }
    // One frame unpacked at a time: the encoder reads the clip twice.
    std::vector<std::uint8_t> picture;
    const std::vector<std::uint8_t> gif = GifEncoder::Encode(
        clip.width, clip.height, times.size(),
        [&](const GifEncoder::FrameVisitor& visit) {
          size_t index = 0;
          clip.frames.Read(clip.keepFrom, [&](std::span<const std::uint8_t> packed, double) {
            Unpack(packed, picture);
            visit({picture, delays[std::min(index++, delays.size() - 1)]});
          });
        },
        comment);

    std::filesystem::create_directories(file.parent_path());
    // Written aside and renamed, so the folder never shows half a clip.
    std::filesystem::path partial = file;
    partial += ".part";
    {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(gif.data()), std::streamsize(gif.size()));
      out.close();
      if (!out) throw std::runtime_error("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, file);
    result.saved = true;
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  return result;
}

void LocalRecordingService::WaitForSave() {
  if (worker_.joinable()) worker_.join();
}

void LocalRecordingService::Poll() {
  if (!saveDone_.load(std::memory_order_acquire)) return;
  if (worker_.joinable()) worker_.join();
  SaveResult result = std::move(saveResult_);
  saveDone_ = false;
  if (!result.saved) {
    Log::Error("Recording not saved: " + result.file.string() + ": " + result.error);
    return;
  }
  lastClip_ = result.file;
  Log::Info("Recording saved: " + result.file.string());
#ifdef __EMSCRIPTEN__
  // A page keeps no pictures folder: the saved clip goes to the player as a download.
  if (viewer_) viewer_->Open(lastClip_.string());
#endif
  const std::int64_t videoId = nextVideoId_++;
  for (const UploadHandler& handler : handlers_) handler(videoId);
}

void LocalRecordingService::PlayLastRecording() {
  if (lastClip_.empty()) {
    Log::Info("Recording: no clip saved yet");
    return;
  }
  if (viewer_) viewer_->Open(lastClip_.string());
}

}  // namespace engine
