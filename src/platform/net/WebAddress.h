#pragma once

#include <string>
#include <string_view>

namespace velmora {

enum class AddressKind { Web, File, Unsupported, Malformed };

// Sorts an address by libcurl's own parser, the same one that will fetch it, so that
// what is checked here is what would be requested. Web means http or https with a host;
// spaces, control characters and a missing scheme make an address malformed.
struct AddressCheck {
  AddressKind kind = AddressKind::Malformed;
  std::string scheme;  // lower case, when one could be read
};

AddressCheck checkAddress(std::string_view url);

}  // namespace velmora
