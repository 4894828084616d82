#pragma once

#include "platform/engine/EngineModule.h"
#include "platform/net/SandboxAnswers.h"
#include "platform/net/WebAwaiter.h"
#include "platform/net/WebRequest.h"
#include "platform/net/WebResponse.h"
#include "platform/net/WebSettings.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class CurlTransport;
class Engine;

using WebCallback = std::function<void(const WebResponse&)>;

// The game's web requests: text and images by GET, form bodies by POST, over http, https
// and file addresses. Transfers run in libcurl's multi interface, moved along by poll()
// once a frame on the main thread; completions are delivered there too, to a callback or
// to the routine awaiting the request. A completion never arrives in the frame its
// request was made in, so a run behaves the same whatever the frame a server answers in.
//
// Before anything reaches the network, a request is checked in this order:
//  1. an address that is not http, https or file fails ("bad address"), as does a file
//     address in a request that did not ask for local files (WebRequest::allowFile);
//  2. a file address is answered from the table if it is there, else from the disk; a
//     relative one ("file:name") from the resource folder (WebSettings::fileRoot), never
//     from above it;
//  3. offline: every other request fails with "network unreachable";
//  4. an address in the answer table gets that answer, after its delay in game seconds;
//  5. sandbox only: the rest fail with "no answer for <url>";
//  6. the rest go to the network.
//
// Every request is traced as two "web" events sharing an "id": {"phase":"start",
// "method","url"} when made and {"phase":"done","method","url","source", "status" when
// an HTTP answer (or a table answer) came, "error" when it failed} when delivered;
// "source" is "network", "file", "sandbox" or "client" (refused before leaving).
//
// Must not outlive its engine.
class WebClient : public EngineModule {
 public:
  WebClient(Engine& engine, WebSettings settings = {});
  ~WebClient() override;
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  const WebSettings& settings() const { return settings_; }

  // Callback form: `onDone` runs in a later frame's poll().
  WebRequestId send(WebRequest request, WebCallback onDone = {});
  // Awaitable forms for routines: the request starts now; co_await the result.
  WebAwaiter start(WebRequest request);
  WebAwaiter get(std::string url) { return start(WebRequest::getText(std::move(url))); }
  WebAwaiter getImage(std::string url) { return start(WebRequest::getImage(std::move(url))); }
  WebAwaiter postForm(std::string url, std::string formBody) {
    return start(WebRequest::postForm(std::move(url), std::move(formBody)));
  }
  // Blocks the calling (main) thread until the answer is in, for the few checks the game
  // makes that way. Same rules and trace as the others; table delays are not waited for.
  WebResponse sendNow(WebRequest request);

  // In [0, 1]: the share of the body received (0 while its length is unknown), or of a
  // table answer's delay; 1 once the request is over, and for cancelled ones.
  float progress(WebRequestId id) const;
  bool inFlight(WebRequestId id) const;
  // The request ends with the error "cancelled", delivered in the next frame like any
  // other completion, so no routine is left waiting. False when it is not in flight.
  bool cancel(WebRequestId id);
  std::size_t inFlightCount() const { return pending_.size(); }

  // The answer table (see SandboxAnswers for how addresses match). Delays are game
  // seconds, so they stand still while the game is paused.
  void serve(std::string url, std::string body, int status = 200, double delay = 0);
  void serveFile(std::string url, std::filesystem::path path, double delay = 0);
  void serveError(std::string url, std::string errorText, double delay = 0);
  bool unserve(std::string_view url) { return answers_.remove(url); }
  void clearServed() { answers_.clear(); }

  void setOffline(bool offline) { offline_ = offline; }
  bool offline() const { return offline_; }
  void setSandboxOnly(bool only) { settings_.sandboxOnly = only; }
  void setFileRoot(std::filesystem::path root) { settings_.fileRoot = std::move(root); }
  bool sandboxOnly() const { return settings_.sandboxOnly; }

  // Lets a headless loop sleep until a transfer has news instead of spinning; returns at
  // once when nothing is on the network.
  void waitForNetwork(std::chrono::milliseconds max);

  void poll() override;

 private:
  struct Pending;

  std::unique_ptr<Pending> makePending(WebRequest request);
  void route(Pending& p);
  void routeResourceFile(Pending& p);
  void refuse(Pending& p, WebError kind, std::string text);
  CurlTransport& transport();
  bool ready(const Pending& p, std::uint64_t frame, double now) const;
  WebResponse finish(Pending& p);
  void answerFromTable(Pending& p, WebResponse& out);
  void deliver(Pending& p, WebResponse response);
  void serveChecked(std::string url, SandboxAnswer answer);

  Engine& engine_;
  WebSettings settings_;
  SandboxAnswers answers_;
  std::unique_ptr<CurlTransport> transport_;  // made on the first request that needs it
  std::vector<std::unique_ptr<Pending>> pending_;
  std::vector<std::unique_ptr<Pending>> delivering_;
  std::uint64_t nextId_ = 1;
  bool offline_ = false;
};

}  // namespace velmora
