#pragma once

#include "platform/app/Settings.h"
#include "platform/engine/Engine.h"

#include <filesystem>
#include <memory>
#include <string>

namespace velmora {

class PhysicsWorld;
class PrefsStore;
class ServiceSandboxes;
class WebClient;
struct Services;

struct AppConfig {
  EngineConfig engine;
  std::filesystem::path prefsPath;    // empty: an in-memory store (tests)
  std::filesystem::path resourceDir;  // text assets shipped with the game
  Settings settings;                  // deployment settings
};

// One running game: the engine with the physics world, the preference store, the web
// client and every outside service (sandboxed). A test makes a fresh App per case; the
// game's static fields start from their defaults, as at a new launch.
class App : public Engine {
 public:
  explicit App(AppConfig config = {});
  ~App() override;

  const Settings& settings() const { return config_.settings; }
  PhysicsWorld& physics() { return *physics_; }
  PrefsStore& prefs() { return *prefs_; }
  WebClient& web() { return *web_; }
  Services& services();
  ServiceSandboxes& sandboxes() { return *sandboxes_; }
  // What opening the store had to say (a damaged file set aside), empty when all was well.
  const std::string& prefsMessage() const { return prefsMessage_; }
  // The phone's network: the device's reachability and the web client go together.
  void setNetworkOn(bool on);
  bool networkOn() const;

 private:
  struct Hooks;
  AppConfig config_;
  std::unique_ptr<Hooks> hooks_;
  std::string prefsMessage_;
  std::unique_ptr<PrefsStore> prefs_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<WebClient> web_;
  std::unique_ptr<ServiceSandboxes> sandboxes_;
};

}  // namespace velmora
