#pragma once

#include "platform/engine/EngineModule.h"
#include "platform/services/AnalyticsTracker.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace velmora {

class Engine;
class WebClient;

// Where the hits go and how long they may wait for the network.
struct AnalyticsEndpoints {
  std::string plain;   // the collection endpoint over http
  std::string secure;  // the same over https
  // Hits made while the device is offline wait for the network, at most this many (the
  // oldest goes first) and at most this long: the collection endpoint takes a hit up to
  // four hours after it happened and ignores it after.
  std::size_t queueLimit = 200;
  double maxQueueSeconds = 4 * 60 * 60;
};

// The analytics tracker over the web client: every hit is one form POST of the
// Measurement Protocol (version 1) to the plain or TLS endpoint: "v=1", the property,
// the client, the hit type, the app's name and version, the hit's own parameters, the
// queue time of a hit that waited, and a cache buster "z". Every value is percent-encoded
// (UTF-8 bytes, as the text holds them).
//
// A hit whose payload would exceed the endpoint's 8192 bytes is dropped with a
// diagnostic line, as are hits while disabled or before initialise. Hits made offline
// are kept and sent, with their queue time ("qt", milliseconds), in the first frame the
// network is back; those older than the endpoint's four hours are dropped then. The
// replies carry nothing the game needs: a hit that fails on the way is only logged.
class MeasurementProtocolTracker final : public AnalyticsTracker, public EngineModule {
 public:
  static constexpr std::size_t kMaxPayloadBytes = 8192;

  MeasurementProtocolTracker(Engine& engine, WebClient& web, AnalyticsEndpoints endpoints);
  ~MeasurementProtocolTracker() override;
  MeasurementProtocolTracker(const MeasurementProtocolTracker&) = delete;
  MeasurementProtocolTracker& operator=(const MeasurementProtocolTracker&) = delete;

  void initialize(AnalyticsSetup setup) override;
  bool initialized() const override { return initialized_; }
  bool disabled() const override { return disabled_; }
  void setDisabled(bool disabled) override;
  void send(const AnalyticsHit& hit) override;

  const AnalyticsSetup& setup() const { return setup_; }
  const AnalyticsEndpoints& endpoints() const { return endpoints_; }
  // The bytes of the form body the hit would be sent as (after waiting `queueMillis`;
  // negative: at once).
  std::size_t payloadSize(const AnalyticsHit& hit, long long queueMillis = -1) const;
  // Hits waiting for the network.
  std::size_t queued() const { return queue_.size(); }
  // Hits posted since the start.
  std::uint64_t posted() const { return posted_; }

  void poll() override;

 private:
  struct Waiting {
    AnalyticsHit hit;
    double madeAt = 0;  // the real clock
  };

  // The form body of a hit that waited `queueMillis` (negative: it did not wait).
  std::string payload(const AnalyticsHit& hit, long long queueMillis, std::uint64_t buster) const;
  bool fits(const AnalyticsHit& hit, long long queueMillis) const;
  void post(const AnalyticsHit& hit, long long queueMillis);
  void flushQueue();
  std::uint64_t nextBuster();

  Engine& engine_;
  WebClient& web_;
  AnalyticsEndpoints endpoints_;
  AnalyticsSetup setup_;
  bool initialized_ = false;
  bool disabled_ = false;
  std::deque<Waiting> queue_;
  std::uint64_t posted_ = 0;
  std::uint64_t busterState_ = 0;
};

}  // namespace velmora
