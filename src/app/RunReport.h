#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velmora::cli {

// One run: from the runner's first frame to the try-again board (or to whatever ended
// it first).
struct RunRecord {
  int horse = 1;         // 1 ... 7, from the runner template ridden
  double startedAt = 0;  // game seconds since launch
  double seconds = 0;    // game seconds the run lasted
  int distance = 0;      // the run's distance counter at its end
  int coins = 0;         // coins collected in the run
  int keysUsed = 0;      // keys spent on save-mes
  int deaths = 0;
  int saveMes = 0;     // deaths the run went on from
  std::string ended;   // "declined", "left" or "unfinished"
  float topSpeed = 0;  // units per second
};

struct HorsePurchase {
  int horse = 0;
  int coins = 0;  // what the balance dropped by; 0 when the horse came some other way
};

struct BillingPurchase {
  std::string product;
  std::string orderId;
};

// Everything the command reports about one play.
struct RunReport {
  // The play.
  double seconds = 0;  // of the game's clock since launch, in real time
  std::uint64_t frames = 0;
  std::uint64_t seed = 0;
  std::string input;  // "autoplay" or "script"
  std::string lastScene;
  double wallSeconds = 0;  // not in the JSON: it differs between machines

  std::vector<RunRecord> runs;

  // Progress at the end of the play.
  int coinBalance = 0;
  int bestDistance = 0;
  int keys = 0;
  std::vector<int> horsesOwned;

  std::map<std::string, int> scenes;    // loads by scene name
  std::map<std::string, int> adsShown;  // impressions by ad kind
  std::vector<HorsePurchase> horsePurchases;
  std::vector<BillingPurchase> billingPurchases;
  std::vector<std::string> achievements;

  // Means over the runs that ended on the try-again board (all runs when none did).
  double meanRunSeconds() const;
  double meanRunDistance() const;

  nlohmann::ordered_json toJson() const;
  void writeText(std::ostream& out) const;
};

}  // namespace velmora::cli
