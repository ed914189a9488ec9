/*
 * Turns the pairs found in a step into enters and exits by merging them with the sorted list kept
 * from the step before. MakePair gives two colliders one key in either order. Sorting, merging and
 * look-up go by that key, so pairs_ must stay sorted.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

namespace engine {

ContactTracker::Pair ContactTracker::MakePair(Collider& a, std::uint32_t serialA, Collider& b, std::uint32_t serialB,
                                              bool trigger) {
  // Serials 7 and 3 end up as 3 and 7, with key (3 << 32) | 7 in both call orders.
  if (serialB < serialA) return MakePair(b, serialB, a, serialA, trigger);
  Pair p;
  p.key = (std::uint64_t(serialA) << 32) | serialB;
  p.first = &a;
  p.second = &b;
  p.firstSerial = serialA;
  p.secondSerial = serialB;
  p.trigger = trigger;
  return p;
}

bool ContactTracker::Tracks(std::uint64_t key) const {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, std::uint64_t k) { return p.key < k; });
  return it != pairs_.end() && it->key == key;
}

void ContactTracker::Update(std::vector<Pair> found, const std::function<bool(const Pair&)>& stillTouching,
                            std::vector<Pair>& enters, std::vector<Pair>& exits) {
  auto byKey = [](const Pair& a, const Pair& b) { return a.key < b.key; };
  std::sort(found.begin(), found.end(), byKey);
  found.erase(std::unique(found.begin(), found.end(), [](const Pair& a, const Pair& b) { return a.key == b.key; }),
              found.end());

  std::vector<Pair> now;
  now.reserve(std::max(found.size(), pairs_.size()));
  auto f = found.begin();
  auto t = pairs_.begin();
  while (f != found.end() || t != pairs_.end()) {
    if (t == pairs_.end() || (f != found.end() && f->key < t->key)) {
      enters.push_back(*f);
      now.push_back(*f++);
    } else if (f == found.end() || t->key < f->key) {
      // Not found this step, so the pair's own shapes decide: it stays silently or becomes an
      // exit.
      if (stillTouching(*t)) now.push_back(*t);
      else exits.push_back(*t);
      ++t;
    } else {
      // Still in touch: the kind it entered as stays, so its exit matches its enter.
      now.push_back(*t++);
      ++f;
    }
  }
  pairs_ = std::move(now);
}

void ContactTracker::Forget(std::uint32_t serial) {
  // Erasing keeps the order of the rest, so pairs_ stays sorted.
  std::erase_if(pairs_, [serial](const Pair& p) { return p.firstSerial == serial || p.secondSerial == serial; });
}

}  // namespace engine
