#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace audiosynth {

// A JSON value of the recipe files, read with nlohmann-json. Every value remembers the file and its
// place in it ("layers[2].wave"), so that a wrong recipe is reported in one line that
// says where to look.
class JsonValue {
 public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  // Parses a whole document; malformed text throws std::runtime_error
  // "<file>: line L: <what is wrong>".
  static JsonValue Parse(std::string_view text, const std::string& file);

  bool IsString() const { return kind == Kind::String; }

  bool Has(const std::string& key) const;
  // A member that must be there.
  const JsonValue& At(const std::string& key) const;
  const std::vector<JsonValue>& Elements() const;
  const std::vector<std::string>& Keys() const;

  double AsNumber() const;
  const std::string& AsString() const;
  bool AsBool() const;

  // Optional members with a default for an absent key; a present member of the
  // wrong kind is an error.
  double Number(const std::string& key, double fallback) const;
  std::string String(const std::string& key, const std::string& fallback) const;
  bool Bool(const std::string& key, bool fallback) const;

  // Refuses members not in `known`: a misspelt parameter would otherwise be
  // silently ignored and the sound would quietly be wrong.
  void CheckKeys(const std::vector<std::string>& known) const;

  // "<file>: <place>: <what>" for errors found by the readers of the value.
  [[noreturn]] void Fail(const std::string& what) const;
  std::string Where() const;

 private:
  friend class JsonValueBuilder;
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0.0;
  std::string text;
  std::vector<JsonValue> elements;
  std::vector<std::string> keys;
  std::map<std::string, size_t> memberIndex;
  std::shared_ptr<const std::string> file;
  std::string path;
};

}  // namespace audiosynth
