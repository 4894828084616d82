/*
 * Keeps prepared answers in a map under their exact address; setting an address again replaces its
 * answer, and a pointer from find() lasts only until that entry is erased.
 */
#include "platform/net/SandboxAnswers.h"

#include <utility>

namespace velmora {

void SandboxAnswers::set(std::string url, SandboxAnswer answer) {
  answers_.insert_or_assign(std::move(url), std::move(answer));
}

bool SandboxAnswers::remove(std::string_view url) {
  const auto it = answers_.find(url);
  if (it == answers_.end()) return false;
  answers_.erase(it);
  return true;
}

const SandboxAnswer* SandboxAnswers::find(std::string_view url) const {
  const auto it = answers_.find(url);
  return it == answers_.end() ? nullptr : &it->second;
}

}  // namespace velmora
