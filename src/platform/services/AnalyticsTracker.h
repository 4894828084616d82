#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

enum class AnalyticsHitType { AppView, Event };

// "appview" or "event", as the collection endpoint names them.
std::string_view analyticsHitTypeName(AnalyticsHitType type);

// One usage hit being put together: its type and the parameters added to it, under the
// Measurement Protocol's own names ("av", "sr", "cd", "ec", ...), in the order added.
// Adding a parameter twice keeps the last value.
class AnalyticsHit {
 public:
  using Parameter = std::pair<std::string, std::string>;

  explicit AnalyticsHit(AnalyticsHitType type) : type_(type) {}

  AnalyticsHitType type() const { return type_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::string* find(std::string_view name) const;

  AnalyticsHit& addApplicationVersion(std::string_view version) { return add("av", version); }
  AnalyticsHit& addScreenResolution(int width, int height) { return add("sr", size(width, height)); }
  AnalyticsHit& addViewportSize(int width, int height) { return add("vp", size(width, height)); }
  AnalyticsHit& addUserLanguage(std::string_view language) { return add("ul", language); }
  // The screen name.
  AnalyticsHit& addContentDescription(std::string_view screen) { return add("cd", screen); }
  AnalyticsHit& addEventCategory(std::string_view category) { return add("ec", category); }
  AnalyticsHit& addEventAction(std::string_view action) { return add("ea", action); }
  AnalyticsHit& addEventLabel(std::string_view label) { return add("el", label); }
  AnalyticsHit& addEventValue(int value) { return add("ev", std::to_string(value)); }

  AnalyticsHit& add(std::string_view name, std::string_view value);

 private:
  static std::string size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

  AnalyticsHitType type_;
  std::vector<Parameter> parameters_;
};

// What the tracker puts on every hit.
struct AnalyticsSetup {
  std::string propertyId;  // the classic "UA-<account>-<property>" form
  std::string clientId;    // anonymous and stable across launches
  std::string appName;
  std::string appVersion;
  bool useHttps = false;  // post to the TLS collection endpoint instead of the plain one
};

// The usage-analytics tracker: builds Measurement Protocol (version 1) hits and posts
// them to the collection endpoint. One instance serves the whole game, so switching it
// off (the player's opt-out) silences every sender at once. Nothing is sent before it is
// initialised, nor while it is disabled.
//
// Trace: every hit as it leaves is one `analytics` event {"hit": "appview" | "event",
// "params": {name: value, ... the whole hit as sent, unencoded}}.
class AnalyticsTracker {
 public:
  virtual ~AnalyticsTracker() = default;

  virtual void initialize(AnalyticsSetup setup) = 0;
  virtual bool initialized() const = 0;
  virtual bool disabled() const = 0;
  virtual void setDisabled(bool disabled) = 0;

  virtual void send(const AnalyticsHit& hit) = 0;

  // An app-view hit naming the screen, with the app version.
  void sendScreenHit(std::string_view screenName);
  // An event hit; the label is left out when there is none and the value when negative.
  void sendEventHit(std::string_view category, std::string_view action,
                    std::optional<std::string_view> label = std::nullopt, int value = -1);
};

}  // namespace velmora
