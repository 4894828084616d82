/*
 * Turns the command line into one Options value and then takes one of three routes: print the
 * scene list, run the prefs subcommand, or build a Session and play. Options are first bound to
 * variables, then filled by a single parse; values that need a second step, such as the timed
 * captures, are copied over after it. Reports go to standard output and problems to standard
 * error, and the outcome of the chosen route becomes the process's exit status.
 */
#include "app/Options.h"
#include "app/PrefsCommand.h"
#include "app/SceneList.h"
#include "app/Session.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <iostream>

int main(int argc, char** argv) {
  using namespace velmora::cli;
  // The options below hold references into this and the other locals, and write to them only
  // during cli.parse. The variables must therefore outlive the parse, and reading one earlier
  // gives just its default.
  Options o;
  CLI::App cli{"velmora: plays the endless runner headless, by itself or by a scenario script"};
  cli.footer(
      "Exit status: 0 when the play ran, 2 for bad arguments or a bad script (one line names the\n"
      "problem, and the file and line of a script), 1 for a failure at run time.\n"
      "Progress is kept in the store; the billing sandbox's account beside it, in <store>.sandbox.json.");
  cli.set_version_flag("--version", "velmora 0.1");
  cli.add_option("--seconds", o.seconds,
                 "seconds of the game's clock to play, counted in real time so that a paused game ends too "
                 "(default 300)");
  cli.add_flag("--realtime", o.realtime, "pace frames to the wall clock instead of playing as fast as possible");
  auto* autoplay = cli.add_flag("--autoplay", o.autoplay, "let the autoplay bot play (the default without a window)");
  auto* script = cli.add_option("--script", o.script, "play a scenario script instead of the bot");
  // Giving both is a parse error, so the run ends with kBadInput before a Session exists.
  autoplay->excludes(script);
  cli.add_flag("--window", o.window,
               "play in a desktop window: the mouse is the touch, arrows or A/D tilt, W or space jump, Escape is "
               "back, P the home button, F1 the inspector; with --autoplay or --script, watch them play");
  // Each use takes two words, a number and a file name, and appends one pair.
  std::vector<std::pair<double, std::string>> screenshots, dumps;
  cli.add_option("--screenshot", screenshots,
                 "SECONDS FILE.png: a picture of the frame at that time of the game's clock, drawn off-screen "
                 "without a window (repeatable)");
  cli.add_option("--dump", dumps, "SECONDS FILE: the scene at that time as JSON (repeatable)");
  cli.add_option("--scene", o.scene, "the scene to start in (default: the game's start scene, Launch)");
  bool listScenesFlag = false;
  cli.add_flag("--list-scenes", listScenesFlag, "print every scene the game knows, one a line, and stop");
  cli.add_option("--prefs", o.prefs,
                 "the preference store file (default: velmora/prefs.sqlite under $XDG_DATA_HOME or ~/.local/share)");
  cli.add_flag("--fresh", o.fresh, "start from an empty store and a new billing sandbox account");
  cli.add_option("--settings", o.settingsFile, "deployment settings file (default: the one shipped in resources/)");
  // One KEY=VALUE a time, as often as wanted; a value that looks like another word of the
  // command line is still this option's.
  cli.add_option("--set", o.sets, "a setting KEY=VALUE over the settings file (repeatable)")
      ->allow_extra_args(false)
      ->take_all();
  cli.add_option("--screen", o.screen, "screen size WIDTHxHEIGHT in pixels (default 1920x1080)");
  // The check sees the raw text before it is converted; an empty string returned means accepted.
  cli.add_option("--seed", o.seed, "seed of the game's random source and of the bot's slips (default 1)")
      ->check([](const std::string& v) {
        std::uint64_t seed = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
        // The whole text must be used up: "12x" stops at the x, "-1" and an empty value have no
        // digits to start with, and 18446744073709551616 is out of range, so all four are refused.
        return ec == std::errc() && end == v.data() + v.size()
                   ? std::string()
                   : std::string("the seed is a whole number from 0 to 18446744073709551615");
      });
  cli.add_option("--trace", o.trace, "write the trace, one JSON object per line, to this file");
  cli.add_option("--report", o.report, "the report on standard output: text (default) or json")
      ->check(CLI::IsMember({"text", "json"}));
  cli.add_option("--log", o.logLevel,
                 "diagnostic lines on standard error from this level: trace, debug, info, warn, error, off "
                 "(default off)");

  auto* prefs = cli.add_subcommand("prefs", "show and edit the stored progress");
  std::vector<std::string> prefsWords;
  prefs->add_option("words", prefsWords, "list [--json] | get KEY | set KEY int|float|text VALUE | delete KEY | reset");
  // Bound to the same variable as the main --prefs, so the file can be named before or after the
  // word prefs.
  prefs->add_option("--prefs", o.prefs, "the preference store file");
  PrefsCommandOptions prefsOptions;
  prefs->add_flag("--json", prefsOptions.json, "list: print the entries as one JSON array");

  try {
    // Help and version requests arrive as exceptions derived from ParseError, so their handlers
    // must come first; otherwise they would be reported as bad input. For them cli.exit prints the
    // text and returns 0.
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

  if (listScenesFlag) {
    listScenes(std::cout);
    return Session::kOk;
  }
  // Tells a typed value that equals the default from no value at all.
  o.secondsGiven = cli.count("--seconds") > 0;
  // Screenshots go in before dumps, each kind in command-line order and not by time: a dump at 5
  // and a screenshot at 9 are stored as 9, then 5.
  for (const auto& [at, file] : screenshots) o.captures.push_back({Capture::Kind::Screenshot, at, file});
  for (const auto& [at, file] : dumps) o.captures.push_back({Capture::Kind::Dump, at, file});

  if (prefs->parsed())
    return runPrefsCommand(o.prefs.empty() ? defaultPrefsPath() : o.prefs, prefsWords, std::cout, std::cerr,
                           prefsOptions);

  try {
    Session session(o);
    // Any code but kOk ends the run here, so play only starts on a prepared session.
    if (int code = session.prepare(std::cerr); code != Session::kOk) return code;
    return session.play(std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "velmora: stopped by an error: " << e.what() << "\n";
    return Session::kRuntimeFailure;
  }
}
