#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Base.h"

namespace game {

class LanguageManager;
class PlatformManager;

// Shows a stored setting on the TextLabel of its own object, and follows it
// as the options' buttons change it: the text `labelIds[i]` (in the current
// language) when the stored value is `values[i]` and that id is not "",
// otherwise the stored text followed by `suffix` ("80 %", "60 fps"). Nothing
// stored reads as `defaultValue`, the value the game then plays with.
class MenuOptionValue : public Base {
 public:
  std::string preferenceId;
  std::vector<std::string> values;
  std::vector<std::string> labelIds;
  std::string suffix;
  std::string defaultValue;

  std::string_view TypeName() const override { return "MenuOptionValue"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  // The caption for a stored value.
  std::string Caption(const std::string& stored) const;

 private:
  engine::Ref<PlatformManager> platformManager;
  engine::Ref<LanguageManager> languageManager;
  std::string shown_;  // the stored value on show
  bool started_ = false;
};

}  // namespace game
