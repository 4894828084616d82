/*
 * Checks keys and escapes listing text byte by byte, both through one test for control characters,
 * so UTF-8 passes through unchanged.
 */
#include "app/PrefsText.h"

namespace velmora::cli {

namespace {
// Unsigned matters: as a negative char, a UTF-8 byte such as 0xC3 would fall below 0x20 and count
// as control.
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }
}  // namespace

std::string keyProblem(std::string_view key) {
  if (key.empty()) return "the key is empty";
  for (char c : key)
    if (isControl(static_cast<unsigned char>(c)))
      return "the key '" + escapeForListing(key) + "' holds a control character";
  return {};
}

std::string escapeForListing(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      // Doubled so a literal backslash followed by n stays distinct from an escaped newline.
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (isControl(u)) {
          out += "\\x";
          // High nibble first, two digits each time: 0x1B becomes \x1b.
          out += kHex[u >> 4];
          out += kHex[u & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out;
}

}  // namespace velmora::cli
