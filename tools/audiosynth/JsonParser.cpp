/*
 * Reads JSON text by recursive descent into a tree of JsonValue. All methods share one cursor,
 * `position`, and each parse method leaves it just past what it read. ParseValue picks a reader
 * from the next character, and the array and object readers call it again for what they contain.
 * The path grows on the way down, so each value is built with its own place. Errors leave through
 * Fail, which throws, so callers never test for a failed result.
 */
#include "JsonParser.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace audiosynth {

JsonValue JsonParser::ParseDocument() {
  JsonValue value = ParseValue("");
  SkipSpace();
  if (position != text.size()) Fail("unexpected text after the document");
  return value;
}

void JsonParser::Fail(const std::string& what) const {
  const long line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(position), '\n');
  throw std::runtime_error(*file + ": line " + std::to_string(line) + ": " + what);
}

void JsonParser::SkipSpace() {
  while (position < text.size() &&
         (text[position] == ' ' || text[position] == '\n' || text[position] == '\r' || text[position] == '\t'))
    ++position;
}

bool JsonParser::Consume(char c) {
  // Space is skipped even if the character then does not match, so the cursor may move although
  // the answer is false.
  SkipSpace();
  if (position < text.size() && text[position] == c) {
    ++position;
    return true;
  }
  return false;
}

void JsonParser::Expect(char c) {
  if (!Consume(c)) Fail(std::string("expected '") + c + "'");
}

JsonValue JsonParser::Make(JsonValue::Kind kind, const std::string& path) const {
  JsonValue value;
  value.kind = kind;
  value.file = file;
  value.path = path;
  return value;
}

JsonValue JsonParser::ParseValue(const std::string& path) {
  SkipSpace();
  if (position >= text.size()) Fail("unexpected end of file");
  const char c = text[position];
  if (c == '{') return ParseObject(path);
  if (c == '[') return ParseArray(path);
  if (c == '"') {
    JsonValue value = Make(JsonValue::Kind::String, path);
    value.text = ParseString();
    return value;
  }
  // substr shortens itself near the end of the text, so a cut-off word compares unequal. Only the
  // prefix is tested: in "truex" the x is left over and the caller refuses it.
  if (text.substr(position, 4) == "true" || text.substr(position, 5) == "false") {
    JsonValue value = Make(JsonValue::Kind::Bool, path);
    value.boolean = text[position] == 't';
    position += value.boolean ? 4 : 5;
    return value;
  }
  if (text.substr(position, 4) == "null") {
    position += 4;
    return Make(JsonValue::Kind::Null, path);
  }
  return ParseNumber(path);
}

JsonValue JsonParser::ParseNumber(const std::string& path) {
  const size_t begin = position;
  // Gathers whatever could belong to a number and leaves the judgement to from_chars. For "1-2"
  // that stops after the 1, short of the gathered end, so the token is refused. A stray letter
  // gathers nothing and fails the same way.
  while (position < text.size() && std::string_view("+-0123456789.eE").find(text[position]) != std::string_view::npos)
    ++position;
  JsonValue value = Make(JsonValue::Kind::Number, path);
  const auto [end, error] = std::from_chars(text.data() + begin, text.data() + position, value.number);
  if (begin == position || error != std::errc() || end != text.data() + position) {
    position = begin;
    Fail("expected a value");
  }
  return value;
}

std::string JsonParser::ParseString() {
  Expect('"');
  std::string out;
  while (true) {
    if (position >= text.size()) Fail("unterminated string");
    const char c = text[position++];
    if (c == '"') return out;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (position >= text.size()) Fail("unterminated string");
    const char e = text[position++];
    switch (e) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'u': {
        unsigned code = 0;
        if (position + 4 > text.size()) Fail("bad \\u escape");
        const auto [end, error] = std::from_chars(text.data() + position, text.data() + position + 4, code, 16);
        // from_chars stops quietly at the first character that is no hex digit, so the end must be
        // compared too, or "12G4" would pass as 12.
        if (error != std::errc() || end != text.data() + position + 4) Fail("bad \\u escape");
        position += 4;
        if (code < 0x80) {
          out += static_cast<char>(code);
        } else if (code < 0x800) {
          out += static_cast<char>(0xC0 | (code >> 6));
          out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
          out += static_cast<char>(0xE0 | (code >> 12));
          out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (code & 0x3F));
        }
        break;
      }
      default:
        // An escaped quote, backslash or slash stands for itself, and so does any other character
        // without a case above.
        out += e;
    }
  }
}

JsonValue JsonParser::ParseArray(const std::string& path) {
  Expect('[');
  JsonValue value = Make(JsonValue::Kind::Array, path);
  // The empty array is settled first because the loop demands a value after each comma. This is
  // also why "[1,]" fails with "expected a value".
  if (Consume(']')) return value;
  do {
    value.elements.push_back(ParseValue(path + "[" + std::to_string(value.elements.size()) + "]"));
  } while (Consume(','));
  Expect(']');
  return value;
}

JsonValue JsonParser::ParseObject(const std::string& path) {
  Expect('{');
  JsonValue value = Make(JsonValue::Kind::Object, path);
  if (Consume('}')) return value;
  do {
    SkipSpace();
    const std::string key = ParseString();
    if (value.memberIndex.count(key)) Fail("key \"" + key + "\" appears twice");
    Expect(':');
    // The index is taken before the push, so it names the slot the new member is about to fill.
    // `keys` and `elements` must grow together to stay parallel.
    value.memberIndex[key] = value.elements.size();
    value.keys.push_back(key);
    value.elements.push_back(ParseValue(path.empty() ? key : path + "." + key));
  } while (Consume(','));
  Expect('}');
  return value;
}

}  // namespace audiosynth
