#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Resources;

// A clip's file: assets/audio/NAME.ogg (Ogg Vorbis, as the game ships its
// sounds), else NAME.wav (RIFF WAVE). Reads what the engine needs from the
// file's headers without decoding it.
class ClipFile {
 public:
  // The clip's file through the resources; nullopt when it has none.
  static std::optional<std::filesystem::path> Find(const Resources& resources, const std::string& clip);
  // The name a missing clip is reported under.
  static std::string Expected(const std::string& clip) { return "audio/" + clip + ".ogg"; }
  // Seconds of sound in the file. A file that is neither a readable Ogg Vorbis
  // stream nor a readable WAVE file is a DataError naming it.
  static float Duration(const std::filesystem::path& file);
};

}  // namespace engine
