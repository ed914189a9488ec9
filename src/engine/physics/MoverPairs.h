#pragma once
#include <box2d/b2_dynamic_tree.h>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class b2Fixture;

namespace engine {

class Collider;

// The colliders that may meet although Box2D never pairs them (neither is on a
// dynamic body), with at least one a mover: on a kinematic body, or static and
// moved by code. Kept as Box2D keeps its own pairs: every shape's box, with a
// margin, in a tree; a pair from the step their margins first overlap until
// they part. A step looks for new pairs only around a box that left its margin
// (or is new), so still and slowly moving things cost a box test each. The
// margins are wider than Box2D's own: they only choose which pairs get the
// exact test, and a box that walks every step leaves a wide one seldom.
class MoverPairs {
 public:
  struct Member {
    Collider* collider;
    std::uint32_t serial;            // the collider's participation; unique in a world
    const b2Fixture* fixture;
    std::uint64_t fixtureMade;       // tells a rebuilt fixture from the one before
    bool mover;
  };

  MoverPairs() = default;
  MoverPairs(const MoverPairs&) = delete;
  MoverPairs& operator=(const MoverPairs&) = delete;

  // Every collider on a body that is not dynamic, once a step, in any order; then Update.
  void Add(const Member& member) { members_.push_back(member); }
  // The pairs of this step's members, at least one a mover, whose shapes'
  // boxes overlap now: every pair whose shapes overlap is among them.
  const std::vector<std::pair<Collider*, Collider*>>& Update();

 private:
  struct Proxy {
    Collider* collider = nullptr;
    std::uint32_t serial = 0;
    const b2Fixture* fixture = nullptr;
    std::uint64_t fixtureMade = 0;
    bool mover = false;
    int id = -1;           // in tree_
    b2AABB box{};          // the shape's box, as of the last step it was computed
    std::uint64_t seen = 0;
  };
  struct Pair {
    std::uint64_t key;     // lower serial in the high half
    const Proxy* a;
    const Proxy* b;
  };
  static b2AABB BoxOf(const b2Fixture& fixture);
  void Place(Proxy& proxy, b2Vec2 displacement);
  void Find(const Proxy& proxy, std::vector<Pair>& found) const;

  std::vector<Member> members_;
  std::vector<const Proxy*> fresh_;                   // new, or left their margin: look around them
  std::vector<Pair> found_;
  std::vector<Proxy*> order_;                         // last step's members' proxies, in their order
  std::vector<std::uint32_t> gone_;                   // serials whose proxy went this step
  std::vector<std::pair<Collider*, Collider*>> close_;
  b2DynamicTree tree_;
  std::unordered_map<std::uint32_t, Proxy> proxies_;  // by serial (a proxy keeps its address)
  std::vector<Pair> pairs_;                           // sorted by key
  std::uint64_t step_ = 0;
};

}  // namespace engine
