// The bot and the recorder run every frame of a play: in steady state neither may touch
// the heap. This binary counts every allocation made through operator new while a counter
// is alive.
#include "support/AllocationCounter.h"

#include "app/AutoplayBot.h"
#include "app/RunRecorder.h"
#include "content/GameContent.h"
#include "core/GameEnums.h"
#include "core/RunEvents.h"
#include "core/SceneFlow.h"
#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"
#include "run/PlyerMStright.h"

#include <gtest/gtest.h>

namespace velmora::cli {
namespace {

// Hands the frame to the bot and counts what the bot alone allocates.
class CountedBot : public InputSource {
 public:
  explicit CountedBot(AutoplayBot& bot) : bot_(bot) {}
  void sample(InputFrame& frame, const Time& time) override {
    velmora::testing::AllocationCounter counter;
    bot_.sample(frame, time);
    if (counting) allocations += counter.count();
  }
  bool counting = false;
  size_t allocations = 0;

 private:
  AutoplayBot& bot_;
};

struct AutoplayFrames : ::testing::Test {
  App app;
  RunEvents events{app.engine()};
  AutoplayBot bot{app, events};
  CountedBot counted{bot};
  RunRecorder recorder{app, events};
  size_t recorderAllocations = 0;

  void SetUp() override {
    registerGameContent(app);
    app.prefs().setString(GameEnums::IsAppStart, "false");
    app.engine().input().setSource(&counted);
  }
  void play(int frames, bool count) {
    counted.counting = count;
    for (int i = 0; i < frames; ++i) {
      app.engine().step();
      velmora::testing::AllocationCounter counter;
      recorder.observe();
      if (count) recorderAllocations += counter.count();
    }
  }
};

TEST_F(AutoplayFrames, ARunAllocatesNothingInTheBotOrTheRecorder) {
  app.engine().scenes().loadScene(SceneNames::Game);
  // Two seconds bring the run to its steady state (see the game's own frame test).
  play(150, false);
  ASSERT_TRUE(PlyerMStright::mee);
  play(600, true);
  EXPECT_GT(bot.jumps(), 0);
  EXPECT_EQ(counted.allocations, 0u);
  EXPECT_EQ(recorderAllocations, 0u);
}

TEST_F(AutoplayFrames, TheMenuAllocatesNothingInTheBotOrTheRecorder) {
  app.engine().scenes().loadScene(SceneNames::HorseSelection);
  play(30, false);
  // Opens the selection board: the frames up to the tap on the ride button.
  play(180, true);
  EXPECT_GT(bot.taps(), 0);
  EXPECT_EQ(counted.allocations, 0u);
  EXPECT_EQ(recorderAllocations, 0u);
}

}  // namespace
}  // namespace velmora::cli
