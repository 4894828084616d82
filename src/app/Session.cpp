#include "app/Session.h"
#include "core/SceneFlow.h"

#include "app/AutoplayBot.h"
#include "app/RunRecorder.h"
#include "app/SandboxAccount.h"
#include "app/ScenarioScript.h"
#include "app/ScriptPlayer.h"
#include "content/GameContent.h"
#include "core/RunEvents.h"
#include "monetisation/InAppPurchaseManager.h"
#include "platform/app/App.h"
#include "platform/app/SettingsCheck.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/SandboxBillingPlugin.h"
#include "platform/services/ServiceSandboxes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>
#include <ostream>
#include <thread>

namespace velmora::cli {

struct Session::State {
  std::unique_ptr<App> app;
  // Before its listeners, so that it outlives them.
  std::unique_ptr<RunEvents> runEvents;
  std::unique_ptr<ScriptPlayer> script;
  std::unique_ptr<AutoplayBot> bot;
  std::unique_ptr<RunRecorder> recorder;
  std::string startScene;
  std::filesystem::path accountFile;
  bool launched = false;
  std::chrono::steady_clock::time_point wallStart;
};

Session::Session(Options options) : options_(std::move(options)), state_(std::make_unique<State>()) {}
Session::~Session() = default;

App& Session::app() { return *state_->app; }

namespace {

constexpr std::string_view kFirstOrderSetting = "billing.sandbox.firstOrderNumber";

// One past the highest sandbox order number among the purchases the store has granted;
// 0 when it has granted none.
int orderAfterGranted(const PrefsStore& prefs) {
  int highest = 0;
  for (const std::string& record : prefs.getStringArray(InAppPurchaseManager::grantedPurchasesKey)) {
    // A record is "<order id>|<purchase token>".
    const std::string_view orderId = std::string_view(record).substr(0, record.find('|'));
    if (const auto n = SandboxBillingPlugin::orderNumberOf(orderId)) highest = std::max(highest, *n);
  }
  return highest == 0 ? 0 : highest == SandboxBillingPlugin::kOrderNumbersUsedUp ? highest : highest + 1;
}

bool parseScreen(const std::string& text, int& w, int& h) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  auto [p1, e1] = std::from_chars(text.data(), text.data() + x, w);
  auto [p2, e2] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
  return e1 == std::errc() && e2 == std::errc() && p1 == text.data() + x && p2 == text.data() + text.size() && w > 0 &&
         h > 0;
}
}  // namespace

int Session::prepare(std::ostream& err) {
  AppConfig config;
  std::string error;
  const bool explicitSettings = !options_.settingsFile.empty();
  const auto settingsFile = explicitSettings ? options_.settingsFile : defaultSettingsPath();
  if ((explicitSettings || std::filesystem::exists(settingsFile)) && !config.settings.mergeFile(settingsFile, &error)) {
    err << "velmora: " << error << "\n";
    return kBadInput;
  }
  for (const std::string& s : options_.sets)
    if (!config.settings.mergeAssignment(s, &error)) {
      err << "velmora: --set " << error << "\n";
      return kBadInput;
    }
  if (!options_.screen.empty()) {
    int w = 0, h = 0;
    if (!parseScreen(options_.screen, w, h)) {
      err << "velmora: --screen takes WIDTHxHEIGHT in pixels, got '" << options_.screen << "'\n";
      return kBadInput;
    }
    config.settings.set("screen.width", std::to_string(w));
    config.settings.set("screen.height", std::to_string(h));
  }
  if (std::string why = checkSettingValues(config.settings); !why.empty()) {
    err << "velmora: " << why << "\n";
    return kBadInput;
  }
  config.engine.screenWidth = config.settings.getInt("screen.width", config.engine.screenWidth);
  config.engine.screenHeight = config.settings.getInt("screen.height", config.engine.screenHeight);
  config.engine.dpi = static_cast<float>(config.settings.getDouble("screen.dpi", config.engine.dpi));
  config.engine.seed = options_.seed;
  config.resourceDir = settingsFile.parent_path();
  // A play of a hundred days runs for hours; past that a number is a typo, not a play.
  constexpr double kMaxSeconds = 1e7;
  if (!(options_.seconds > 0) || !(options_.seconds <= kMaxSeconds)) {
    err << "velmora: --seconds must be more than 0 and at most 10000000\n";
    return kBadInput;
  }

  const auto tuning = AutoplayBot::Tuning::from(config.settings, &error);
  if (!tuning) {
    err << "velmora: " << error << "\n";
    return kBadInput;
  }

  std::optional<ScenarioScript> script;
  if (!options_.script.empty()) {
    script = ScenarioScript::load(options_.script, &error);
    if (!script) {
      err << "velmora: " << error << "\n";
      return kBadInput;
    }
  }

  bool levelOk = false;
  const LogLevel level = Log::parseLevel(options_.logLevel, &levelOk);
  if (!levelOk) {
    err << "velmora: --log takes trace, debug, info, warn, error or off\n";
    return kBadInput;
  }

  // Only a --set wins over the account: a settings file's number would start every play
  // from the same order id again.
  const bool orderNumberGiven = std::any_of(options_.sets.begin(), options_.sets.end(), [](const std::string& s) {
    return s.starts_with(kFirstOrderSetting) && s.size() > kFirstOrderSetting.size() &&
           s[kFirstOrderSetting.size()] == '=';
  });
  config.prefsPath = options_.prefs.empty() ? defaultPrefsPath() : options_.prefs;
  // The billing sandbox's account lives beside the store and goes with it: a fresh store
  // starts a fresh account.
  state_->accountFile = SandboxAccount::pathFor(config.prefsPath);

  // The store first: a play that cannot have it (another play holds it, it is read-only)
  // stops here, before the account beside it is read or set aside.
  state_->app = std::make_unique<App>(std::move(config));
  App& app = *state_->app;
  if (!app.prefsKept()) {
    err << "velmora: " << app.prefsMessage() << "\n";
    return kRuntimeFailure;
  }
  if (!app.prefsMessage().empty()) err << "velmora: " << app.prefsMessage() << "\n";

  app.engine().log().setLevel(level);
  if (!options_.trace.empty() && !app.engine().trace().openFile(options_.trace, &error)) {
    err << "velmora: " << error << "\n";
    return kRuntimeFailure;
  }

  registerGameContent(app);
  state_->startScene =
      options_.scene.empty() ? app.settings().get("game.startScene", SceneNames::Launch) : options_.scene;
  if (!app.engine().scenes().hasScene(state_->startScene)) {
    err << "velmora: no scene named '" << state_->startScene << "'; the game has:";
    for (const auto& n : app.engine().scenes().sceneNames()) err << " " << n;
    err << "\n";
    return kBadInput;
  }
  // The account once the input is known to be good: a damaged one is set aside here.
  SandboxAccount account;
  if (!options_.fresh) {
    SandboxAccount::Loaded loaded = SandboxAccount::load(state_->accountFile);
    if (!loaded.message.empty()) err << "velmora: " << loaded.message << "\n";
    if (!loaded.ok) return kRuntimeFailure;
    account = std::move(loaded.account);
  }
  SandboxBillingPlugin& billing = app.sandboxes().billing();
  if (!orderNumberGiven) {
    // Order ids are never given twice, even when the account was lost: the new one goes
    // on after every order the store has granted, or the game would take a new purchase
    // with an old id for one it has paid already.
    const int next = options_.fresh ? 0 : std::max(account.nextOrderNumber, orderAfterGranted(app.prefs()));
    if (next > 0) billing.setNextOrderNumber(next);
  }
  for (Purchase& p : account.owned) billing.restoreOwned(std::move(p));
  billing.setKeeper([this](std::string& why) { return keepAccount(why); });
  // Only now that nothing can stop the play is the old progress let go.
  if (options_.fresh) app.prefs().deleteAll();
  state_->runEvents = std::make_unique<RunEvents>(app.engine());
  if (script) {
    state_->script = std::make_unique<ScriptPlayer>(app, std::move(*script));
    app.engine().input().setSource(state_->script.get());
  } else {
    state_->bot = std::make_unique<AutoplayBot>(app, *state_->runEvents, *tuning);
    app.engine().input().setSource(state_->bot.get());
  }
  state_->recorder = std::make_unique<RunRecorder>(app, *state_->runEvents);
  return kOk;
}

bool Session::keepAccount(std::string& error) {
  SandboxBillingPlugin& billing = state_->app->sandboxes().billing();
  SandboxAccount account;
  account.nextOrderNumber = billing.nextOrderNumber();
  account.owned = billing.accountOwned();
  return account.save(state_->accountFile, &error);
}

bool Session::advance(double untilSeconds) {
  App& app = *state_->app;
  RunRecorder& recorder = *state_->recorder;
  if (!state_->launched) {
    state_->launched = true;
    app.engine().scenes().loadScene(state_->startScene);
    state_->wallStart = std::chrono::steady_clock::now();
  }
  // The play lasts the asked seconds of the game's clock since launch, counted in real
  // time so that a paused game does not stretch it.
  const double until = std::min(untilSeconds, options_.seconds);
  while (app.engine().time().realtimeSinceStartup() + 1e-9 < until && !app.engine().quitRequested()) {
    app.engine().step();
    recorder.observe();
    if (options_.realtime) {
      const auto due = state_->wallStart + std::chrono::duration<double>(app.engine().time().realtimeSinceStartup());
      std::this_thread::sleep_until(due);
    }
  }
  return app.engine().time().realtimeSinceStartup() + 1e-9 < options_.seconds && !app.engine().quitRequested();
}

int Session::play(std::ostream& out, std::ostream& err) {
  advance(options_.seconds);
  return finish(out, err);
}

int Session::finish(std::ostream& out, std::ostream& err) {
  App& app = *state_->app;
  RunRecorder& recorder = *state_->recorder;
  const double wall =
      state_->launched ? std::chrono::duration<double>(std::chrono::steady_clock::now() - state_->wallStart).count() : 0;

  int code = kOk;
  PrefsStore& prefs = app.prefs();
  // A write the log took is kept even when folding the log into the file fails; only
  // writes the store never took are lost.
  prefs.save();
  if (!prefs.inSync()) {
    err << "velmora: the preference store '" << prefs.file().string() << "' did not take every write ("
        << prefs.lastError() << "); the play's latest progress is lost\n";
    code = kRuntimeFailure;
  } else if (!prefs.stillAtItsPath()) {
    err << "velmora: the preference store '" << prefs.file().string()
        << "' was removed or replaced during the play; the play's progress went with the old file\n";
    code = kRuntimeFailure;
  }
  if (std::string error; !keepAccount(error)) {
    err << "velmora: the billing sandbox's account could not be kept: " << error << "\n";
    code = kRuntimeFailure;
  }
  if (std::string error; !app.engine().trace().close(&error)) {
    err << "velmora: " << error << "\n";
    code = kRuntimeFailure;
  }
  // The play ends as the game closes: a run still going tells where it got to. What the
  // game does on its way out stays out of the trace, as it always has.
  app.engine().shutdown();
  RunReport report = recorder.finish(wall);
  report.input = state_->script ? "script" : "autoplay";

  if (options_.report == "json")
    out << report.toJson().dump(2) << "\n";
  else
    report.writeText(out);
  return code;
}

}  // namespace velmora::cli
