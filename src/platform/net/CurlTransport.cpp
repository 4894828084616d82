/*
 * Runs HTTP and file transfers through libcurl, either side by side in a multi handle or one at a
 * time on the calling thread. Both ways use configure, which makes the easy handle and gives
 * libcurl pointers into the CurlTransfer, so that object must stay in place until it is released.
 * Shared transfers go through start, then perform until done is set, then collect, which fills the
 * WebResponse and frees the handle; runBlocking replaces the first two steps. The receive
 * callbacks flag why they stopped a transfer, and collect turns those flags into errors.
 */
#include "platform/net/CurlTransport.h"

#include <cstring>
#include <mutex>
#include <stdexcept>

namespace velmora {

namespace {
// libcurl's global state is shared by every client of the process; the last one out
// cleans it up.
std::mutex libraryMutex;
int libraryUsers = 0;

void acquireLibrary() {
  std::lock_guard lock(libraryMutex);
  // The count rises only after a successful init, so a failure leaves it at 0 and the next client
  // tries again.
  if (libraryUsers == 0 && curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
    throw std::runtime_error("libcurl could not be initialised");
  ++libraryUsers;
}

void releaseLibrary() {
  std::lock_guard lock(libraryMutex);
  if (--libraryUsers == 0) curl_global_cleanup();
}

std::size_t receive(char* data, std::size_t size, std::size_t count, void* context) {
  auto* t = static_cast<CurlTransfer*>(context);
  const std::size_t n = size * count;
  // A body of exactly the limit still passes. With a limit of 1000 and 900 bytes held, a chunk of
  // 200 sets the flag and none of it is stored.
  if (t->body.size() + n > t->limit) {
    t->tooLarge = true;
    return 0;  // makes libcurl stop with a write error
  }
  t->body.append(data, n);
  return n;
}

// A NUL byte has no place in an HTTP header; libcurl would cut the line there and go on,
// so an answer with one is stopped here and called what it is.
std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* context) {
  auto* t = static_cast<CurlTransfer*>(context);
  const std::size_t n = size * count;
  if (std::memchr(data, '\0', n)) {
    t->badHeader = true;
    return 0;
  }
  return n;
}

// Rounds to the nearest millisecond, so 0.0126 s gives 13. Zero or less gives 0, which libcurl
// reads as no limit on the whole transfer and as its own default for connecting.
long milliseconds(double seconds) { return seconds <= 0 ? 0L : static_cast<long>(seconds * 1000.0 + 0.5); }

WebError kindOf(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      return WebError::Connect;
    case CURLE_OPERATION_TIMEDOUT:
      return WebError::Timeout;
    // collect handles this code itself when there was no redirect, so here it means that a
    // redirect led to a protocol that is not allowed.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
      return WebError::Redirect;
    case CURLE_WEIRD_SERVER_REPLY:
      return WebError::Protocol;
    case CURLE_FILESIZE_EXCEEDED:
      return WebError::TooLarge;
    case CURLE_FILE_COULDNT_READ_FILE:
    case CURLE_READ_ERROR:
      return WebError::File;
    default:
      return WebError::Transport;
  }
}
}  // namespace

CurlTransfer::~CurlTransfer() {
  // After collect or release easy is null and nothing is left to do. Otherwise the transport is
  // called, so it must outlive its unreleased transfers.
  if (owner && easy) owner->release(*this);
}

CurlTransport::CurlTransport(const WebSettings& settings) : settings_(settings) {
  acquireLibrary();
  multi_ = curl_multi_init();
  formHeaders_ = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
  // No "100-continue" round trip before a body: hits are small and some servers stall on it.
  if (formHeaders_) formHeaders_ = curl_slist_append(formHeaders_, "Expect:");
  // The destructor does not run when the constructor throws, so the library count and whatever was
  // made are given back here.
  if (!multi_ || !formHeaders_) {
    if (multi_) curl_multi_cleanup(multi_);
    curl_slist_free_all(formHeaders_);
    releaseLibrary();
    throw std::runtime_error("libcurl could not make a transfer set");
  }
}

CurlTransport::~CurlTransport() {
  curl_multi_cleanup(multi_);
  curl_slist_free_all(formHeaders_);
  releaseLibrary();
}

// Expects a fresh transfer, as the body, flags and result of an earlier use are not reset. On
// failure easy is null, so a later release has nothing to free.
bool CurlTransport::configure(CurlTransfer& t, const WebRequest& request, bool fileAddress, std::string& error) {
  t.owner = this;
  t.limit = settings_.maxBodyBytes;
  t.easy = curl_easy_init();
  if (!t.easy) {
    error = "libcurl could not make a transfer";
    return false;
  }
  CURL* e = t.easy;
  const bool https = request.url.size() >= 6 && curl_strnequal(request.url.c_str(), "https:", 6);
  CURLcode rc = CURLE_OK;
  // Keeps the first failure, so the options can be set in a row and checked once at the end.
  auto set = [&rc](CURLcode c) {
    if (rc == CURLE_OK) rc = c;
  };
  set(curl_easy_setopt(e, CURLOPT_URL, request.url.c_str()));
  set(curl_easy_setopt(e, CURLOPT_PRIVATE, &t));
  set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer));
  set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, receive));
  set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
  set(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, receiveHeader));
  set(curl_easy_setopt(e, CURLOPT_HEADERDATA, &t));
  set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(e, CURLOPT_NOPROGRESS, 1L));
  set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBodyBytes)));
  set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(settings_.connectTimeout)));
  set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, milliseconds(settings_.totalTimeout)));
  if (fileAddress) {
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "file"));
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
  } else {
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    // A redirect may never reach a local file, and an https request never drops to http.
    set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https"));
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, settings_.maxRedirects > 0 ? 1L : 0L));
    set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(settings_.maxRedirects)));
    set(curl_easy_setopt(e, CURLOPT_USERAGENT, settings_.userAgent.c_str()));
    set(curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    if (!settings_.caBundle.empty()) set(curl_easy_setopt(e, CURLOPT_CAINFO, settings_.caBundle.c_str()));
    if (!settings_.caDirectory.empty()) set(curl_easy_setopt(e, CURLOPT_CAPATH, settings_.caDirectory.c_str()));
    // The size is set before CURLOPT_COPYPOSTFIELDS, which then copies that many bytes; without it
    // the body would end at its first NUL. libcurl does not copy the header list, so formHeaders_
    // is shared by the posts and has to outlive them.
    if (request.method == WebMethod::Post) {
      set(curl_easy_setopt(e, CURLOPT_POST, 1L));
      set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.formBody.size())));
      set(curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.formBody.c_str()));
      set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, formHeaders_));
    }
  }
  if (rc != CURLE_OK) {
    error = std::string("libcurl refused the request: ") + curl_easy_strerror(rc);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
    return false;
  }
  return true;
}

bool CurlTransport::start(CurlTransfer& t, const WebRequest& request, bool fileAddress, std::string& error) {
  if (!configure(t, request, fileAddress, error)) return false;
  if (const CURLMcode mc = curl_multi_add_handle(multi_, t.easy); mc != CURLM_OK) {
    error = std::string("libcurl refused the request: ") + curl_multi_strerror(mc);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
    return false;
  }
  // From here until release the transfer counts as active, even when finished, so idle() stays
  // false while a result waits to be collected.
  t.inMulti = true;
  ++active_;
  return true;
}

// The transfer stays out of the multi handle and active_, so perform and wait do not see it. A
// failed setup is reported through done, result and errorBuffer like a failed transfer, so collect
// works in both cases.
void CurlTransport::runBlocking(CurlTransfer& t, const WebRequest& request, bool fileAddress) {
  std::string error;
  if (!configure(t, request, fileAddress, error)) {
    t.done = true;
    t.result = CURLE_FAILED_INIT;
    // copy writes no terminator; stopping one byte short leaves the last zero of the buffer in
    // place.
    error.copy(t.errorBuffer, CURL_ERROR_SIZE - 1);
    return;
  }
  t.result = curl_easy_perform(t.easy);
  t.done = true;
}

void CurlTransport::perform() {
  if (active_ == 0) return;
  int running = 0;
  curl_multi_perform(multi_, &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CurlTransfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    if (!t) continue;
    // Only marks the transfer. Removing its handle here would invalidate the message being read,
    // so that is left to collect or release.
    t->done = true;
    t->result = msg->data.result;
  }
}

void CurlTransport::wait(std::chrono::milliseconds max) {
  if (active_ == 0) return;
  curl_multi_poll(multi_, nullptr, 0, static_cast<int>(max.count()), nullptr);
}

float CurlTransport::progress(const CurlTransfer& t) const {
  if (t.done) return 1.0f;
  if (!t.easy) return 0.0f;
  // A total of 0 or less means the length is not known, and progress then stays at 0. With 50 of
  // 200 bytes received it is 0.25.
  curl_off_t total = -1, received = 0;
  curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
  curl_easy_getinfo(t.easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
  if (total <= 0) return 0.0f;
  const double f = static_cast<double>(received) / static_cast<double>(total);
  return static_cast<float>(f < 0 ? 0 : (f > 1 ? 1 : f));
}

// Call only once done is set: result starts as CURLE_OK, so an unfinished transfer would pass off
// a partial body as a success. Status and redirect count are read before release frees the handle.
// A stop by a callback reaches libcurl as a plain write error, so the flags are tested before
// kindOf is asked.
void CurlTransport::collect(CurlTransfer& t, WebResponse& out) {
  long status = 0;
  if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  out.status = static_cast<int>(status);
  long redirects = 0;
  if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_COUNT, &redirects);
  if (t.result == CURLE_OK) {
    out.ok = true;
    out.body = std::move(t.body);
  } else if (t.badHeader) {
    out.errorKind = WebError::Protocol;
    out.error = "the answer has a NUL byte in a header";
  } else if (t.result == CURLE_UNSUPPORTED_PROTOCOL && redirects == 0) {
    // The first address was checked before it got here, so without a redirect this is
    // an answer with no status line, which libcurl takes for HTTP/0.9 and refuses.
    out.errorKind = WebError::Protocol;
    out.error = "the answer has no valid HTTP status line (" + std::string(t.errorBuffer) + ")";
  } else if (t.tooLarge || t.result == CURLE_FILESIZE_EXCEEDED) {
    out.errorKind = WebError::TooLarge;
    out.error = "answer larger than " + std::to_string(settings_.maxBodyBytes) + " bytes";
  } else {
    // The body of a transfer cut off half way is dropped: it must not pass for a whole one.
    out.errorKind = kindOf(t.result);
    out.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : curl_easy_strerror(t.result);
    if (t.result == CURLE_UNSUPPORTED_PROTOCOL)
      out.error = "refused a redirect to a protocol that is not allowed (" + out.error + ")";
  }
  release(t);
}

void CurlTransport::release(CurlTransfer& t) {
  if (!t.easy) return;
  // libcurl wants an easy handle out of the multi handle before it is cleaned up. Clearing inMulti
  // and easy makes a second release do nothing, so active_ drops once per started transfer.
  if (t.inMulti) {
    curl_multi_remove_handle(multi_, t.easy);
    t.inMulti = false;
    --active_;
  }
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
}

}  // namespace velmora
