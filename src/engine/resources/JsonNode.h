#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A read-only view of one place in a parsed JSON document: the one JSON type game
// code sees. Copies are cheap: every node of a document shares the parsed tree,
// which lives as long as any node of it. Objects keep their keys in file order.
//
// Looking up an absent key or index gives a null node, whose Text() is
// std::nullopt: "no text", unequal to every text including "". Lookups on a null
// node give null nodes, so a chain of lookups never throws. Conversions of values
// of the wrong kind throw DataError naming the file and the path ("[2][4].Name").
class JsonNode {
 public:
  // A null node belonging to no document.
  JsonNode() = default;

  // Parses a whole document; malformed text throws DataError
  // "<fileForErrors>: line L, column C: <what is wrong>".
  static JsonNode Parse(std::string_view text, const std::string& fileForErrors);

  // Member of an object; a null node when absent or when this is not an object.
  JsonNode operator[](std::string_view key) const;
  // Element of an array; a null node when out of range or when this is not an array.
  JsonNode operator[](size_t index) const;

  // The value as text: a string is itself, a number its decimal text (integers
  // without ".0", other numbers in their shortest exact form: 1.5 -> "1.5"),
  // a bool "true" or "false"; an absent node or a JSON null is std::nullopt.
  // An array or object throws DataError.
  std::optional<std::string> Text() const;
  // A whole number, or a text holding one ("1500", "-3"). Anything else throws
  // DataError, as does a value outside the range of int.
  int ToInt() const;
  // A number, or a text holding one ("1.5", "2"); anything else throws DataError.
  float ToFloat() const;
  // A JSON bool, or the text "true" or "false"; anything else throws DataError.
  bool ToBool() const;

  // Absent, or a JSON null.
  bool IsNull() const;
  bool IsArray() const;
  bool IsObject() const;
  bool IsString() const;
  bool IsNumber() const;
  bool IsBool() const;
  // Elements of an array or members of an object; 0 for anything else.
  size_t Size() const;
  // Keys of an object in file order; empty for anything else.
  std::vector<std::string> Keys() const;

  // For error messages: the file the document came from, and this node's place in it.
  const std::string& File() const;
  std::string Path() const { return path.empty() ? "(top level)" : path; }

 private:
  struct Document;
  JsonNode(std::shared_ptr<const Document> document, const void* value, std::string path);
  [[noreturn]] void Fail(const std::string& what) const;
  std::string Kind() const;

  std::shared_ptr<const Document> document;
  // The nlohmann value inside `document`, kept untyped so that the library stays
  // out of game code; null for an absent node.
  const void* value = nullptr;
  std::string path;
};

}  // namespace engine
