// The per-step path must not allocate once the world has warmed up: this binary counts
// every allocation made through operator new while a window is open.

#include "PhysicsFixture.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

namespace {
void* counted(std::size_t size, std::size_t alignment) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (size == 0) size = 1;
  void* p = alignment <= alignof(std::max_align_t)
                ? std::malloc(size)
                : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

// The whole family, so every allocation and release goes through malloc and free; out of
// line, so the compiler does not pair a visible malloc with a visible free.
[[gnu::noinline]] void* operator new(std::size_t n) { return counted(n, 0); }
[[gnu::noinline]] void* operator new[](std::size_t n) { return counted(n, 0); }
[[gnu::noinline]] void* operator new(std::size_t n, std::align_val_t a) { return counted(n, static_cast<size_t>(a)); }
[[gnu::noinline]] void* operator new[](std::size_t n, std::align_val_t a) { return counted(n, static_cast<size_t>(a)); }
[[gnu::noinline]] void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return counted(n, 0);
  } catch (...) {
    return nullptr;
  }
}
[[gnu::noinline]] void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return counted(n, 0);
  } catch (...) {
    return nullptr;
  }
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace velmora::testing {
namespace {

class Counter : public Component {
 public:
  int events = 0;
  void onTriggerEnter(Collider&) override { ++events; }
  void onTriggerStay(Collider&) override { ++events; }
  void onTriggerExit(Collider&) override { ++events; }
  void onCollisionEnter(const Collision&) override { ++events; }
};

TEST_F(PhysicsTest, ARunningStepDoesNotAllocate) {
  SceneObject& segment = object("segment", {0, 0, 0});
  staticBox("ground", {0, -0.5f, 200}, {60, 1, 400}, false, &segment.transform()).setTag("Ground");
  std::vector<Transform*> coins;
  for (int i = 0; i < 60; ++i) {
    SceneObject& coin = object("coin", {0, 1, 5.0f + 5.0f * i}, &segment.transform());
    coin.addComponent<SphereCollider>(1.0f).setIsTrigger(true);
    coins.push_back(&coin.transform());
  }
  SceneObject& runner = object("Player", {0, 1.5f, 0});
  runner.addComponent<CapsuleCollider>(1.0f, 3.0f);
  auto& body = runner.addComponent<Rigidbody>();
  body.setConstraints(kFreezeRotation);
  body.setCollisionDetectionMode(CollisionDetectionMode::Continuous);
  auto& counter = runner.addComponent<Counter>();
  auto run = [&](int steps) {
    for (int i = 0; i < steps; ++i) {
      for (Transform* c : coins) c->rotate({1.4f, 0, 0});
      body.setVelocity({0, body.velocity().y, 90});
      world.raycast(runner.transform().position(), {0, -1, 0}, 4);
      world.fixedStep(Time::kFixedDeltaTime);
    }
  };
  run(20);
  counting = true;
  run(60);
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  EXPECT_GT(counter.events, 20);  // coins were entered and left on the way
}

}  // namespace
}  // namespace velmora::testing
