#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace game {

// Every sound and music clip of the game. The member names are the clip ids that
// code and data pass as text ("NubboJump" is assets/audio/NubboJump.ogg), and the
// values index the clip holder's audio sources (AudioManager).
enum class AudioClipEnum {
  ButtonClick, Candy, NubboBump, NubboDash, NubboJump, NubboLand, NubboSlide, NubboSplat, NubboSteps, NubboThrow,
  DoorClose, DoorOpen, EnemyDeath, EnemyExplode, EnemyJump, Explosion, Key, LaserBeam, LevelComplete, MineBeep,
  MusicBoss01, MusicBoss02, MusicMenu, MusicWorld01, MusicWorld02, MusicWorld03, MusicWorld04, SawCrush, SawThrow,
  Switch, Teleport, WallBreak, MusicEnding, MusicIntro,
};

// Member names in value order.
inline constexpr std::array<const char*, 34> kAudioClipNames{
    "ButtonClick", "Candy", "NubboBump", "NubboDash", "NubboJump", "NubboLand", "NubboSlide", "NubboSplat",
    "NubboSteps", "NubboThrow", "DoorClose", "DoorOpen", "EnemyDeath", "EnemyExplode", "EnemyJump", "Explosion",
    "Key", "LaserBeam", "LevelComplete", "MineBeep", "MusicBoss01", "MusicBoss02", "MusicMenu", "MusicWorld01",
    "MusicWorld02", "MusicWorld03", "MusicWorld04", "SawCrush", "SawThrow", "Switch", "Teleport", "WallBreak",
    "MusicEnding", "MusicIntro",
};
inline constexpr int kAudioClipCount = int(kAudioClipNames.size());
static_assert(kAudioClipCount == int(AudioClipEnum::MusicIntro) + 1, "one name per member");

// The member's name; "" for a value outside the enumeration.
std::string_view AudioClipName(AudioClipEnum clip);
// The member with exactly this name (case-sensitive); nullopt for any other text.
std::optional<AudioClipEnum> AudioClipFromName(std::string_view name);

}  // namespace game
