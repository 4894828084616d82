/*
 * Classifies an address by letting libcurl parse it and then reading back its scheme and, for http
 * and https, its host. The result starts as Malformed, so each early return reports that without
 * setting it.
 */
#include "platform/net/WebAddress.h"

#include <curl/curl.h>

#include <memory>

namespace velmora {

namespace {
struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct TextDeleter {
  void operator()(char* p) const { curl_free(p); }
};
}  // namespace

AddressCheck checkAddress(std::string_view url) {
  AddressCheck out;
  // A NUL inside would cut the address short for libcurl but not for the answer table.
  if (url.empty() || url.find('\0') != std::string_view::npos) return out;
  std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
  if (!handle) return out;
  // libcurl needs a terminated string, which a string_view does not promise.
  const std::string text(url);
  // The flag lets libcurl accept schemes it cannot fetch, so that they reach the last branch as
  // Unsupported instead of failing here as Malformed.
  if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return out;
  char* raw = nullptr;
  if (curl_url_get(handle.get(), CURLUPART_SCHEME, &raw, 0) != CURLUE_OK || !raw) return out;
  std::unique_ptr<char, TextDeleter> scheme(raw);
  out.scheme = scheme.get();
  if (out.scheme == "file") {
    out.kind = AddressKind::File;
  } else if (out.scheme == "http" || out.scheme == "https") {
    char* host = nullptr;
    const bool hasHost = curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host;
    curl_free(host);
    out.kind = hasHost ? AddressKind::Web : AddressKind::Malformed;
  } else {
    out.kind = AddressKind::Unsupported;
  }
  return out;
}

}  // namespace velmora
