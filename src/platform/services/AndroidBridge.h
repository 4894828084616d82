#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A Java exception raised by a plug-in method, carried across the bridge. The caller
// catches it at its own boundary and turns it into a diagnostic line.
class AndroidJavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Static methods of the app's Android classes, called by class name and method name with
// text arguments. A method with a text result answers it (which may be an empty text);
// one without a result, or one that did not answer, gives no result. An unknown class or
// method is a diagnostic line and no result.
//
// Trace: every call is one `plugin` event {"class", "method", "args": [texts], "result":
// text or null}; a toast ("showVexoMsg") also gives `toast` {"text"}. The plug-ins'
// answers to the game, delivered by name to a scene object, are `pluginAnswer`
// {"object", "method", "text", "result": "delivered" | "no object" | "no receiver"}.
class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;

  virtual std::optional<std::string> callStatic(std::string_view className, std::string_view method,
                                                const std::vector<std::string>& args) = 0;
};

}  // namespace velmora
