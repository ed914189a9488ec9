/*
 * Ties each type name of the interface toolkit to its component class in the registry the caller
 * passes in.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UITallLayout.h"
#include "engine/ui/UITextWrap.h"
#include "engine/ui/UIToggle.h"

namespace engine {

// Registers the interface toolkit's components under their type names.
void RegisterUIComponents(ComponentRegistry& registry) {
  registry.Register<UICanvas>("UICanvas");
  registry.Register<UIAnchor>("UIAnchor");
  registry.Register<UIButton>("UIButton");
  // UIToggle derives from UIButton, yet needs its own entry, because an entry stands for one
  // concrete class.
  registry.Register<UIToggle>("UIToggle");
  registry.Register<UITextWrap>("UITextWrap");
  registry.Register<UITallLayout>("UITallLayout");
}

}  // namespace engine
