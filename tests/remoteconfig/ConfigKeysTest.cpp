/*
 * Pins the no-ads key to one value in both classes and the sign-in key to its literal text.
 */
#include "core/GameEnums.h"
#include "remoteconfig/GameConfigs2015.h"
#include "remoteconfig/gameConfigs.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfigKeys, TheConfigurationSharesTheKeyHoldersKeys) {
  EXPECT_EQ(GameEnums::NoAdsDone, gameConfigs::NoAdsDone);
  EXPECT_EQ(GameConfigs2015::PGS_KEY, "PGSSignedIn");
}

}  // namespace
