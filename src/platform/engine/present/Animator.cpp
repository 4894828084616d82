/*
 * Keeps each named parameter as a float beside its type, found by a linear search. Setting
 * overwrites or appends; the getters convert the stored number without checking the type, so a
 * float of 0.5 reads as true.
 */
#include "platform/engine/present/Animator.h"

#include <cmath>

namespace velmora {

const Animator::Parameter* Animator::find(std::string_view name) const {
  for (const Parameter& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::set(std::string_view name, Type type, float value) {
  if (auto* p = const_cast<Parameter*>(find(name))) {
    p->type = type;
    p->value = value;
    return;
  }
  parameters_.push_back(Parameter{std::string(name), type, value});
}

bool Animator::getBool(std::string_view name) const {
  const Parameter* p = find(name);
  return p && p->value != 0;
}

float Animator::getFloat(std::string_view name) const {
  const Parameter* p = find(name);
  return p ? p->value : 0.0f;
}

int Animator::getInteger(std::string_view name) const {
  const Parameter* p = find(name);
  // Rounds to the nearest integer, halves away from zero: 2.5 reads as 3.
  return p ? static_cast<int>(std::lround(p->value)) : 0;
}

}  // namespace velmora
