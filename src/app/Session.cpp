#include "app/Session.h"
#include "core/SceneFlow.h"

#include "app/AutoplayBot.h"
#include "app/Presentation.h"
#include "app/RunRecorder.h"
#include "app/SandboxAccount.h"
#include "app/ScenarioScript.h"
#include "app/ScriptPlayer.h"
#include "content/GameContent.h"
#include "core/CoinBalance.h"
#include "core/RunEvents.h"
#include "monetisation/InAppPurchaseManager.h"
#include "platform/app/App.h"
#include "platform/app/SettingsCheck.h"
#include "platform/net/WebClient.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/SandboxBillingPlugin.h"
#include "platform/services/ServiceSandboxes.h"

#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <iostream>
#include <limits>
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
  std::ostream* progress = nullptr;  // standard error, when it is a terminal
  std::chrono::steady_clock::time_point nextProgress;
  // The window, pictures and dumps: loaded only by a play that asks for one of them.
  std::unique_ptr<Presentation> presentation;
  std::vector<Capture> timedCaptures;  // by time
  size_t nextCapture = 0;
  std::vector<std::string> captureErrors;
  bool windowClosed = false;
  std::string startScene;
  std::filesystem::path accountFile;
  bool launched = false;
  std::chrono::steady_clock::time_point wallStart;
};

Session::Session(Options options) : options_(std::move(options)), state_(std::make_unique<State>()) {}
Session::~Session() = default;

App& Session::app() { return *state_->app; }
AutoplayBot* Session::bot() { return state_->bot.get(); }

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

// Why a file cannot be written where it is asked for, or nothing: found before the play,
// so that an hour of play does not end in a picture that cannot be kept.
std::string checkOutputFile(const std::filesystem::path& file) {
  if (file.empty() || file.filename().empty()) return "no file name";
  std::error_code ec;
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  if (!std::filesystem::is_directory(folder, ec)) return "there is no folder " + folder.string();
  return {};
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
  // Without its shipped files the game still starts but plays another game (no remote
  // configuration, no ads, no save-me): a copy of the binary moved away from them says so
  // instead.
  if (!explicitSettings && !std::filesystem::exists(settingsFile)) {
    err << "velmora: the game's files are not at " << settingsFile.parent_path().string()
        << " (no settings.json there); set VELMORA_RESOURCES to their folder or pass --settings\n";
    return kBadInput;
  }
  if (!config.settings.mergeFile(settingsFile, &error)) {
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
  // A window plays until it is closed, unless a length is asked for.
  // A play of a hundred days runs for hours; past that a number is a typo, not a play.
  constexpr double kMaxSeconds = 1e7;
  if (options_.window && !options_.secondsGiven) {
    options_.seconds = std::numeric_limits<double>::infinity();
  } else if (!(options_.seconds > 0) || !(options_.seconds <= kMaxSeconds)) {
    err << "velmora: --seconds must be more than 0 and at most 10000000\n";
    return kBadInput;
  }
  for (const Capture& c : options_.captures) {
    const char* option = c.kind == Capture::Kind::Screenshot ? "--screenshot" : "--dump";
    if (!(c.at >= 0) || !std::isfinite(c.at)) {
      err << "velmora: " << option << " takes SECONDS (0 or more) and a FILE\n";
      return kBadInput;
    }
    if (std::string why = checkOutputFile(c.file); !why.empty()) {
      err << "velmora: " << option << " " << c.file.string() << ": " << why << "\n";
      return kBadInput;
    }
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
  if (script) state_->script = std::make_unique<ScriptPlayer>(app, std::move(*script));
  const bool pictures = std::any_of(options_.captures.begin(), options_.captures.end(),
                                    [](const Capture& c) { return c.kind == Capture::Kind::Screenshot; }) ||
                        (state_->script && state_->script->takesScreenshots());
  const bool dumps = std::any_of(options_.captures.begin(), options_.captures.end(),
                                 [](const Capture& c) { return c.kind == Capture::Kind::Dump; }) ||
                     (state_->script && state_->script->takesDumps());
  if (options_.window || pictures || dumps) {
    state_->presentation = loadPresentation(&error);
    if (!state_->presentation) {
      err << "velmora: " << error << "\n";
      return kRuntimeFailure;
    }
  }
  if (options_.window) {
    if (!state_->presentation->openWindow(app, !state_->script && !options_.autoplay, &error)) {
      err << "velmora: " << error << "\n";
      return kRuntimeFailure;
    }
  } else if (pictures && !state_->presentation->canDraw(app.engine(), &error)) {
    err << "velmora: " << error << "\n";
    return kRuntimeFailure;
  }
  state_->timedCaptures = options_.captures;
  std::stable_sort(state_->timedCaptures.begin(), state_->timedCaptures.end(),
                   [](const Capture& a, const Capture& b) { return a.at < b.at; });

  // Only now that nothing can stop the play is the old progress let go.
  if (options_.fresh) app.prefs().deleteAll();
  state_->runEvents = std::make_unique<RunEvents>(app.engine());
  if (state_->script) {
    app.engine().input().setSource(state_->script.get());
  } else if (options_.window && !options_.autoplay) {
    app.engine().input().setSource(&state_->presentation->windowInput());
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
  if (!state_->launched) {
    state_->launched = true;
    app.engine().scenes().loadScene(state_->startScene);
    state_->wallStart = std::chrono::steady_clock::now();
  }
  // The play lasts the asked seconds of the game's clock since launch, counted in real
  // time so that a paused game does not stretch it.
  const double until = std::min(untilSeconds, options_.seconds);
  auto playing = [&] {
    return app.engine().time().realtimeSinceStartup() + 1e-9 < until && !app.engine().quitRequested() &&
           !state_->windowClosed;
  };
  while (playing()) {
    if (Presentation* window = state_->presentation.get(); window && window->windowOpen()) {
      if (!window->pollEvents()) {
        state_->windowClosed = true;
        break;
      }
      for (int due = window->framesDue(); due > 0 && playing(); --due) frame();
      window->present();
      continue;
    }
    frame();
    if (options_.realtime) {
      const auto due = state_->wallStart + std::chrono::duration<double>(app.engine().time().realtimeSinceStartup());
      std::this_thread::sleep_until(due);
    }
  }
  return app.engine().time().realtimeSinceStartup() + 1e-9 < options_.seconds && !app.engine().quitRequested() &&
         !state_->windowClosed;
}

void Session::frame() {
  App& app = *state_->app;
  // A request out on the real network is answered in real time: while one waits for its
  // server, a frame waits too (at most its own length), so the game's clock cannot run
  // through the launch's ten seconds before a server on the other side has answered.
  // With nothing on the network this returns at once.
  app.web().waitForNetwork(
      std::chrono::milliseconds(static_cast<long>(app.engine().config().frameTime * 1000.0 + 0.5)));
  app.engine().step();
  state_->recorder->observe();
  if (state_->progress) showProgress(false);
  // Pictures and dumps show the frame once it is complete: those whose time it reached,
  // and those the script asked for in it.
  const double now = app.engine().time().realtimeSinceStartup() + 1e-9;
  while (state_->nextCapture < state_->timedCaptures.size() && state_->timedCaptures[state_->nextCapture].at <= now)
    capture(state_->timedCaptures[state_->nextCapture++]);
  if (state_->script)
    for (const Capture& c : state_->script->takeCaptures()) capture(c);
}

// A line on a terminal, rewritten in place: how far the play is, its runs and the coins
// banked. Twice a second of the wall clock, so it costs the frames nothing.
void Session::showProgress(bool last) {
  const auto wallNow = std::chrono::steady_clock::now();
  if (!last && wallNow < state_->nextProgress) return;
  state_->nextProgress = wallNow + std::chrono::milliseconds(500);
  App& app = *state_->app;
  const double played = app.engine().time().realtimeSinceStartup();
  const size_t runs = state_->recorder->report().runs.size();
  std::string line = std::isfinite(options_.seconds)
                         ? fmt::format("played {:.0f} s of {:.0f}", played, options_.seconds)
                         : fmt::format("played {:.0f} s", played);
  line += fmt::format(", {} {}, coin balance {}", runs, runs == 1 ? "run" : "runs", CoinBalance::get(app.prefs()));
  *state_->progress << "\r\033[K" << (last ? "" : line) << std::flush;
}

void Session::capture(const Capture& c) {
  Engine& engine = state_->app->engine();
  std::string error;
  bool ok = false;
  if (c.kind == Capture::Kind::Dump)
    ok = state_->presentation->dump(engine, c.file, &error);
  else
    ok = state_->presentation->screenshot(engine, c.file, &error);
  if (!ok) state_->captureErrors.push_back(error);
}

int Session::play(std::ostream& out, std::ostream& err) {
  // Only a person watching a terminal gets the progress line: never a pipe or a file.
  if (&err == &std::cerr && ::isatty(STDERR_FILENO)) {
    state_->progress = &err;
    state_->nextProgress = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  }
  advance(options_.seconds);
  if (state_->progress) showProgress(true);
  state_->progress = nullptr;
  return finish(out, err);
}

int Session::finish(std::ostream& out, std::ostream& err) {
  App& app = *state_->app;
  RunRecorder& recorder = *state_->recorder;
  const double wall = state_->launched
                          ? std::chrono::duration<double>(std::chrono::steady_clock::now() - state_->wallStart).count()
                          : 0;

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
  for (const std::string& e : state_->captureErrors) err << "velmora: " << e << "\n";
  if (!state_->captureErrors.empty()) code = kRuntimeFailure;
  // The window goes before the report, which a person reads in the terminal.
  if (state_->presentation) state_->presentation->closeWindow();
  // The play ends as the game closes: a run still going tells where it got to. What the
  // game does on its way out stays out of the trace, as it always has.
  app.engine().shutdown();
  RunReport report = recorder.finish(wall);
  report.input = state_->script ? "script" : state_->bot ? "autoplay" : "player";

  if (options_.report == "json")
    out << report.toJson().dump(2) << "\n";
  else
    report.writeText(out);
  return code;
}

}  // namespace velmora::cli
