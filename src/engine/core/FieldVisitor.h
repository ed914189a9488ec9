#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace engine {

class ObjectRef;
class PrefabRef;

// How a component shows its data-settable fields to the scene loader (and to
// anything else that reads or writes them: state dumps, editors). A component
// lists its fields in Fields(FieldVisitor&); each call names one field.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Field(std::string_view name, bool& value) = 0;
  virtual void Field(std::string_view name, int& value) = 0;
  virtual void Field(std::string_view name, float& value) = 0;
  virtual void Field(std::string_view name, std::string& value) = 0;
  virtual void Field(std::string_view name, Vec3& value) = 0;
  virtual void Field(std::string_view name, Quat& value) = 0;
  virtual void Field(std::string_view name, Color& value) = 0;
  virtual void Field(std::string_view name, ObjectRef& value) = 0;        // another object of the scene
  virtual void Field(std::string_view name, PrefabRef& value) = 0;        // a template by name
  virtual void Field(std::string_view name, std::vector<ObjectRef>& value) = 0;
  virtual void Field(std::string_view name, std::vector<std::string>& value) = 0;
  virtual void Field(std::string_view name, std::vector<float>& value) = 0;
  // An enumeration; data may give the member name or its number.
  virtual void EnumField(std::string_view name, int& value, std::initializer_list<const char*> members) = 0;

  template <class E>
  void Enum(std::string_view name, E& value, std::initializer_list<const char*> members) {
    int v = int(value);
    EnumField(name, v, members);
    value = E(v);
  }
};

}  // namespace engine
