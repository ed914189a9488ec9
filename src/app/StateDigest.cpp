/*
 * Reduces a world to one 64-bit number by feeding bytes through Add, each call continuing from the
 * digest the last one returned. OfDump hashes the whole dump, while OfRun picks values object by
 * object, so the order of objects, fields and calls is part of the result. Hex turns the number
 * into text.
 */
#include "app/StateDigest.h"

#include <cstdio>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/WorldStateDump.h"
#include "game/core/GameManager.h"
#include "game/core/LevelHero.h"

namespace app {

namespace {
constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

template <class T>
std::string_view BytesOf(const T& value) {
  // The view points into value itself, so it must be used while value is alive.
  return {reinterpret_cast<const char*>(&value), sizeof value};
}
}  // namespace

std::uint64_t StateDigest::Add(std::uint64_t digest, std::string_view bytes) {
  // The unsigned char keeps bytes from 0x80 up from sign-extending into the high bits before the
  // XOR.
  for (unsigned char c : bytes) digest = (digest ^ c) * kFnvPrime;
  return digest;
}

std::uint64_t StateDigest::OfDump(const engine::World& world) {
  return Add(kFnvOffset, engine::WorldStateDump::Write(world));
}

std::uint64_t StateDigest::OfRun(const engine::World& world) {
  const std::vector<engine::GameObject*> objects = world.AllObjects();
  std::uint64_t digest = Add(kFnvOffset, BytesOf(objects.size()));
  for (const engine::GameObject* object : objects) {
    // The camera eases towards the hero and keeps a trace of the past long
    // after the play is the same again; the game's rules never read it.
    if (object->GetComponent<engine::Camera>()) continue;
    const engine::Transform& t = object->transform();
    const engine::Vec3 p = t.LocalPosition(), s = t.LocalScale();
    const engine::Quat q = t.LocalRotation();
    // Floats go in by bit pattern, so 0.0 and -0.0 give different digests.
    for (float f : {p.x, p.y, p.z, s.x, s.y, s.z, q.w, q.x, q.y, q.z}) digest = Add(digest, BytesOf(f));
    // One byte for the object, then one per component in order: an active object whose second of
    // two components is disabled gives 1, 1, 0.
    std::string flags(1, char(object->ActiveSelf()));
    for (const auto& component : object->Components()) flags += char(component->IsEnabled());
    digest = Add(digest, flags);
    if (const auto* body = object->GetComponent<engine::Rigidbody>()) {
      const engine::Vec3 v = body->Velocity(), w = body->AngularVelocity();
      for (float f : {v.x, v.y, w.z}) digest = Add(digest, BytesOf(f));
    }
    if (const auto* hero = object->GetComponent<game::LevelHero>()) {
      const int state = int(hero->GetPlayerState()), lives = hero->GetLifes();
      digest = Add(Add(digest, BytesOf(state)), BytesOf(lives));
    }
    if (const auto* level = object->GetComponent<game::GameManager>()) {
      const char levelFlags[] = {char(level->hasKey), char(level->hasCandy)};
      // The explicit length keeps zero flags, which would end a C string.
      digest = Add(Add(digest, BytesOf(level->score)), {levelFlags, sizeof levelFlags});
    }
  }
  return digest;
}

std::string StateDigest::Hex(std::uint64_t digest) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
  return hex;
}

}  // namespace app
