/*
 * Plays the store's side of billing: each operation traces the call, decides from the present
 * state whether it is refused, and posts its answer to the service queue with the configured
 * delay. The answer then changes the account and raises the matching event. Nothing but a refusal
 * comes back until an init has been answered with success. A completed purchase enters the owned
 * list, moves to the consuming list when the game consumes it, and leaves the account when that
 * consumption is answered. The keeper is shown the changed account before the game hears of a
 * purchase or consumption.
 */
#include "platform/services/SandboxBillingPlugin.h"

#include "platform/engine/base/Log.h"
#include "platform/engine/base/Trace.h"
#include "platform/services/ServiceQueue.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServiceText.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

namespace velmora {

namespace {
constexpr const char* kNotSetUp = "Billing is not set up.";

std::string failureText(std::string_view error, int response) {
  return fmt::format("{} (response {})", error, response);
}
}  // namespace

// The settings are copied here, so changing them later does not affect this plug-in; the steering
// methods do that.
SandboxBillingPlugin::SandboxBillingPlugin(Trace& trace, Log& log, ServiceQueue& queue, const ServiceSettings& settings)
    : trace_(trace),
      log_(log),
      queue_(queue),
      delay_(settings.answerDelay),
      configuredKey_(settings.billingPublicKey),
      catalogue_(settings.billingCatalogue),
      nextOrder_(settings.billingFirstOrderNumber) {}

// Checks the form only and decodes nothing. The length must be a multiple of 4, with at most two
// "=" and those at the very end.
bool SandboxBillingPlugin::isBase64(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return false;
  const size_t firstPad = text.find('=');
  if (firstPad != std::string_view::npos) {
    // "Q===" fails here, as 4 - 1 = 3 characters follow from the first "=". "QU=I" gets past with
    // 2, but fails on the next check because of the "I".
    if (text.size() - firstPad > 2) return false;
    if (text.find_first_not_of('=', firstPad) != std::string_view::npos) return false;
  }
  // Without padding firstPad is npos, and substr then takes the whole text.
  const std::string_view body = text.substr(0, firstPad);
  return std::all_of(body.begin(), body.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
  });
}

// ---- operations -------------------------------------------------------------------------------

void SandboxBillingPlugin::init(const std::string& publicKey) {
  traceBilling("call", "init", "", "key " + maskedSetting(publicKey));
  std::string problem;
  if (!deviceSupports_)
    problem = "Billing service unavailable on device.";
  else if (!isBase64(publicKey))
    problem = "The public key is not a base64 text.";
  // An empty configured key accepts any key. A mismatch does not stop billing from becoming ready;
  // it is remembered here and makes later purchases fail.
  keyMatches_ = configuredKey_.empty() || publicKey == configuredKey_;
  if (problem.empty() && !keyMatches_)
    log_.warn("billing: the public key differs from the configured one ({}); purchases will fail verification",
              maskedSetting(configuredKey_));
  // Readiness changes with the answer, not with the call. A query made right after init is
  // therefore refused, even if init goes on to succeed. A later init that fails turns readiness
  // off again.
  queue_.post(delay_, [this, problem] {
    ready_ = problem.empty();
    if (ready_) {
      traceBilling("event", "billingSupported", "");
      supported_.raise();
    } else {
      traceBilling("event", "billingNotSupported", "", problem);
      notSupported_.raise(problem);
    }
  });
}

void SandboxBillingPlugin::queryInventory(const std::vector<std::string>& productIds) {
  traceBilling("call", "queryInventory", joinTexts(productIds, ","));
  std::optional<std::string> failure;
  // Readiness is tested first, so a query refused for that reason does not use up a prepared
  // failure. The exchange clears the prepared failure as it takes it, which limits it to one
  // query.
  if (!ready_)
    failure = kNotSetUp;
  else if (nextQueryFailure_)
    failure = std::exchange(nextQueryFailure_, std::nullopt);
  queue_.post(delay_, [this, productIds, failure] {
    if (failure) {
      traceBilling("event", "queryInventoryFailed", "", *failure);
      queryFailed_.raise(*failure);
      return;
    }
    // The store answers with what is owned at the moment it answers.
    const std::vector<Purchase> owned = owned_;
    // Ids the catalogue lacks are left out without an error, and the rest keep the order asked
    // for. Both lists are copies, so a handler may consume or buy while it reads them.
    std::vector<ProductDetails> products;
    for (const std::string& id : productIds)
      if (const ProductDetails* p = product(id)) products.push_back(*p);
    traceBilling("event", "queryInventorySucceeded", "",
                 fmt::format("{} owned, {} products", owned.size(), products.size()));
    querySucceeded_.raise(owned, products);
  });
}

void SandboxBillingPlugin::purchase(const std::string& productId) {
  traceBilling("call", "purchase", productId);
  std::optional<Failure> failure;
  // The first reason that fits is the one reported: asking for an owned product while another
  // purchase is open gives "Another purchase is in progress." None of these refusals touches a
  // failure prepared by failNextPurchase.
  if (!ready_)
    failure = Failure{kNotSetUp, billingResponse::kBillingUnavailable};
  else if (purchaseOpen_)
    failure = Failure{"Another purchase is in progress.", billingResponse::kDeveloperError};
  else if (!product(productId))
    failure = Failure{"Item unavailable.", billingResponse::kItemUnavailable};
  else if (owns(productId))
    failure = Failure{"Item already owned.", billingResponse::kItemAlreadyOwned};
  else if (nextOrder_ >= kOrderNumbersUsedUp || nextOrder_ < 1)
    failure = Failure{"The account has no order numbers left.", billingResponse::kError};
  // Only a purchase that gets to the store's own screen keeps further purchases out until
  // it is answered.
  const bool opensFlow = !failure;
  // A prepared failure goes before a key mismatch. Either way the purchase counts as open, so a
  // second one is refused until this one has been answered.
  if (opensFlow) {
    if (nextPurchaseFailure_)
      failure = std::exchange(nextPurchaseFailure_, std::nullopt);
    else if (!keyMatches_)
      failure = Failure{"Signature verification failed for " + productId + ".", billingResponse::kVerificationFailed};
    purchaseOpen_ = true;
  }
  queue_.post(delay_, [this, productId, failure, opensFlow] {
    // Cleared before any event, so a handler can start the next purchase at once. A refused
    // purchase must leave the flag alone, because it may belong to another purchase that is still
    // open.
    if (opensFlow) purchaseOpen_ = false;
    if (failure) {
      traceBilling("event", "purchaseFailed", productId, failureText(failure->error, failure->response));
      purchaseFailed_.raise(failure->error, failure->response);
      return;
    }
    if (nextOrder_ >= kOrderNumbersUsedUp || nextOrder_ < 1) {
      // Another purchase took the last number while this one was open.
      const Failure none{"The account has no order numbers left.", billingResponse::kError};
      traceBilling("event", "purchaseFailed", productId, failureText(none.error, none.response));
      purchaseFailed_.raise(none.error, none.response);
      return;
    }
    // The order number is taken only now, so a purchase that failed above has used none.
    const Purchase p = newPurchase(productId);
    // Added before keep() so that the keeper finds it in accountOwned(). The keeper must not
    // change the owned list, since the pop_back below relies on this purchase being last.
    owned_.push_back(p);
    // Recorded before the game hears of it: a purchase it was told of is never lost. The
    // order number stays used even when the record fails, so no id is ever given twice.
    if (std::string error; !keep(error)) {
      owned_.pop_back();
      const Failure unrecorded{"The purchase could not be recorded (" + error + ").", billingResponse::kError};
      log_.error("billing: {}", unrecorded.error);
      traceBilling("event", "purchaseFailed", productId, failureText(unrecorded.error, unrecorded.response));
      purchaseFailed_.raise(unrecorded.error, unrecorded.response);
      return;
    }
    // Reached only once the keeper has accepted the purchase. The event passes the local copy,
    // which stays valid if a handler consumes the purchase and so erases it from the owned list.
    completed_.push_back(p);
    traceBilling("event", "purchaseSucceeded", productId, p.orderId);
    purchaseSucceeded_.raise(p);
  });
}

void SandboxBillingPlugin::consume(const std::string& productId) {
  traceBilling("call", "consume", productId);
  // Takes the first owned purchase of that product, should restored ones have made several.
  consumeOwned(std::find_if(owned_.begin(), owned_.end(), [&](const Purchase& p) { return p.productId == productId; }),
               productId);
}

void SandboxBillingPlugin::consume(const Purchase& purchase) {
  traceBilling("call", "consume", purchase.productId, purchase.orderId);
  // Matching by token picks out one exact purchase, even among several of the same product.
  consumeOwned(std::find_if(owned_.begin(), owned_.end(),
                            [&](const Purchase& p) { return p.purchaseToken == purchase.purchaseToken; }),
               purchase.productId);
}

// Takes the search result of either consume, where end() means not owned. The iterator must be
// fresh, as a change to the owned list can invalidate it. The label serves only messages and the
// trace.
void SandboxBillingPlugin::consumeOwned(std::vector<Purchase>::iterator it, const std::string& label) {
  std::optional<std::string> failure;
  // A prepared failure comes last, so it waits for a consume that would otherwise have gone
  // through. A failed consume leaves the owned list as it was.
  if (!ready_)
    failure = kNotSetUp;
  else if (it == owned_.end())
    failure = "Item not owned: " + label + ".";
  else if (nextConsumeFailure_)
    failure = std::exchange(nextConsumeFailure_, std::nullopt);
  if (failure) {
    queue_.post(delay_, [this, label, failure = *failure] {
      traceBilling("event", "consumePurchaseFailed", label, failure);
      consumeFailed_.raise(failure);
    });
    return;
  }
  // Gone from the owned list at once: a second consume of it fails, as in the store. The
  // account keeps it until the answer, so a game stopped in between finds it owned again
  // and can still pay it out.
  const Purchase consumed = *it;
  // Erasing invalidates the iterator, which is why the purchase was copied first.
  owned_.erase(it);
  consuming_.push_back(consumed);
  queue_.post(delay_, [this, consumed] {
    // Looked up again by token, because other consumptions may have joined or left the list during
    // the delay.
    auto pending = std::find_if(consuming_.begin(), consuming_.end(),
                                [&](const Purchase& p) { return p.purchaseToken == consumed.purchaseToken; });
    // Removed before keep(), so the account the keeper records no longer holds the purchase.
    if (pending != consuming_.end()) consuming_.erase(pending);
    if (std::string error; !keep(error)) {
      // Still owned in the record, so it comes back at the next start and is paid then.
      log_.error("billing: the consumption of {} could not be recorded ({})", consumed.orderId, error);
    }
    traceBilling("event", "consumePurchaseSucceeded", consumed.productId, consumed.orderId);
    consumeSucceeded_.raise(consumed);
  });
}

// ---- steering and records -------------------------------------------------------------------------

void SandboxBillingPlugin::setProduct(ProductDetails product) {
  // A product already in the catalogue is replaced in its place, so the order of the catalogue
  // does not change.
  auto it = std::find_if(catalogue_.begin(), catalogue_.end(),
                         [&](const ProductDetails& p) { return p.productId == product.productId; });
  if (it == catalogue_.end())
    catalogue_.push_back(std::move(product));
  else
    *it = std::move(product);
}

// Preparing a failure again replaces one not yet used.
void SandboxBillingPlugin::failNextPurchase(std::string error, int response) {
  nextPurchaseFailure_ = Failure{std::move(error), response};
}

void SandboxBillingPlugin::failNextInventoryQuery(std::string error) { nextQueryFailure_ = std::move(error); }

void SandboxBillingPlugin::failNextConsume(std::string error) { nextConsumeFailure_ = std::move(error); }

// The purchase goes straight into the owned list, with no event, no keeper call and no entry among
// the completed purchases.
Purchase SandboxBillingPlugin::addOwned(const std::string& productId) {
  if (nextOrder_ >= kOrderNumbersUsedUp || nextOrder_ < 1)
    throw std::length_error("the billing sandbox's account has no order numbers left");
  Purchase p = newPurchase(productId);
  owned_.push_back(p);
  return p;
}

bool SandboxBillingPlugin::owns(std::string_view productId) const {
  return std::any_of(owned_.begin(), owned_.end(), [&](const Purchase& p) { return p.productId == productId; });
}

// The pointer leads into the catalogue and holds only until the catalogue changes, so callers use
// it at once.
const ProductDetails* SandboxBillingPlugin::product(std::string_view productId) const {
  for (const ProductDetails& p : catalogue_)
    if (p.productId == productId) return &p;
  return nullptr;
}

// With A and B owned and A being consumed, this gives B, then A; once the consumption is answered,
// only B.
std::vector<Purchase> SandboxBillingPlugin::accountOwned() const {
  std::vector<Purchase> all = owned_;
  all.insert(all.end(), consuming_.begin(), consuming_.end());
  return all;
}

// Without a keeper every change counts as recorded.
bool SandboxBillingPlugin::keep(std::string& error) { return !keeper_ || keeper_(error); }

std::optional<int> SandboxBillingPlugin::orderNumberOf(std::string_view orderId) {
  constexpr std::string_view kPrefix = "GPA.SANDBOX-";
  if (!orderId.starts_with(kPrefix)) return std::nullopt;
  const std::string_view digits = orderId.substr(kPrefix.size());
  int n = 0;
  const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole rest must be a number: "00042" gives 42, while "12x" stops early, "-5" is negative
  // and a number too large for int sets ec, so each of these gives nothing.
  if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() || n < 0) return std::nullopt;
  return n;
}

// Callers check first that a number is left, so the count never passes the int range.
Purchase SandboxBillingPlugin::newPurchase(const std::string& productId) {
  // Number 42 for "coins" gives "GPA.SANDBOX-00042" and "sandbox-token-00042-coins". Five digits
  // is the least width, so 123456 is written in full.
  const int n = nextOrder_++;
  return Purchase{productId, fmt::format("GPA.SANDBOX-{:05}", n), fmt::format("sandbox-token-{:05}-{}", n, productId)};
}

void SandboxBillingPlugin::traceBilling(std::string_view field, std::string_view what, std::string_view product,
                                        std::string_view detail) {
  if (!trace_.enabled()) return;
  // The field is the key of the entry, "call" for what the game asked and "event" for what it was
  // answered.
  trace_.emit("billing", Json{{field, what}, {"product", product}, {"detail", detail}});
}

}  // namespace velmora
