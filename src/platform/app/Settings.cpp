/*
 * Keeps settings as texts in one flat map and converts them only when read. JSON files and
 * command-line assignments all end in that map, where a later value replaces an earlier one under
 * the same key. The typed getters return the caller's fallback for a missing key and for a text
 * they cannot convert, without reporting which it was. A JSON merge takes effect completely or not
 * at all.
 */
#include "platform/app/Settings.h"

#include <charconv>
#include <fstream>

namespace velmora {

void Settings::set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

bool Settings::has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string Settings::get(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  // The fallback stands in for a missing key only; a key stored with an empty value returns that
  // empty text.
  return it == values_.end() ? std::string(fallback) : it->second;
}

int Settings::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  int v = 0;
  const auto& s = it->second;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be a number that fits an int: "12" gives 12, while "12px", an empty text
  // or an overflow gives the fallback.
  return ec == std::errc() && p == s.data() + s.size() ? v : fallback;
}

double Settings::getDouble(std::string_view key, double fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // stod throws when it finds no number or one out of range, and stops quietly at trailing
  // characters. For "1.5s" it uses 3 of 4 characters, so the fallback is returned.
  try {
    size_t used = 0;
    const double v = std::stod(it->second, &used);
    return used == it->second.size() ? v : fallback;
  } catch (...) {
    return fallback;
  }
}

bool Settings::getBool(std::string_view key, bool fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // The match is exact and case-sensitive, so "True" yields the fallback.
  if (it->second == "true" || it->second == "1" || it->second == "on") return true;
  if (it->second == "false" || it->second == "0" || it->second == "off") return false;
  return fallback;
}

namespace {

// A key as a message shows it: a hostile file can make one as long as the file.
std::string shownKey(const std::string& key) { return key.size() > 80 ? key.substr(0, 80) + "..." : key; }

// Turns {"a": {"b": 1}} into "a.b" = "1". Arrays and null are refused. On failure, entries already
// written stay in out, so callers must pass a map they can discard.
bool flatten(const nlohmann::json& j, const std::string& prefix, int depth,
             std::map<std::string, std::string, std::less<>>& out, std::string* error) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    const auto& v = it.value();
    if (v.is_object()) {
      // The walk recurses once a level; a bound keeps a deep file from using up the stack.
      if (depth + 1 > Settings::kMaxDepth) {
        if (error)
          *error = "settings are nested deeper than " + std::to_string(Settings::kMaxDepth) + " levels (at '" +
                   shownKey(key) + "')";
        return false;
      }
      if (!flatten(v, key, depth + 1, out, error)) return false;
    } else if (v.is_string()) {
      out[key] = v.get<std::string>();
    } else if (v.is_boolean()) {
      out[key] = v.get<bool>() ? "true" : "false";
    } else if (v.is_number_integer()) {
      out[key] = std::to_string(v.get<long long>());
    } else if (v.is_number()) {
      out[key] = v.dump();
    } else {
      if (error) *error = "setting '" + shownKey(key) + "' must be a text, a number or a flag";
      return false;
    }
  }
  return true;
}
}  // namespace

bool Settings::mergeJson(const nlohmann::json& doc, std::string* error) {
  if (!doc.is_object()) {
    if (error) *error = "settings must be a JSON object";
    return false;
  }
  // Works on a copy, so a refusal halfway through leaves the live settings untouched.
  auto merged = values_;
  if (!flatten(doc, "", 1, merged, error)) return false;
  values_ = std::move(merged);
  return true;
}

bool Settings::mergeFile(const std::filesystem::path& path, std::string* error) {
  // A folder opens as a stream on Linux and fails only on reading, with an exception.
  std::error_code ec;
  // With the error code this check does not throw; a missing path is no folder and fails at the
  // open below.
  if (std::filesystem::is_directory(path, ec)) {
    if (error) *error = "the settings file " + path.string() + " is a folder";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read the settings file " + path.string();
    return false;
  }
  // The false turns off parse exceptions, so bad syntax arrives as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    if (error) *error = "the settings file " + path.string() + " is not valid JSON";
    return false;
  }
  std::string why;
  if (!mergeJson(doc, &why)) {
    if (error) *error = path.string() + ": " + why;
    return false;
  }
  return true;
}

bool Settings::mergeAssignment(std::string_view assignment, std::string* error) {
  // Splits at the first '=', so "a=b=c" sets a to "b=c" and "a=" stores an empty value.
  const size_t eq = assignment.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    if (error) *error = "expected KEY=VALUE, got '" + std::string(assignment) + "'";
    return false;
  }
  set(std::string(assignment.substr(0, eq)), std::string(assignment.substr(eq + 1)));
  return true;
}

}  // namespace velmora
