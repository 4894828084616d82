/*
 * Encodes and decodes query text byte by byte, without regard to character sets. percentEncode()
 * and both buildQuery() forms share appendEncoded(), so single values and whole queries follow the
 * same rules.
 */
#include "platform/net/PercentEncoding.h"

namespace velmora {

namespace {
bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

void appendEncoded(std::string& out, std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char ch : value) {
    // As a signed char, a byte such as 0xE9 would be negative and index outside kHex; unsigned, it
    // gives 14 and 9, written "%E9".
    const auto c = static_cast<unsigned char>(ch);
    if (unreserved(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
}
}  // namespace

std::string percentEncode(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  appendEncoded(out, value);
  return out;
}

std::string percentDecode(std::string_view value) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < value.size() && hex(value[i + 1]) >= 0 && hex(value[i + 2]) >= 0) {
      // "%41" gives 4 * 16 + 1 = 65, an "A". Decoded bytes are not scanned again, so "%2541"
      // becomes "%41" and stops there.
      out += static_cast<char>(hex(value[i + 1]) * 16 + hex(value[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string buildQuery(std::span<const QueryParam> params) {
  std::string out;
  for (const QueryParam& p : params) {
    // Even a parameter with an empty name has added "=", so `out` is empty only before the first
    // one.
    if (!out.empty()) out += '&';
    appendEncoded(out, p.name);
    out += '=';
    appendEncoded(out, p.value);
  }
  return out;
}

std::string buildQuery(std::initializer_list<QueryParam> params) {
  return buildQuery(std::span<const QueryParam>(params.begin(), params.size()));
}

}  // namespace velmora
