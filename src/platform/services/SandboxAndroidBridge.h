#pragma once

#include "platform/services/AndroidBridge.h"

#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Engine;
class SandboxPluginClass;
class ServiceQueue;

// The sandbox phone's Java side: the plug-in classes it knows, every call made into them,
// and the plug-ins' answers to the game, which arrive as a message by name with one text
// argument to a named active scene object, as the Android side sends them.
class SandboxAndroidBridge final : public AndroidBridge {
 public:
  struct Call {
    // The bridge's kept copy of the class name: the plug-in class's own, or one kept for
    // a class it does not know. Valid while the bridge lives.
    std::string_view className;
    std::string method;
    std::vector<std::string> args;
    std::optional<std::string> result;
    bool known = false;  // the class has that method with that many arguments
  };

  SandboxAndroidBridge(Engine& engine, ServiceQueue& queue);

  // The class stays owned by the caller and must outlive the bridge's use of it.
  void addClass(SandboxPluginClass& pluginClass);

  std::optional<std::string> callStatic(std::string_view className, std::string_view method,
                                        const std::vector<std::string>& args) override;

  // Steering: the plug-in answers `method(text)` to the scene object `objectName`, at the
  // next frame. A missing object is a diagnostic line.
  void answer(std::string objectName, std::string method, std::string text);
  // Answers by that method carry what the player typed: the trace and the log show
  // neither their text nor its length ("text": null).
  void withholdAnswerText(std::string method);

  // Queries.
  const std::vector<Call>& calls() const { return calls_; }
  std::vector<Call> callsOf(std::string_view className, std::string_view method) const;
  size_t count(std::string_view className, std::string_view method) const;

 private:
  SandboxPluginClass* findClass(std::string_view className) const;
  std::string_view unknownClassName(std::string_view className);
  void record(Call call);

  Engine& engine_;
  ServiceQueue& queue_;
  std::vector<SandboxPluginClass*> classes_;
  std::vector<Call> calls_;
  std::list<std::string> unknownClasses_;
  std::vector<std::string> withheld_;
};

}  // namespace velmora
