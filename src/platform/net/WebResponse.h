#pragma once

#include "platform/engine/objects/Resources.h"
#include "platform/net/WebRequest.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// Why a request failed, for code (and tests) that react to the kind rather than the text.
enum class WebError {
  None,
  BadAddress,  // not an http, https or file address, or a file address where none is allowed
  Offline,     // the device has no network
  NoAnswer,    // sandbox only, and the answer table has nothing for the address
  Connect,     // host unknown or connection refused
  Timeout,
  Redirect,    // too many redirects, or one to an address that is not allowed
  Protocol,    // the answer is not well-formed HTTP (a garbled status line, a NUL byte in a header)
  HttpStatus,  // the server answered with a status outside 200-299
  TooLarge,    // the body exceeded WebSettings::maxBodyBytes
  File,        // a local file could not be read
  Decode,      // an image request whose body is not an image
  Cancelled,
  Transport,  // anything else on the way (TLS, protocol, a sandbox error answer)
};

std::string_view webErrorName(WebError error);

struct WebResponse {
  WebRequestId id;
  std::string url;
  bool ok = false;
  int status = 0;  // the HTTP status; 0 when no HTTP answer came (failures, file addresses)
  WebError errorKind = WebError::None;
  std::string error;                       // empty when ok
  std::string body;                        // as received, also for error statuses
  std::shared_ptr<const Texture> texture;  // image requests that decoded

  std::string_view text() const { return body; }
  std::span<const std::uint8_t> bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
  }
};

}  // namespace velmora
