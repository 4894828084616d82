/*
 * Turns preference values into readable text, and arrays into bytes and back. Each number in the
 * byte form is four bytes, lowest first, whatever the machine's own order. The decoders return
 * nullopt when the bytes do not divide into whole items, and an empty array for no bytes.
 */
#include "platform/prefs/PrefValue.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace velmora {

namespace {

// The order must follow PrefType: prefTypeName indexes by the enum's value and prefTypeFromName
// casts the index back.
constexpr std::array<std::string_view, 5> kTypeNames = {"int", "float", "text", "int[]", "text[]"};

void appendInt(std::string& out, std::int32_t v) {
  // The longest value, -2147483648, takes 11 characters. to_chars writes no terminator, so the end
  // pointer gives the length.
  char buf[16];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

void appendFloat(std::string& out, float v) {
  if (std::isnan(v)) {
    out += "nan";
    return;
  }
  if (std::isinf(v)) {
    out += v < 0 ? "-inf" : "inf";
    return;
  }
  char buf[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float, in
  // any locale: 0.1f becomes 0.1.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

void appendJsonString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : s) {
    auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (u < 0x20) {
          out += "\\u00";
          out += kHex[u >> 4];
          out += kHex[u & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void putU32(std::vector<unsigned char>& out, std::uint32_t v) {
  // 0x01020304 goes out as 04 03 02 01; getU32 reads the same order.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::uint32_t getU32(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

}  // namespace

std::string_view prefTypeName(PrefType type) { return kTypeNames[static_cast<size_t>(type)]; }

std::optional<PrefType> prefTypeFromName(std::string_view name) {
  for (size_t i = 0; i < kTypeNames.size(); ++i)
    if (kTypeNames[i] == name) return static_cast<PrefType>(i);
  return std::nullopt;
}

std::string prefValueToText(const PrefValue& value) {
  std::string out;
  switch (prefTypeOf(value)) {
    case PrefType::Int:
      appendInt(out, std::get<std::int32_t>(value));
      break;
    case PrefType::Float:
      appendFloat(out, std::get<float>(value));
      break;
    case PrefType::Text:
      // A single text is given as it is; only texts inside an array are quoted and escaped, so a
      // comma in one cannot look like a separator.
      out = std::get<std::string>(value);
      break;
    case PrefType::IntArray: {
      out += '[';
      const auto& a = std::get<std::vector<std::int32_t>>(value);
      for (size_t i = 0; i < a.size(); ++i) {
        if (i) out += ", ";
        appendInt(out, a[i]);
      }
      out += ']';
      break;
    }
    case PrefType::TextArray: {
      out += '[';
      const auto& a = std::get<std::vector<std::string>>(value);
      for (size_t i = 0; i < a.size(); ++i) {
        if (i) out += ", ";
        appendJsonString(out, a[i]);
      }
      out += ']';
      break;
    }
  }
  return out;
}

void encodeIntArray(std::span<const std::int32_t> values, std::vector<unsigned char>& out) {
  out.clear();
  out.reserve(values.size() * 4);
  for (std::int32_t v : values) putU32(out, static_cast<std::uint32_t>(v));
}

void encodeTextArray(std::span<const std::string> values, std::vector<unsigned char>& out) {
  out.clear();
  for (const std::string& s : values) {
    // The length goes first, so a text may hold any byte, zero included: "ab" is 02 00 00 00 61
    // 62, and an empty text is just four zero bytes.
    putU32(out, static_cast<std::uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
}

std::optional<std::vector<std::int32_t>> decodeIntArray(std::span<const unsigned char> bytes) {
  if (bytes.size() % 4 != 0) return std::nullopt;
  std::vector<std::int32_t> out;
  out.reserve(bytes.size() / 4);
  for (size_t i = 0; i < bytes.size(); i += 4) out.push_back(static_cast<std::int32_t>(getU32(&bytes[i])));
  return out;
}

std::optional<std::vector<std::string>> decodeTextArray(std::span<const unsigned char> bytes) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < bytes.size()) {
    if (bytes.size() - i < 4) return std::nullopt;
    std::uint32_t len = getU32(&bytes[i]);
    i += 4;
    // Compared with the bytes left, not as i + len against the size, so a huge length cannot wrap
    // round and pass.
    if (bytes.size() - i < len) return std::nullopt;
    out.emplace_back(reinterpret_cast<const char*>(bytes.data() + i), len);
    i += len;
  }
  return out;
}

}  // namespace velmora
