// A scenario script, as a person or a hostile file could write it: parsing either fails
// with a message naming the line or gives commands that every check held for, and the
// timeline over them ends.
#include "app/ScenarioScript.h"
#include "app/ScriptTimeline.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using velmora::cli::ScenarioScript;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto script = ScenarioScript::parse(text, "fuzz.txt", &error);
  if (!script) {
    if (error.rfind("fuzz.txt:", 0) != 0) std::abort();
    return 0;
  }
  for (const auto& c : script->commands) {
    if (!std::isfinite(c.at) || c.at < 0 || c.at > 1e6 || !std::isfinite(c.x) || !std::isfinite(c.y)) std::abort();
    if (c.isWait() && !(c.timeout > 0 && c.timeout <= 1e6)) std::abort();
  }
  // Every line runs by the time the last possible one is due, waits timing out.
  velmora::cli::ScriptTimeline timeline(script->commands);
  const auto never = [](const velmora::cli::ScriptCommand&) { return false; };
  double now = 0;
  for (int step = 0; step < 64 && !timeline.finished(); ++step, now += 1e6) {
    while (timeline.next(now, never)) {
    }
  }
  if (script->commands.size() <= 64 && !timeline.finished()) std::abort();
  return 0;
}
