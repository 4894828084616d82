#pragma once

#include "platform/engine/EngineModule.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora {
class Engine;
class SceneObject;
}  // namespace velmora

// What a run tells whoever follows it (the command's recorder and autoplay bot, a test),
// at the moment it happens. Every event carries `at`, the game clock when it was raised;
// the figures are the run's own, as the run itself counts them.

// The runner's first frame.
struct RunBegan {
  int horse = 1;  // 1 ... 7, the horse of the runner template ridden
  velmora::Vec3 startPosition{0, 0, 0};
  float speed = 0;  // forward, units per second
  // For a listener that watches the run go by: the runner and the scene's track loop
  // (null when the scene has none). Look, never keep: hold them in a Ref.
  velmora::SceneObject* runner = nullptr;
  velmora::SceneObject* track = nullptr;
  double at = 0;
};

struct CoinCollected {
  int coins = 0;  // collected in the run so far, this one included
  double at = 0;
};

struct RunnerDied {
  int death = 0;     // of this run, from 1
  int distance = 0;  // the run's distance counter
  int coins = 0;
  float speed = 0;
  double at = 0;
};

// A save-me bought with a rewarded video: the runner goes on from `death`, a key spent.
struct SaveMeTaken {
  int death = 0;
  int keysLeft = 0;
  double at = 0;
};

// The run went into the stored progress (best distance, coin balance).
struct RunRecorded {
  int distance = 0;
  int coins = 0;       // collected in the run
  int coinsAdded = 0;  // of those, new to the balance with this recording
  int bestDistance = 0;
  int coinBalance = 0;
  double at = 0;
};

enum class RunEnd : std::uint8_t {
  Declined,  // the save-me was declined and the try-again board came up
  Left,      // the game scene went away first (the pause board's home)
  Quit,      // the game closed during the run
};

struct RunEnded {
  RunEnd how = RunEnd::Declined;
  int distance = 0;
  int coins = 0;
  float speed = 0;
  int deaths = 0;
  double at = 0;
};

// "declined", "left", "unfinished": how the command's report names the ends.
std::string_view runEndName(RunEnd how);

// Hears a run's events; each hook does nothing unless overridden.
class RunListener {
 public:
  virtual ~RunListener() = default;
  virtual void runBegan(const RunBegan& /*e*/) {}
  virtual void coinCollected(const CoinCollected& /*e*/) {}
  virtual void runnerDied(const RunnerDied& /*e*/) {}
  virtual void saveMeTaken(const SaveMeTaken& /*e*/) {}
  virtual void runRecorded(const RunRecorded& /*e*/) {}
  virtual void runEnded(const RunEnded& /*e*/) {}
};

// The run's events for one engine: made by whoever wants to hear them, before the scene
// whose runs they follow starts (the run's components look for it when they start, and
// keep a Ref to it). A game nobody follows has no hub, and raising costs the run a null
// test; with one, a loop over its listeners. Raising never allocates.
class RunEvents final : public velmora::EngineModule, public velmora::Trackable {
 public:
  explicit RunEvents(velmora::Engine& engine);
  ~RunEvents() override;
  RunEvents(const RunEvents&) = delete;
  RunEvents& operator=(const RunEvents&) = delete;

  // The hub of that engine, or null.
  static RunEvents* of(const velmora::Engine& engine);

  // Listeners join and leave outside of a callback. A listener stays the caller's: it
  // leaves before it goes.
  void listen(RunListener& listener);
  void stopListening(RunListener& listener);

  // Each stamps `at` with the game clock and tells every listener, in the order they
  // joined.
  void raise(RunBegan e);
  void raise(CoinCollected e);
  void raise(RunnerDied e);
  void raise(SaveMeTaken e);
  void raise(RunRecorded e);
  void raise(RunEnded e);

 private:
  template <class Event, class Hook>
  void tell(Event& e, Hook hook);

  velmora::Engine& engine_;
  std::vector<RunListener*> listeners_;
};
