/*
 * Shortens a text to a byte limit without splitting a character.
 */
#include "engine/core/TextExcerpt.h"

namespace engine {

namespace {
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string TextExcerpt::Of(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  // If the first dropped byte continues a character, the cut moves back: "aé" at 2 bytes gives
  // "a...".
  size_t cut = maxBytes;
  while (cut > 0 && IsContinuationByte(text[cut])) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

}  // namespace engine
