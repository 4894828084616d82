#include "app/Options.h"
#include "app/PrefsCommand.h"
#include "app/Session.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
  using namespace velmora::cli;
  Options o;
  CLI::App cli{"velmora: plays the endless runner headless, by itself or by a scenario script"};
  cli.set_version_flag("--version", "velmora 0.1");
  cli.add_option("--seconds", o.seconds, "game seconds to play (default 300)");
  cli.add_flag("--realtime", o.realtime, "pace frames to the wall clock");
  bool autoplayFlag = false;
  auto* autoplay = cli.add_flag("--autoplay", autoplayFlag, "let the autoplay bot play (the default)");
  auto* script = cli.add_option("--script", o.script, "play a scenario script instead of the bot");
  autoplay->excludes(script);
  cli.add_option("--scene", o.scene, "the scene to start in (default: the game's start scene)");
  cli.add_option("--prefs", o.prefs, "the preference store file (default: velmora/prefs.sqlite under the data directory)");
  cli.add_flag("--fresh", o.fresh, "start from an empty store");
  cli.add_option("--settings", o.settingsFile, "deployment settings file (default: the one shipped in resources/)");
  cli.add_option("--set", o.sets, "a setting KEY=VALUE (repeatable)");
  cli.add_option("--screen", o.screen, "screen size WIDTHxHEIGHT in pixels");
  cli.add_option("--seed", o.seed, "seed of the game's random source");
  cli.add_option("--trace", o.trace, "write the trace (JSON lines) to this file");
  cli.add_option("--report", o.report, "report format on standard output")->check(CLI::IsMember({"text", "json"}));
  cli.add_option("--log", o.logLevel, "diagnostic log level: trace, debug, info, warn, error, off");

  auto* prefs = cli.add_subcommand("prefs", "show and edit the stored progress");
  std::vector<std::string> prefsWords;
  prefs->add_option("words", prefsWords, "list | get KEY | set KEY int|float|text VALUE | delete KEY | reset");
  prefs->add_option("--prefs", o.prefs, "the preference store file");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "velmora: " << e.what() << " (see velmora --help)\n";
    return Session::kBadInput;
  }

  if (prefs->parsed())
    return runPrefsCommand(o.prefs.empty() ? defaultPrefsPath() : o.prefs, prefsWords, std::cout, std::cerr);

  try {
    Session session(o);
    if (int code = session.prepare(std::cerr); code != Session::kOk) return code;
    return session.play(std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "velmora: stopped by an error: " << e.what() << "\n";
    return Session::kRuntimeFailure;
  }
}
