#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/CompositeImage.h"
#include "engine/render/SvgPicture.h"

namespace engine {

// A raster ready to become a texture: pixels in the format it will be drawn
// from, and what they hold.
struct ReadyRaster {
  std::string sprite;
  int width = 0, height = 0;
  std::shared_ptr<const CompositeImage> image;  // null when the raster failed
  RasterTraits traits;
};

// Pixel formats a raster is converted to: the output's own for opaque
// pictures (a straight copy), one with alpha for the others.
struct RasterFormats {
  std::uint32_t opaque = 0, translucent = 0;
};

// Rasterises and converts, on the calling thread.
ReadyRaster MakeRaster(const SvgPicture& picture, std::string sprite, int width, int height, RasterFormats formats);

// Rasters made on a thread of their own, so that a picture needed at a new
// size (a zoom, a resize, a dialog bigger than its first glimpse) never holds
// up a frame. Results are collected on the main thread, which alone makes
// textures. Destroying it waits for the raster in progress and drops the rest.
// In a browser, which gives the page no threads, TakeFinished makes one a call.
class BackgroundRasters {
 public:
  BackgroundRasters() = default;
  BackgroundRasters(const BackgroundRasters&) = delete;
  BackgroundRasters& operator=(const BackgroundRasters&) = delete;
  ~BackgroundRasters();

  void Post(std::shared_ptr<const SvgPicture> picture, std::string sprite, int width, int height,
            RasterFormats formats);
  // The rasters finished since the last call, in the order they were posted.
  std::vector<ReadyRaster> TakeFinished();

 private:
  struct Job {
    std::shared_ptr<const SvgPicture> picture;
    std::string sprite;
    int width, height;
    RasterFormats formats;
  };
  void Run();
  static ReadyRaster Make(const Job& job);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<ReadyRaster> finished_;
  bool stopping_ = false;
  std::thread thread_;  // started by the first Post
};

}  // namespace engine
