/*
 * Stores a run of byte frames compressed with zstd, where a frame that is not a key uses the plain
 * bytes of the frame before it as its prefix. Add extends the chain and keeps the newest plain
 * bytes for the next call, DropBefore shortens it from the front by whole groups, and Read unpacks
 * it from the oldest frame on. All of this rests on one rule: the first stored frame is a key, so
 * decoding can start there.
 */
#include "engine/services/ClipFrames.h"

#include <zstd.h>

#include <stdexcept>
#include <string>

namespace engine {

namespace {

// zstd's fastest levels: a frame is compressed in a fraction of a millisecond.
constexpr int kLevel = 1;
// Room for a frame and the one before it in zstd's window.
constexpr int kWindowLog = 22;

struct CCtxDeleter {
  void operator()(ZSTD_CCtx* c) const { ZSTD_freeCCtx(c); }
};
struct DCtxDeleter {
  void operator()(ZSTD_DCtx* d) const { ZSTD_freeDCtx(d); }
};

void Check(size_t result, const char* what) {
  if (ZSTD_isError(result)) throw std::runtime_error(std::string(what) + ": " + ZSTD_getErrorName(result));
}

}  // namespace

struct ClipFrames::Compressor {
  std::unique_ptr<ZSTD_CCtx, CCtxDeleter> context{ZSTD_createCCtx()};
};

ClipFrames::ClipFrames() = default;
ClipFrames::ClipFrames(ClipFrames&&) noexcept = default;
ClipFrames& ClipFrames::operator=(ClipFrames&&) noexcept = default;
ClipFrames::~ClipFrames() = default;

void ClipFrames::Add(std::span<const std::uint8_t> bytes, double seconds) {
  if (!compressor_) compressor_ = std::make_unique<Compressor>();
  ZSTD_CCtx* c = compressor_->context.get();
  if (!c) throw std::runtime_error("cannot start the clip's compressor");
  // sinceKey_ counts the frames after the last key. With kKeyEvery at 20 it reaches 19 on frame
  // 19, so frame 20 is the next key. An empty store also forces a key, as there is nothing to
  // refer to.
  const bool key = frames_.empty() || sinceKey_ + 1 >= kKeyEvery;
  // The reset clears the parameters as well as the session, so level and window are set again for
  // each frame.
  Check(ZSTD_CCtx_reset(c, ZSTD_reset_session_and_parameters), "clip compressor");
  Check(ZSTD_CCtx_setParameter(c, ZSTD_c_compressionLevel, kLevel), "clip compressor");
  Check(ZSTD_CCtx_setParameter(c, ZSTD_c_windowLog, kWindowLog), "clip compressor");
  // zstd refers to these bytes without copying them, so last_ must stay untouched until
  // ZSTD_compress2 has returned; it is replaced only at the end of Add. If compression throws,
  // last_ still matches the newest stored frame.
  if (!key) Check(ZSTD_CCtx_refPrefix(c, last_.data(), last_.size()), "clip compressor");
  Frame frame;
  frame.compressed.resize(ZSTD_compressBound(bytes.size()));
  const size_t size = ZSTD_compress2(c, frame.compressed.data(), frame.compressed.size(), bytes.data(), bytes.size());
  Check(size, "cannot compress a clip frame");
  frame.compressed.resize(size);
  // The buffer was sized for the worst case, and resize alone would keep that capacity for as long
  // as the frame is stored.
  frame.compressed.shrink_to_fit();
  frame.seconds = seconds;
  frame.key = key;
  sinceKey_ = key ? 0 : sinceKey_ + 1;
  frames_.push_back(std::move(frame));
  last_.assign(bytes.begin(), bytes.end());
}

void ClipFrames::DropBefore(double seconds) {
  for (;;) {
    size_t next = 1;
    while (next < frames_.size() && !frames_[next].key) ++next;
    if (next >= frames_.size() || frames_[next - 1].seconds >= seconds) return;
    frames_.erase(frames_.begin(), frames_.begin() + std::ptrdiff_t(next));
  }
}

size_t ClipFrames::CountFrom(double seconds) const {
  size_t n = 0;
  for (const Frame& f : frames_) n += f.seconds >= seconds ? 1 : 0;
  return n;
}

std::vector<double> ClipFrames::TimesFrom(double seconds) const {
  std::vector<double> times;
  for (const Frame& f : frames_)
    if (f.seconds >= seconds) times.push_back(f.seconds);
  return times;
}

void ClipFrames::Read(double seconds,
                      const std::function<void(std::span<const std::uint8_t>, double)>& frame) const {
  std::unique_ptr<ZSTD_DCtx, DCtxDeleter> d(ZSTD_createDCtx());
  if (!d) throw std::runtime_error("cannot start the clip's decompressor");
  std::vector<std::uint8_t> previous, current;
  // Frames before the limit are decoded too, because later ones need their bytes; only the
  // callback is skipped for them.
  for (const Frame& f : frames_) {
    const unsigned long long size = ZSTD_getFrameContentSize(f.compressed.data(), f.compressed.size());
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN)
      throw std::runtime_error("a clip frame does not decode");
    current.resize(size_t(size));
    Check(ZSTD_DCtx_reset(d.get(), ZSTD_reset_session_and_parameters), "clip decompressor");
    Check(ZSTD_DCtx_setParameter(d.get(), ZSTD_d_windowLogMax, kWindowLog), "clip decompressor");
    if (!f.key) Check(ZSTD_DCtx_refPrefix(d.get(), previous.data(), previous.size()), "clip decompressor");
    const size_t got = ZSTD_decompressDCtx(d.get(), current.data(), current.size(), f.compressed.data(), f.compressed.size());
    Check(got, "a clip frame does not decode");
    current.resize(got);
    if (f.seconds >= seconds) frame(current, f.seconds);
    // The bytes just decoded become the prefix of the next frame, and the older buffer is reused
    // for its output.
    std::swap(previous, current);
  }
}

size_t ClipFrames::Bytes() const {
  size_t total = last_.capacity();
  for (const Frame& f : frames_) total += f.compressed.capacity() + sizeof(Frame);
  return total;
}

}  // namespace engine
