#pragma once

#include "platform/engine/Component.h"

#include <array>
#include <string>

// In-app billing: the product table, prices, purchases and their grants.
class InAppPurchaseManager : public velmora::Component {
 public:
  static const std::array<std::string, 6> allSkus;
};
