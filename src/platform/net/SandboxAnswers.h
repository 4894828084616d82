#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace velmora {

// One prepared answer of the sandbox table.
struct SandboxAnswer {
  enum class Kind { Body, File, Error };
  Kind kind = Kind::Body;
  std::string body;            // Body
  int status = 200;            // Body and File
  std::filesystem::path path;  // File: read when the answer is delivered
  std::string error;           // Error
  double delay = 0;            // game seconds before the answer arrives
};

// Answers keyed by the exact address string the game requests: no normalisation, so
// "http://a/x?b=1&c=2" and "http://a/x?c=2&b=1" are two addresses, as are a trailing
// slash and none. An address keeps its answer for every request until it is replaced
// or removed, whatever the method.
class SandboxAnswers {
 public:
  void set(std::string url, SandboxAnswer answer);
  bool remove(std::string_view url);
  void clear() { answers_.clear(); }
  const SandboxAnswer* find(std::string_view url) const;
  std::size_t size() const { return answers_.size(); }

 private:
  std::map<std::string, SandboxAnswer, std::less<>> answers_;
};

}  // namespace velmora
