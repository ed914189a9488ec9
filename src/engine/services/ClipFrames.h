#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace engine {

// The frames of a clip being recorded, each kept compressed against the one
// before it: from one frame to the next most of a side-scrolling picture has
// only moved, so a frame takes a few kilobytes instead of the tens a picture
// takes alone. Every kKeyEvery-th frame stands alone (a key frame), so the
// oldest frames can go a group at a time. Frames are given and read back as
// bytes, each frame's whole.
class ClipFrames {
 public:
  static constexpr int kKeyEvery = 20;  // frames: a second of a clip at 20 frames a second

  ClipFrames();
  ClipFrames(ClipFrames&&) noexcept;
  ClipFrames& operator=(ClipFrames&&) noexcept;
  ~ClipFrames();

  void Add(std::span<const std::uint8_t> bytes, double seconds);
  // Lets go of frames before `seconds`, as far as a group that holds none later.
  void DropBefore(double seconds);
  // How many frames there are from `seconds` on.
  size_t CountFrom(double seconds) const;
  // The times of the frames from `seconds` on, oldest first.
  std::vector<double> TimesFrom(double seconds) const;
  // Each frame from `seconds` on, oldest first: its bytes (valid during the
  // call) and time. Throws std::runtime_error when a frame does not decode.
  void Read(double seconds, const std::function<void(std::span<const std::uint8_t>, double)>& frame) const;
  // Bytes the frames take.
  size_t Bytes() const;

 private:
  struct Frame {
    std::vector<std::uint8_t> compressed;
    double seconds = 0;
    bool key = false;
  };
  struct Compressor;

  std::deque<Frame> frames_;
  std::vector<std::uint8_t> last_;  // the newest frame's bytes, which the next is compressed against
  int sinceKey_ = 0;
  std::unique_ptr<Compressor> compressor_;
};

}  // namespace engine
