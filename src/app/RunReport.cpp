/*
 * Turns the finished record of a play into two outputs, a JSON document and a readable text,
 * without changing the record. Both take their averages from meanOver, so they differ only in how
 * far they round. The fields must be filled first: RunRecorder::finish supplies all but `input`.
 * Where a list is empty, the JSON holds an empty array or object and the text says "none" or "no
 * runs".
 */
#include "app/RunReport.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

namespace velmora::cli {

namespace {

// Averages get(r) over the runs whose end is not "unfinished", so a run cut short does not pull
// the mean down: 30 s, 50 s and an unfinished 10 s give 40, not 30. Runs that ended as "left" do
// count.
template <class Get>
double meanOver(const std::vector<RunRecord>& runs, Get get) {
  double sum = 0;
  int n = 0;
  for (const RunRecord& r : runs)
    if (r.ended != "unfinished") {
      sum += get(r);
      ++n;
    }
  // Reached with sum still 0, so the second pass starts afresh: when every run is unfinished, they
  // are all averaged instead.
  if (n == 0)
    for (const RunRecord& r : runs) {
      sum += get(r);
      ++n;
    }
  // With no runs at all both passes leave n at 0, and the mean is 0 rather than a division by
  // zero.
  return n == 0 ? 0 : sum / n;
}

// Game seconds come from a sum of frame times; a few decimals are all they mean.
double rounded(double v) { return std::round(v * 1000) / 1000; }

// Takes a map from name to count and joins its entries in key order: a with 2 and b with 1 give "a
// 2, b 1". An entry whose count is 0 is still printed.
template <class Map>
std::string listed(const Map& m) {
  std::string out;
  for (const auto& [name, n] : m) out += fmt::format("{}{} {}", out.empty() ? "" : ", ", name, n);
  return out.empty() ? "none" : out;
}

}  // namespace

double RunReport::meanRunSeconds() const {
  return meanOver(runs, [](const RunRecord& r) { return r.seconds; });
}

// The counters are whole numbers but the mean is not: 100 and 101 give 100.5.
double RunReport::meanRunDistance() const {
  return meanOver(runs, [](const RunRecord& r) { return static_cast<double>(r.distance); });
}

nlohmann::ordered_json RunReport::toJson() const {
  using J = nlohmann::ordered_json;
  // An ordered_json keeps keys in the order they are added, so the order of the assignments below
  // is the order in the output.
  J out = J::object();
  out["play"] = {
      {"seconds", rounded(seconds)}, {"frames", frames}, {"seed", seed}, {"input", input}, {"lastScene", lastScene}};
  J list = J::array();
  // topSpeed is a float, and widening it to double would show its tail: 90.1f is about 90.0999985,
  // which rounded() brings back to 90.1.
  for (const RunRecord& r : runs)
    list.push_back({{"horse", r.horse},
                    {"startedAt", rounded(r.startedAt)},
                    {"seconds", rounded(r.seconds)},
                    {"distance", r.distance},
                    {"coins", r.coins},
                    {"keysUsed", r.keysUsed},
                    {"deaths", r.deaths},
                    {"saveMes", r.saveMes},
                    {"ended", r.ended},
                    {"topSpeed", rounded(r.topSpeed)}});
  out["runs"] = std::move(list);
  // Always written, even without runs, when the count and both means are 0.
  out["summary"] = {
      {"runs", runs.size()}, {"meanSeconds", rounded(meanRunSeconds())}, {"meanDistance", rounded(meanRunDistance())}};
  out["progress"] = {
      {"coinBalance", coinBalance}, {"bestDistance", bestDistance}, {"keys", keys}, {"horsesOwned", horsesOwned}};
  out["scenes"] = J(scenes);
  out["adsShown"] = J(adsShown);
  J horses = J::array();
  for (const HorsePurchase& p : horsePurchases) horses.push_back({{"horse", p.horse}, {"coins", p.coins}});
  J billing = J::array();
  for (const BillingPurchase& p : billingPurchases) billing.push_back({{"product", p.product}, {"orderId", p.orderId}});
  out["purchases"] = {{"horses", std::move(horses)}, {"billing", std::move(billing)}};
  out["achievements"] = achievements;
  return out;
}

void RunReport::writeText(std::ostream& out) const {
  out << fmt::format("played {:.1f} s of game time in {:.2f} s ({} frames, seed {}, {}); last scene {}\n", seconds,
                     wallSeconds, frames, seed, input, lastScene.empty() ? "none" : lastScene);
  if (runs.empty()) {
    out << "no runs\n";
  } else {
    // The distance shows no decimals here, while the JSON keeps up to three.
    out << fmt::format("{} {}, {:.1f} s and distance {:.0f} on average\n", runs.size(),
                       runs.size() == 1 ? "run" : "runs", meanRunSeconds(), meanRunDistance());
    out << "   #  horse  seconds  distance  coins  keys used  deaths  save-mes  top speed  ended\n";
    // Rows count from 1, so the last row's number equals runs.size(), which the note on an
    // unfinished run uses to name it.
    int n = 0;
    for (const RunRecord& r : runs)
      out << fmt::format("{:>4}  {:>5}  {:>7.1f}  {:>8}  {:>5}  {:>9}  {:>6}  {:>8}  {:>9.0f}  {}\n", ++n, r.horse,
                         r.seconds, r.distance, r.coins, r.keysUsed, r.deaths, r.saveMes, r.topSpeed, r.ended);
  }
  // A run still going when the play stopped has banked nothing yet: its coins and its
  // distance reach the balance and the best distance only when it ends.
  if (!runs.empty() && runs.back().ended == "unfinished")
    out << fmt::format(
        "run {} was still going when the play ended: its {} coins and distance {} are banked only when a run ends, "
        "so the totals below leave them out\n",
        runs.size(), runs.back().coins, runs.back().distance);
  std::string owned;
  for (int h : horsesOwned) owned += fmt::format("{}{}", owned.empty() ? "" : " ", h);
  out << fmt::format("coin balance {}, best distance {}, keys {}, horses owned {}\n", coinBalance, bestDistance, keys,
                     owned.empty() ? "none" : owned);
  out << "scenes: " << listed(scenes) << "\n";
  out << "ads shown: " << listed(adsShown) << "\n";
  // Horses and billing products share one line, horses first; the JSON keeps them in separate
  // lists.
  std::string bought;
  for (const HorsePurchase& p : horsePurchases)
    bought += fmt::format("{}horse {} ({})", bought.empty() ? "" : ", ", p.horse,
                          p.coins > 0 ? fmt::format("{} coins", p.coins) : std::string("not paid in coins"));
  for (const BillingPurchase& p : billingPurchases)
    bought += fmt::format("{}{} ({})", bought.empty() ? "" : ", ", p.product, p.orderId);
  out << "purchases: " << (bought.empty() ? "none" : bought) << "\n";
  std::string unlocked;
  for (const std::string& a : achievements) unlocked += (unlocked.empty() ? "" : ", ") + a;
  out << "achievements: " << (unlocked.empty() ? "none" : unlocked) << "\n";
}

}  // namespace velmora::cli
