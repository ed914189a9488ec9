#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"

namespace engine {

// Makes components by the type name data uses. The engine registers its own
// (RegisterEngineComponents); the game registers its behaviours at start-up.
class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  template <class T>
  void Register(std::string name) {
    factories_[std::move(name)] = []() -> std::unique_ptr<Component> {
      auto c = std::make_unique<T>();
      if constexpr (std::is_base_of_v<Behaviour, T>) static_cast<Behaviour&>(*c).template KeepHooksOf<T>();
      return c;
    };
  }
  // nullptr for an unknown name.
  std::unique_ptr<Component> Create(std::string_view name) const;
  bool Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

// Registers BoxCollider, SpriteRenderer, ... under their type names.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
