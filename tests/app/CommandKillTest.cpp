// End-to-end: the command killed at random moments while it buys coin packs, over and
// over on one store. After each kill a short play lets the game pay out what was left
// owned; then every purchase the game was told of is granted exactly once, none was lost,
// no order id was given twice, and every store write the trace acknowledged is there.
#include "CommandFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace velmora::test {
namespace {

constexpr int kPackCoins = 100000;

struct Store {
  std::map<std::string, Json> entries;
};

TEST_F(Command, KilledWhileBuyingItLosesNoPurchaseAndGrantsNoneTwice) {
  // A fixed number of trials at moments that follow from a fixed seed, timed from the
  // first tap on the pack (the buying's first billing call in the trace), from before its
  // purchase comes through to well into the buying.
  constexpr int kTrials = 10;
  std::mt19937 rng(20261224);
  std::uniform_int_distribution<int> killAfterMs(0, 150 * VELMORA_SLOWDOWN);

  ASSERT_EQ(velmora({"prefs", "--prefs", "prefs.sqlite", "set", "something", "text", "false"}).code, 0);
  std::multiset<std::string> delivered;  // order ids of every purchase the game heard of
  int killed = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const std::string traceFile = "kill-" + std::to_string(trial) + ".jsonl";
    killed += velmoraKilledAfter(
        {"--seconds", "400", "--script", script("buy-loop.txt"), "--prefs", "prefs.sqlite", "--trace", traceFile},
        traceFile, R"("call":"purchase")", std::chrono::milliseconds(killAfterMs(rng)));
    // What the trace acknowledged of the coin tally is in the store: a frame's lines
    // reach the file only after the store took that frame's writes.
    int acknowledged = 0;
    for (const Json& e : of(trace(dir / traceFile), "pref"))
      if (e["key"] == "totalMoney" && e.contains("value")) acknowledged = e["value"];
    for (const Json& e : of(trace(dir / traceFile), "billing"))
      if (e.value("event", "") == "purchaseSucceeded") delivered.insert(e["detail"].get<std::string>());
    const Result stored = velmora({"prefs", "--prefs", "prefs.sqlite", "get", "totalMoney"});
    if (acknowledged > 0) {
      ASSERT_EQ(stored.code, 0) << stored.err;
      EXPECT_GE(std::stoi(stored.out), acknowledged);
    }

    const Result settle = velmora({"--seconds", "10", "--script", script("settle.txt"), "--prefs", "prefs.sqlite",
                                   "--trace", "settle.jsonl", "--report", "json"});
    ASSERT_EQ(settle.code, 0) << settle.err;
    for (const Json& e : of(trace(dir / "settle.jsonl"), "billing"))
      if (e.value("event", "") == "purchaseSucceeded") delivered.insert(e["detail"].get<std::string>());
    const Json account = Json::parse(readFile(dir / "prefs.sqlite.sandbox.json"));
    EXPECT_EQ(account["billing"]["owned"], Json::array()) << "everything owned was paid out and consumed";
  }
  EXPECT_GE(killed, kTrials / 2) << "most kills must find the play still running";

  const Json list = Json::parse(velmora({"prefs", "--prefs", "prefs.sqlite", "list", "--json"}).out);
  std::map<std::string, Json> store;
  for (const Json& e : list) store[e["key"]] = e["value"];
  std::multiset<std::string> granted;
  for (const Json& identity : store["grantedPurchases"]) {
    const std::string s = identity;
    granted.insert(s.substr(0, s.find('|')));
  }
  EXPECT_EQ(std::set<std::string>(granted.begin(), granted.end()).size(), granted.size()) << "a purchase granted twice";
  EXPECT_EQ(std::set<std::string>(delivered.begin(), delivered.end()).size(), delivered.size())
      << "an order id given twice";
  for (const std::string& id : delivered) EXPECT_EQ(granted.count(id), 1u) << id << " was delivered, not granted";
  ASSERT_GT(granted.size(), 0u);
  EXPECT_EQ(store["totalMoney"], kPackCoins * static_cast<int>(granted.size()));
  EXPECT_EQ(store["totalcoins"], kPackCoins * static_cast<int>(granted.size()));
}

}  // namespace
}  // namespace velmora::test
