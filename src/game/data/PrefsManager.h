#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

class JSONManager;

// Writes the first-run defaults of the persisted entries: every key of the
// preferences table whose stored value is "" (absent, or stored empty) gets the
// table's default; any other stored text is left alone, so progress is never
// overwritten. Runs when the component starts; the pass is idempotent.
//
// The table must give a well-formed default for every entry that readers
// convert or split (RequiredDefaults()); a missing or malformed one is a
// DataError naming the preferences resource. A stored counter or progress list
// that has lost its form (damaged outside the game) is logged once and read as
// absent: it gets the default, and the rest of the store is kept. So no reader
// meets a bad number.
class PrefsManager : public Base {
 public:
  // What a required default must look like.
  enum class Form { flag, difficulty, integer, progressList };
  struct RequiredDefault {
    const char* key;
    Form form;
  };
  static constexpr int kProgressListLength = 50;

  std::string_view TypeName() const override { return "PrefsManager"; }
  void Start() override;

  // The pass (InitReferences, InitPrefs, ApplyPrefDefaults), once per component.
  // Parameters calls it before reading its settings, whichever starts first.
  void EnsureDefaults();

  void InitReferences();
  // Copies "Key" and "Value" of every element of the preferences table, in order,
  // and checks the required defaults.
  void InitPrefs();
  void ApplyPrefDefaults();

  const std::vector<std::string>& GetPrefKeys() const { return prefKeys; }
  const std::vector<std::string>& GetPrefDefaults() const { return prefDefaults; }

  static const std::vector<RequiredDefault>& RequiredDefaults();
  // Whether `value` has the form.
  static bool HasForm(std::string_view value, Form form);

 private:
  engine::Ref<JSONManager> jsonManager;
  std::vector<std::string> prefKeys;
  std::vector<std::string> prefDefaults;
  bool defaultsApplied = false;
};

}  // namespace game
