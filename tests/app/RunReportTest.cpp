/*
 * Fills RunReport values by hand and checks the three things made from them: the mean figures, the
 * JSON and the text for a person. No game is played, so each test sets just the fields it looks
 * at. A run's "ended" string matters most: "unfinished" marks a run that the end of the play cut
 * short, which changes both the means and the text.
 */
#include "app/RunReport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velmora::cli {
namespace {

// Sets only what the means and the text tests need; the other fields keep RunRecord's defaults.
RunRecord run(double seconds, int distance, const char* ended) {
  RunRecord r;
  r.seconds = seconds;
  r.distance = distance;
  r.ended = ended;
  return r;
}

TEST(RunReport, MeansLeaveOutTheRunThePlayCutShort) {
  RunReport report;
  report.runs = {run(60, 200, "declined"), run(120, 400, "left"), run(5, 10, "unfinished")};
  // (60 + 120) / 2 = 90 and (200 + 400) / 2 = 300. Counting the cut-off run as well would give
  // about 61.7 seconds.
  EXPECT_DOUBLE_EQ(report.meanRunSeconds(), 90);
  EXPECT_DOUBLE_EQ(report.meanRunDistance(), 300);
  // With nothing but an unfinished run, that run is used after all, rather than a mean over no
  // runs.
  report.runs = {run(5, 10, "unfinished")};
  EXPECT_DOUBLE_EQ(report.meanRunSeconds(), 5);
}

// The JSON report is read by scripts: its keys are part of the command's interface.
TEST(RunReport, JsonHasItsDocumentedKeys) {
  RunReport report;
  report.runs = {run(61.23456, 231, "declined")};
  report.scenes = {{"Game", 2}};
  report.adsShown = {{"rewarded", 1}};
  report.horsePurchases = {{2, 10000}};
  report.billingPurchases = {{"com.orvane.herdrush.100kcoins", "GPA.SANDBOX-00001"}};
  report.achievements = {"SANDBOXACHIEVEMENT1"};
  report.wallSeconds = 12.5;
  const auto j = report.toJson();

  // An ordered_json object keeps its keys in the order they were added, so comparing these lists
  // pins the order of the keys as well as their names.
  auto keys = [](const nlohmann::ordered_json& o) {
    std::vector<std::string> out;
    for (auto it = o.begin(); it != o.end(); ++it) out.push_back(it.key());
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(keys(j), (V{"play", "runs", "summary", "progress", "scenes", "adsShown", "purchases", "achievements"}));
  EXPECT_EQ(keys(j["play"]), (V{"seconds", "frames", "seed", "input", "lastScene"}));
  EXPECT_EQ(keys(j["runs"][0]), (V{"horse", "startedAt", "seconds", "distance", "coins", "keysUsed", "deaths",
                                   "saveMes", "ended", "topSpeed"}));
  EXPECT_EQ(keys(j["summary"]), (V{"runs", "meanSeconds", "meanDistance"}));
  EXPECT_EQ(keys(j["progress"]), (V{"coinBalance", "bestDistance", "keys", "horsesOwned"}));
  EXPECT_EQ(keys(j["purchases"]), (V{"horses", "billing"}));
  EXPECT_EQ(keys(j["purchases"]["horses"][0]), (V{"horse", "coins"}));
  EXPECT_EQ(keys(j["purchases"]["billing"][0]), (V{"product", "orderId"}));
  // Seconds are rounded to three decimals: 61.23456 becomes 61.235.
  EXPECT_EQ(j["runs"][0]["seconds"], 61.235);
  EXPECT_EQ(j["scenes"]["Game"], 2);
  // The wall time differs from machine to machine; it stays out of the JSON.
  EXPECT_EQ(j.dump().find("12.5"), std::string::npos);
}

TEST(RunReport, TextNamesEachRunAndTheTotals) {
  RunReport report;
  report.runs = {run(61.2, 231, "declined")};
  report.coinBalance = 540;
  report.horsesOwned = {1, 2};
  std::ostringstream out;
  report.writeText(out);
  const std::string text = out.str();
  EXPECT_NE(text.find("1 run, 61.2 s and distance 231 on average"), std::string::npos) << text;
  EXPECT_NE(text.find("declined"), std::string::npos);
  EXPECT_NE(text.find("coin balance 540"), std::string::npos);
  EXPECT_NE(text.find("horses owned 1 2"), std::string::npos);
  EXPECT_NE(text.find("purchases: none"), std::string::npos);
}

// The note appears only if the last run is the unfinished one. An unfinished run followed by a
// declined one gets no note, and neither does a report without runs.
TEST(RunReport, TextSaysWhatARunStillGoingHolds) {
  struct Case {
    std::vector<const char*> ended;
    bool told;
  };
  for (const Case& c : {Case{{"declined", "unfinished"}, true}, Case{{"unfinished"}, true},
                        Case{{"unfinished", "declined"}, false}, Case{{"left"}, false}, Case{{}, false}}) {
    RunReport report;
    for (const char* e : c.ended) report.runs.push_back(run(30, 120, e));
    // back() on an empty vector is undefined, hence the check for the case without runs. Only the
    // last run gets the 470 coins that the note must quote.
    if (!report.runs.empty()) report.runs.back().coins = 470;
    std::ostringstream out;
    report.writeText(out);
    const std::string text = out.str();
    // Runs are numbered from 1, so the last run's number equals the count: "run 2" for the first
    // case.
    const std::string line = "run " + std::to_string(report.runs.size()) +
                             " was still going when the play ended: its 470 coins and distance 120 are banked only "
                             "when a run ends";
    EXPECT_EQ(text.find(line) != std::string::npos, c.told) << text;
  }
}

}  // namespace
}  // namespace velmora::cli
