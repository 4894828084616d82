/*
 * Small helpers that turn values into short text for the log and trace.
 */
#include "platform/services/ServiceText.h"

#include <algorithm>

namespace velmora {

// "abcdefgh" becomes "abcd...(8 chars)".
std::string maskedSetting(std::string_view value) {
  if (value.empty()) return "(empty)";
  constexpr size_t kShown = 4;
  std::string out(value.substr(0, std::min(kShown, value.size())));
  out += "...(" + std::to_string(value.size()) + " chars)";
  return out;
}

std::string describeBytes(const std::vector<std::uint8_t>& bytes) {
  // Printable means ASCII 0x20 to 0x7e, so one newline or accented letter turns the whole text
  // into a count; no bytes at all give an empty text.
  const bool printable = std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b >= 0x20 && b < 0x7f; });
  if (printable) return std::string(bytes.begin(), bytes.end());
  return std::to_string(bytes.size()) + " bytes";
}

std::string joinTexts(const std::vector<std::string>& texts, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) out += separator;
    out += texts[i];
  }
  return out;
}

}  // namespace velmora
