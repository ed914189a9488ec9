/*
 * Reduces locale names from the environment and from SDL to language codes, most wanted first.
 * Names pass through LanguageOf, which gives "" for what names no language, and then AddOnce,
 * which drops "" and repeats, so a language keeps the place of its first mention.
 */
#include "engine/ui/PreferredLanguages.h"

#include <SDL_locale.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

void AddOnce(std::vector<std::string>& languages, std::string language) {
  if (!language.empty() && std::find(languages.begin(), languages.end(), language) == languages.end())
    languages.push_back(std::move(language));
}

}  // namespace

std::string PreferredLanguages::LanguageOf(std::string_view locale) {
  // With no separator the result is npos, and substr keeps the whole name.
  const size_t end = locale.find_first_of("_-.@");
  std::string language(locale.substr(0, end));
  std::transform(language.begin(), language.end(), language.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (language == "c" || language == "posix") return "";
  const bool letters = std::all_of(language.begin(), language.end(), [](unsigned char c) { return std::isalpha(c); });
  return letters ? language : "";
}

std::vector<std::string> PreferredLanguages::FromVariables(const Variable& variable) {
  std::vector<std::string> languages;
  const std::string list = variable("LANGUAGE");
  // The <= gives an empty list one harmless round with an empty entry. For "es:en" start goes 0,
  // 3, 6 and the loop ends.
  for (size_t start = 0; start <= list.size();) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    AddOnce(languages, LanguageOf(std::string_view(list).substr(start, end - start)));
    start = end + 1;
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string locale = variable(name);
    if (locale.empty()) continue;
    AddOnce(languages, LanguageOf(locale));
    // The first variable that is set decides, even when it names no language: LC_ALL=C hides
    // LANG=es_ES.
    break;
  }
  return languages;
}

std::vector<std::string> PreferredLanguages::OfDesktop() {
  std::vector<std::string> languages = FromVariables([](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  });
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // SDL ends the array with an entry whose language is null.
    for (const SDL_Locale* l = locales; l->language; ++l) AddOnce(languages, LanguageOf(l->language));
    SDL_free(locales);
  }
  return languages;
}

}  // namespace engine
