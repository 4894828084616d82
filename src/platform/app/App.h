#pragma once

#include "platform/app/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsSettings.h"

#include <filesystem>
#include <memory>
#include <string>

namespace velmora {

class PhysicsWorld;
class PrefsStore;
class ServiceSandboxes;
class StoreCheckpointAtSceneLoad;
class WebClient;
struct Services;

struct AppConfig {
  EngineConfig engine;
  std::filesystem::path prefsPath;    // empty: an in-memory store (tests)
  std::filesystem::path resourceDir;  // text assets shipped with the game
  Settings settings;                  // deployment settings
  PhysicsSettings physics;            // how the physics world is tuned
};

// One running game: the engine with the physics world, the preference store, the web
// client and every outside service (sandboxed). A test makes a fresh App per case; the
// game's static fields start from their defaults, as at a new launch. Game components
// reach it through GameComponent::app().
class App final : public EngineOwner {
 public:
  explicit App(AppConfig config = {});
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The App an engine runs inside of. Ends the program when the engine has none: a game
  // component was put on a bare engine.
  static App& of(const Engine& engine);

  Engine& engine() { return engine_; }
  const Engine& engine() const { return engine_; }
  const Settings& settings() const { return config_.settings; }
  PhysicsWorld& physics() { return *physics_; }
  PrefsStore& prefs() { return *prefs_; }
  WebClient& web() { return *web_; }
  Services& services();
  ServiceSandboxes& sandboxes() { return *sandboxes_; }
  // What opening the store had to say (a damaged file set aside), empty when all was well.
  const std::string& prefsMessage() const { return prefsMessage_; }
  // False when the store file asked for could not be opened and the game plays with a
  // store in memory that nothing keeps; the command refuses to play so.
  bool prefsKept() const { return prefsKept_; }
  // The phone's network: the device's reachability and the web client go together.
  void setNetworkOn(bool on);
  bool networkOn() const;

 private:
  // Declared last, so destroyed first: the game ends (every object goes, and components
  // call the store, physics and services on their way out) while all the parts above
  // are still there. The engine itself goes last of all.
  struct EndOfGame {
    Engine& engine;
    ~EndOfGame() { engine.shutdown(); }
  };

  AppConfig config_;
  Engine engine_;
  std::string prefsMessage_;
  bool prefsKept_ = true;
  std::unique_ptr<PrefsStore> prefs_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<WebClient> web_;
  std::unique_ptr<ServiceSandboxes> sandboxes_;
  std::unique_ptr<StoreCheckpointAtSceneLoad> checkpoint_;
  EndOfGame endOfGame_{engine_};
};

}  // namespace velmora
