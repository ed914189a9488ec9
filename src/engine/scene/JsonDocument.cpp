/*
 * Parses JSON text with positions in its errors, and reads typed values out of the result. Find
 * returns a pointer that is null for an absent member, and the To... functions accept that pointer
 * as it is, so a lookup and its conversion chain without a check between them. They convert no
 * texts to numbers or bools: a value of another kind throws DataError with the caller's file and
 * place, worded through KindOf.
 */
#include "engine/scene/JsonDocument.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/DataError.h"
#include "engine/core/TextExcerpt.h"

namespace engine {

using nlohmann::json;

namespace {

// Deeper than any file the game writes by far; nesting without end would only
// exhaust the stack of whatever walks the tree later.
constexpr int kMaxNesting = 512;
constexpr size_t kMaxShown = 40;  // bytes of a wrong text quoted in a message

std::string LineAndColumn(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  std::string_view before = text.substr(0, offset);
  size_t line = 1 + size_t(std::count(before.begin(), before.end(), '\n'));
  size_t lastBreak = before.rfind('\n');
  size_t column = lastBreak == std::string_view::npos ? offset + 1 : offset - lastBreak;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's reason ("syntax error while parsing object key - ..."), without its prefix.
std::string Reason(const std::string& message) {
  std::string reason = message;
  // Tries the positioned form first and cuts after "column N: ". Messages without a position, such
  // as a number overflow, lose only their bracketed prefix below.
  size_t at = reason.find("column");
  if (at != std::string::npos) at = reason.find(": ", at);
  if (at != std::string::npos) return reason.substr(at + 2);
  if (reason.rfind("[json.exception.", 0) == 0 && (at = reason.find("] ")) != std::string::npos) return reason.substr(at + 2);
  return reason;
}

}  // namespace

json JsonDocument::Parse(std::string_view text, const std::string& fileForErrors) {
  // Used only to stop the parse early by throwing. It must return true otherwise, since false
  // would make the library drop the value.
  const json::parser_callback_t limitNesting = [&](int depth, json::parse_event_t, json&) {
    if (depth > kMaxNesting)
      throw DataError(fileForErrors, "", "malformed JSON: nested more than " + std::to_string(kMaxNesting) + " levels deep");
    return true;
  };
  try {
    return json::parse(text.begin(), text.end(), limitNesting);
  } catch (const json::parse_error& e) {
    // e.byte is the 1-based offset of the character that failed.
    throw DataError(fileForErrors, LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0), "malformed JSON: " + Reason(e.what()));
  } catch (const json::exception& e) {
    // A number too large for a double ("number overflow parsing '1e400'"): point at the first such text.
    std::string reason = Reason(e.what());
    std::string place;
    // The offending number stands between the first and the last quote of the message. If there is
    // none, or it is not found in the text, the place stays empty.
    const size_t open = reason.find('\''), close = reason.rfind('\'');
    if (open != std::string::npos && close > open + 1) {
      const size_t at = text.find(reason.substr(open + 1, close - open - 1));
      if (at != std::string_view::npos) place = LineAndColumn(text, at);
    }
    throw DataError(fileForErrors, place, "malformed JSON: " + reason);
  }
}

std::string JsonDocument::KindOf(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "the number " + value.dump();
    // Quoted as data wrote it, cut short so the message stays one readable line.
    case json::value_t::string: return "the text " + json(TextExcerpt::Of(value.get_ref<const std::string&>(), kMaxShown)).dump();
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "an unsupported value";
  }
}

// Lets the conversions word their message for an absent value too.
std::string JsonDocument::KindOf(const json* value) { return value ? KindOf(*value) : "nothing"; }

// Null means no such member or not an object; a member holding JSON null gives a non-null pointer.
// The pointer is valid only while `data` lives unchanged.
const json* JsonDocument::Find(const json& data, std::string_view key) {
  if (!data.is_object()) return nullptr;
  auto it = data.find(key);
  return it == data.end() ? nullptr : &*it;
}

float JsonDocument::ToFloat(const json* value, const std::string& file, const std::string& place) {
  if (!value || !value->is_number()) throw DataError(file, place, "expected a number, got " + KindOf(value));
  const double number = value->get<double>();
  // 1e39 is a fine double but above float's largest value, about 3.4e38, so it is refused before
  // the cast, which would be undefined.
  if (!std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<float>::max()))
    throw DataError(file, place, KindOf(*value) + " is out of range");
  return static_cast<float>(number);
}

// Goes by how the number was written: 3 is whole, 3.0 is stored as a float and refused.
int JsonDocument::ToInt(const json* value, const std::string& file, const std::string& place) {
  if (!value || !value->is_number_integer()) throw DataError(file, place, "expected a whole number, got " + KindOf(value));
  // Unsigned values are compared as such, so 3000000000 is found too large instead of wrapping.
  // Negative ones take the signed branch.
  const bool fits = value->is_number_unsigned() ? value->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                                                : std::in_range<int>(value->get<std::int64_t>());
  if (!fits) throw DataError(file, place, KindOf(*value) + " is out of range");
  // Reading an unsigned value as int64 loses nothing here, as it is known to be within int.
  return static_cast<int>(value->get<std::int64_t>());
}

std::string JsonDocument::ToText(const json* value, const std::string& file, const std::string& place) {
  if (!value || !value->is_string()) throw DataError(file, place, "expected a text, got " + KindOf(value));
  return value->get<std::string>();
}

// Only a JSON bool will do; the text "true" and the number 1 throw.
bool JsonDocument::ToBool(const json* value, const std::string& file, const std::string& place) {
  if (!value || !value->is_boolean()) throw DataError(file, place, "expected a bool, got " + KindOf(value));
  return value->get<bool>();
}

}  // namespace engine
