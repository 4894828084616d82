#pragma once

#include "platform/services/Event.h"

#include <map>
#include <string>
#include <vector>

namespace velmora {

// A login reported by the social network's SDK. The player's id and the access token
// are the player's own: nothing writes them to the log or the trace.
struct SocialLogin {
  bool loggedIn = false;
  std::string userId;
  std::string accessToken;
};

// The social network's SDK, reduced to the hooks the game declares: it makes none of
// these calls. What the SDK tells on its own (the player logged in or out through the
// network's own app) arrives as loginChanged, on the main thread during a frame.
//
// Trace: every call is one `social` event {"call": <operation>, "detail"}; operations:
// "init", "logIn", "graphQuery", "post", "appRequest", and the answer "loginChanged".
// Recipients of a request, the player's id and tokens appear only as "(withheld)".
class SocialSdk {
 public:
  virtual ~SocialSdk() = default;

  virtual void init() = 0;
  virtual void logIn(const std::vector<std::string>& permissions) = 0;
  virtual void graphQuery(const std::string& query) = 0;
  virtual void post(const std::string& path, const std::map<std::string, std::string>& fields) = 0;
  virtual void appRequest(const std::string& message, const std::vector<std::string>& recipients) = 0;

  virtual Event<const SocialLogin&>& loginChanged() = 0;
};

}  // namespace velmora
