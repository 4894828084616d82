// An array entry's bytes as the store file holds them, whatever a damaged or foreign
// file holds: decoding refuses or gives a value whose encoding is those same bytes.
#include "platform/prefs/PrefValue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const unsigned char> bytes(data, size);
  std::vector<unsigned char> again;
  if (auto ints = velmora::decodeIntArray(bytes)) {
    velmora::encodeIntArray(*ints, again);
    if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) std::abort();
    (void)velmora::prefValueToText(velmora::PrefValue(std::move(*ints)));
  }
  if (auto texts = velmora::decodeTextArray(bytes)) {
    velmora::encodeTextArray(*texts, again);
    if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) std::abort();
    (void)velmora::prefValueToText(velmora::PrefValue(std::move(*texts)));
  }
  if (auto type = velmora::prefTypeFromName(std::string_view(reinterpret_cast<const char*>(data), size)))
    if (velmora::prefTypeName(*type).size() != size) std::abort();
  return 0;
}
