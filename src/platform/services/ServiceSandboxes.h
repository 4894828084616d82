#pragma once

#include "platform/engine/EngineModule.h"
#include "platform/services/MeasurementProtocolTracker.h"
#include "platform/services/SandboxAdsSdk.h"
#include "platform/services/SandboxAndroidBridge.h"
#include "platform/services/SandboxBillingPlugin.h"
#include "platform/services/SandboxDevice.h"
#include "platform/services/SandboxFirebase.h"
#include "platform/services/SandboxGameServices.h"
#include "platform/services/SandboxMainActivityPlugin.h"
#include "platform/services/SandboxPushService.h"
#include "platform/services/SandboxSocialSdk.h"
#include "platform/services/SandboxWebViewPlugin.h"
#include "platform/services/ServiceQueue.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/Services.h"

#include <memory>

namespace velmora {

class Engine;
class WebClient;

// Every outside party in its test mode, driven by the frame loop: at frame stage 5 it
// delivers the answers and events that are due, so all callbacks reach the game on the
// main thread during a frame, on the game clock.
//
// The game gets `services()`; tests and scenario scripts steer the sandboxes through the
// typed accessors. It registers itself with the engine and removes itself when destroyed,
// so it goes before the engine; and since components may call services in onDestroy, its
// owner shuts the engine down (Engine::shutdown) before destroying it.
//
// The analytics tracker is no sandbox: it is the real client, posting over the web
// client it is given (the App's). While that web client answers from its table only, the
// collection endpoints are put in the table, answering as the endpoint does, and so is
// the public page the game opens to check that the phone is online. Made without
// a web client, the sandboxes bring one of their own.
//
// Trace kinds written by the sandboxes (shapes in each interface's header): `ads`,
// `firebase`, `games`, `billing`, `push`, `social`, `plugin`, `toast`, `pluginAnswer`,
// `url`, `device`, and the tracker's `analytics`; diagnostic lines are the engine log's
// `log` events.
class ServiceSandboxes final : public EngineModule {
 public:
  explicit ServiceSandboxes(Engine& engine, ServiceSettings settings = {}, WebClient* web = nullptr);
  ~ServiceSandboxes() override;
  ServiceSandboxes(const ServiceSandboxes&) = delete;
  ServiceSandboxes& operator=(const ServiceSandboxes&) = delete;

  Services& services() { return services_; }
  const ServiceSettings& settings() const { return settings_; }

  SandboxAdsSdk& ads() { return ads_; }
  SandboxFirebase& firebase() { return firebase_; }
  SandboxGameServices& games() { return games_; }
  SandboxBillingPlugin& billing() { return billing_; }
  SandboxPushService& push() { return push_; }
  SandboxSocialSdk& social() { return social_; }
  SandboxAndroidBridge& android() { return android_; }
  SandboxMainActivityPlugin& mainActivity() { return mainActivity_; }
  SandboxWebViewPlugin& webView() { return webView_; }
  SandboxDevice& device() { return device_; }
  MeasurementProtocolTracker& analytics() { return analytics_; }

  // Deliveries waiting for their frame.
  size_t pendingDeliveries() const { return queue_.pending(); }

  void poll() override;

 private:
  Engine& engine_;
  ServiceSettings settings_;
  std::unique_ptr<WebClient> ownWeb_;  // only when no web client was given
  WebClient& web_;
  ServiceQueue queue_;
  SandboxAdsSdk ads_;
  SandboxFirebase firebase_;
  SandboxGameServices games_;
  SandboxBillingPlugin billing_;
  SandboxPushService push_;
  SandboxSocialSdk social_;
  SandboxMainActivityPlugin mainActivity_;
  SandboxWebViewPlugin webView_;
  SandboxAndroidBridge android_;
  SandboxDevice device_;
  MeasurementProtocolTracker analytics_;
  Services services_;
};

}  // namespace velmora
