/*
 * Reads a kit file into one recipe per symbol and looks them up for the score; the kit is named
 * after its file, so rock.json appears as "rock" in errors.
 */
#include "DrumKit.h"

#include "TextFile.h"

namespace audiosynth {

DrumKit DrumKit::Load(const std::filesystem::path& file) {
  const JsonValue root = JsonValue::Parse(TextFile::Read(file), file.string());
  DrumKit kit;
  kit.name = file.stem().string();
  for (const std::string& symbol : root.Keys())
    kit.pieces.emplace(symbol, SoundRecipe::FromJson(root.At(symbol), false));
  return kit;
}

const SoundRecipe& DrumKit::Piece(const std::string& symbol, const JsonValue& where) const {
  const auto found = pieces.find(symbol);
  // Fail must not return, as `found` refers to no piece here.
  if (found == pieces.end()) where.Fail("the kit \"" + name + "\" has no \"" + symbol + "\"");
  return found->second;
}

}  // namespace audiosynth
