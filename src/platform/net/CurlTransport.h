#pragma once

#include "platform/net/WebRequest.h"
#include "platform/net/WebResponse.h"
#include "platform/net/WebSettings.h"

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace velmora {

class CurlTransport;

// One libcurl transfer and what it has received so far. It leaves libcurl (and frees
// its handle) when collected or destroyed.
struct CurlTransfer {
  CurlTransfer() = default;
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  CurlTransport* owner = nullptr;
  CURL* easy = nullptr;
  bool inMulti = false;
  bool done = false;
  CURLcode result = CURLE_OK;
  bool tooLarge = false;
  bool badHeader = false;  // a header line held a NUL byte
  std::size_t limit = 0;
  std::string body;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

// libcurl's multi interface, advanced by perform() from the main thread once a frame.
// Owning one keeps libcurl's process-wide state initialised (reference counted, so the
// last transport to go cleans it up and sanitizer runs see no leaks).
class CurlTransport {
 public:
  explicit CurlTransport(const WebSettings& settings);
  ~CurlTransport();
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  // Hands a transfer to the multi handle; false with `error` when libcurl refuses it.
  // `fileAddress` limits the transfer to the file protocol, otherwise to http(s).
  bool start(CurlTransfer& transfer, const WebRequest& request, bool fileAddress, std::string& error);
  // Runs a transfer to its end on the calling thread, outside the multi handle.
  void runBlocking(CurlTransfer& transfer, const WebRequest& request, bool fileAddress);

  // Moves every transfer along; finished ones get `done`.
  void perform();
  // Blocks until a transfer has something to do, at most `max`; returns at once when idle.
  void wait(std::chrono::milliseconds max);
  bool idle() const { return active_ == 0; }

  float progress(const CurlTransfer& transfer) const;
  // Fills status, body and error of `out` from a finished transfer and releases it.
  void collect(CurlTransfer& transfer, WebResponse& out);
  // Stops a transfer wherever it is and releases it.
  void release(CurlTransfer& transfer);

 private:
  bool configure(CurlTransfer& transfer, const WebRequest& request, bool fileAddress, std::string& error);

  WebSettings settings_;
  CURLM* multi_ = nullptr;
  curl_slist* formHeaders_ = nullptr;
  int active_ = 0;
};

}  // namespace velmora
