/*
 * Reads and changes stored integer balances through sum(), which saturates, and spend(), which
 * refuses what the balance cannot cover. The CoinBalance functions apply the same rules to the one
 * fixed coin key.
 */
#include "core/CoinBalance.h"

#include "core/GameEnums.h"
#include "platform/prefs/PrefsStore.h"

#include <algorithm>
#include <limits>

namespace Balance {

int sum(int balance, long long amount) {
  constexpr long long kMin = std::numeric_limits<int>::min();
  constexpr long long kMax = std::numeric_limits<int>::max();
  // Clamp the amount first: the sum of two clamped values cannot overflow a long long.
  const long long total = static_cast<long long>(balance) + std::clamp(amount, kMin - kMax, kMax - kMin);
  // At a balance of 2147483640, adding 20 gives 2147483647 and not a negative number.
  return static_cast<int>(std::clamp(total, kMin, kMax));
}

int add(velmora::PrefsStore& prefs, std::string_view key, long long amount) {
  const int balance = sum(prefs.getInt(key), amount);
  prefs.setInt(key, balance);
  return balance;
}

bool spend(velmora::PrefsStore& prefs, std::string_view key, int price) {
  // Subtracting a negative price would raise the balance.
  if (price < 0) return false;
  const int balance = prefs.getInt(key);
  // Past this check the price lies between 0 and the balance, so the subtraction cannot overflow.
  if (balance < price) return false;
  prefs.setInt(key, balance - price);
  return true;
}

}  // namespace Balance

namespace CoinBalance {

int get(const velmora::PrefsStore& prefs) { return prefs.getInt(GameEnums::totalCoinsNSR); }
int add(velmora::PrefsStore& prefs, long long amount) { return Balance::add(prefs, GameEnums::totalCoinsNSR, amount); }
bool spend(velmora::PrefsStore& prefs, int price) { return Balance::spend(prefs, GameEnums::totalCoinsNSR, price); }

}  // namespace CoinBalance
