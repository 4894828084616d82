/*
 * Sends a log line to two independent outputs, the console logger on stderr and the trace. The
 * level set here filters the console alone; an enabled trace takes lines of every level from Trace
 * to Error. The wants test lets callers skip formatting, and write then decides again for each
 * output.
 */
#include "platform/engine/base/Log.h"

#include "platform/engine/base/Trace.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace velmora {

namespace {
spdlog::level::level_enum toSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Trace:
      return spdlog::level::trace;
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warn:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::Off:
      break;
  }
  return spdlog::level::off;
}

const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Trace:
      return "trace";
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warn:
      return "warn";
    case LogLevel::Error:
      return "error";
    case LogLevel::Off:
      break;
  }
  return "off";
}
}  // namespace

Log::Log(Trace& trace) : trace_(trace) {
  console_ = std::make_shared<spdlog::logger>("velmora", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  console_->set_pattern("[%l] %v");
  // Matches the initial level_ of Off; both are changed together in setLevel.
  console_->set_level(spdlog::level::off);
}

Log::~Log() = default;

void Log::setLevel(LogLevel level) {
  level_ = level;
  console_->set_level(toSpd(level));
}

bool Log::wants(LogLevel level) const {
  // Off is the highest enumerator, so without this test it would pass the comparison below.
  if (level == LogLevel::Off) return false;
  return trace_.enabled() || (level_ != LogLevel::Off && level >= level_);
}

void Log::write(LogLevel level, std::string_view text) {
  // wants may have been true for the trace alone, so the level is tested again. The text goes in
  // as an argument, so braces in it are not read as format fields.
  if (level_ != LogLevel::Off && level >= level_) console_->log(toSpd(level), "{}", text);
  if (trace_.enabled()) trace_.emit("log", Json{{"level", levelName(level)}, {"text", text}});
}

// Matching is exact and case-sensitive. An unknown name and "off" both return Off; only ok tells
// them apart.
LogLevel Log::parseLevel(std::string_view name, bool* ok) {
  static constexpr std::pair<std::string_view, LogLevel> kNames[] = {
      {"trace", LogLevel::Trace}, {"debug", LogLevel::Debug}, {"info", LogLevel::Info},
      {"warn", LogLevel::Warn},   {"error", LogLevel::Error}, {"off", LogLevel::Off}};
  for (auto [n, l] : kNames)
    if (n == name) {
      if (ok) *ok = true;
      return l;
    }
  if (ok) *ok = false;
  return LogLevel::Off;
}

}  // namespace velmora
