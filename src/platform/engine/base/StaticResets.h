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
#define VELMORA_STATIC_RESET(Class)                                                   \
  static void velmoraReset_##Class();                                                 \
  [[maybe_unused]] static const bool velmoraResetRegistered_##Class =                 \
      (::velmora::StaticResets::add(&velmoraReset_##Class), true);                    \
  static void velmoraReset_##Class()

}  // namespace velmora
