#include "core/BoardAnnouncer.h"

#include "support/AllocationCounter.h"

#include "platform/engine/Engine.h"
#include "platform/engine/base/Trace.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Shown = std::vector<std::pair<std::string, bool>>;

Shown boardEvents(velmora::Engine& e) {
  Shown out;
  for (const velmora::Json& ev : e.trace().eventsOf("board")) out.emplace_back(ev["name"], ev["shown"]);
  return out;
}

// A board is built up, hidden by the game's first frame, then comes and goes in play.
TEST(BoardAnnouncer, TheSetUpIsQuietAndEveryLaterComingAndGoingIsTold) {
  velmora::Engine e;
  e.trace().keepInMemory(true);
  velmora::SceneObject& board = e.createObject("saveMeGUI");
  board.addComponent<BoardAnnouncer>().boardName = "saveMe";
  e.step();
  board.setActive(false);  // the game hides its boards at the start
  e.step();
  EXPECT_EQ(boardEvents(e), Shown{});

  board.setActive(true);
  e.step();
  board.setActive(false);
  board.setActive(false);  // hiding a hidden board says nothing more
  e.step();
  board.setActive(true);
  EXPECT_EQ(boardEvents(e), (Shown{{"saveMe", true}, {"saveMe", false}, {"saveMe", true}}));
}

// A board under a parent comes in and goes out with it.
TEST(BoardAnnouncer, FollowsTheBoardsParent) {
  velmora::Engine e;
  e.trace().keepInMemory(true);
  velmora::SceneObject& parent = e.createObject("boards");
  velmora::SceneObject& board = e.createObject("pauseGUI");
  board.transform().setParent(&parent.transform());
  board.addComponent<BoardAnnouncer>().boardName = "pause";
  e.step();
  parent.setActive(false);
  parent.setActive(true);
  parent.setActive(false);
  EXPECT_EQ(boardEvents(e), (Shown{{"pause", true}, {"pause", false}}));
}

}  // namespace

// The level-fail board comes in in the middle of a run, many times a play: after its
// scene is built, coming and going takes nothing from the heap, and the record a script
// waits on still says exactly whether it is in.
TEST(BoardAnnouncer, ComingInAgainTakesNothingFromTheHeapAndIsStillTold) {
  velmora::Engine e;
  velmora::SceneObject& board = e.createObject("LevelFailGUI");
  board.addComponent<BoardAnnouncer>().boardName = "a board whose name is longer than a short string";
  e.step();
  board.setActive(false);
  e.step();
  const std::string name = "a board whose name is longer than a short string";
  EXPECT_FALSE(boardShown(e, name));
  // Once in and out, for the engine's own first times (its lists of what runs).
  board.setActive(true);
  e.step();
  board.setActive(false);
  e.step();
  {
    velmora::testing::AllocationCounter counter;
    for (int i = 0; i < 3; ++i) {
      board.setActive(true);
      EXPECT_TRUE(boardShown(e, name));
      board.setActive(false);
      EXPECT_FALSE(boardShown(e, name));
    }
    EXPECT_EQ(counter.count(), 0u);
  }
}
