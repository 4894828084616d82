#include "platform/services/MeasurementProtocolTracker.h"

#include "platform/engine/Engine.h"
#include "platform/net/PercentEncoding.h"
#include "platform/net/WebClient.h"

#include <cmath>
#include <vector>

namespace velmora {

namespace {

// The same numbers in every run of a seed; they only have to differ from hit to hit.
std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

MeasurementProtocolTracker::MeasurementProtocolTracker(Engine& engine, WebClient& web, AnalyticsEndpoints endpoints)
    : engine_(engine), web_(web), endpoints_(std::move(endpoints)), busterState_(engine.config().seed) {
  engine_.addModule(this);
}

MeasurementProtocolTracker::~MeasurementProtocolTracker() { engine_.removeModule(this); }

void MeasurementProtocolTracker::initialize(AnalyticsSetup setup) {
  setup_ = std::move(setup);
  initialized_ = true;
  if (setup_.propertyId.empty())
    engine_.log().warn("analytics: no property id is set; the endpoint will drop the hits");
}

void MeasurementProtocolTracker::setDisabled(bool disabled) {
  disabled_ = disabled;
  // Hits made before the player opted out are not sent after it either.
  if (disabled_ && !queue_.empty()) {
    engine_.log().info("analytics: disabled; {} hits waiting for the network are dropped", queue_.size());
    queue_.clear();
  }
}

// Always twelve digits, so a hit's size does not depend on its buster.
std::uint64_t MeasurementProtocolTracker::nextBuster() {
  return 100000000000ull + splitmix64(busterState_) % 900000000000ull;
}

std::size_t MeasurementProtocolTracker::payloadSize(const AnalyticsHit& hit, long long queueMillis) const {
  return payload(hit, queueMillis, 100000000000ull).size();
}

std::string MeasurementProtocolTracker::payload(const AnalyticsHit& hit, long long queueMillis,
                                                std::uint64_t buster) const {
  const std::string type(analyticsHitTypeName(hit.type()));
  const std::string queueTime = queueMillis >= 0 ? std::to_string(queueMillis) : std::string();
  const std::string cacheBuster = std::to_string(buster);
  std::vector<QueryParam> params{
      {"v", "1"}, {"tid", setup_.propertyId}, {"cid", setup_.clientId}, {"t", type}, {"an", setup_.appName}};
  if (!hit.find("av")) params.push_back({"av", setup_.appVersion});
  for (const auto& [name, value] : hit.parameters()) params.push_back({name, value});
  if (queueMillis >= 0) params.push_back({"qt", queueTime});
  params.push_back({"z", cacheBuster});
  return buildQuery(params);
}

bool MeasurementProtocolTracker::fits(const AnalyticsHit& hit, long long queueMillis) const {
  const std::size_t bytes = payloadSize(hit, queueMillis);
  if (bytes <= kMaxPayloadBytes) return true;
  const std::string* what = hit.find(hit.type() == AnalyticsHitType::Event ? "ea" : "cd");
  engine_.log().warn("analytics: a {} hit ({}) of {} bytes is over the endpoint's {}-byte limit; dropped",
                     analyticsHitTypeName(hit.type()), what ? what->substr(0, 40) : std::string(), bytes,
                     kMaxPayloadBytes);
  return false;
}

void MeasurementProtocolTracker::send(const AnalyticsHit& hit) {
  if (disabled_) {
    engine_.log().debug("analytics: disabled; a {} hit is not sent", analyticsHitTypeName(hit.type()));
    return;
  }
  if (!initialized_) {
    engine_.log().warn("analytics: a {} hit came before the tracker was set up; dropped",
                       analyticsHitTypeName(hit.type()));
    return;
  }
  if (!web_.offline()) {
    // Hits that waited go first, so the endpoint sees them in the order they happened.
    flushQueue();
    if (fits(hit, -1)) post(hit, -1);
    return;
  }
  // Checked now, at the longest wait the endpoint takes, so no hit waits only to be dropped.
  if (!fits(hit, static_cast<long long>(endpoints_.maxQueueSeconds * 1000.0))) return;
  if (queue_.size() >= endpoints_.queueLimit) {
    engine_.log().warn("analytics: {} hits wait for the network already; the oldest is dropped", queue_.size());
    queue_.pop_front();
  }
  queue_.push_back({hit, engine_.time().realtimeSinceStartup()});
  engine_.log().info("analytics: offline, a {} hit waits for the network ({} waiting)",
                     analyticsHitTypeName(hit.type()), queue_.size());
}

void MeasurementProtocolTracker::post(const AnalyticsHit& hit, long long queueMillis) {
  const std::string body = payload(hit, queueMillis, nextBuster());
  const std::string& endpoint = setup_.useHttps ? endpoints_.secure : endpoints_.plain;
  if (Trace& trace = engine_.trace(); trace.enabled()) {
    // The body decoded again, parameter by parameter, in the order sent.
    Json params = Json::object();
    size_t start = 0;
    while (start < body.size()) {
      size_t end = body.find('&', start);
      if (end == std::string::npos) end = body.size();
      const std::string_view pair(body.data() + start, end - start);
      const size_t eq = pair.find('=');
      params[std::string(pair.substr(0, eq))] = percentDecode(pair.substr(eq + 1));
      start = end + 1;
    }
    trace.emit("analytics", Json{{"hit", analyticsHitTypeName(hit.type())}, {"params", std::move(params)}});
  }
  ++posted_;
  if (endpoint.empty()) {
    engine_.log().warn("analytics: no collection endpoint is set; a {} hit goes nowhere",
                       analyticsHitTypeName(hit.type()));
    return;
  }
  // The reply carries nothing; the web client writes a failure to the log by itself.
  web_.send(WebRequest::postForm(endpoint, body));
}

void MeasurementProtocolTracker::flushQueue() {
  if (queue_.empty()) return;
  const double now = engine_.time().realtimeSinceStartup();
  // Taken out first: posting may not add to the queue, but a log sink could look at it.
  std::deque<Waiting> waiting;
  waiting.swap(queue_);
  for (const Waiting& w : waiting) {
    const double age = now - w.madeAt;
    if (age > endpoints_.maxQueueSeconds) {
      engine_.log().warn("analytics: a {} hit waited {:.0f} s for the network, longer than the endpoint takes; dropped",
                         analyticsHitTypeName(w.hit.type()), age);
      continue;
    }
    const auto millis = static_cast<long long>(std::llround(age * 1000.0));
    if (fits(w.hit, millis)) post(w.hit, millis);
  }
}

void MeasurementProtocolTracker::poll() {
  if (!queue_.empty() && !web_.offline() && !disabled_) flushQueue();
}

}  // namespace velmora
