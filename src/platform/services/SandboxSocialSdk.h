#pragma once

#include "platform/services/SocialSdk.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Trace;

// The social SDK's hooks in test mode: each call is recorded and nothing answers.
class SandboxSocialSdk final : public SocialSdk {
 public:
  struct Call {
    std::string operation;
    std::string detail;
  };

  explicit SandboxSocialSdk(Trace& trace) : trace_(trace) {}

  void init() override;
  void logIn(const std::vector<std::string>& permissions) override;
  void graphQuery(const std::string& query) override;
  void post(const std::string& path, const std::map<std::string, std::string>& fields) override;
  void appRequest(const std::string& message, const std::vector<std::string>& recipients) override;

  const std::vector<Call>& calls() const { return calls_; }

 private:
  void record(std::string_view operation, std::string detail);

  Trace& trace_;
  std::vector<Call> calls_;
};

}  // namespace velmora
