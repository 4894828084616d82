#include "core/BoardAnnouncer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/base/Trace.h"

void BoardAnnouncer::onEnable() {
  if (!builtUp_) {
    builtUp_ = true;
    return;
  }
  announce(true);
}

void BoardAnnouncer::onDisable() {
  if (shown_) announce(false);
}

void BoardAnnouncer::announce(bool shown) {
  shown_ = shown;
  velmora::Trace& trace = engine().trace();
  if (trace.enabled()) trace.emit("board", velmora::Json{{"name", boardName}, {"shown", shown}});
}
