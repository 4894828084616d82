/*
 * Turns the kind of a request's failure into a short fixed text; the views point at string
 * literals, so they stay valid for the whole run.
 */
#include "platform/net/WebResponse.h"

namespace velmora {

std::string_view webErrorName(WebError error) {
  switch (error) {
    case WebError::None:
      return "none";
    case WebError::BadAddress:
      return "bad address";
    case WebError::Offline:
      return "offline";
    case WebError::NoAnswer:
      return "no answer";
    case WebError::Connect:
      return "connect";
    case WebError::Timeout:
      return "timeout";
    case WebError::Redirect:
      return "redirect";
    case WebError::Protocol:
      return "protocol";
    case WebError::HttpStatus:
      return "http status";
    case WebError::TooLarge:
      return "too large";
    case WebError::File:
      return "file";
    case WebError::Decode:
      return "decode";
    case WebError::Cancelled:
      return "cancelled";
    case WebError::Transport:
      return "transport";
  }
  // Reached only by a value that is no enumerator, such as a cast integer. Without a default case,
  // compilers can warn about an enumerator left out above.
  return "unknown";
}

}  // namespace velmora
