#pragma once

#include "platform/engine/Engine.h"
#include "platform/services/ServiceSandboxes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

// A fresh engine with the sandboxes, keeping the trace in memory.
class ServiceFixture : public ::testing::Test {
 protected:
  ServiceFixture() { engine.trace().keepInMemory(true); }
  // Components may still call services while the engine shuts down.
  ~ServiceFixture() override { engine.shutdown(); }

  static ServiceSettings testSettings() {
    ServiceSettings s;
    s.adLoadDelay = 0.5;
    s.adShowDuration = 1.0;
    s.answerDelay = 0.2;
    s.billingCatalogue = {{"pack.small", "$0.99", "Small pack"},
                          {"pack.large", "$4.99", "Large pack"},
                          {"remove.ads", "$1.99", "No ads"}};
    s.installedPackages = {"com.example.installed"};
    return s;
  }

  std::vector<Json> trace(std::string_view kind) { return engine.trace().eventsOf(kind); }

  // The texts of one field of a trace kind's events, in order, e.g. the "event" of `ads`.
  std::vector<std::string> traced(std::string_view kind, std::string_view field) {
    std::vector<std::string> out;
    for (const Json& e : engine.trace().eventsOf(kind))
      if (e.contains(field)) out.push_back(e[std::string(field)].get<std::string>());
    return out;
  }

  bool logged(std::string_view fragment) {
    for (const Json& e : engine.trace().eventsOf("log"))
      if (e["text"].get<std::string>().find(fragment) != std::string::npos) return true;
    return false;
  }

  Engine engine;
  ServiceSandboxes sandboxes{engine, testSettings()};
  Services services = sandboxes.services();
};

// A component that owns callbacks in tests; it notes what reached it.
class Listener : public Component {
 public:
  std::vector<std::string> heard;
};

}  // namespace velmora::test
