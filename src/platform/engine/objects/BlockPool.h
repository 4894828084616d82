#pragma once

#include <cstddef>
#include <new>

namespace velmora {

// The storage of scene objects and components: blocks of whole 64-byte lines, cut from
// large chunks, kept on a free list per size when they are let go and handed out again
// from there. A scene's load lets go of thousands of them and takes as many back, of the
// same few sizes; the heap spent a fifth of each load finding lines aligned one by one and
// freeing them, the pool a pop and a push. Blocks too large for it come from the heap.
//
// Like the routine pool, one pool for the process, used from the thread that runs the
// game, and never handed back to the heap: it holds as much as the most the game had
// alive at once. Built with the address sanitizer, every block comes from the heap, so a
// use after the owner went away is still reported.
class BlockPool {
 public:
  static constexpr std::size_t kLine = 64;
  static constexpr std::size_t kLargestBlock = 32 * kLine;

  // A block of at least `size` bytes, aligned to kLine and to `align`.
  static void* allocate(std::size_t size, std::size_t align = kLine);
  // Takes back a block that allocate gave for the same size and alignment.
  static void release(void* block, std::size_t size, std::size_t align = kLine) noexcept;
};

// Class-scope allocation through the pool, for a base class and every class derived from
// it (a virtual destructor hands the deleting call the size of the object's own class).
#define VELMORA_POOLED_ALLOCATION                                                                                     \
  static void* operator new(std::size_t size) { return ::velmora::BlockPool::allocate(size); }                        \
  static void* operator new(std::size_t size, std::align_val_t align) {                                               \
    return ::velmora::BlockPool::allocate(size, static_cast<std::size_t>(align));                                     \
  }                                                                                                                   \
  static void operator delete(void* block, std::size_t size) noexcept { ::velmora::BlockPool::release(block, size); } \
  static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {                       \
    ::velmora::BlockPool::release(block, size, static_cast<std::size_t>(align));                                      \
  }

}  // namespace velmora
