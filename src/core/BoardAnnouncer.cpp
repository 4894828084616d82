#include "core/BoardAnnouncer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/base/Trace.h"

#include <map>

namespace {
// Each board the game has, with the count of scene loads when it last came in (kGone while
// it is out): a scene load takes the boards of the scene before with it, whether or not
// they said they went. A board keeps its entry when it goes, so that coming in again (the
// level-fail board in the middle of a run) takes nothing from the heap.
constexpr int kGone = -1;
std::map<std::string, int, std::less<>> shownBoards;

void recordBoard(std::string_view board, int loads) {
  if (auto it = shownBoards.find(board); it != shownBoards.end())
    it->second = loads;
  else
    shownBoards.emplace(std::string(board), loads);
}
}  // namespace

VELMORA_STATIC_RESET(BoardAnnouncer) { shownBoards.clear(); }

void announceBoard(velmora::Engine& engine, std::string_view board, bool shown) {
  if (shown)
    recordBoard(board, engine.scenes().loadsCompleted());
  else if (auto it = shownBoards.find(board); it != shownBoards.end())
    it->second = kGone;
  velmora::Trace& trace = engine.trace();
  if (trace.enabled()) trace.emit("board", velmora::Json{{"name", board}, {"shown", shown}});
}

bool boardShown(velmora::Engine& engine, std::string_view board) {
  auto it = shownBoards.find(board);
  return it != shownBoards.end() && it->second == engine.scenes().loadsCompleted();
}

void BoardAnnouncer::onEnable() {
  if (!builtUp_) {
    // Built up with its scene: the board's entry is made now, while the scene loads.
    builtUp_ = true;
    if (shownBoards.find(boardName) == shownBoards.end()) shownBoards.emplace(boardName, kGone);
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
