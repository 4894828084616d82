/*
 * Passes what happens in a run to its listeners. The hub registers itself as an engine module,
 * which is how of() finds it. Each raise() takes its own copy of the event, and tell() stamps that
 * copy and calls the matching hook on the listeners in turn.
 */
#include "core/RunEvents.h"

#include "platform/engine/Engine.h"

#include <algorithm>

std::string_view runEndName(RunEnd how) {
  switch (how) {
    case RunEnd::Declined:
      return "declined";
    case RunEnd::Left:
      return "left";
    case RunEnd::Quit:
      return "unfinished";
  }
  // Only a value outside the enumerators gets here.
  return "unfinished";
}

RunEvents::RunEvents(velmora::Engine& engine) : engine_(engine) { engine_.addModule(this); }

RunEvents::~RunEvents() {
  // Components holding a Ref to the hub see it gone before it is.
  invalidateRefs();
  engine_.removeModule(this);
}

RunEvents* RunEvents::of(const velmora::Engine& engine) { return engine.findModule<RunEvents>(); }

void RunEvents::listen(RunListener& listener) {
  // A listener that joins twice is kept once, so it hears each event once.
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void RunEvents::stopListening(RunListener& listener) { std::erase(listeners_, &listener); }

template <class Event, class Hook>
void RunEvents::tell(Event& e, Hook hook) {
  // Stamped once, before the loop, so the listeners share one time. A hook that joined or left
  // would invalidate the loop's iterators.
  e.at = engine_.time().time();
  for (RunListener* l : listeners_) (l->*hook)(e);
}

void RunEvents::raise(RunBegan e) { tell(e, &RunListener::runBegan); }
void RunEvents::raise(CoinCollected e) { tell(e, &RunListener::coinCollected); }
void RunEvents::raise(RunnerDied e) { tell(e, &RunListener::runnerDied); }
void RunEvents::raise(SaveMeTaken e) { tell(e, &RunListener::saveMeTaken); }
void RunEvents::raise(RunRecorded e) { tell(e, &RunListener::runRecorded); }
void RunEvents::raise(RunEnded e) { tell(e, &RunListener::runEnded); }
