/*
 * Carries web requests from creation to completion. makePending() numbers a request and route()
 * decides whether it is refused, answered from the table or a file, or transferred by libcurl.
 * send() queues it in pending_; poll() later moves the ready ones to delivering_, where finish()
 * builds the response and deliver() hands it to a waiting routine or a callback. sendNow() shares
 * the routing and finish() but skips the queue. Refusals travel the same path as answers, so
 * callers of send() learn of them in a later frame.
 */
#include "platform/net/WebClient.h"

#include "platform/engine/Engine.h"
#include "platform/net/CurlTransport.h"
#include "platform/net/ImageCodec.h"
#include "platform/net/WebAddress.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

namespace velmora {

namespace {
// Pending::source is compared with these by pointer, not by text, so it must be set from these
// constants and not from an equal string.
constexpr const char* kSourceClient = "client";
constexpr const char* kSourceSandbox = "sandbox";
constexpr const char* kSourceNetwork = "network";
constexpr const char* kSourceFile = "file";

bool success(int status) { return status >= 200 && status <= 299; }

bool readWholeFile(const std::filesystem::path& path, std::size_t limit, std::string& out, WebError& kind,
                   std::string& error) {
  std::error_code ec;
  // The overload taking an error code does not throw, so a missing file ends as a WebError below.
  const auto size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  if (ec || !in) {
    kind = WebError::File;
    error = "could not read " + path.string();
    return false;
  }
  // Checked before reading, so an oversized file is never loaded. A file of exactly `limit` bytes
  // passes.
  if (size > limit) {
    kind = WebError::TooLarge;
    error = "answer larger than " + std::to_string(limit) + " bytes";
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}
}  // namespace

// One request between being made and being delivered. `route` decides which other fields count:
// the refusal pair for Refused, `answer` and `dueAt` for Table, `transfer` for Transfer.
struct WebClient::Pending {
  enum class Route { Refused, Table, Transfer };

  WebRequestId id;
  WebRequest request;
  Route route = Route::Refused;
  bool fileAddress = false;
  const char* source = kSourceClient;
  // ready() compares this with the current frame to hold a completion back until a later one.
  std::uint64_t frameMade = 0;
  double startedAt = 0;
  // In game seconds, like startedAt.
  double dueAt = 0;
  SandboxAnswer answer;  // a copy: the table may change while the answer is on its way
  WebError refusal = WebError::None;
  std::string refusalText;
  std::unique_ptr<CurlTransfer> transfer;
  // Overrides the route: a cancelled request counts as ready and finishes as cancelled, whatever
  // it was waiting for.
  bool cancelled = false;
  WebCallback callback;
  std::weak_ptr<detail::WebWait> wait;
};

WebClient::WebClient(Engine& engine, WebSettings settings) : engine_(engine), settings_(std::move(settings)) {
  pending_.reserve(16);
  delivering_.reserve(16);
  engine_.addModule(this);
}

WebClient::~WebClient() {
  // Leaves the engine first, so that it no longer polls a client being taken apart. Requests still
  // pending are dropped without their callbacks being run.
  engine_.removeModule(this);
  // Transfers leave libcurl before the transport goes.
  delivering_.clear();
  pending_.clear();
  transport_.reset();
}

CurlTransport& WebClient::transport() {
  // Made on demand, so a run served wholly from the table never sets it up. Other methods must
  // therefore expect transport_ to be null.
  if (!transport_) transport_ = std::make_unique<CurlTransport>(settings_);
  return *transport_;
}

// ---- making requests --------------------------------------------------------------------

std::unique_ptr<WebClient::Pending> WebClient::makePending(WebRequest request) {
  auto p = std::make_unique<Pending>();
  // Ids count up from 1 and are not reused; progress() relies on this to recognise requests that
  // are over.
  p->id = WebRequestId{nextId_++};
  p->request = std::move(request);
  p->frameMade = engine_.time().frameCount();
  p->startedAt = engine_.time().time();
  if (Trace& trace = engine_.trace(); trace.enabled())
    trace.emit("web", Json{{"phase", "start"},
                           {"id", p->id.value},
                           {"method", webMethodName(p->request.method)},
                           {"url", p->request.shownUrl()}});
  // Routing comes after the start event, so a refused request is traced from its start too, and
  // after startedAt is set, which table answers need for dueAt.
  route(*p);
  return p;
}

void WebClient::refuse(Pending& p, WebError kind, std::string text) {
  // Also called on a request already routed as Transfer whose start failed. Changing the route
  // keeps finish() from collecting a result from that transfer.
  p.route = Pending::Route::Refused;
  p.source = kSourceClient;
  p.refusal = kind;
  p.refusalText = std::move(text);
}

namespace {
constexpr std::string_view kFileScheme = "file:";

// "file:name": a file of the resource folder, named by a relative path.
bool relativeFileAddress(std::string_view url) {
  return url.size() > kFileScheme.size() && url.substr(0, kFileScheme.size()) == kFileScheme &&
         url[kFileScheme.size()] != '/';
}

// The resource file a relative address names, or nothing when it names none: no part may
// climb out of the folder or be anything but a plain name.
std::optional<std::filesystem::path> resourceFile(const std::filesystem::path& root, std::string_view url) {
  const std::string_view name = url.substr(kFileScheme.size());
  if (root.empty() || name.empty()) return std::nullopt;
  std::filesystem::path path = root;
  size_t start = 0;
  // The "<=" gives a trailing slash one more, empty part: for "img/" the second round starts at 4,
  // the length, and the name is refused. "img/a.png" yields the parts "img" and "a.png".
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    // The explicit length 6 keeps the NUL in the set of refused characters. Backslash and colon
    // are refused because they can separate folders or name a drive on Windows.
    if (part.empty() || part == "." || part == ".." ||
        part.find_first_of(std::string_view("\\?#%:\0", 6)) != std::string_view::npos)
      return std::nullopt;
    for (char c : part)
      if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    path /= std::filesystem::path(std::string(part));
    start = end + 1;
  }
  return path;
}
}  // namespace

void WebClient::route(Pending& p) {
  const std::string& url = p.request.url;
  // Resource addresses are handled before checkAddress(), so libcurl's parser has no say over
  // them.
  if (relativeFileAddress(url)) return routeResourceFile(p);
  const std::string shown = p.request.shownUrl();
  const AddressCheck address = checkAddress(url);
  if (address.kind == AddressKind::Malformed) return refuse(p, WebError::BadAddress, "malformed address: " + shown);
  if (address.kind == AddressKind::Unsupported)
    return refuse(p, WebError::BadAddress, "unsupported address (only http, https and file): " + shown);
  // Looked up once for both file and web addresses, but used only after the checks that come
  // before the table in each case. The pointer refers into the table, so fromTable copies the
  // answer.
  const SandboxAnswer* answer = answers_.find(url);
  auto fromTable = [&] {
    p.route = Pending::Route::Table;
    p.source = kSourceSandbox;
    p.answer = *answer;
    // A negative delay counts as none. A request made at 12.0 with a delay of 1.5 falls due at
    // 13.5.
    p.dueAt = p.startedAt + std::max(0.0, answer->delay);
  };
  if (address.kind == AddressKind::File) {
    if (!p.request.allowFile) return refuse(p, WebError::BadAddress, "file address not allowed here: " + shown);
    if (answer) return fromTable();
    p.route = Pending::Route::Transfer;
    p.source = kSourceFile;
    p.fileAddress = true;
    return;
  }
  // Stands after the file branch, so local files still work offline, and before the table, so
  // prepared web answers do not.
  if (offline_) return refuse(p, WebError::Offline, "network unreachable");
  if (answer) return fromTable();
  if (settings_.sandboxOnly) return refuse(p, WebError::NoAnswer, "no answer for " + shown);
  p.route = Pending::Route::Transfer;
  p.source = kSourceNetwork;
}

void WebClient::routeResourceFile(Pending& p) {
  const std::string& url = p.request.url;
  if (!p.request.allowFile) return refuse(p, WebError::BadAddress, "file address not allowed here: " + url);
  // A prepared answer wins over the file on disk and is found even when the name would be refused
  // below.
  if (const SandboxAnswer* answer = answers_.find(url)) {
    p.route = Pending::Route::Table;
    p.source = kSourceSandbox;
    p.answer = *answer;
    p.dueAt = p.startedAt + std::max(0.0, answer->delay);
    return;
  }
  const auto path = resourceFile(settings_.fileRoot, url);
  if (!path) return refuse(p, WebError::BadAddress, "not a file of the resource folder: " + url);
  // Read like a table answer of a file: at the next frame, with no HTTP status.
  p.route = Pending::Route::Table;
  p.source = kSourceFile;
  p.answer = SandboxAnswer{};
  p.answer.kind = SandboxAnswer::Kind::File;
  p.answer.path = *path;
  // Replaces the default of 200. With 0, finish() skips the success test and leaves the status out
  // of the trace.
  p.answer.status = 0;
  p.dueAt = p.startedAt;
}

WebRequestId WebClient::send(WebRequest request, WebCallback onDone) {
  std::unique_ptr<Pending> p = makePending(std::move(request));
  p->callback = std::move(onDone);
  if (p->route == Pending::Route::Transfer) {
    p->transfer = std::make_unique<CurlTransfer>();
    std::string error;
    try {
      // Creating the transport can throw as well, so it happens inside the try. Either way the
      // request stays queued as a refusal, and the caller still gets an id and a completion.
      if (!transport().start(*p->transfer, p->request, p->fileAddress, error)) refuse(*p, WebError::Transport, error);
    } catch (const std::exception& e) {
      refuse(*p, WebError::Transport, e.what());
    }
  }
  const WebRequestId id = p->id;
  pending_.push_back(std::move(p));
  return id;
}

WebAwaiter WebClient::start(WebRequest request) {
  auto wait = std::make_shared<detail::WebWait>();
  const WebRequestId id = send(std::move(request));
  // send() has just appended this request, so it is the last one. Completions come only from
  // poll(), so attaching the wait after sending misses nothing.
  pending_.back()->wait = wait;
  return WebAwaiter{id, std::move(wait)};
}

WebResponse WebClient::sendNow(WebRequest request) {
  std::unique_ptr<Pending> p = makePending(std::move(request));
  if (p->route == Pending::Route::Transfer) {
    p->transfer = std::make_unique<CurlTransfer>();
    try {
      transport().runBlocking(*p->transfer, p->request, p->fileAddress);
    } catch (const std::exception& e) {
      refuse(*p, WebError::Transport, e.what());
    }
  }
  // Finished without asking ready(), so neither the frame rule nor dueAt holds it back. The
  // request was never in pending_, so cancel() cannot reach it.
  return finish(*p);
}

// ---- answer table -----------------------------------------------------------------------

void WebClient::serveChecked(std::string url, SandboxAnswer answer) {
  const AddressKind kind = checkAddress(url).kind;
  if (kind != AddressKind::Web && kind != AddressKind::File)
    engine_.log().warn("the answer for '{}' will never be used: it is not an http, https or file address", url);
  answers_.set(std::move(url), std::move(answer));
}

void WebClient::serve(std::string url, std::string body, int status, double delay) {
  SandboxAnswer a;
  a.kind = SandboxAnswer::Kind::Body;
  a.body = std::move(body);
  a.status = status;
  a.delay = delay;
  serveChecked(std::move(url), std::move(a));
}

void WebClient::serveFile(std::string url, std::filesystem::path path, double delay) {
  SandboxAnswer a;
  a.kind = SandboxAnswer::Kind::File;
  a.path = std::move(path);
  // The status keeps its default of 200, and the path is not checked here: a missing file shows up
  // as a failed request on delivery.
  a.delay = delay;
  serveChecked(std::move(url), std::move(a));
}

void WebClient::serveError(std::string url, std::string errorText, double delay) {
  SandboxAnswer a;
  a.kind = SandboxAnswer::Kind::Error;
  a.error = std::move(errorText);
  a.delay = delay;
  serveChecked(std::move(url), std::move(a));
}

// ---- in flight --------------------------------------------------------------------------

float WebClient::progress(WebRequestId id) const {
  for (const auto& p : pending_) {
    if (p->id != id) continue;
    if (p->cancelled) return 1.0f;
    switch (p->route) {
      case Pending::Route::Refused:
        return 0.0f;
      case Pending::Route::Transfer:
        // The transport exists only once a transfer has needed it, hence the test.
        return transport_ ? transport_->progress(*p->transfer) : 0.0f;
      case Pending::Route::Table: {
        // With a delay of 2 seconds, half a second after the start gives 0.25. Without a delay
        // there is nothing to divide by, and the request reads 0 until it is delivered.
        const double length = p->dueAt - p->startedAt;
        if (length <= 0) return 0.0f;
        return static_cast<float>(std::clamp((engine_.time().time() - p->startedAt) / length, 0.0, 1.0));
      }
    }
  }
  // An id that was handed out but is no longer pending is over; one not handed out yet reads 0.
  return id && id.value < nextId_ ? 1.0f : 0.0f;
}

bool WebClient::inFlight(WebRequestId id) const {
  return std::any_of(pending_.begin(), pending_.end(), [id](const auto& p) { return p->id == id; });
}

bool WebClient::cancel(WebRequestId id) {
  for (auto& p : pending_) {
    // A request already cancelled stays in pending_ until delivery, so a second call returns
    // false.
    if (p->id != id || p->cancelled) continue;
    p->cancelled = true;
    // The transfer is released at once, while its Pending stays so that poll() can deliver the
    // cancellation.
    if (p->transfer && transport_) transport_->release(*p->transfer);
    return true;
  }
  return false;
}

void WebClient::waitForNetwork(std::chrono::milliseconds max) {
  if (transport_) transport_->wait(max);
}

// ---- completion -------------------------------------------------------------------------

void WebClient::poll() {
  if (pending_.empty()) return;
  // Moves the transfers along first, so that those finishing now are seen as done in this same
  // poll.
  if (transport_) transport_->perform();
  const std::uint64_t frame = engine_.time().frameCount();
  const double now = engine_.time().time();
  for (auto& p : pending_)
    if (ready(*p, frame, now)) delivering_.push_back(std::move(p));
  if (delivering_.empty()) return;
  // Moving out left null pointers behind. They must go before any callback runs, because
  // progress(), inFlight() and cancel() dereference every entry.
  std::erase_if(pending_, [](const std::unique_ptr<Pending>& p) { return !p; });
  // Callbacks may make new requests (they join pending_) but cannot reach these any more.
  for (auto& p : delivering_) deliver(*p, finish(*p));
  delivering_.clear();
}

bool WebClient::ready(const Pending& p, std::uint64_t frame, double now) const {
  if (p.frameMade >= frame) return false;
  if (p.cancelled) return true;
  switch (p.route) {
    case Pending::Route::Refused:
      return true;
    case Pending::Route::Table:
      // The small tolerance absorbs rounding in the summed game time, so an answer due at 0.3 is
      // not held for another frame when the clock reads 0.2999999999.
      return now + 1e-9 >= p.dueAt;
    case Pending::Route::Transfer:
      return p.transfer->done;
  }
  return true;
}

void WebClient::answerFromTable(Pending& p, WebResponse& out) {
  const SandboxAnswer& a = p.answer;
  switch (a.kind) {
    case SandboxAnswer::Kind::Error:
      out.errorKind = WebError::Transport;
      out.error = a.error.empty() ? "error answer for " + p.request.url : a.error;
      return;
    case SandboxAnswer::Kind::File:
      // On failure readWholeFile() has already filled in the error, and returning here skips the
      // lines that mark success.
      if (!readWholeFile(a.path, settings_.maxBodyBytes, out.body, out.errorKind, out.error)) return;
      break;
    case SandboxAnswer::Kind::Body:
      out.body = a.body;
      break;
  }
  // Any status counts as ok at this point; finish() turns those outside 200 to 299 into errors.
  out.status = a.status;
  out.ok = true;
}

// Builds the response in stages: the route's result, then the status test, then image decoding.
// Each later stage runs only while the response is still ok, so the first error is the one
// reported.
WebResponse WebClient::finish(Pending& p) {
  WebResponse r;
  r.id = p.id;
  r.url = p.request.url;
  if (p.cancelled) {
    r.errorKind = WebError::Cancelled;
    r.error = "cancelled";
  } else {
    switch (p.route) {
      case Pending::Route::Refused:
        r.errorKind = p.refusal;
        r.error = p.refusalText;
        break;
      case Pending::Route::Table:
        answerFromTable(p, r);
        // The resource folder's place on this machine stays out of the record.
        if (!r.ok && p.source == kSourceFile) r.error = "could not read the resource file " + p.request.url;
        break;
      case Pending::Route::Transfer:
        // A request keeps the Transfer route only if the transport was created and took it, so
        // transport_ is not null here.
        transport_->collect(*p.transfer, r);
        break;
    }
  }
  // File addresses carry no status; anything with one must be a success status.
  if (r.ok && r.status != 0 && !success(r.status)) {
    // The body is kept, so a table answer served with 404 fails as "HTTP status 404" but still
    // carries its text.
    r.ok = false;
    r.errorKind = WebError::HttpStatus;
    r.error = "HTTP status " + std::to_string(r.status);
  }
  // Comes after the status test, so the body of an error page is not decoded as an image.
  if (r.ok && p.request.image) {
    std::string reason;
    if (auto texture = decodeImage(r.bytes(), r.url, settings_.maxImagePixels, &reason)) {
      r.texture = std::make_shared<const Texture>(std::move(*texture));
    } else {
      engine_.log().warn("image from {}: {}", r.url, reason);
      r.ok = false;
      r.errorKind = WebError::Decode;
      r.error = "image could not be decoded";
    }
  }
  if (Trace& trace = engine_.trace(); trace.enabled()) {
    Json fields{{"phase", "done"},
                {"id", p.id.value},
                {"method", webMethodName(p.request.method)},
                {"url", p.request.shownUrl()},
                {"source", p.source}};
    if (r.status != 0) fields["status"] = r.status;
    if (!r.ok) fields["error"] = r.error;
    trace.emit("web", std::move(fields));
  }
  if (!r.ok) engine_.log().warn("web {} {} failed: {}", webMethodName(p.request.method), p.request.shownUrl(), r.error);
  return r;
}

void WebClient::deliver(Pending& p, WebResponse response) {
  // The lock fails when no awaiter was made or when its routine is gone; then only a callback, if
  // there is one, is left to run.
  if (auto wait = p.wait.lock()) {
    wait->response = std::move(response);
    // The response and the flag must be in place before the wake, since the routine takes the
    // response when it resumes. If it has not awaited yet, the flag lets await_ready() skip the
    // suspension.
    wait->done = true;
    wait->waker.wake();
    return;
  }
  if (!p.callback) return;
  // Exceptions stop here, so one failing callback does not keep poll() from delivering the
  // remaining completions.
  try {
    p.callback(response);
  } catch (const std::exception& e) {
    engine_.log().error("a web completion for {} stopped by an error: {}", response.url, e.what());
  } catch (...) {
    engine_.log().error("a web completion for {} stopped by an unknown error", response.url);
  }
}

}  // namespace velmora
