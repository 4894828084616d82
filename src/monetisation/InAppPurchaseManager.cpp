#include "monetisation/InAppPurchaseManager.h"

const std::array<std::string, 6> InAppPurchaseManager::allSkus = {
    "com.orvane.herdrush.noads",          "com.orvane.herdrush.100kcoins",
    "com.orvane.herdrush.200kcoins",      "com.orvane.herdrush.400kcoins",
    "com.orvane.herdrush.unlockallbulls", "com.orvane.loopride.unlockalllevels",
};
