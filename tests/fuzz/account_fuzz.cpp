// The billing sandbox's account file, as a damaged or hand-edited one could be: it is
// refused with a reason, or read into an account that writes back to the same account.
#include "app/SandboxAccount.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using velmora::cli::SandboxAccount;
  const std::string text(reinterpret_cast<const char*>(data), size);
  SandboxAccount account;
  std::string why;
  if (!SandboxAccount::parse(text, account, &why)) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (account.nextOrderNumber < 1) std::abort();
  SandboxAccount again;
  if (!SandboxAccount::parse(account.toText(), again, &why)) std::abort();
  if (again.nextOrderNumber != account.nextOrderNumber || again.owned.size() != account.owned.size()) std::abort();
  for (std::size_t i = 0; i < again.owned.size(); ++i)
    if (again.owned[i].orderId != account.owned[i].orderId ||
        again.owned[i].purchaseToken != account.owned[i].purchaseToken ||
        again.owned[i].productId != account.owned[i].productId)
      std::abort();
  return 0;
}
