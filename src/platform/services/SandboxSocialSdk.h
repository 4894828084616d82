#pragma once

#include "platform/services/SocialSdk.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class ServiceQueue;
class Trace;

// The social SDK's hooks in test mode: each call is recorded and nothing answers it. A
// test or a script tells it that the player logged in or out, which the game hears at
// the next frame.
class SandboxSocialSdk final : public SocialSdk {
 public:
  struct Call {
    std::string operation;
    std::string detail;
  };

  SandboxSocialSdk(Trace& trace, ServiceQueue& queue) : trace_(trace), queue_(queue) {}

  void init() override;
  void logIn(const std::vector<std::string>& permissions) override;
  void graphQuery(const std::string& query) override;
  void post(const std::string& path, const std::map<std::string, std::string>& fields) override;
  void appRequest(const std::string& message, const std::vector<std::string>& recipients) override;
  Event<const SocialLogin&>& loginChanged() override { return loginChanged_; }

  // Steering: the player logs in (with a sandbox id and token of their own) or out.
  void answerLogIn(bool loggedIn);

  const std::vector<Call>& calls() const { return calls_; }
  bool loggedIn() const { return loggedIn_; }

 private:
  void record(std::string_view operation, std::string detail);

  Trace& trace_;
  ServiceQueue& queue_;
  EventSource<const SocialLogin&> loginChanged_;
  std::vector<Call> calls_;
  bool loggedIn_ = false;
  int logins_ = 0;
};

}  // namespace velmora
