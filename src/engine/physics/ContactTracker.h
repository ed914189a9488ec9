#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Collider;

// The engine's own record of which colliders are in touch, from one physics
// step to the next. Box2D's contacts come and go for reasons the game must not
// see (a body switched to kinematic, a fixture rebuilt, two bodies that are not
// dynamic); this keeps a pair for as long as its shapes really stay in touch and
// turns the changes into enters and exits.
class ContactTracker {
 public:
  struct Pair {
    std::uint64_t key = 0;    // lower serial in the high half: orders pairs deterministically
    Collider* first = nullptr;   // the collider with the lower serial
    Collider* second = nullptr;
    std::uint32_t firstSerial = 0, secondSerial = 0;
    bool trigger = false;     // either side is a trigger
  };

  static Pair MakePair(Collider& a, std::uint32_t serialA, Collider& b, std::uint32_t serialB, bool trigger);

  bool Tracks(std::uint64_t key) const;
  // The pairs in touch after this step are `found` (any order, repeats allowed)
  // plus every tracked pair that `stillTouching` keeps. Pairs that start or stop
  // being in touch are appended to `enters` and `exits`, in key order.
  void Update(std::vector<Pair> found, const std::function<bool(const Pair&)>& stillTouching,
              std::vector<Pair>& enters, std::vector<Pair>& exits);
  // A collider left the simulation: its pairs go, silently.
  void Forget(std::uint32_t serial);
  const std::vector<Pair>& Pairs() const { return pairs_; }

 private:
  std::vector<Pair> pairs_;  // sorted by key
};

}  // namespace engine
