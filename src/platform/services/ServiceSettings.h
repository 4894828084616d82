#pragma once

#include "platform/services/AdTypes.h"
#include "platform/services/BillingTypes.h"
#include "platform/services/Device.h"
#include "platform/services/MeasurementProtocolTracker.h"

#include <string>
#include <vector>

namespace velmora {

// The deployment values and sandbox behaviour handed in by the App. The sandboxes check
// or echo the deployment values; none of them is built into the code.
struct ServiceSettings {
  // Device.
  std::string platformName = "Android";
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  // The phone clock's time at launch, "YYYY-MM-DDTHH:MM:SS"; empty: a fixed date.
  std::string localStartTime;
  // A mid-range phone of the game's time.
  SystemInfo systemInfo{"Android OS 12 / API-31 (SP1A.210812.016)",
                        "ARM64 FP ASIMD AES",
                        8,
                        3742,
                        1024,
                        "Mali-G76",
                        "ARM",
                        0,
                        0,
                        "OpenGL ES 3.2 v1.r26p0",
                        "Sandbox Phone 7",
                        "English"};

  // Analytics: the collection endpoints. While the web client answers from its table
  // only, the sandboxes answer them as the endpoint does.
  AnalyticsEndpoints analytics;

  // Ads SDK: game seconds from a load to its answer and from a show to the close.
  double adLoadDelay = 0.5;
  double adShowDuration = 1.0;
  Reward adReward{"reward", 1.0};

  // Game seconds from a billing, game-services or push operation to its answer.
  double answerDelay = 0.2;

  // Billing: the app's public key (base64) the game is expected to initialise with, and
  // the store's catalogue. An empty key is not checked against.
  std::string billingPublicKey;
  std::vector<ProductDetails> billingCatalogue;
  // Order ids count up from here. Real order ids are unique for ever; an App that keeps
  // the game's store between runs carries the sandbox's next number over.
  int billingFirstOrderNumber = 1;

  // Game services: the text a successful sign-in reports.
  std::string gamesPlayerName = "Player";
  bool gamesSignedInAtStart = false;

  // Push: the app id and sender number the game is expected to register with. Empty
  // values are not checked against.
  std::string pushAppId;
  std::string pushSenderNumber;

  // The public web page the game's connectivity check opens; while the web client
  // answers from its table only, the sandboxes answer it. Empty: nothing is answered.
  std::string connectivityCheckPage;

  // Android: packages installed on the sandbox phone.
  std::vector<std::string> installedPackages;
};

}  // namespace velmora
