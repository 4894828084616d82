/*
 * Builds request descriptions from an address: a factory starts from the default values and sets
 * only what differs, and nothing here sends a request.
 */
#include "platform/net/WebRequest.h"

#include <utility>

namespace velmora {

std::string_view webMethodName(WebMethod method) { return method == WebMethod::Post ? "POST" : "GET"; }

WebRequest WebRequest::getText(std::string url) {
  WebRequest r;
  r.url = std::move(url);
  return r;
}

WebRequest WebRequest::getOwnFile(std::string url) {
  WebRequest r = getText(std::move(url));
  r.allowFile = true;
  return r;
}

std::string WebRequest::shownUrl() const {
  if (!privateQuery) return url;
  // With a private query, "host/a?m=1" is shown as "host/a?(withheld)": all from the first '?' on
  // is cut. An address without '?' is shown whole.
  const size_t query = url.find('?');
  return query == std::string::npos ? url : url.substr(0, query) + "?(withheld)";
}

WebRequest WebRequest::getImage(std::string url) {
  WebRequest r;
  r.url = std::move(url);
  r.image = true;
  return r;
}

WebRequest WebRequest::postForm(std::string url, std::string formBody) {
  WebRequest r;
  r.method = WebMethod::Post;
  r.url = std::move(url);
  r.formBody = std::move(formBody);
  return r;
}

}  // namespace velmora
