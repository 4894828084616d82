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
  // Local files are read only for a caller that asks for it, for an address of its own
  // (one from the deployment settings); an address taken from a downloaded document never
  // gets this, so no document can make the game read a local file.
  bool allowFile = false;
  // The query carries something private (a player's e-mail address): the trace and the
  // log show the address without it.
  bool privateQuery = false;

  static WebRequest getText(std::string url);
  // A text from an address of the caller's own, which may be a local file.
  static WebRequest getOwnFile(std::string url);
  static WebRequest getImage(std::string url);
  static WebRequest postForm(std::string url, std::string formBody);

  // The address as the trace and the log show it.
  std::string shownUrl() const;
};

}  // namespace velmora
