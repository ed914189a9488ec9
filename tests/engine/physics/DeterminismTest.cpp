#include <cstring>

#include "PhysicsFixture.h"

using namespace physics_test;

namespace {

// Appending, not prepending: GCC 12 at -O3 warns falsely about "text" + std::string.
std::string Numbered(std::string prefix, int i) { return prefix.append(std::to_string(i)); }

struct Determinism : PhysicsFixture {
  // A heap of boxes and balls tumbling down steps through triggers; returns every
  // contact heard and the exact bits of every final pose.
  std::pair<std::vector<std::string>, std::vector<std::uint32_t>> Run() {
    NewWorld();
    for (int i = 0; i < 6; ++i) Ground(Numbered("Step", i), {float(i) * 3, -float(i)}, {3, 1});
    GameObject& zone = Object("Zone", {7, 0});
    Box(zone, {2, 6}, true);
    std::vector<GameObject*> movers;
    for (int i = 0; i < 24; ++i) {
      GameObject& o = Object(Numbered("M", i), {float(i % 6) * 0.4f, 2 + float(i / 6) * 1.1f});
      if (i % 2) o.AddComponent<SphereCollider>().radius = 0.3f;
      else Box(o, {0.5f, 0.5f}).bounciness = 0.3f;
      Rigidbody& rb = Body(o, 1 + float(i % 3));
      rb.SetVelocity({4, 0});
      movers.push_back(&o);
    }
    Frames(240);
    std::vector<std::uint32_t> bits;
    for (GameObject* o : movers) {
      Vec3 p = o->transform().Position();
      Quat q = o->transform().Rotation();
      for (float f : {p.x, p.y, p.z, q.w, q.z}) {
        std::uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        bits.push_back(u);
      }
    }
    return {log, bits};
  }
};

}  // namespace

TEST_F(Determinism, TwoIdenticalRunsEndBitForBitTheSame) {
  auto first = Run();
  auto second = Run();
  EXPECT_GT(first.first.size(), 50u);  // plenty happened
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
}
