#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

enum class WebMethod { Get, Post };

std::string_view webMethodName(WebMethod method);

// Identifies one request for progress() and cancel().
struct WebRequestId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const WebRequestId&) const = default;
};

// What to ask for. Build one with the factories; the fields stay open for the odd case.
struct WebRequest {
  WebMethod method = WebMethod::Get;
  std::string url;
  std::string formBody;  // POST only, sent as application/x-www-form-urlencoded
  bool image = false;    // decode the answer into an rgba texture
  // Addresses taken from a downloaded document should set this to false, so that a
  // document can never make the game read a local file.
  bool allowFile = true;

  static WebRequest getText(std::string url);
  static WebRequest getImage(std::string url);
  static WebRequest postForm(std::string url, std::string formBody);
};

}  // namespace velmora
