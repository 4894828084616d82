/*
 * Runs WebClient against a real HTTP server on the loopback address, and against files on disk, to
 * check how each outcome ends up in a WebResponse. The fixture's fetch helpers send a request and
 * step the engine until the callback has stored the answer, so most tests read like blocking
 * calls. The server picks its answer by request target on its own thread, while client and engine
 * are driven by the test. A table covers plain answers, redirects and broken replies; the single
 * tests cover timeouts, limits, cancelling, tracing and awaiting in a routine.
 */
#include "NetTestSupport.h"
#include "platform/net/PercentEncoding.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace velmora {
namespace {

using testing::LoopbackServer;
using testing::ReceivedRequest;
using testing::ServerReply;
using testing::stepUntil;
using testing::TempDir;

constexpr const char* kSecret = "local secret";

// Turning sandboxOnly off lets a request go out to the network when no prepared answer exists. The
// fixed user agent gives the /agent target a known value to echo.
WebSettings realNetwork() {
  WebSettings s;
  s.sandboxOnly = false;
  s.connectTimeout = 5;
  s.totalTimeout = 15;
  s.userAgent = "VelmoraTest/1";
  return s;
}

// The member order matters. The server's thread reads secretUrl, so that string and the folder it
// points into must exist before the server starts. Destruction runs the other way round: the
// client goes first, then the engine and the server, and the folder last.
struct WebNetworkTest : ::testing::Test {
  TempDir dir;
  std::string secretUrl = TempDir::fileUrl(dir.write("secret.txt", kSecret));
  LoopbackServer server{[this](const ReceivedRequest& r) { return reply(r); }};
  Engine engine;
  WebClient web{engine, realNetwork()};

  WebNetworkTest() { engine.trace().keepInMemory(true); }

  // Runs on the server's thread; reads only what is fixed before the server starts.
  ServerReply reply(const ReceivedRequest& r) const {
    const std::string& t = r.target;
    if (t == "/hello") return {200, "hello from loopback", {}};
    if (t == "/missing") return {404, "not here", {}};
    if (t == "/moved") return {302, "", {{"Location", "/hello"}}};
    if (t == "/to-file") return {302, "", {{"Location", secretUrl}}};
    if (t == "/loop") return {302, "", {{"Location", "/loop"}}};
    if (t == "/image.png") return {200, testing::pngOf(testing::gradient(7, 5)), {{"Content-Type", "image/png"}}};
    if (t == "/agent") return {200, r.headers.count("user-agent") ? r.headers.at("user-agent") : "", {}};
    if (t == "/collect") return {200, "", {}};
    // The timeout and cancel tests depend on this target leaving its request unanswered.
    if (t == "/silent") return ServerReply{200, "", {}, true};
    if (t == "/garbage-status") return raw("GARBAGE FROM A BROKEN PROXY\r\n\r\nbody");
    if (t == "/bad-code") return raw("HTTP/1.1 2x0 OK\r\nContent-Length: 5\r\n\r\nhello");
    if (t == "/nul-header")
      return raw(std::string("HTTP/1.1 200 OK\r\nContent-Length: 5\r\nX-Note: a\0b\r\n\r\nhello", 52));
    // A target that is not listed gets a 500 naming it, so a mistyped path fails its test with a
    // readable body.
    return {500, "unexpected " + t, {}};
  }

  // Carries the reply as literal text, which is how the broken status lines and headers above can
  // be expressed at all.
  static ServerReply raw(std::string text) {
    ServerReply r;
    r.raw = std::move(text);
    return r;
  }

  WebResponse fetch(WebRequest request) { return fetchWith(web, std::move(request)); }
  // Takes the client as a parameter because stepUntil must wait on the network of the client that
  // holds the transfer. EXPECT_TRUE is used since the ASSERT macros only work in functions
  // returning void; when the deadline passes, the caller gets a default WebResponse and its own
  // checks fail too.
  WebResponse fetchWith(WebClient& client, WebRequest request) {
    std::optional<WebResponse> out;
    client.send(std::move(request), [&out](const WebResponse& r) { out = r; });
    EXPECT_TRUE(stepUntil(engine, client, [&] { return out.has_value(); }));
    return out.value_or(WebResponse{});
  }
};

struct NetworkCase {
  std::string name;
  std::string path;
  bool ok;
  WebError kind;
  int status;
  std::string body;
};

void PrintTo(const NetworkCase& c, std::ostream* os) { *os << c.name; }

class NetworkAnswerTest : public WebNetworkTest, public ::testing::WithParamInterface<NetworkCase> {};

TEST_P(NetworkAnswerTest, AnswersAsTheServerSays) {
  const NetworkCase& c = GetParam();
  const WebResponse r = fetch(WebRequest::getText(server.url(c.path)));
  EXPECT_EQ(r.ok, c.ok) << r.error;
  EXPECT_EQ(r.errorKind, c.kind) << webErrorName(r.errorKind) << ": " << r.error;
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.body, c.body);
  // Holds for each case in the table: a response is ok exactly when its error text is empty.
  EXPECT_EQ(r.ok, r.error.empty()) << r.error;
}

// The status column shows how far each answer got. A refused or endless redirect keeps the 302
// that was last received, an unreadable status line leaves 0, and the NUL byte case keeps 200
// because its status line was read before the bad header.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkAnswerTest,
    ::testing::Values(NetworkCase{"Success", "/hello", true, WebError::None, 200, "hello from loopback"},
                      NetworkCase{"NotFound", "/missing", false, WebError::HttpStatus, 404, "not here"},
                      NetworkCase{"RedirectIsFollowed", "/moved", true, WebError::None, 200, "hello from loopback"},
                      // Whatever the server says, a redirect never reads a local file.
                      NetworkCase{"RedirectToFileIsRefused", "/to-file", false, WebError::Redirect, 302, ""},
                      NetworkCase{"EndlessRedirectsStop", "/loop", false, WebError::Redirect, 302, ""},
                      // Answers that are not HTTP are protocol errors, not redirects, and never ok.
                      NetworkCase{"GarbageStatusLine", "/garbage-status", false, WebError::Protocol, 0, ""},
                      NetworkCase{"StatusCodeThatIsNoNumber", "/bad-code", false, WebError::Protocol, 0, ""},
                      NetworkCase{"NulByteInAHeader", "/nul-header", false, WebError::Protocol, 200, ""}),
    [](const ::testing::TestParamInfo<NetworkCase>& info) { return info.param.name; });

TEST_F(WebNetworkTest, RedirectLimitIsTheConfiguredOne) {
  fetch(WebRequest::getText(server.url("/loop")));
  // The first request plus five redirects; the sixth redirect is not taken.
  EXPECT_EQ(server.received().size(), 6u);
}

TEST_F(WebNetworkTest, ClosedPortIsAConnectError) {
  const std::string url = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/x";
  const WebResponse r = fetch(WebRequest::getText(url));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.errorKind, WebError::Connect) << r.error;
  EXPECT_FALSE(r.error.empty());
  // No HTTP answer came back, so there is no status to report.
  EXPECT_EQ(r.status, 0);
}

TEST_F(WebNetworkTest, ServerThatNeverAnswersTimesOut) {
  WebSettings s = realNetwork();
  // Only this extra client gets the short limit; it must end the request well before stepUntil
  // gives up, or the test would fail without an answer to look at.
  s.totalTimeout = 1;
  WebClient impatient(engine, s);
  const WebResponse r = fetchWith(impatient, WebRequest::getText(server.url("/silent")));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.errorKind, WebError::Timeout) << r.error;
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

TEST_F(WebNetworkTest, PostSendsTheFormBody) {
  // The last value holds a space and an &, so the body ends in ea=primary%20error%26x. The server
  // must receive these bytes unchanged, not encoded a second time.
  const std::string body = buildQuery({{"v", "1"}, {"t", "event"}, {"ec", "download"}, {"ea", "primary error&x"}});
  const WebResponse r = fetch(WebRequest::postForm(server.url("/collect"), body));
  EXPECT_TRUE(r.ok) << r.error;
  const auto got = server.received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "POST");
  EXPECT_EQ(got[0].body, body);
  EXPECT_EQ(got[0].headers.at("content-type"), "application/x-www-form-urlencoded");
  // With an Expect header a client may hold back the body until the server sends an interim
  // answer; the form must go out without that exchange.
  EXPECT_EQ(got[0].headers.count("expect"), 0u);
}

TEST_F(WebNetworkTest, GetSendsTheUserAgent) {
  EXPECT_EQ(fetch(WebRequest::getText(server.url("/agent"))).body, "VelmoraTest/1");
  EXPECT_EQ(server.received().at(0).method, "GET");
}

TEST_F(WebNetworkTest, ImageIsDecodedToItsSize) {
  const WebResponse r = fetch(WebRequest::getImage(server.url("/image.png")));
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_TRUE(r.texture);
  EXPECT_EQ(r.texture->width, 7);
  EXPECT_EQ(r.texture->height, 5);
  EXPECT_EQ(r.texture->rgba, testing::gradient(7, 5).rgba);
  // The id stays usable after completion, and a finished request reads as full progress.
  EXPECT_EQ(web.progress(r.id), 1.0f);
}

TEST_F(WebNetworkTest, TextBodyAskedForAsAnImageIsAnError) {
  const WebResponse r = fetch(WebRequest::getImage(server.url("/hello")));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "image could not be decoded");
  // The received text is kept although decoding failed, so a caller can see what came instead of
  // the image.
  EXPECT_EQ(r.body, "hello from loopback");
}

TEST_F(WebNetworkTest, FileAddressesAreReadFromDisk) {
  const WebResponse found = fetch(WebRequest::getOwnFile(secretUrl));
  EXPECT_TRUE(found.ok) << found.error;
  EXPECT_EQ(found.body, kSecret);
  // A file read has no HTTP status, so a successful one is told by ok and not by 200.
  EXPECT_EQ(found.status, 0);
  const WebResponse missing = fetch(WebRequest::getOwnFile(TempDir::fileUrl(dir.path() / "none.xml")));
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.errorKind, WebError::File) << missing.error;
}

TEST_F(WebNetworkTest, BodyAboveTheLimitIsRefusedAndDropped) {
  WebSettings s = realNetwork();
  s.maxBodyBytes = 8;
  WebClient strict(engine, s);
  // Both bodies exceed the limit of 8 bytes: the server's text has 19 and the file 12. One loop
  // thus shows that the limit holds for network and disk alike.
  for (const std::string& url : {server.url("/hello"), secretUrl}) {
    const WebResponse r = fetchWith(strict, WebRequest::getOwnFile(url));
    EXPECT_EQ(r.errorKind, WebError::TooLarge) << url << ": " << r.error;
    EXPECT_TRUE(r.body.empty());
  }
}

TEST_F(WebNetworkTest, CancelStopsATransferInFlight) {
  std::optional<WebResponse> out;
  const WebRequestId id = web.send(WebRequest::getText(server.url("/silent")), [&](const WebResponse& r) { out = r; });
  // Waits until the server has seen the request, so that cancel meets a transfer under way and not
  // one that has yet to start.
  ASSERT_TRUE(stepUntil(engine, web, [&] { return !server.received().empty(); }));
  EXPECT_TRUE(web.cancel(id));
  // The callback gets its Cancelled answer through the engine's frame, so one step is needed
  // before out is checked.
  engine.step();
  ASSERT_TRUE(out);
  EXPECT_EQ(out->errorKind, WebError::Cancelled);
}

TEST_F(WebNetworkTest, SendNowBlocksUntilTheAnswer) {
  const WebResponse r = web.sendNow(WebRequest::getText(server.url("/hello")));
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.body, "hello from loopback");
  // A failed connection is reported in the returned response, just as it is for a request with a
  // callback.
  const WebResponse refused =
      web.sendNow(WebRequest::getText("http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/"));
  EXPECT_EQ(refused.errorKind, WebError::Connect);
}

TEST_F(WebNetworkTest, NetworkAnswerIsTracedWithItsSource) {
  fetch(WebRequest::getText(server.url("/missing")));
  const auto events = engine.trace().eventsOf("web");
  // One request leaves two events, the start at index 0 and the completion at index 1.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]["source"], "network");
  EXPECT_EQ(events[1]["status"], 404);
  EXPECT_EQ(events[1]["error"], "HTTP status 404");
}

class Downloader : public Component {
 public:
  // The url is taken by value, so it lives in the coroutine's own frame. The client and out are
  // references, and both must outlive the suspended routine.
  Routine download(WebClient& web, std::string url, std::optional<WebResponse>& out) {
    out = co_await web.get(std::move(url));
  }
};

TEST_F(WebNetworkTest, RoutineAwaitingARealRequestResumesWithTheResponse) {
  auto& d = engine.createObject("downloader").addComponent<Downloader>();
  std::optional<WebResponse> out;
  d.startRoutine(d.download(web, server.url("/hello"), out));
  ASSERT_TRUE(stepUntil(engine, web, [&] { return out.has_value(); }));
  EXPECT_TRUE(out->ok) << out->error;
  EXPECT_EQ(out->body, "hello from loopback");
}

}  // namespace
}  // namespace velmora
