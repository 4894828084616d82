#pragma once

#include <functional>

namespace velmora {

// The game's static fields (live-instance references, `Loading::levelName`, ...) are
// class statics; each class that has some registers how to reset them. A new App runs
// every reset, as a fresh launch of the game would start with them at their defaults.
class StaticResets {
 public:
  static void add(std::function<void()> reset);
  static void runAll();
};

// Registers a reset once, before main: VELMORA_STATIC_RESET(LoopTrackCs) { mee = {}; }
// Write it in the source file that defines the statics it resets: a program that has the
// statics then has that object file and so the reset, whatever else the linker leaves out,
// which is why the resets, unlike the method tables, need no list.
#define VELMORA_STATIC_RESET(Class)                                   \
  static void velmoraReset_##Class();                                 \
  [[maybe_unused]] static const bool velmoraResetRegistered_##Class = \
      (::velmora::StaticResets::add(&velmoraReset_##Class), true);    \
  static void velmoraReset_##Class()

}  // namespace velmora
