/*
 * Builds hits as ordered name and value pairs and passes them to the virtual send(). Each hit is a
 * local of the sending method, so a send() that defers its work must copy it.
 */
#include "platform/services/AnalyticsTracker.h"

#include <algorithm>

namespace velmora {

std::string_view analyticsHitTypeName(AnalyticsHitType type) {
  return type == AnalyticsHitType::Event ? "event" : "appview";
}

const std::string* AnalyticsHit::find(std::string_view name) const {
  auto it =
      std::find_if(parameters_.begin(), parameters_.end(), [name](const Parameter& p) { return p.first == name; });
  return it == parameters_.end() ? nullptr : &it->second;
}

AnalyticsHit& AnalyticsHit::add(std::string_view name, std::string_view value) {
  auto it =
      std::find_if(parameters_.begin(), parameters_.end(), [name](const Parameter& p) { return p.first == name; });
  // A repeated name keeps its first place: "ec"=a, "ea"=b, then "ec"=c leaves "ec"=c before
  // "ea"=b.
  if (it != parameters_.end())
    it->second.assign(value);
  else
    parameters_.emplace_back(std::string(name), std::string(value));
  return *this;
}

void AnalyticsTracker::sendScreenHit(std::string_view screenName) {
  AnalyticsHit hit(AnalyticsHitType::AppView);
  hit.addContentDescription(screenName);
  send(hit);
}

void AnalyticsTracker::sendEventHit(std::string_view category, std::string_view action,
                                    std::optional<std::string_view> label, int value) {
  AnalyticsHit hit(AnalyticsHitType::Event);
  hit.addEventCategory(category).addEventAction(action);
  if (label) hit.addEventLabel(*label);
  // Zero is sent as "0"; an empty label is also sent, as only nullopt omits it.
  if (value >= 0) hit.addEventValue(value);
  send(hit);
}

}  // namespace velmora
