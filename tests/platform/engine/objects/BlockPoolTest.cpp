#include "platform/engine/Engine.h"
#include "platform/engine/objects/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace velmora {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // every block comes from the heap, for the sanitizer
#else
constexpr bool kPooled = true;
#endif

struct Live {
  std::byte* at;
  std::size_t size;
  std::size_t align;
  unsigned char mark;
};

bool aligned(const void* p, std::size_t align) { return reinterpret_cast<std::uintptr_t>(p) % align == 0; }

// Blocks of mixed sizes and alignments, some let go and others taken in between, as a
// scene's load does: every live block keeps its alignment and all its bytes to itself.
TEST(BlockPool, LiveBlocksAreAlignedAndNeverShareAByte) {
  const std::size_t sizes[] = {
      1, 8, 63, 64, 65, 200, 448, 1000, BlockPool::kLargestBlock, BlockPool::kLargestBlock + 1, 5000};
  const std::size_t aligns[] = {BlockPool::kLine, BlockPool::kLine, BlockPool::kLine, 128};
  std::mt19937 random(7);
  std::vector<Live> live;
  auto take = [&](unsigned char mark) {
    const std::size_t size = sizes[random() % std::size(sizes)];
    const std::size_t align = aligns[random() % std::size(aligns)];
    auto* at = static_cast<std::byte*>(BlockPool::allocate(size, align));
    ASSERT_TRUE(aligned(at, align)) << size << " bytes at " << align;
    std::memset(at, mark, size);
    live.push_back({at, size, align, mark});
  };
  for (int round = 0; round < 40; ++round) {
    for (int i = 0; i < 60; ++i) take(static_cast<unsigned char>(round * 60 + i));
    // Let go of about half, from all over.
    for (std::size_t i = 0; i < live.size();) {
      if (random() % 2) {
        BlockPool::release(live[i].at, live[i].size, live[i].align);
        live[i] = live.back();
        live.pop_back();
      } else {
        ++i;
      }
    }
    for (const Live& b : live)
      for (std::size_t k = 0; k < b.size; ++k)
        ASSERT_EQ(static_cast<unsigned char>(b.at[k]), b.mark)
            << "round " << round << ", byte " << k << " of " << b.size;
  }
  for (const Live& b : live) BlockPool::release(b.at, b.size, b.align);
}

// A block let go is what the next ask for its size gets: a reloaded scene lives in the
// storage of the one before it.
TEST(BlockPool, ABlockLetGoIsTakenAgainForItsSize) {
  if (!kPooled) GTEST_SKIP() << "blocks come from the heap under the address sanitizer";
  void* small = BlockPool::allocate(100);
  void* large = BlockPool::allocate(900);
  BlockPool::release(small, 100);
  BlockPool::release(large, 900);
  EXPECT_EQ(BlockPool::allocate(900), large);
  EXPECT_EQ(BlockPool::allocate(120), small);  // the same two lines
  BlockPool::release(large, 900);
  BlockPool::release(small, 120);
}

class Small : public Component {
 public:
  int value = 1;
};
class Large : public Component {
 public:
  std::byte bytes[3 * BlockPool::kLargestBlock] = {};  // beyond the pool: from the heap
};
class alignas(256) WideAligned : public Component {
 public:
  int value = 3;
};

// Objects and components of every size and alignment go through the pool or the heap by
// their own class's size, and come back to the one they came from as their scene goes.
TEST(BlockPool, ComponentsOfEverySizeGoWithTheirScene) {
  Engine e;
  e.scenes().registerScene("Lot", [](Engine& en) {
    for (int i = 0; i < 50; ++i) {
      SceneObject& o = en.createObject("o");
      o.addComponent<Small>();
      o.addComponent<Large>();
      o.addComponent<WideAligned>();
    }
  });
  for (int load = 0; load < 3; ++load) {
    e.scenes().loadScene("Lot");
    e.step();
    ASSERT_EQ(e.objectCount(), 50u);
    for (const auto& o : e.objects()) {
      EXPECT_TRUE(aligned(o.get(), alignof(SceneObject)));
      ASSERT_EQ(o->components().size(), 3u);
      EXPECT_EQ(o->getComponent<Small>()->value, 1);
      EXPECT_TRUE(aligned(o->getComponent<WideAligned>(), 256));
      EXPECT_EQ(o->getComponent<WideAligned>()->value, 3);
      EXPECT_TRUE(aligned(o->getComponent<Large>(), alignof(Large)));
    }
  }
}

}  // namespace
}  // namespace velmora
