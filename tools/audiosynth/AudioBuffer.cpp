/*
 * Mixes mono signals into interleaved samples and finishes the clip in place. Removing DC and
 * fading can change the peak, so a level set by Normalise is only sure to hold when it runs after
 * them.
 */
#include "AudioBuffer.h"

#include <algorithm>
#include <cmath>

#include "Instrument.h"

namespace audiosynth {

AudioBuffer::AudioBuffer(int channels, size_t frames)
    : channels(channels), frames(frames), samples(frames * static_cast<size_t>(channels), 0.0f) {}

void AudioBuffer::MixMono(const std::vector<float>& mono, double leftGain, double rightGain) {
  // Extra mono frames are dropped; a shorter signal leaves the rest of the buffer as it was.
  const size_t count = std::min(mono.size(), frames);
  for (size_t i = 0; i < count; ++i) {
    if (channels == 1) {
      samples[i] += static_cast<float>(mono[i] * leftGain);
    } else {
      // Frame 3 goes to samples 6 and 7.
      samples[2 * i] += static_cast<float>(mono[i] * leftGain);
      samples[2 * i + 1] += static_cast<float>(mono[i] * rightGain);
    }
  }
}

double AudioBuffer::Peak() const {
  double peak = 0.0;
  for (const float s : samples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
  return peak;
}

void AudioBuffer::Normalise(double peak) {
  const double current = Peak();
  // Silence would divide by zero below.
  if (current <= 0.0) return;
  const double scale = peak / current;
  for (float& s : samples) s = static_cast<float>(s * scale);
}

void AudioBuffer::RemoveDc() {
  if (frames == 0) return;
  for (int c = 0; c < channels; ++c) {
    // Summed in double, since a float sum over a long clip would lose small samples.
    double sum = 0.0;
    for (size_t i = 0; i < frames; ++i) sum += samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
    const float mean = static_cast<float>(sum / static_cast<double>(frames));
    for (size_t i = 0; i < frames; ++i) samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] -= mean;
  }
}

void AudioBuffer::FadeOut(double seconds) {
  const size_t fadeFrames = std::min(frames, static_cast<size_t>(std::lround(seconds * Instrument::sampleRate)));
  for (size_t k = 0; k < fadeFrames; ++k) {
    const size_t frame = frames - fadeFrames + k;
    // Four fade frames get 0.75, 0.5, 0.25 and 0, so the last frame is exactly silent.
    const float level = static_cast<float>(fadeFrames - 1 - k) / static_cast<float>(fadeFrames);
    for (int c = 0; c < channels; ++c) samples[frame * static_cast<size_t>(channels) + static_cast<size_t>(c)] *= level;
  }
}

}  // namespace audiosynth
