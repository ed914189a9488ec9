#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "JsonValue.h"
#include "SoundRecipe.h"

namespace audiosynth {

// The drum sounds a score's percussion voice names by letter ("K" kick, "H" hat, …):
// a JSON object under kits/, each member a small sound recipe with its "layers".
class DrumKit {
 public:
  static DrumKit Load(const std::filesystem::path& file);

  // The sound of `symbol`; an unknown letter is an error naming `where`.
  const SoundRecipe& Piece(const std::string& symbol, const JsonValue& where) const;

 private:
  std::string name;
  std::map<std::string, SoundRecipe> pieces;
};

}  // namespace audiosynth
