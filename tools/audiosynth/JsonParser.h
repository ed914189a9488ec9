#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "JsonValue.h"

namespace audiosynth {

// Recursive-descent reader for the JSON the recipes use (all of it but \u escapes
// beyond the Basic Multilingual Plane). Builds JsonValue trees that remember their
// file and place.
class JsonParser {
 public:
  JsonParser(std::string_view text, std::shared_ptr<const std::string> file) : text(text), file(std::move(file)) {}

  // The one value of the whole text; malformed text throws std::runtime_error
  // "<file>: line L: <what is wrong>".
  JsonValue ParseDocument();

 private:
  [[noreturn]] void Fail(const std::string& what) const;
  void SkipSpace();
  bool Consume(char c);
  void Expect(char c);
  JsonValue Make(JsonValue::Kind kind, const std::string& path) const;
  JsonValue ParseValue(const std::string& path);
  JsonValue ParseNumber(const std::string& path);
  std::string ParseString();
  JsonValue ParseArray(const std::string& path);
  JsonValue ParseObject(const std::string& path);

  std::string_view text;
  std::shared_ptr<const std::string> file;
  size_t position = 0;
};

}  // namespace audiosynth
