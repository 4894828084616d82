#pragma once

#include <map>
#include <string>
#include <vector>

namespace velmora {

// The social network's SDK, reduced to the hooks the game declares: it makes none of
// these calls. The sandbox only records them.
//
// Trace: every call is one `social` event {"call": <operation>, "detail"}; operations:
// "init", "logIn", "graphQuery", "post", "appRequest".
class SocialSdk {
 public:
  virtual ~SocialSdk() = default;

  virtual void init() = 0;
  virtual void logIn(const std::vector<std::string>& permissions) = 0;
  virtual void graphQuery(const std::string& query) = 0;
  virtual void post(const std::string& path, const std::map<std::string, std::string>& fields) = 0;
  virtual void appRequest(const std::string& message, const std::vector<std::string>& recipients) = 0;
};

}  // namespace velmora
