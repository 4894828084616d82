#pragma once

#include "platform/engine/objects/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The parameters of an animation state machine, by name. Headless, no pose is computed;
// what the game sets is what tests read. A name never set reads as false / 0. Setting a
// parameter that exists costs no memory. `enabled` switches the animation on and off.
class Animator : public Component {
 public:
  // Playback speed.
  float speed = 1;

  void setBool(std::string_view name, bool value) { set(name, Type::Bool, value ? 1.0f : 0.0f); }
  void setFloat(std::string_view name, float value) { set(name, Type::Float, value); }
  void setInteger(std::string_view name, int value) { set(name, Type::Int, static_cast<float>(value)); }
  bool getBool(std::string_view name) const;
  float getFloat(std::string_view name) const;
  int getInteger(std::string_view name) const;
  bool hasParameter(std::string_view name) const { return find(name) != nullptr; }

 private:
  enum class Type : unsigned char { Bool, Float, Int };
  struct Parameter {
    std::string name;
    Type type;
    float value;
  };

  void set(std::string_view name, Type type, float value);
  const Parameter* find(std::string_view name) const;

  std::vector<Parameter> parameters_;
};

}  // namespace velmora
