#pragma once

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// One Android class of the sandbox phone, with its static methods. The bridge checks the
// method and its argument count before the class sees a call.
class SandboxPluginClass {
 public:
  struct Method {
    std::string_view name;
    int minArgs = 0;
    int maxArgs = 0;
  };

  virtual ~SandboxPluginClass() = default;

  virtual std::string_view className() const = 0;
  virtual std::span<const Method> methods() const = 0;
  const Method* findMethod(std::string_view name) const;

  // Steering: from now on the method answers `reply` (std::nullopt: no answer at all)
  // instead of its own result, until cleared.
  void setReply(std::string_view method, std::optional<std::string> reply);
  void clearReply(std::string_view method);
  // Calls of the method raise a Java exception across the bridge.
  void setFailing(std::string_view method, bool failing);
  bool failing(std::string_view method) const { return failing_.contains(method); }

  // Runs a call whose method and arguments the bridge has checked.
  std::optional<std::string> call(std::string_view method, const std::vector<std::string>& args);

 protected:
  // The method's own behaviour and result.
  virtual std::optional<std::string> handle(std::string_view method, const std::vector<std::string>& args) = 0;

 private:
  std::map<std::string, std::optional<std::string>, std::less<>> replies_;
  std::set<std::string, std::less<>> failing_;
};

}  // namespace velmora
