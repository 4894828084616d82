// A frame of the running game must not touch the heap: this binary counts every
// allocation made through operator new while a counter is alive.
#include "support/AllocationCounter.h"

#include "content/RunContent.h"
#include "core/GameEnums.h"
#include "core/SceneFlow.h"
#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"
#include "run/LoopTrackCs.h"
#include "run/PlyerMStright.h"
#include "run/jumpingObject.h"

#include <gtest/gtest.h>

namespace {

struct GameFrame : ::testing::Test {
  velmora::App app;
  void SetUp() override {
    registerRunContent(app);
    app.prefs().setString(GameEnums::IsAppStart, "false");  // the tutorial seen before
    app.engine().scenes().loadScene(SceneNames::Game);
    app.engine().step();
    // The first two seconds bring the opening view's turn, the coins finding their rider
    // and the obstacles finding the runner; after that the run is in its steady state.
    app.engine().runFor(2.2);
  }
  size_t allocationsOver(int frames) {
    velmora::testing::AllocationCounter counter;
    app.engine().runFrames(frames);
    return counter.count();
  }
};

TEST_F(GameFrame, ARunningFrameAllocatesNothing) {
  ASSERT_FALSE(PlyerMStright::mee->StopRun);
  EXPECT_EQ(allocationsOver(60), 0u);
  EXPECT_FALSE(PlyerMStright::mee->StopRun);
}

// The save-me board's two countdowns rewrite their texts every frame.
TEST_F(GameFrame, AFrameOfTheSaveMeBoardAllocatesNothing) {
  PlyerMStright::mee->Fall();
  app.engine().runFor(1);
  ASSERT_TRUE(LoopTrackCs::mee->saveMeGUI->activeSelf());
  EXPECT_EQ(allocationsOver(60), 0u);
}

// A fresh player's first run writes entries the store never held (the first key picked
// up, the first best distance): the scene's load made room for them.
TEST_F(GameFrame, TheFirstWriteOfEveryEntryOfTheGameAllocatesNothing) {
  velmora::PrefsStore& prefs = app.prefs();
  for (std::string_view key : GameEnums::all) {
    SCOPED_TRACE(std::string(key));
    if (key == GameEnums::IsAppStart) continue;  // a text, written before the load
    const bool had = prefs.hasKey(key);
    size_t allocations = 0;
    {
      velmora::testing::AllocationCounter counter;
      prefs.setInt(key, prefs.getInt(key) + 1);
      allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u) << (had ? "rewritten" : "first written");
  }
}

// Every class in the scene has its table of callable methods (made on first use) and its
// animals their leaps' room before the run: the first delayed call of a class, and every
// animal leaping twice at once, take nothing from the heap.
TEST_F(GameFrame, TheScenesMethodTablesAndEveryAnimalsLeapsAreReadyBeforeTheRun) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "under the address sanitizer routine frames come from the heap, so it sees them";
#endif
  std::vector<velmora::Component*> components;
  std::vector<jumpingObject*> animals;
  for (const auto& o : app.engine().objects())
    for (const auto& c : o->components()) {
      components.push_back(c.get());
      if (auto* animal = dynamic_cast<jumpingObject*>(c.get())) animals.push_back(animal);
    }
  ASSERT_FALSE(animals.empty());
  size_t tables = 0, leaps = 0;
  {
    velmora::testing::AllocationCounter counter;
    for (velmora::Component* c : components) c->methodTable();
    tables = counter.count();
    for (jumpingObject* animal : animals) {
      animal->Jump();
      animal->Jump();
    }
    leaps = counter.count() - tables;
  }
  EXPECT_EQ(tables, 0u);
  EXPECT_EQ(leaps, 0u) << animals.size() << " animals";
}

}  // namespace
