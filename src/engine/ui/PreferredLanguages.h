#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The languages the player's desktop asks for, most wanted first, as
// lower-case ISO 639 codes ("es", "en"), without repeats: the entries of
// LANGUAGE (a colon-separated list), then the language of the first set one of
// LC_ALL, LC_MESSAGES and LANG, then SDL's preferred locales (which also know
// the platforms without these variables). "C" and "POSIX" name no language.
class PreferredLanguages {
 public:
  // Reads an environment variable; "" when it is not set.
  using Variable = std::function<std::string(const char* name)>;

  // The process's environment and SDL.
  static std::vector<std::string> OfDesktop();
  // The variables only, from `variable` (tests).
  static std::vector<std::string> FromVariables(const Variable& variable);
  // The language of a locale name: "es_ES.UTF-8" and "es-MX" give "es", "C" gives "".
  static std::string LanguageOf(std::string_view locale);
};

}  // namespace engine
