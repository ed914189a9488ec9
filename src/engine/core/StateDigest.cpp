/*
 * Folds a world's live objects into one 64-bit number. Of walks them in the world's order and
 * feeds in their own values, then passes the same hasher to each component's Fields, where the
 * overloads add a field's name followed by its value. Everything goes through one running hash, so
 * the order of objects, components and fields counts as much as their values.
 */
#include "engine/core/StateDigest.h"

#include <cstring>
#include <cstdio>

#include "engine/core/Component.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// FNV-1a over raw bytes: floats are hashed by their bits, not their text.
class Hasher final : public FieldVisitor {
 public:
  std::uint64_t value = 1469598103934665603ull;

  void Bytes(const void* data, size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  // The closing zero byte marks where a text ends, so "ab" then "c" hashes differently from "a"
  // then "bc".
  void Text(std::string_view s) { Bytes(s.data(), s.size()); Bytes("\0", 1); }
  // Since the bits count, 0.0 and -0.0 give different digests although they compare equal.
  void Num(float f) { Bytes(&f, sizeof f); }
  void V(Vec3 v) { Num(v.x), Num(v.y), Num(v.z); }
  void Q(Quat q) { Num(q.w), Num(q.x), Num(q.y), Num(q.z); }

  void Field(std::string_view n, bool& v) override { Text(n); Bytes(&v, 1); }
  void Field(std::string_view n, int& v) override { Text(n); Bytes(&v, sizeof v); }
  void Field(std::string_view n, float& v) override { Text(n); Num(v); }
  void Field(std::string_view n, std::string& v) override { Text(n); Text(v); }
  void Field(std::string_view n, Vec3& v) override { Text(n); V(v); }
  void Field(std::string_view n, Quat& v) override { Text(n); Q(v); }
  void Field(std::string_view n, Color& v) override { Text(n); Num(v.r), Num(v.g), Num(v.b), Num(v.a); }
  // A reference counts by its target's name, because addresses can differ between runs; an empty
  // handle and a destroyed target both give "-".
  void Field(std::string_view n, ObjectRef& v) override { Text(n); Text(v ? v->name : "-"); }
  void Field(std::string_view n, PrefabRef& v) override { Text(n); Text(v.Name()); }
  void Field(std::string_view n, std::vector<ObjectRef>& v) override {
    Text(n);
    for (auto& r : v) Text(r ? r->name : "-");
  }
  void Field(std::string_view n, std::vector<std::string>& v) override {
    Text(n);
    for (auto& s : v) Text(s);
  }
  void Field(std::string_view n, std::vector<float>& v) override {
    Text(n);
    for (float f : v) Num(f);
  }
  // The number is hashed and the labels are ignored, so renaming a label keeps the digest.
  void EnumField(std::string_view n, int& v, std::initializer_list<const char*>) override {
    Text(n);
    Bytes(&v, sizeof v);
  }
};

}  // namespace

std::uint64_t StateDigest::Of(const World& world) {
  Hasher h;
  for (GameObject* o : world.AllObjects()) {
    h.Text(o->name);
    h.Text(o->tag);
    int layer = o->Layer();
    h.Bytes(&layer, sizeof layer);
    bool active = o->ActiveSelf();
    h.Bytes(&active, 1);
    h.V(o->transform().LocalPosition());
    h.Q(o->transform().LocalRotation());
    h.V(o->transform().LocalScale());
    for (auto& c : o->Components()) {
      h.Text(c->TypeName());
      bool enabled = c->IsEnabled();
      h.Bytes(&enabled, 1);
      c->Fields(h);  // Fields only reads through a visitor that does not write
    }
  }
  return h.value;
}

std::string StateDigest::Hex(std::uint64_t digest) {
  // Room for sixteen digits and the closing zero; 255 gives 00000000000000ff.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(digest));
  return buf;
}

}  // namespace engine
