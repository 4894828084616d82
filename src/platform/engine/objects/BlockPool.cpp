#include "platform/engine/objects/BlockPool.h"

#include <algorithm>
#include <array>

namespace velmora {

// Named, not anonymous: the engine builds as one unit, beside the routine pool's own.
namespace blockpool {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kSizes = BlockPool::kLargestBlock / BlockPool::kLine;
// Fresh blocks are cut from chunks this large; what is left of one too small for the next
// block goes on the free lists in blocks as large as fit, so nothing is wasted.
constexpr std::size_t kChunk = 256 * BlockPool::kLine;

struct FreeBlock {
  FreeBlock* next;
};

struct Pool {
  std::array<FreeBlock*, kSizes> free{};
  std::byte* next = nullptr;
  std::byte* end = nullptr;
};

Pool pool;

void push(void* block, std::size_t lines) noexcept {
  pool.free[lines - 1] = new (block) FreeBlock{pool.free[lines - 1]};
}

void newChunk() {
  while (pool.end > pool.next) {
    const std::size_t lines = std::min(kSizes, static_cast<std::size_t>(pool.end - pool.next) / BlockPool::kLine);
    push(pool.next, lines);
    pool.next += lines * BlockPool::kLine;
  }
  pool.next = static_cast<std::byte*>(::operator new (kChunk, std::align_val_t{BlockPool::kLine}));
  pool.end = pool.next + kChunk;
}

void* take(std::size_t lines) {
  if (FreeBlock* block = pool.free[lines - 1]) {
    pool.free[lines - 1] = block->next;
    return block;
  }
  const std::size_t bytes = lines * BlockPool::kLine;
  if (static_cast<std::size_t>(pool.end - pool.next) < bytes) newChunk();
  void* block = pool.next;
  pool.next += bytes;
  return block;
}

bool pooled(std::size_t size, std::size_t align) {
  return kPooled && size > 0 && size <= BlockPool::kLargestBlock && align <= BlockPool::kLine;
}

std::size_t linesFor(std::size_t size) { return (size + BlockPool::kLine - 1) / BlockPool::kLine; }

}  // namespace blockpool

void* BlockPool::allocate(std::size_t size, std::size_t align) {
  if (!blockpool::pooled(size, align)) return ::operator new (size, std::align_val_t{std::max(align, kLine)});
  return blockpool::take(blockpool::linesFor(size));
}

void BlockPool::release(void* block, std::size_t size, std::size_t align) noexcept {
  if (!block) return;
  if (!blockpool::pooled(size, align)) {
    ::operator delete (block, std::align_val_t{std::max(align, kLine)});
    return;
  }
  blockpool::push(block, blockpool::linesFor(size));
}

}  // namespace velmora
