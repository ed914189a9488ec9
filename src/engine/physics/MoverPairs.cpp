#include "engine/physics/MoverPairs.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

// Boxes this close count as overlapping: Box2D's test of two shapes accepts a
// gap of ten float epsilons, and every pair it accepts must be among these.
constexpr float kBoxSlack = 1.0e-4f;  // units
// A mover's box is kept this much wider all round (the tree adds Box2D's own
// margin on top), and stretched ahead along its last move this many steps.
constexpr float kMargin = 0.5f;       // units
constexpr float kLookAhead = 4.0f;

bool Near(const b2AABB& a, const b2AABB& b) {
  return a.lowerBound.x <= b.upperBound.x + kBoxSlack && b.lowerBound.x <= a.upperBound.x + kBoxSlack &&
         a.lowerBound.y <= b.upperBound.y + kBoxSlack && b.lowerBound.y <= a.upperBound.y + kBoxSlack;
}

}  // namespace

b2AABB MoverPairs::BoxOf(const b2Fixture& fixture) {
  b2AABB box;
  fixture.GetShape()->ComputeAABB(&box, fixture.GetBody()->GetTransform(), 0);
  return box;
}

void MoverPairs::Place(Proxy& p, b2Vec2 displacement) {
  b2AABB wide = p.box;
  const b2Vec2 margin(kMargin, kMargin);
  wide.lowerBound -= margin;
  wide.upperBound += margin;
  const b2Vec2 ahead = kLookAhead * displacement;
  (ahead.x < 0 ? wide.lowerBound.x : wide.upperBound.x) += ahead.x;
  (ahead.y < 0 ? wide.lowerBound.y : wide.upperBound.y) += ahead.y;
  if (p.id < 0) p.id = tree_.CreateProxy(wide, &p);
  else tree_.MoveProxy(p.id, wide, b2Vec2_zero);
}

const std::vector<std::pair<Collider*, Collider*>>& MoverPairs::Update() {
  ++step_;
  fresh_.clear();
  gone_.clear();
  // Members come in the same order step after step: last step's order finds most without a look-up.
  order_.resize(members_.size(), nullptr);
  for (size_t i = 0; i < members_.size(); ++i) {
    const Member& m = members_[i];
    bool added = false;
    if (!order_[i] || order_[i]->serial != m.serial) {
      auto it = proxies_.try_emplace(m.serial).first;
      added = it->second.id < 0;
      order_[i] = &it->second;
    }
    Proxy& p = *order_[i];
    if (!added && (p.fixture != m.fixture || p.fixtureMade != m.fixtureMade)) {
      tree_.DestroyProxy(p.id);
      added = true;
    }
    if (added) {
      p = {m.collider, m.serial, m.fixture, m.fixtureMade, m.mover, -1, BoxOf(*m.fixture), step_};
      Place(p, b2Vec2_zero);
      fresh_.push_back(&p);
      continue;
    }
    p.seen = step_;
    const bool becameMover = m.mover && !p.mover;
    p.mover = m.mover;
    if (!p.mover) continue;  // a static collider never moved stays where its box was made
    const b2AABB box = BoxOf(*m.fixture);
    const b2Vec2 displacement = box.GetCenter() - p.box.GetCenter();
    p.box = box;
    if (!tree_.GetFatAABB(p.id).Contains(box)) {
      Place(p, displacement);
      fresh_.push_back(&p);
    } else if (becameMover) {
      fresh_.push_back(&p);
    }
  }
  members_.clear();
  for (auto it = proxies_.begin(); it != proxies_.end();) {
    if (it->second.seen == step_) {
      ++it;
      continue;
    }
    tree_.DestroyProxy(it->second.id);
    gone_.push_back(it->first);
    it = proxies_.erase(it);
  }
  if (!gone_.empty()) std::fill(order_.begin(), order_.end(), nullptr);
  if (!gone_.empty()) {
    std::sort(gone_.begin(), gone_.end());
    // The pair's proxies may be gone already: their serials are read from the key.
    auto went = [this](std::uint32_t serial) { return std::binary_search(gone_.begin(), gone_.end(), serial); };
    std::erase_if(pairs_,
                  [&](const Pair& pair) { return went(std::uint32_t(pair.key >> 32)) || went(std::uint32_t(pair.key)); });
  }

  if (!fresh_.empty()) {
    found_.clear();
    for (const Proxy* p : fresh_) Find(*p, found_);
    auto byKey = [](const Pair& a, const Pair& b) { return a.key < b.key; };
    std::sort(found_.begin(), found_.end(), byKey);
    // Two fresh boxes find each other twice.
    found_.erase(std::unique(found_.begin(), found_.end(), [](const Pair& a, const Pair& b) { return a.key == b.key; }),
                 found_.end());
    std::vector<Pair> merged;
    merged.reserve(pairs_.size() + found_.size());
    std::set_union(pairs_.begin(), pairs_.end(), found_.begin(), found_.end(), std::back_inserter(merged), byKey);
    pairs_ = std::move(merged);
  }

  close_.clear();
  std::erase_if(pairs_, [this](const Pair& pair) {
    const Proxy& pa = *pair.a;
    const Proxy& pb = *pair.b;
    if (!b2TestOverlap(tree_.GetFatAABB(pa.id), tree_.GetFatAABB(pb.id))) return true;  // parted
    if ((pa.mover || pb.mover) && Near(pa.box, pb.box)) close_.emplace_back(pa.collider, pb.collider);
    return false;
  });
  return close_;
}

void MoverPairs::Find(const Proxy& proxy, std::vector<Pair>& found) const {
  struct Query {
    const b2DynamicTree& tree;
    const Proxy& proxy;
    std::vector<Pair>& found;
    bool QueryCallback(int id) {
      if (id == proxy.id) return true;
      const Proxy& other = *static_cast<const Proxy*>(tree.GetUserData(id));
      // Two static colliders that never moved do not meet.
      if (!proxy.mover && !other.mover) return true;
      if (proxy.serial < other.serial)
        found.push_back({(std::uint64_t(proxy.serial) << 32) | other.serial, &proxy, &other});
      else
        found.push_back({(std::uint64_t(other.serial) << 32) | proxy.serial, &other, &proxy});
      return true;
    }
  } query{tree_, proxy, found};
  tree_.Query(&query, tree_.GetFatAABB(proxy.id));
}

}  // namespace engine
