/*
 * Turns pictures into rasters away from the frame loop. Post queues a job and wakes the worker,
 * Run makes the raster, and TakeFinished hands over the results. The mutex guards the queue, the
 * results and the stop flag, and is released while a raster is being made.
 */
#include "engine/render/BackgroundRasters.h"

#include <SDL.h>


namespace engine {

ReadyRaster MakeRaster(const SvgPicture& picture, std::string sprite, int width, int height, RasterFormats formats) {
  SvgPicture::SurfacePtr pixels = picture.Rasterise(width, height);
  const RasterTraits traits = SvgPicture::Inspect(*pixels);
  const std::uint32_t format = traits.opaque ? formats.opaque : formats.translucent;
  // The compositor reads either order of red and blue itself: no second raster.
  const bool readable = pixels->format->format == SDL_PIXELFORMAT_ABGR8888 || pixels->format->format == SDL_PIXELFORMAT_ARGB8888;
  // Format 0 means no preference. For example, an ABGR8888 raster asked for as ARGB8888 stays as
  // it is, while any other requested format is also skipped because the source is already
  // readable.
  if (format != 0 && format != pixels->format->format && !readable) {
    SvgPicture::SurfacePtr converted(SDL_ConvertSurfaceFormat(pixels.get(), format, 0));
    if (!converted) picture.Fail(std::string("cannot convert a raster: ") + SDL_GetError());
    pixels = std::move(converted);
  }
  return {std::move(sprite), width, height, std::make_shared<const CompositeImage>(std::move(pixels), traits.opaque),
          traits};
}

BackgroundRasters::~BackgroundRasters() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the worker cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  // Not joinable if nothing was ever posted.
  if (thread_.joinable()) thread_.join();
}

void BackgroundRasters::Post(std::shared_ptr<const SvgPicture> picture, std::string sprite, int width, int height,
                             RasterFormats formats) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(picture), std::move(sprite), width, height, formats});
#ifndef __EMSCRIPTEN__
    // Started under the lock; Run blocks on the mutex until this job is queued and the lock
    // released.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
#endif
  }
  wake_.notify_one();
}

std::vector<ReadyRaster> BackgroundRasters::TakeFinished() {
#ifdef __EMSCRIPTEN__
  // A page has no threads: one raster a frame, made while collecting, spreads the work out.
  if (!jobs_.empty()) {
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    finished_.push_back(Make(job));
  }
#endif
  std::lock_guard lock(mutex_);
  std::vector<ReadyRaster> out;
  // Swapping empties finished_ for the next batch and keeps the lock short.
  out.swap(finished_);
  return out;
}

void BackgroundRasters::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // Checked before taking a job, so stopping wins over queued work.
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // Rasterising without the lock lets Post and TakeFinished proceed meanwhile.
    lock.unlock();
    ReadyRaster ready = Make(job);
    lock.lock();
    finished_.push_back(std::move(ready));
  }
}

ReadyRaster BackgroundRasters::Make(const Job& job) {
  try {
    // An exception leaving the worker's thread would end the program, so a failure becomes a
    // result with a null image.
    return MakeRaster(*job.picture, job.sprite, job.width, job.height, job.formats);
  } catch (const std::exception&) {
    // The same picture rasterised on the main thread reports the fault.
    return {job.sprite, job.width, job.height, nullptr, {}};
  }
}

}  // namespace engine
