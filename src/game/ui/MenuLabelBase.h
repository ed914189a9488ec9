#pragma once
#include <string>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

class LanguageManager;

// What both caption families share: the TextLabel on its own object shows the
// text `labelId` in the current language. MenuLabel and MenuLabel2 are siblings
// on this base, so that looking a component up by either type finds only that type.
class MenuLabelBase : public Base {
 public:
  std::string labelId;

  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;

  void SetLabelId(const std::string& id);
  void InitReferences();
  void InitLabel();

 protected:
  // Runs after the text is set.
  virtual void AfterLabel() {}

 private:
  engine::Ref<LanguageManager> languageManager;
};

}  // namespace game
