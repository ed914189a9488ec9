#include "engine/physics/MoverPairs.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

// Boxes this close count as overlapping: Box2D's test of two shapes accepts a
// gap of ten float epsilons, and every pair it accepts must be among these.
constexpr float kBoxSlack = 1.0e-4f;  // units

std::uint64_t Key(std::uint32_t a, std::uint32_t b) {
  if (b < a) std::swap(a, b);
  return (std::uint64_t(a) << 32) | b;
}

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

const std::vector<std::pair<Collider*, Collider*>>& MoverPairs::Update() {
  ++step_;
  fresh_.clear();
  for (const Member& m : members_) {
    auto [it, added] = proxies_.try_emplace(m.serial);
    Proxy& p = it->second;
    if (!added && (p.fixture != m.fixture || p.fixtureMade != m.fixtureMade)) {
      tree_.DestroyProxy(p.id);
      added = true;
    }
    if (added) {
      p = {m.collider, m.serial, m.fixture, m.fixtureMade, m.mover, -1, BoxOf(*m.fixture), step_};
      p.id = tree_.CreateProxy(p.box, &p);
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
    // Box2D's own tree keeps the margin and stretches it the way the box moves.
    if (tree_.MoveProxy(p.id, box, displacement) || becameMover) fresh_.push_back(&p);
  }
  members_.clear();
  for (auto it = proxies_.begin(); it != proxies_.end();) {
    if (it->second.seen == step_) {
      ++it;
      continue;
    }
    tree_.DestroyProxy(it->second.id);
    it = proxies_.erase(it);
  }

  if (!fresh_.empty()) {
    found_.clear();
    for (const Proxy* p : fresh_) Find(*p, found_);
    std::sort(found_.begin(), found_.end());
    std::vector<std::uint64_t> merged;
    merged.reserve(pairs_.size() + found_.size());
    std::set_union(pairs_.begin(), pairs_.end(), found_.begin(), found_.end(), std::back_inserter(merged));
    pairs_ = std::move(merged);
  }

  close_.clear();
  std::erase_if(pairs_, [this](std::uint64_t key) {
    auto a = proxies_.find(std::uint32_t(key >> 32));
    auto b = proxies_.find(std::uint32_t(key));
    if (a == proxies_.end() || b == proxies_.end()) return true;
    const Proxy& pa = a->second;
    const Proxy& pb = b->second;
    if (!b2TestOverlap(tree_.GetFatAABB(pa.id), tree_.GetFatAABB(pb.id))) return true;  // parted
    if ((pa.mover || pb.mover) && Near(pa.box, pb.box)) close_.emplace_back(pa.collider, pb.collider);
    return false;
  });
  return close_;
}

void MoverPairs::Find(const Proxy& proxy, std::vector<std::uint64_t>& found) const {
  struct Query {
    const b2DynamicTree& tree;
    const Proxy& proxy;
    std::vector<std::uint64_t>& found;
    bool QueryCallback(int id) {
      if (id == proxy.id) return true;
      const Proxy& other = *static_cast<const Proxy*>(tree.GetUserData(id));
      // Two static colliders that never moved do not meet.
      if (proxy.mover || other.mover) found.push_back(Key(proxy.serial, other.serial));
      return true;
    }
  } query{tree_, proxy, found};
  tree_.Query(&query, tree_.GetFatAABB(proxy.id));
}

}  // namespace engine
