#include "core/CoinBalance.h"
#include "core/GameEnums.h"
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(CoinBalance, AddsAndSaturatesAtTheEndsOfTheRangeInsteadOfWrapping) {
  struct Case {
    int start;
    long long amount;
    int expected;
  };
  const Case cases[] = {
      {0, 150, 150},
      {100, -30, 70},
      {kMax - 1, 1, kMax},  // just reaches the top
      {kMax - 1, 2, kMax},  // one past it stays there
      {kMax, kMax, kMax},   // a doubling at the top
      {1, std::numeric_limits<long long>::max(), kMax},
      {kMin + 1, -1, kMin},
      {kMin + 1, -2, kMin},
      {5, std::numeric_limits<long long>::min(), kMin},
  };
  for (const Case& c : cases) {
    auto prefs = velmora::PrefsStore::inMemory();
    prefs->setInt(GameEnums::totalCoinsNSR, c.start);
    EXPECT_EQ(CoinBalance::add(*prefs, c.amount), c.expected) << c.start << " + " << c.amount;
    EXPECT_EQ(CoinBalance::get(*prefs), c.expected);
  }
}

TEST(CoinBalance, SpendsOnlyWhatTheBalanceHolds) {
  struct Case {
    int start;
    int price;
    bool spent;
    int after;
  };
  const Case cases[] = {
      {10000, 10000, true, 0},     // exactly the price
      {9999, 10000, false, 9999},  // one short
      {10001, 10000, true, 1},    {0, 0, true, 0},
      {-5, 0, false, -5},  // an edited store below zero buys nothing, not even for free
      {100, -1, false, 100},
  };
  for (const Case& c : cases) {
    auto prefs = velmora::PrefsStore::inMemory();
    prefs->setInt(GameEnums::totalCoinsNSR, c.start);
    EXPECT_EQ(CoinBalance::spend(*prefs, c.price), c.spent) << c.start << " - " << c.price;
    EXPECT_EQ(CoinBalance::get(*prefs), c.after);
  }
}

TEST(CoinBalance, OtherBalancesFollowTheSameRule) {
  auto prefs = velmora::PrefsStore::inMemory();
  EXPECT_EQ(Balance::add(*prefs, GameEnums::Coins, kMax), kMax);
  EXPECT_EQ(Balance::add(*prefs, GameEnums::Coins, 1), kMax);
  EXPECT_FALSE(prefs->hasKey(GameEnums::totalCoinsNSR));
  // A count the game keeps a copy of is summed by the same rule.
  EXPECT_EQ(Balance::sum(kMax - 1, 1), kMax);
  EXPECT_EQ(Balance::sum(kMax, 1), kMax);
  EXPECT_EQ(Balance::sum(0, -1), -1);
  EXPECT_EQ(Balance::sum(kMin, -1), kMin);
}

}  // namespace
