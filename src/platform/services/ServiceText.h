#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A deployment value as it may appear in the log and the trace: its first four
// characters and its length, never the whole value.
std::string maskedSetting(std::string_view value);

// Saved-game bytes for the trace: the text itself when it is printable, else a count.
std::string describeBytes(const std::vector<std::uint8_t>& bytes);

std::string joinTexts(const std::vector<std::string>& texts, std::string_view separator);

}  // namespace velmora
