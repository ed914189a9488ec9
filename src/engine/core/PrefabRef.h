#pragma once
#include <string>

namespace engine {

// The name of a template (prefab) under assets/prefabs/. Data gives it as a
// text; World::Instantiate creates it.
class PrefabRef {
 public:
  PrefabRef() = default;
  explicit PrefabRef(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  bool Empty() const { return name_.empty(); }
  bool operator==(const PrefabRef&) const = default;

 private:
  std::string name_;
};

}  // namespace engine
