#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Deployment settings of one running game (ad unit ids, game-services ids, the billing
// key, push ids, server addresses, screen size, timeouts): text values under dotted keys,
// read from a JSON settings file and overridden on the command line. Nothing secret or
// deployment-specific is built into the code.
class Settings {
 public:
  // Objects inside objects, the outermost one counted: far beyond any real file.
  static constexpr int kMaxDepth = 32;

  void set(std::string key, std::string value);
  bool has(std::string_view key) const;
  std::string get(std::string_view key, std::string_view fallback = "") const;
  int getInt(std::string_view key, int fallback) const;
  double getDouble(std::string_view key, double fallback) const;
  bool getBool(std::string_view key, bool fallback) const;
  const std::map<std::string, std::string, std::less<>>& all() const { return values_; }

  // Merges a JSON object; nested objects give dotted keys ({"ads": {"rewardedUnit": ..}}
  // is "ads.rewardedUnit"). Returns false with a message for anything else, and for
  // objects nested deeper than kMaxDepth; nothing is merged then.
  bool mergeJson(const nlohmann::json& doc, std::string* error);
  bool mergeFile(const std::filesystem::path& path, std::string* error);
  // "key=value", as given on the command line.
  bool mergeAssignment(std::string_view assignment, std::string* error);

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace velmora
