#include "platform/app/App.h"
#include "run/LoopTrackCs.h"
#include "run/PlyerMStright.h"

#include <gtest/gtest.h>

namespace {

// A new App starts the game's static fields from their defaults, as a fresh launch would.
TEST(RunStatics, ANewAppStartsTheGamesStaticFieldsAfresh) {
  {
    velmora::App first;
    auto& runner = first.engine().createObject("runner").addComponent<PlyerMStright>();
    PlyerMStright::mee = &runner;
    PlyerMStright::totalKeysNSR = 5;
    PlyerMStright::magnetEnabled = true;
  }
  EXPECT_FALSE(PlyerMStright::mee);
  velmora::App second;
  EXPECT_FALSE(PlyerMStright::mee);
  EXPECT_EQ(PlyerMStright::totalKeysNSR, 0);
  EXPECT_FALSE(PlyerMStright::magnetEnabled);
  EXPECT_FALSE(LoopTrackCs::mee);
}

}  // namespace
