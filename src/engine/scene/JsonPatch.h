#pragma once
#include <string>
#include <string_view>

namespace engine {

// Edits a JSON text by a JSON patch (RFC 6902: add, remove, replace, move, copy,
// test), for tools and tests that derive damaged or reshaped files from good
// ones without reaching for the JSON library themselves.
class JsonPatch {
 public:
  // The patched document as text, indented by `indent` spaces a level (-1: on
  // one line). A malformed text or a patch that does not apply is a DataError.
  static std::string Apply(std::string_view document, std::string_view patch, int indent = -1);
};

}  // namespace engine
