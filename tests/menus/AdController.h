#pragma once

// The ad controller as the launch scene leaves it, for the menu tests that watch videos.

#include "monetisation/GoogleAdMobController_Single.h"
#include "platform/app/App.h"

namespace menutest {

// Sandbox timings: an ad loads 0.5 s after its request; a shown video pays and closes
// 1 s after its show, and the controller then asks for the next one.
inline constexpr double kAdLoad = 0.6;
inline constexpr double kVideo = 1.2;

inline GoogleAdMobController_Single& addAdController(velmora::App& app) {
  auto& ads = app.engine().createObject("GoogleAdMobController").addComponent<GoogleAdMobController_Single>();
  ads._rewarded_VideoAd_ID = "unit-rewarded";
  ads.appOpenAd_ID = "unit-app-open";
  return ads;
}

}  // namespace menutest
