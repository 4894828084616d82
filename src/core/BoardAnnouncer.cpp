#include "core/BoardAnnouncer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/base/Trace.h"

#include <map>

namespace {
// Each board shown, with the count of scene loads when it came in: a scene load takes
// the boards of the scene before with it, whether or not they said they went.
std::map<std::string, int, std::less<>> shownBoards;
}  // namespace

VELMORA_STATIC_RESET(BoardAnnouncer) { shownBoards.clear(); }

void announceBoard(velmora::Engine& engine, std::string_view board, bool shown) {
  if (shown)
    shownBoards.insert_or_assign(std::string(board), engine.scenes().loadsCompleted());
  else if (auto it = shownBoards.find(board); it != shownBoards.end())
    shownBoards.erase(it);
  velmora::Trace& trace = engine.trace();
  if (trace.enabled()) trace.emit("board", velmora::Json{{"name", board}, {"shown", shown}});
}

bool boardShown(velmora::Engine& engine, std::string_view board) {
  auto it = shownBoards.find(board);
  return it != shownBoards.end() && it->second == engine.scenes().loadsCompleted();
}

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
  announceBoard(engine(), boardName, shown);
}
