#pragma once

#include <any>
#include <map>
#include <string>

// An event record: its type name and a table of arguments the dispatcher passes through
// untouched.
class CustomEvent {
 public:
  explicit CustomEvent(std::string type) : type(std::move(type)) {}
  virtual ~CustomEvent() = default;

  std::string type;
  std::map<std::string, std::any> arguments;
};

// The game's predefined event types.
class CustomEvents : public CustomEvent {
 public:
  explicit CustomEvents(std::string eventType) : CustomEvent(std::move(eventType)) {}
  static inline const std::string event01 = "testevent";
};
