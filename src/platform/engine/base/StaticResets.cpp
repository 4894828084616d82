/*
 * Keeps reset functions in one list and runs them in registration order.
 */
#include "platform/engine/base/StaticResets.h"

#include <vector>

namespace velmora {

namespace {
std::vector<std::function<void()>>& resets() {
  // Built on first use, so registrations during static initialization find it ready.
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

void StaticResets::add(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void StaticResets::runAll() {
  for (auto& r : resets()) r();
}

}  // namespace velmora
