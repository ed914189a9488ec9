#pragma once
#include <cstddef>
#include <vector>

namespace audiosynth {

// A finished clip: interleaved float samples, full scale ±1, one or two channels.
class AudioBuffer {
 public:
  AudioBuffer(int channels, size_t frames);

  int Channels() const { return channels; }
  size_t Frames() const { return frames; }
  const std::vector<float>& Samples() const { return samples; }

  // Adds a mono signal of the same length, scaled per channel (a mono buffer takes
  // `leftGain`).
  void MixMono(const std::vector<float>& mono, double leftGain, double rightGain);
  // Scales so that the loudest sample reaches `peak`; silence stays silent.
  void Normalise(double peak);
  // Subtracts each channel's mean; on a loop this keeps the seam seamless.
  void RemoveDc();
  // A linear fade to silence over the last `seconds`.
  void FadeOut(double seconds);
  double Peak() const;

 private:
  int channels;
  size_t frames;
  std::vector<float> samples;
};

}  // namespace audiosynth
