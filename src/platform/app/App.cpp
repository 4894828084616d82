#include "platform/app/App.h"

#include "platform/net/WebClient.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>

namespace velmora {

namespace {

Json prefValueJson(const PrefValue& v) {
  return std::visit([](const auto& x) { return Json(x); }, v);
}

WebSettings webSettingsFrom(const Settings& s, const std::filesystem::path& resourceDir) {
  WebSettings w;
  w.fileRoot = resourceDir;
  w.connectTimeout = s.getDouble("web.connectTimeout", w.connectTimeout);
  w.totalTimeout = s.getDouble("web.totalTimeout", w.totalTimeout);
  w.maxRedirects = s.getInt("web.maxRedirects", w.maxRedirects);
  if (s.has("web.caBundle")) w.caBundle = s.get("web.caBundle");
  // The headless game answers its requests from the answer table unless told to go out.
  w.sandboxOnly = s.getBool("web.sandboxOnly", true);
  return w;
}

ServiceSettings serviceSettingsFrom(const Settings& s) {
  ServiceSettings v;
  v.platformName = s.get("device.platform", v.platformName);
  if (!s.getBool("device.network", true)) v.reachability = NetworkReachability::NotReachable;
  v.localStartTime = s.get("device.sandbox.startTime");
  v.adLoadDelay = s.getDouble("ads.sandbox.loadDelay", v.adLoadDelay);
  v.adShowDuration = s.getDouble("ads.sandbox.showDuration", v.adShowDuration);
  v.answerDelay = s.getDouble("services.sandbox.answerDelay", v.answerDelay);
  v.billingPublicKey = s.get("billing.publicKey");
  // The sandbox store's catalogue: "billing.sandbox.price.<product id>" = its price text.
  constexpr std::string_view kSandboxPrice = "billing.sandbox.price.";
  for (const auto& [key, price] : s.all()) {
    if (!key.starts_with(kSandboxPrice)) continue;
    const std::string id = key.substr(kSandboxPrice.size());
    v.billingCatalogue.push_back({id, price, id});
  }
  v.billingFirstOrderNumber = s.getInt("billing.sandbox.firstOrderNumber", v.billingFirstOrderNumber);
  v.pushAppId = s.get("push.appId");
  v.pushSenderNumber = s.get("push.senderNumber");
  v.gamesPlayerName = s.get("games.sandbox.playerName", v.gamesPlayerName);
  v.connectivityCheckPage = s.get("social.connectivityCheckPage");
  v.analytics.plain = s.get("analytics.endpoint");
  v.analytics.secure = s.get("analytics.secureEndpoint");
  if (const int limit = s.getInt("analytics.queueLimit", -1); limit >= 0) v.analytics.queueLimit = limit;
  return v;
}

// The sandbox's stand-ins for the maker's servers: "web.sandbox.answers.<address>" =
// "text:<body>" or "file:<resource file>". They answer only while the web client answers
// from its table alone, so a play that goes to the network meets the real servers.
void serveSandboxAnswers(const Settings& s, const std::filesystem::path& resourceDir, WebClient& web, Log& log) {
  constexpr std::string_view kAnswers = "web.sandbox.answers.";
  if (!web.sandboxOnly()) return;
  for (const auto& [key, answer] : s.all()) {
    if (!key.starts_with(kAnswers)) continue;
    const std::string address = key.substr(kAnswers.size());
    if (answer.starts_with("text:")) {
      web.serve(address, answer.substr(5));
      continue;
    }
    const std::filesystem::path file = std::filesystem::path(answer.starts_with("file:") ? answer.substr(5) : "");
    const bool inResources = !file.empty() && file.is_relative() &&
                             std::none_of(file.begin(), file.end(), [](const auto& part) { return part == ".."; });
    // Read now, so that a file missing is told once, at the start, by its own name.
    std::ifstream in(resourceDir / file, std::ios::binary);
    if (!inResources || !in) {
      log.error("setting {} = '{}' is neither text:<body> nor file:<a resource file>; {} is not answered", key, answer,
                address);
      continue;
    }
    web.serve(address, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
}

}  // namespace

// Folds the store's log into its file at scene loads, a moment when nobody waits for a
// frame.
class StoreCheckpointAtSceneLoad final : public EngineModule {
 public:
  StoreCheckpointAtSceneLoad(Engine& engine, PrefsStore& store) : engine_(engine), store_(store) {
    engine_.addModule(this);
  }
  ~StoreCheckpointAtSceneLoad() override { engine_.removeModule(this); }
  void afterSceneLoad() override { store_.checkpoint(); }

 private:
  Engine& engine_;
  PrefsStore& store_;
};

App::App(AppConfig config) : config_(std::move(config)), engine_(config_.engine, this) {
  Log& log = engine_.log();
  Trace& trace = engine_.trace();
  engine_.resources().setResourceDirectory(config_.resourceDir);

  if (config_.prefsPath.empty()) {
    prefs_ = PrefsStore::inMemory();
  } else {
    auto opened = PrefsStore::openFile(config_.prefsPath);
    prefsMessage_ = opened.message;
    if (opened.store) {
      prefs_ = std::move(opened.store);
      if (!prefsMessage_.empty()) log.error("{}", prefsMessage_);
    } else {
      // Progress cannot be kept this time; the game still runs, and says so.
      prefs_ = PrefsStore::inMemory();
      prefsKept_ = false;
      log.error("{} (playing with a store kept in memory only)", prefsMessage_);
    }
  }
  prefs_->setObserver([&trace](const PrefChange& c) {
    if (!trace.enabled()) return;
    Json e{{"key", c.key}, {"type", c.typeName}};
    if (c.deleted)
      e["deleted"] = true;
    else if (c.value)
      e["value"] = prefValueJson(*c.value);
    trace.emit("pref", std::move(e));
  });
  prefs_->setDiagnostics([&log](std::string_view line) { log.error("{}", line); });

  physics_ = std::make_unique<PhysicsWorld>(engine_, config_.physics);
  web_ = std::make_unique<WebClient>(engine_, webSettingsFrom(config_.settings, config_.resourceDir));
  serveSandboxAnswers(config_.settings, config_.resourceDir, *web_, log);
  sandboxes_ = std::make_unique<ServiceSandboxes>(engine_, serviceSettingsFrom(config_.settings), web_.get());
  web_->setOffline(sandboxes_->device().reachability() == NetworkReachability::NotReachable);
  checkpoint_ = std::make_unique<StoreCheckpointAtSceneLoad>(engine_, *prefs_);
}

App::~App() = default;

App& App::of(const Engine& engine) {
  EngineOwner* owner = engine.owner();
  if (!owner) {
    std::fputs("velmora: a game component runs on an engine that no App owns\n", stderr);
    std::terminate();
  }
  // The App is the only owner of engines.
  return static_cast<App&>(*owner);
}

Services& App::services() { return sandboxes_->services(); }

void App::setNetworkOn(bool on) {
  sandboxes_->device().setNetworkOn(on);
  web_->setOffline(!on);
}

bool App::networkOn() const { return !web_->offline(); }

}  // namespace velmora
