#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmora {

// The five kinds of entry. The order is the order of the alternatives in PrefValue, so
// a value's type is its variant index.
enum class PrefType : std::uint8_t { Int, Float, Text, IntArray, TextArray };

using PrefValue = std::variant<std::int32_t, float, std::string, std::vector<std::int32_t>, std::vector<std::string>>;

// "int", "float", "text", "int[]", "text[]": the names the trace, `prefs list` and the
// type column of the store file use.
std::string_view prefTypeName(PrefType type);
inline std::string_view prefTypeName(const PrefValue& value) {
  return prefTypeName(static_cast<PrefType>(value.index()));
}
std::optional<PrefType> prefTypeFromName(std::string_view name);
inline PrefType prefTypeOf(const PrefValue& value) { return static_cast<PrefType>(value.index()); }

// A value as a person reads it: an int in decimal, a float in its shortest exact form
// ("nan", "inf" and "-inf" included), a text as it stands, and an array in JSON form
// ([1, 2] or ["a", "b"], texts with JSON escapes).
std::string prefValueToText(const PrefValue& value);

// The store file keeps an array in one BLOB, little-endian whatever the machine:
//   int[]  : 4 bytes per element, two's complement;
//   text[] : per element, its byte length as 4 bytes, then its bytes (no terminator).
// An empty array is an empty blob. Exact for every value, NULs and invalid UTF-8
// included, and nothing to escape.
void encodeIntArray(std::span<const std::int32_t> values, std::vector<unsigned char>& out);
void encodeTextArray(std::span<const std::string> values, std::vector<unsigned char>& out);
// Empty optional when the bytes are not a well-formed encoding.
std::optional<std::vector<std::int32_t>> decodeIntArray(std::span<const unsigned char> bytes);
std::optional<std::vector<std::string>> decodeTextArray(std::span<const unsigned char> bytes);

}  // namespace velmora
