/*
 * Converts clips to names by index and names to clips by a linear search, both over the one shared
 * name table.
 */
#include "game/core/AudioClipEnum.h"

namespace game {

std::string_view AudioClipName(AudioClipEnum clip) {
  const int value = int(clip);
  return value >= 0 && value < kAudioClipCount ? kAudioClipNames[size_t(value)] : "";
}

std::optional<AudioClipEnum> AudioClipFromName(std::string_view name) {
  for (int i = 0; i < kAudioClipCount; ++i)
    if (name == kAudioClipNames[size_t(i)]) return AudioClipEnum(i);
  return std::nullopt;
}

}  // namespace game
