/*
 * Fills a key-value store with default settings taken from the preferences table. EnsureDefaults
 * runs the steps in a fixed order: find the table's owner, copy and check the defaults, then write
 * to the store. Since the defaults are checked first, a bad table throws before the store is
 * touched. HasForm is the one test of form, applied to table defaults and to stored values alike.
 */
#include "game/data/PrefsManager.h"

#include <algorithm>

#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/JSONManager.h"

namespace game {

namespace {

// Digits only: a sign, a space or an empty text fails. The size of the number is not limited here.
bool IsDecimal(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view FormText(PrefsManager::Form form) {
  switch (form) {
    case PrefsManager::Form::flag: return "\"yes\" or \"no\"";
    case PrefsManager::Form::difficulty: return "\"milky\" or \"crunchy\"";
    case PrefsManager::Form::integer: return "a decimal integer";
    // The 50 is written out by hand, so it has to change together with kProgressListLength.
    case PrefsManager::Form::progressList: return "50 decimal integers joined by \",\"";
  }
  return "";
}

}  // namespace

const std::vector<PrefsManager::RequiredDefault>& PrefsManager::RequiredDefaults() {
  static const std::vector<RequiredDefault> required{
      {"MUSIC", Form::flag},           {"SOUND", Form::flag},           {"TUTORIALS", Form::flag},
      {"DIFFICULTY", Form::difficulty}, {"STAREASY", Form::progressList}, {"STARHARD", Form::progressList},
      {"SCOREEASY", Form::progressList}, {"SCOREHARD", Form::progressList}, {"CANDYEASY", Form::progressList},
      {"CANDYHARD", Form::progressList}, {"UNLOCK", Form::progressList},  {"DEATHSTOTAL", Form::integer},
      {"DEATHSACTUAL", Form::integer},  {"DEATHSHARD", Form::integer},  {"BUGSKILLED", Form::integer},
      {"PLAYS", Form::integer},         {"CANDYTOTAL", Form::integer},
  };
  return required;
}

bool PrefsManager::HasForm(std::string_view value, Form form) {
  switch (form) {
    case Form::flag: return value == "yes" || value == "no";
    case Form::difficulty: return value == "milky" || value == "crunchy";
    case Form::integer: return IsDecimal(value);
    case Form::progressList: {
      int entries = 0;
      // Each pass checks one field between commas, and entries counts the fields already finished.
      // The last field has no comma after it, hence the + 1. For "1,2" it ends with 1 + 1 = 2,
      // which is not 50. A trailing comma leaves an empty last field, which IsDecimal rejects.
      for (size_t begin = 0;; ++entries) {
        const size_t comma = value.find(',', begin);
        if (!IsDecimal(value.substr(begin, comma == std::string_view::npos ? comma : comma - begin))) return false;
        if (comma == std::string_view::npos) return entries + 1 == kProgressListLength;
        begin = comma + 1;
      }
    }
  }
  return false;
}

void PrefsManager::Start() { EnsureDefaults(); }

void PrefsManager::EnsureDefaults() {
  if (defaultsApplied) return;
  InitReferences();
  InitPrefs();
  ApplyPrefDefaults();
  // Set last, so if a step throws, the next call runs the whole pass again.
  defaultsApplied = true;
}

void PrefsManager::InitReferences() { jsonManager = &RequireWithTag<JSONManager>("JSONManager", "JSONManager"); }

void PrefsManager::InitPrefs() {
  const engine::JsonNode& table = jsonManager->preferences;
  // The two lists run in parallel: index i in both belongs to table entry i. Assigning replaces
  // old content, so a repeated call does not append.
  prefKeys.assign(table.Size(), "");
  prefDefaults.assign(table.Size(), "");
  for (size_t i = 0; i < table.Size(); ++i) {
    prefKeys[i] = table[i]["Key"].Text().value_or("");
    prefDefaults[i] = table[i]["Value"].Text().value_or("");
  }
  const std::string file = JSONManager::ResourcePath("Preferences_JSON");
  for (const RequiredDefault& required : RequiredDefaults()) {
    // Finds the first entry with the key, and its index also serves to name the faulty entry in
    // the error.
    const auto at = std::find(prefKeys.begin(), prefKeys.end(), required.key);
    if (at == prefKeys.end()) throw engine::DataError(file, "", "no default for \"" + std::string(required.key) + "\"");
    const size_t i = size_t(at - prefKeys.begin());
    if (!HasForm(prefDefaults[i], required.form))
      throw engine::DataError(file, "[" + std::to_string(i) + "].Value",
                              "the default of \"" + prefKeys[i] + "\" must be " + std::string(FormText(required.form)));
  }
}

void PrefsManager::ApplyPrefDefaults() {
  engine::KeyValueStore* store = world().GetServices().store;
  if (!store) FailData("the world has no key-value store");
  // A stored counter or progress list that lost its form (a counter "1x", a
  // short list) is read as absent: it gets its default like a
  // first run, with one line in the log; every other entry is kept.
  for (const RequiredDefault& required : RequiredDefaults()) {
    if (required.form != Form::integer && required.form != Form::progressList) continue;  // texts compare exactly
    const std::string value = store->Get(required.key);
    // An empty value is already absent, so it needs no log line.
    if (value.empty() || HasForm(value, required.form)) continue;
    engine::Log::Error("Stored value of \"" + std::string(required.key) + "\" is damaged (\"" + value + "\", not " +
                       std::string(FormText(required.form)) + "): read as absent");
    store->Set(required.key, "");
  }
  // Covers every key in the table, not just the required ones. If a key appears twice, the first
  // non-empty default stays, because the later entry finds the store filled.
  for (size_t i = 0; i < prefKeys.size(); ++i)
    if (store->Get(prefKeys[i]).empty()) store->Set(prefKeys[i], prefDefaults[i]);
}

}  // namespace game
