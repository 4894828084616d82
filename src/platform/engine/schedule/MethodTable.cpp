/*
 * Looks up a component class's callable methods by name and reports names listed twice.
 */
#include "platform/engine/schedule/MethodTable.h"

#include <algorithm>

namespace velmora {

MethodTable::MethodTable(std::string_view className, std::vector<Entry> entries, const MethodTable* base)
    : className_(className), entries_(std::move(entries)), base_(base) {}

// A class's own entries come before those of its base, so a repeated name hides the base's method.
// Null when the whole chain lacks the name.
const MethodTable::Entry* MethodTable::find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return &e;
  return base_ ? base_->find(name) : nullptr;
}

std::vector<std::string_view> MethodTable::duplicates() const {
  std::vector<std::string_view> names;
  for (const Entry& e : entries_) names.push_back(e.name);
  // Sorting puts equal names side by side; a name listed three times is still reported once.
  std::sort(names.begin(), names.end());
  std::vector<std::string_view> dups;
  for (size_t i = 1; i < names.size(); ++i)
    if (names[i] == names[i - 1] && (dups.empty() || dups.back() != names[i])) dups.push_back(names[i]);
  return dups;
}

}  // namespace velmora
