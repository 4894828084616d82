/*
 * Configures the game's shared analytics tracker and sends its first hits. On awake the first
 * instance takes the static slot, is kept across scene loads, reads or makes the client id,
 * initialises the tracker and applies the stored opt-out. Only after that may the start hit go out
 * and, when online, the device report. Later scene loads become screen hits, and the preferences
 * carry the id, the opt-out and the report's mark from one launch to the next.
 */
#include "social/Analytics.h"

#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/Random.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/Services.h"

#include <fmt/format.h>

velmora::Ref<Analytics> Analytics::instance;
velmora::AnalyticsTracker* Analytics::gua = nullptr;

VELMORA_STATIC_RESET(Analytics) {
  Analytics::instance = nullptr;
  Analytics::gua = nullptr;
}

namespace {
// Client ids draw from a source of their own, so making one does not move the draws
// the run makes from the game's.
constexpr std::uint64_t kClientIdSalt = 0x636c69656e746964ull;
constexpr int kMaxRandomPart = 2147483646;
constexpr size_t kShortestClientId = 8;
}  // namespace

void Analytics::changeScreen(std::string_view newScreenName) {
  if (gua) gua->sendScreenHit(newScreenName);
}

// With no tracker yet the choice is still stored, and awake applies it once the tracker is
// initialised.
void Analytics::setPlayerPref_disableAnalyticsByUserOptOut(velmora::App& app, bool analyticsDisabled) {
  if (gua) gua->setDisabled(analyticsDisabled);
  app.prefs().setInt(disableAnalyticsByUserOptOutPrefKey, analyticsDisabled ? 1 : 0);
  app.prefs().save();
}

std::int32_t Analytics::getPOSIXTime(velmora::App& app) {
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(app.services().device.utcTime().time_since_epoch()).count();
  // The step through unsigned keeps the low 32 bits; from 2038 on the result is negative, as
  // 2147483648 becomes -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(seconds));
}

void Analytics::awake() {
  if (instance && instance.get() != this) {
    // The first one stays, with the tracker as it set it up.
    duplicate_ = true;
    engine().destroy(sceneObject());
    return;
  }
  instance = this;
  engine().dontDestroyOnLoad(sceneObject());

  const std::string id = clientId();
  velmora::AnalyticsTracker& tracker = app().services().analytics;
  if (!gua) gua = &tracker;
  gua->initialize({trackingID, id, appName, appVersion, useHTTPS});

  velmora::PrefsStore& prefs = app().prefs();
  // Without a stored choice the tracker keeps the setting it already has.
  if (prefs.hasKey(disableAnalyticsByUserOptOutPrefKey))
    gua->setDisabled(prefs.getInt(disableAnalyticsByUserOptOutPrefKey) != 0);
  // The opt-out has to be settled before this point, since everything below sends hits.
  if (gua->disabled()) return;

  sendStartHit();
  const bool online = app().services().device.reachability() != velmora::NetworkReachability::NotReachable;
  // Offline the report's key is not written, so a later launch tries again.
  if (online && !prefs.hasKey(kSystemInfoKey)) sendDeviceReport();
}

std::string Analytics::clientId() {
  velmora::PrefsStore& prefs = app().prefs();
  std::string id = prefs.getString(kClientIdKey);
  // An empty or too short stored id is replaced; any other is kept, so the player counts as the
  // same client at the next launch.
  if (id.size() >= kShortestClientId) return id;
  velmora::Random draw(engine().config().seed ^ kClientIdSalt);
  const auto seconds = static_cast<std::uint32_t>(getPOSIXTime(app()));
  // Eight hex digits of the time, then eight of the draw, 16 characters in all: 1 second and a
  // draw of 255 give 00000001000000ff.
  id = fmt::format("{:08X}{:08x}", seconds, static_cast<unsigned>(draw.range(0, kMaxRandomPart + 1)));
  prefs.setString(kClientIdKey, id);
  prefs.save();
  return id;
}

void Analytics::sendStartHit() {
  const velmora::Screen& screen = engine().screen();
  const std::string screenName = newLevelAnalyticsEventPrefix + engine().scenes().activeSceneName();
  velmora::AnalyticsHit hit(velmora::AnalyticsHitType::AppView);
  hit.addApplicationVersion(appVersion)
      .addScreenResolution(screen.width(), screen.height())
      .addViewportSize(screen.width(), screen.height())
      .addUserLanguage(app().services().device.systemInfo().systemLanguage)
      .addContentDescription(screenName);
  gua->send(hit);
  // The start hit names the first screen already; its own load is not counted again.
  sceneName = engine().scenes().activeSceneName();
}

void Analytics::sendDeviceReport() {
  const velmora::SystemInfo& info = app().services().device.systemInfo();
  // Label and value may differ: a system memory of 3000 is labelled 2944, which is 23 steps of
  // 128, and keeps 3000 as its value.
  auto withValue = [](std::string_view action, int label, int value) {
    return std::tuple<std::string_view, std::string, int>(action, std::to_string(label), value);
  };
  // Entries that have no number of their own carry -1 as the value.
  auto textOnly = [](std::string_view action, const std::string& label) {
    return std::tuple<std::string_view, std::string, int>(action, label, -1);
  };
  const int dpi = static_cast<int>(engine().screen().dpi());
  // Memory is reported in coarse steps as the label, so the reports group well; the
  // value keeps the exact size.
  const std::tuple<std::string_view, std::string, int> report[] = {
      withValue("ScreenDPI", dpi, dpi),
      textOnly("operatingSystem", info.operatingSystem),
      textOnly("processorType", info.processorType),
      withValue("processorCount", info.processorCount, info.processorCount),
      withValue("systemMemorySize", info.systemMemorySize / 128 * 128, info.systemMemorySize),
      withValue("graphicsMemorySize", info.graphicsMemorySize / 16 * 16, info.graphicsMemorySize),
      textOnly("graphicsDeviceName", info.graphicsDeviceName),
      textOnly("graphicsDeviceVendor", info.graphicsDeviceVendor),
      withValue("graphicsDeviceID", info.graphicsDeviceID, info.graphicsDeviceID),
      withValue("graphicsDeviceVendorID", info.graphicsDeviceVendorID, info.graphicsDeviceVendorID),
      textOnly("graphicsDeviceVersion", info.graphicsDeviceVersion),
      textOnly("deviceModel", info.deviceModel),
  };
  for (const auto& [action, label, value] : report) gua->sendEventHit(kSystemInfoCategory, action, label, value);
  velmora::PrefsStore& prefs = app().prefs();
  // Awake tests only whether this key exists; the time stored under it does not bring the report
  // back.
  prefs.setInt(kSystemInfoKey, getPOSIXTime(app()));
  prefs.save();
}

void Analytics::onSceneLoaded(const std::string& loadedScene) {
  // A duplicate sends nothing, so a load is not counted twice, and reloading the current scene
  // gives no new hit.
  if (duplicate_ || loadedScene == sceneName) return;
  sceneName = loadedScene;
  app().services().analytics.sendScreenHit(newLevelAnalyticsEventPrefix + loadedScene);
}
