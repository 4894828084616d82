#pragma once

#include "platform/services/AdsSdk.h"
#include "platform/services/AnalyticsTracker.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/BillingPlugin.h"
#include "platform/services/Device.h"
#include "platform/services/Firebase.h"
#include "platform/services/GameServices.h"
#include "platform/services/PushService.h"
#include "platform/services/SocialSdk.h"

namespace velmora {

// The outside parties, as the game reaches them. The App hands this to the game's
// components; nothing here is global.
struct Services {
  AdsSdk& ads;
  Firebase& firebase;
  GameServices& games;
  BillingPlugin& billing;
  PushService& push;
  SocialSdk& social;
  AndroidBridge& android;
  Device& device;
  // The game's one usage-analytics tracker, shared by every sender.
  AnalyticsTracker& analytics;
};

}  // namespace velmora
