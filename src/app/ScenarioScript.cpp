/*
 * Turns the text of a scenario script into a list of checked commands, or into one message about
 * the first bad line. parse() goes line by line: it takes the timing and the command word off the
 * front, finds the word in the table of shapes, cuts the rest into arguments and has check()
 * convert them into the command's typed fields. A command joins the list only after its arguments
 * have passed, and ScriptPlayer relies on this when it indexes the arguments or looks up a key.
 * load() reads a file and hands its text to parse().
 */
#include "app/ScenarioScript.h"

#include "app/PrefsText.h"
#include "platform/engine/Input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace velmora::cli {

// A quote opens a quoted word only where a word begins; further in it is an ordinary character, so
// ab"c d" gives the two words ab"c and d". A quoted word ends at its closing quote even with no
// blank after it, so "a"b gives a and b.
bool splitWords(std::string_view line, std::vector<std::string>& words) {
  // parse() passes the same vector for line after line, so the words of the line before must go
  // first.
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // Blanks at the end of the line lead here; without this check the next test would read past
    // the end.
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        // Within quotes a backslash takes the next character as it stands, so "a\"b" gives a"b. As
        // the last character of the line it is kept itself, and the word is then reported as
        // unclosed. Outside quotes it means nothing special.
        if (c == '\\' && i < line.size()) {
          word += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          word += c;
        }
      }
      if (!closed) return false;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return true;
}

namespace {

// A finite number, written out in full.
bool toNumber(const std::string& s, double& out) {
  // from_chars ignores the locale and stops at the first character that does not fit, so comparing
  // p with the end is what refuses "1.5s". It also reads "inf" and "nan", hence the test for a
  // finite value. After a failure `out` may have been written all the same.
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && std::isfinite(out);
}

// The same, within what a float holds: a point, a tilt or a stored float.
bool toFloat(const std::string& s, float& out) {
  double d = 0;
  // The range is tested before the cast, because converting a double that lies outside the float
  // range is undefined. 1e39 is refused here, though it is a fine double.
  if (!toNumber(s, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// Seconds in a script: from 0 to a million (eleven days of play).
constexpr double kMaxSeconds = 1e6;

// What is known of a command from its first word alone; `usage` is the text shown when the number
// of arguments lies outside minArgs to maxArgs.
struct Shape {
  ScriptCommand::Kind kind;
  size_t minArgs;
  size_t maxArgs;
  const char* usage;
};

// AdsReward and WaitBoard have no row of their own: the words "ads" and "wait" start out as
// AdsFill and WaitScene, and check() changes the kind once it has seen the first argument. Words
// are matched exactly, capitals included.
const std::map<std::string, Shape, std::less<>>& shapes() {
  using K = ScriptCommand::Kind;
  static const std::map<std::string, Shape, std::less<>> s = {
      {"tap", {K::Tap, 2, 2, "tap X Y"}},
      {"down", {K::Down, 2, 2, "down X Y"}},
      {"move", {K::Move, 2, 2, "move X Y"}},
      {"up", {K::Up, 2, 2, "up X Y"}},
      {"swipe", {K::Swipe, 1, 1, "swipe left|right|up|down"}},
      {"tap-gui", {K::TapGui, 1, 1, "tap-gui NAME"}},
      {"tap-object", {K::TapObject, 1, 1, "tap-object NAME"}},
      {"tilt", {K::Tilt, 1, 1, "tilt X"}},
      {"key", {K::Key, 2, 2, "key NAME down|up"}},
      {"back", {K::Back, 0, 0, "back"}},
      {"ads", {K::AdsFill, 2, 2, "ads fill on|off, or ads reward earn|skip"}},
      {"billing", {K::BillingNext, 2, 2, "billing next ok|fail"}},
      {"plugin", {K::Plugin, 2, 2, "plugin METHOD REPLY (REPLY null for no answer)"}},
      {"installed", {K::Installed, 1, 1, "installed PACKAGE"}},
      {"network", {K::Network, 1, 1, "network on|off"}},
      {"serve", {K::Serve, 2, 2, "serve URL FILE|error"}},
      {"push", {K::PushOpen, 1, 2, "push open|front JSON, or push again"}},
      {"answer", {K::Answer, 3, 3, "answer OBJECT METHOD TEXT"}},
      {"social", {K::SocialLogin, 2, 2, "social login in|out"}},
      {"pref", {K::Pref, 3, 3, "pref KEY int|float|text VALUE"}},
      {"screenshot", {K::Screenshot, 1, 1, "screenshot FILE.png"}},
      {"dump", {K::Dump, 1, 1, "dump FILE"}},
      {"quit", {K::Quit, 0, 0, "quit"}},
      {"wait", {K::WaitScene, 2, 3, "wait scene|board NAME [TIMEOUT]"}},
  };
  return s;
}

// Checks the arguments of one command and fills its parsed fields; returns an error text.
std::string check(ScriptCommand& c) {
  using K = ScriptCommand::Kind;
  // Indexes the arguments without a bounds check, which holds because parse() compares their
  // number with the shape before it calls check().
  auto oneOf = [&](size_t i, std::initializer_list<std::string_view> options) {
    return std::find(options.begin(), options.end(), c.args[i]) != options.end();
  };
  switch (c.kind) {
    case K::Tap:
    case K::Down:
    case K::Move:
    case K::Up:
      // Only the float range is checked. The screen's size is not known while parsing, so negative
      // points and points beyond the screen pass.
      if (!toFloat(c.args[0], c.x) || !toFloat(c.args[1], c.y)) return "X and Y must be numbers (pixels)";
      return {};
    case K::Swipe:
      return oneOf(0, {"left", "right", "up", "down"}) ? std::string{}
                                                       : "the direction must be left, right, up or down";
    case K::Tilt:
      if (!toFloat(c.args[0], c.x)) return "the tilt must be a number";
      return {};
    case K::Key:
      // The player dereferences the result of keyFromName for this word without testing it, so an
      // unknown key has to stop here.
      if (!keyFromName(c.args[0])) return "unknown key '" + c.args[0] + "'";
      if (!oneOf(1, {"down", "up"})) return "a key goes down or up";
      c.on = c.args[1] == "down";
      return {};
    case K::AdsFill:
      if (c.args[0] == "fill" && oneOf(1, {"on", "off"})) {
        c.on = c.args[1] == "on";
        return {};
      }
      if (c.args[0] == "reward" && oneOf(1, {"earn", "skip"})) {
        // "ads reward skip" thus leaves as AdsReward with `on` false, while "ads fill off" stays
        // AdsFill with `on` false.
        c.kind = K::AdsReward;
        c.on = c.args[1] == "earn";
        return {};
      }
      return "expected ads fill on|off, or ads reward earn|skip";
    case K::BillingNext:
      if (c.args[0] != "next" || !oneOf(1, {"ok", "fail"})) return "expected billing next ok|fail";
      c.on = c.args[1] == "ok";
      return {};
    case K::Network:
      if (!oneOf(0, {"on", "off"})) return "expected network on|off";
      c.on = c.args[0] == "on";
      return {};
    case K::SocialLogin:
      if (c.args[0] != "login" || !oneOf(1, {"in", "out"})) return "expected social login in|out";
      c.on = c.args[1] == "in";
      return {};
    case K::PushOpen:
      // The shape allows one or two arguments because both forms share a row, so each form checks
      // its own count here. Whether the data is a JSON object shows only when the command runs.
      if (c.args[0] == "again") return c.args.size() == 1 ? std::string{} : "push again takes nothing more";
      if (!oneOf(0, {"open", "front"}) || c.args.size() != 2) return "expected push open|front JSON, or push again";
      c.on = c.args[0] == "front";
      return {};
    case K::Pref:
      if (std::string why = keyProblem(c.args[0]); !why.empty()) return why;
      if (!oneOf(1, {"int", "float", "text"})) return "the type must be int, float or text";
      if (c.args[1] == "int") {
        auto [p, ec] = std::from_chars(c.args[2].data(), c.args[2].data() + c.args[2].size(), c.number);
        // A value too large for an int sets ec, and leftover characters leave p short of the end,
        // so 2147483648 and 12x are both refused.
        if (ec != std::errc() || p != c.args[2].data() + c.args[2].size()) return "not a 32-bit integer: " + c.args[2];
        c.prefType = ScriptCommand::PrefType::Int;
      } else if (c.args[1] == "float") {
        if (!toFloat(c.args[2], c.x)) return "not a number within the float range: " + c.args[2];
        c.prefType = ScriptCommand::PrefType::Float;
      }
      // Text needs no branch: prefType starts as Text, and the value is later read from the third
      // argument.
      return {};
    case K::WaitScene:
      if (!oneOf(0, {"scene", "board"})) return "expected wait scene NAME or wait board NAME";
      if (c.args[0] == "board") c.kind = K::WaitBoard;
      // toNumber has to come first, as it fills the timeout that the two comparisons read. With
      // only two arguments the default of 60 seconds stays.
      if (c.args.size() == 3 && (!toNumber(c.args[2], c.timeout) || c.timeout <= 0 || c.timeout > kMaxSeconds))
        return "the timeout must be seconds, more than 0 and at most 1000000";
      return {};
    case K::Screenshot:
    case K::Dump:
      return c.args[0].empty() ? "the file name is empty" : std::string{};
    // For the remaining commands the number of arguments is the whole check; names of objects and
    // textures are looked up when the command runs.
    default:
      return {};
  }
}

}  // namespace

// It is all or nothing: a bad line also drops the commands parsed before it. A text with only
// blank lines and comments gives a script without commands.
std::optional<ScenarioScript> ScenarioScript::parse(std::string_view text, const std::string& fileName,
                                                    std::string* error) {
  ScenarioScript script;
  script.file = fileName;
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNo = 0;
  std::vector<std::string> words;
  // Returns nullopt so that a failed check can report and leave in one statement. The line number
  // counts blank and comment lines too, so it matches what an editor shows.
  auto fail = [&](const std::string& what) {
    if (error) *error = fileName + ":" + std::to_string(lineNo) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // getline removes only the newline. The carriage return of a Windows line end would otherwise
    // stick to the last argument, and "on" would no longer match.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string_view view = line;
    const size_t first = view.find_first_not_of(" \t");
    // A # starts a comment only as the first character that is not blank; later in a line it
    // belongs to an argument.
    if (first == std::string_view::npos || view[first] == '#') continue;
    // The timing and the command word are plain words; `push open|front JSON` takes the
    // rest of the line as it stands, every other command splits it into words.
    std::string_view rest = view.substr(first);
    // Cuts the first word off `rest` and the blanks after it, so `rest` then starts at the next
    // word or is empty. From "at 2.5 tap 10 20" three calls give at, 2.5 and tap, and leave "10
    // 20". With nothing left it gives an empty word.
    auto takeWord = [&rest] {
      const size_t end = rest.find_first_of(" \t");
      std::string word(rest.substr(0, end));
      rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
      const size_t next = rest.find_first_not_of(" \t");
      rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next);
      return word;
    };
    constexpr const char* kForms =
        "expected: at SECONDS COMMAND ARGS..., +SECONDS COMMAND ARGS... or wait scene|board NAME [TIMEOUT]";
    ScriptCommand c;
    c.line = lineNo;
    std::string timeWord;
    std::string command;
    const std::string lead = takeWord();
    if (lead == "at") {
      timeWord = takeWord();
      command = takeWord();
    } else if (lead.starts_with('+')) {
      // The number must follow the plus directly: "+ 5 tap 1 2" leaves the time empty and is
      // refused below.
      timeWord = lead.substr(1);
      c.relative = true;
      command = takeWord();
    } else if (lead == "wait") {
      // A wait of its own begins once the line before has run.
      timeWord = "0";
      c.relative = true;
      command = lead;
    } else {
      return fail(kForms);
    }
    if (timeWord.empty() || command.empty()) return fail(kForms);
    if (!toNumber(timeWord, c.at) || c.at < 0 || c.at > kMaxSeconds)
      return fail("the time must be a number of seconds, from 0 to 1000000");
    auto shape = shapes().find(command);
    if (shape == shapes().end()) return fail("unknown command '" + command + "'");
    c.kind = shape->second.kind;
    c.name = command;
    if (c.kind == ScriptCommand::Kind::PushOpen) {
      const size_t end = rest.find_first_of(" \t");
      const std::string verb(rest.substr(0, end));
      std::string json = end == std::string_view::npos ? std::string{} : std::string(rest.substr(end));
      // With nothing but blanks, find_first_not_of gives npos, which min cuts down to the length,
      // so everything is erased. That way "push again" with trailing blanks still counts as one
      // argument.
      json.erase(0, std::min(json.size(), json.find_first_not_of(" \t")));
      c.args = {verb};
      if (!json.empty()) c.args.push_back(json);
    } else {
      if (!splitWords(rest, words)) return fail("a quote is not closed");
      c.args = words;
    }
    if (c.args.size() < shape->second.minArgs || c.args.size() > shape->second.maxArgs)
      return fail(std::string("usage: ") + shape->second.usage);
    if (std::string why = check(c); !why.empty()) return fail(why);
    script.commands.push_back(std::move(c));
  }
  return script;
}

std::optional<ScenarioScript> ScenarioScript::load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = file.string() + ": cannot read the script";
    return std::nullopt;
  }
  std::ostringstream ss;
  // An empty file inserts nothing and sets the stream's fail bit, but str() still returns the
  // empty text, which parses into a script without commands.
  ss << in.rdbuf();
  return parse(ss.str(), file.string(), error);
}

}  // namespace velmora::cli
