#pragma once

#include <fmt/format.h>

#include <memory>
#include <string_view>

namespace spdlog {
class logger;
}

namespace velmora {

class Trace;

enum class LogLevel { Trace, Debug, Info, Warn, Error, Off };

// The diagnostic log. Lines go to the console at or above the chosen level (quiet by
// default) and to the trace as "log" events while the trace is on. Formatting happens
// only when a line goes somewhere, so a per-frame log line costs nothing when quiet.
class Log {
 public:
  explicit Log(Trace& trace);
  ~Log();

  void setLevel(LogLevel level);
  LogLevel level() const { return level_; }
  bool wants(LogLevel level) const;

  void write(LogLevel level, std::string_view text);

  template <class... A>
  void debug(fmt::format_string<A...> f, A&&... a) {
    emitf(LogLevel::Debug, f, std::forward<A>(a)...);
  }
  template <class... A>
  void info(fmt::format_string<A...> f, A&&... a) {
    emitf(LogLevel::Info, f, std::forward<A>(a)...);
  }
  template <class... A>
  void warn(fmt::format_string<A...> f, A&&... a) {
    emitf(LogLevel::Warn, f, std::forward<A>(a)...);
  }
  template <class... A>
  void error(fmt::format_string<A...> f, A&&... a) {
    emitf(LogLevel::Error, f, std::forward<A>(a)...);
  }

  static LogLevel parseLevel(std::string_view name, bool* ok = nullptr);

 private:
  template <class... A>
  void emitf(LogLevel level, fmt::format_string<A...> f, A&&... a) {
    if (!wants(level)) return;
    write(level, fmt::format(f, std::forward<A>(a)...));
  }

  Trace& trace_;
  LogLevel level_ = LogLevel::Off;
  std::shared_ptr<spdlog::logger> console_;
};

}  // namespace velmora
