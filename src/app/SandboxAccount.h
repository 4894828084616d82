#pragma once

#include "platform/services/BillingTypes.h"

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::cli {

// What the billing sandbox has to carry from one invocation to the next, as a store
// account would: the number the next order id gets (order ids are unique for ever, and
// the game tells purchases apart by them) and the purchases still owned, not yet
// consumed. It lives in a small JSON file next to the preference store:
//
//   {"billing": {"nextOrderNumber": 3,
//                "owned": [{"productId": "...", "orderId": "...", "purchaseToken": "..."}]}}
struct SandboxAccount {
  int nextOrderNumber = 0;  // 0: nothing carried over; up to the largest int (used up)
  std::vector<Purchase> owned;

  // "<store>.sandbox.json".
  static std::filesystem::path pathFor(const std::filesystem::path& store);

  struct Loaded;
  // A missing file is a new account. A damaged one is moved aside (to "<file>.damaged",
  // numbered if that exists), said so in the message, and a new account starts.
  static Loaded load(const std::filesystem::path& file);
  // Written whole to a temporary file first, synced, then moved over the old one, so a
  // kill at any moment leaves the old account or the new one, never a part.
  bool save(const std::filesystem::path& file, std::string* error) const;

  static bool parse(const std::string& text, SandboxAccount& out, std::string* why);
  std::string toText() const;
};

struct SandboxAccount::Loaded {
  SandboxAccount account;
  std::string message;  // what went wrong with the file, empty when all was well
  bool ok = true;       // false: a damaged file could not even be set aside
};

}  // namespace velmora::cli
