#pragma once

#include <string_view>

namespace velmora {
class PrefsStore;
}  // namespace velmora

// The integer balances the store keeps ("totalcoins" above all, also "CoinsEarned",
// "totalMoney", "Keys"). Every change to one goes through here, so one rule holds for all
// of them: a balance saturates at the integer range's ends and never wraps, and a spend
// takes only what the balance holds.
namespace Balance {

// `balance` + `amount`, held within the range of a 32-bit integer: the rule itself, for a
// count the game keeps a copy of (the runner's keys) and writes from that copy.
int sum(int balance, long long amount);

// Adds `amount` (negative to take away) to the stored balance and returns the new one,
// held within the range of a 32-bit integer.
int add(velmora::PrefsStore& prefs, std::string_view key, long long amount);

// Takes `price` (0 or more) when the balance holds at least that much, and says whether
// it did; otherwise the balance stays as it is.
bool spend(velmora::PrefsStore& prefs, std::string_view key, int price);

}  // namespace Balance

// The coin balance the player sees, "totalcoins".
namespace CoinBalance {

int get(const velmora::PrefsStore& prefs);
int add(velmora::PrefsStore& prefs, long long amount);
bool spend(velmora::PrefsStore& prefs, int price);

}  // namespace CoinBalance
