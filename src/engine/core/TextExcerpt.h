#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The start of a long text for a one-line message: at most `maxBytes` bytes of
// it, cut between characters (never inside a UTF-8 sequence), with "..." when
// something was left out.
class TextExcerpt {
 public:
  static std::string Of(std::string_view text, size_t maxBytes);
};

}  // namespace engine
