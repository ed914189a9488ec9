#include "engine/scene/JsonDocument.h"

#include <algorithm>

#include "engine/core/DataError.h"

namespace engine {

nlohmann::json JsonDocument::Parse(std::string_view text, const std::string& fileForErrors) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte is the 1-based offset of the character that failed.
    size_t offset = std::min(e.byte > 0 ? e.byte - 1 : 0, text.size());
    std::string_view before = text.substr(0, offset);
    size_t line = 1 + size_t(std::count(before.begin(), before.end(), '\n'));
    size_t lastBreak = before.rfind('\n');
    size_t column = lastBreak == std::string_view::npos ? offset + 1 : offset - lastBreak;
    // Keep nlohmann's reason ("syntax error while parsing object key - ..."), not its prefix.
    std::string reason = e.what();
    size_t at = reason.find("column");
    if (at != std::string::npos) at = reason.find(": ", at);
    if (at != std::string::npos) reason = reason.substr(at + 2);
    throw DataError(fileForErrors, "line " + std::to_string(line) + ", column " + std::to_string(column),
                    "malformed JSON: " + reason);
  }
}

std::string JsonDocument::KindOf(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a bool";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: return "the number " + value.dump();
    case nlohmann::json::value_t::string: {
      // Quoted as data wrote it, cut short so the message stays one readable line.
      constexpr size_t kMaxShown = 40;
      std::string text = value.get<std::string>();
      return "the text " + nlohmann::json(text.size() > kMaxShown ? text.substr(0, kMaxShown) + "..." : text).dump();
    }
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

}  // namespace engine
