// Stands in for the remote configuration component without its launch: a test hands it
// what the document would set, and it keeps the toasts the game asks it for.
#pragma once

#include "remoteconfig/gameConfigs.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

class ToastRecorder : public gameConfigs {
 public:
  std::vector<std::string> toasts;
  void awake() override {}
  void start() override {}
  void runActions(std::string_view, int) override {}
  void jarToast(std::string_view message) override { toasts.emplace_back(message); }
};

}  // namespace velmora::test
