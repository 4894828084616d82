/*
 * Exercises WebClient in its default mode, where web addresses are answered from a table filled by
 * serve, serveError and serveFile. A test fills the table, sends through the fixture helpers and
 * advances the engine; the shared callback appends each response to answers, which the checks then
 * read by index. An answer comes in a later frame than its request, so a step must lie between
 * sending and checking, except with sendNow, which returns its response directly. The rest covers
 * offline mode, the rules for local files, images, cancelling, callbacks and the trace events.
 */
#include "NetTestSupport.h"
#include "platform/net/PercentEncoding.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace velmora {
namespace {

using testing::gradient;
using testing::pngOf;
using testing::TempDir;

constexpr const char* kConfigUrl = "http://config.test/settings.xml";
constexpr const char* kBackupUrl = "https://backup.test/settings.xml";

struct WebSandboxTest : ::testing::Test {
  Engine engine;
  WebClient web{engine};
  TempDir dir;
  std::vector<WebResponse> answers;

  WebSandboxTest() { engine.trace().keepInMemory(true); }

  // Gives each request its own callback, but all of them append to the same vector. Responses are
  // told apart by position, which follows the order of sending when several finish in one frame.
  WebCallback keep() {
    return [this](const WebResponse& r) { answers.push_back(r); };
  }
  // A plain text request, which may not read local files even when the address names one.
  WebRequestId fetch(std::string url) { return web.send(WebRequest::getText(std::move(url)), keep()); }
  // An address of the game's own, which may name a local file.
  WebRequestId fetchOwn(std::string url) { return web.send(WebRequest::getOwnFile(std::move(url)), keep()); }
  WebRequestId fetchImage(std::string url) { return web.send(WebRequest::getImage(std::move(url)), keep()); }
};

// ---- what each kind of table entry (or its absence) answers ------------------------------

struct AnswerCase {
  std::string name;
  // Runs inside the test body. The case table is built before any fixture exists, so a case can't
  // fill a client or write a file itself and gets both passed in here.
  std::function<void(WebClient&, const TempDir&)> setup;
  std::string url;
  bool ok;
  WebError kind;
  int status;
  std::string body;
  std::string error;  // contained in the error text
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class SandboxAnswerTest : public WebSandboxTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(SandboxAnswerTest, AnswersAsTheTableSays) {
  const AnswerCase& c = GetParam();
  // The table must be filled before the request goes out, because the answer is settled when the
  // request is sent.
  c.setup(web, dir);
  fetch(c.url);
  engine.step();
  ASSERT_EQ(answers.size(), 1u);
  const WebResponse& r = answers[0];
  // The response repeats the address exactly as asked for, even when it was refused as malformed.
  EXPECT_EQ(r.url, c.url);
  EXPECT_EQ(r.ok, c.ok) << r.error;
  EXPECT_EQ(r.errorKind, c.kind) << webErrorName(r.errorKind);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.body, c.body);
  // An empty expectation needs its own branch: searching for an empty string succeeds in any text,
  // so the find below would accept every error.
  if (c.error.empty()) {
    EXPECT_TRUE(r.error.empty()) << r.error;
  } else {
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

// Shared by the cases that leave the table empty.
const auto none = [](WebClient&, const TempDir&) {};

// A served file counts as a web answer and gets status 200, while one that can't be read gives a
// File error with status 0. The lookup compares whole addresses: a=1 does not answer a=1&b=2, and
// a missing trailing slash is a miss. Malformed and unsupported addresses end as BadAddress, not
// NoAnswer, and the ftp case shows that an entry in the table does not change that.
INSTANTIATE_TEST_SUITE_P(
    Cases, SandboxAnswerTest,
    ::testing::Values(
        AnswerCase{"ServedBody", [](WebClient& w, const TempDir&) { w.serve(kConfigUrl, "<doc/>"); }, kConfigUrl, true,
                   WebError::None, 200, "<doc/>", ""},
        AnswerCase{"ServedErrorStatusKeepsTheBody",
                   [](WebClient& w, const TempDir&) { w.serve(kConfigUrl, "gone", 404); }, kConfigUrl, false,
                   WebError::HttpStatus, 404, "gone", "HTTP status 404"},
        AnswerCase{"ServedError",
                   [](WebClient& w, const TempDir&) { w.serveError(kConfigUrl, "connection reset by peer"); },
                   kConfigUrl, false, WebError::Transport, 0, "", "connection reset by peer"},
        AnswerCase{"ServedFile",
                   [](WebClient& w, const TempDir& d) { w.serveFile(kConfigUrl, d.write("doc.xml", "from disk")); },
                   kConfigUrl, true, WebError::None, 200, "from disk", ""},
        AnswerCase{"ServedFileThatIsMissing",
                   [](WebClient& w, const TempDir& d) { w.serveFile(kConfigUrl, d.path() / "absent.xml"); }, kConfigUrl,
                   false, WebError::File, 0, "", "absent.xml"},
        AnswerCase{"NotInTheTable", none, kConfigUrl, false, WebError::NoAnswer, 0, "",
                   std::string("no answer for ") + kConfigUrl},
        AnswerCase{"MatchIsOnTheExactAddress",
                   [](WebClient& w, const TempDir&) { w.serve("http://track.test/click.php?a=1", "ok"); },
                   "http://track.test/click.php?a=1&b=2", false, WebError::NoAnswer, 0, "", "no answer for"},
        AnswerCase{"TrailingSlashIsAnotherAddress",
                   [](WebClient& w, const TempDir&) { w.serve("http://config.test/", "ok"); }, "http://config.test",
                   false, WebError::NoAnswer, 0, "", "no answer for"},
        AnswerCase{"AddressWithoutScheme", none, "bucketpath/settings.xml", false, WebError::BadAddress, 0, "",
                   "malformed address: bucketpath/settings.xml"},
        AnswerCase{"AddressWithSpace", none, "http://config.test/a b.xml", false, WebError::BadAddress, 0, "",
                   "malformed address"},
        AnswerCase{"AddressWithLineBreak", none, "http://config.test/a\r\nX-Evil: 1", false, WebError::BadAddress, 0,
                   "", "malformed address"},
        AnswerCase{"StoreLinkIsNoWebAddress", none, "market://details?id=com.x", false, WebError::BadAddress, 0, "",
                   "unsupported address"},
        // The table cannot widen what the client fetches.
        AnswerCase{"ServedFtpStaysRefused", [](WebClient& w, const TempDir&) { w.serve("ftp://files.test/a", "x"); },
                   "ftp://files.test/a", false, WebError::BadAddress, 0, "", "unsupported address"}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// ---- timing --------------------------------------------------------------------------

TEST_F(WebSandboxTest, CompletionNeverArrivesInTheFrameOfTheRequest) {
  // Even an undelayed answer must wait for the next frame. Callers can therefore store the
  // returned id before their callback runs.
  web.serve(kConfigUrl, "x");
  engine.step();
  fetch(kConfigUrl);
  web.poll();  // the rest of the same frame
  EXPECT_TRUE(answers.empty());
  engine.step();
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(WebSandboxTest, DelayIsInGameSecondsAndStandsStillWhilePaused) {
  web.serve(kConfigUrl, "late", 200, 1.0);
  const WebRequestId id = fetch(kConfigUrl);
  engine.runFor(0.5);
  EXPECT_TRUE(answers.empty());
  // Half of the 1.0 second delay has passed; the tolerance of 0.02 allows for time moving in whole
  // frames.
  EXPECT_NEAR(web.progress(id), 0.5f, 0.02f);
  engine.time().setTimeScale(0);
  // At time scale 0 five real seconds add no game time, so the request stays at its halfway point.
  engine.runForReal(5);
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(web.inFlight(id));
  engine.time().setTimeScale(1);
  // Game time now reaches 0.95, just short of the delay, and the next 0.1 takes it to 1.05.
  engine.runFor(0.45);
  EXPECT_TRUE(answers.empty());
  engine.runFor(0.1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].body, "late");
  EXPECT_FALSE(web.inFlight(id));
  EXPECT_EQ(web.progress(id), 1.0f);
}

TEST_F(WebSandboxTest, AnswerInFlightKeepsWhatWasServedWhenTheTableChanges) {
  web.serve(kConfigUrl, "first", 200, 0.5);
  fetch(kConfigUrl);
  // Replaces the entry while the first request is in flight. That request was bound to its answer
  // and delay when sent, so it still gets "first" after 0.5 seconds.
  web.serve(kConfigUrl, "second");
  engine.runFor(0.6);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].body, "first");
  EXPECT_TRUE(web.unserve(kConfigUrl));
  fetch(kConfigUrl);
  engine.step();
  // at() throws if the second answer is absent, where operator[] would read past the end.
  EXPECT_EQ(answers.at(1).errorKind, WebError::NoAnswer);
}

// ---- offline and local files ---------------------------------------------------------

TEST_F(WebSandboxTest, OfflineFailsEveryRequestButFileAddressesAtOnce) {
  // The long delay shows that offline failures ignore the table: they must arrive after a single
  // step and not after 3 seconds.
  web.serve(kConfigUrl, "x", 200, 3.0);
  web.setSandboxOnly(false);  // not even a real address may try the network
  const std::string local = TempDir::fileUrl(dir.write("copy.xml", "local copy"));
  web.setOffline(true);
  fetch(kConfigUrl);
  fetch("http://127.0.0.1:9/never-tried");
  fetchOwn(local);
  engine.step();
  ASSERT_EQ(answers.size(), 3u);
  // Answers come in the order of sending, so 0 and 1 are the web addresses and 2 is the local
  // file, which needs no network.
  for (int i : {0, 1}) {
    EXPECT_FALSE(answers[i].ok);
    EXPECT_EQ(answers[i].errorKind, WebError::Offline);
    EXPECT_EQ(answers[i].error, "network unreachable");
  }
  EXPECT_TRUE(answers[2].ok) << answers[2].error;
  EXPECT_EQ(answers[2].body, "local copy");

  web.setOffline(false);
  // The entry survived the offline phase, and its delay counts from this new request, so 3.1
  // seconds are enough.
  fetch(kConfigUrl);
  engine.runFor(3.1);
  ASSERT_EQ(answers.size(), 4u);
  EXPECT_TRUE(answers[3].ok);
}

TEST_F(WebSandboxTest, FileAddressesNeedNoTableEvenInSandboxOnlyMode) {
  ASSERT_TRUE(web.sandboxOnly());
  fetchOwn(TempDir::fileUrl(dir.write("a.txt", "abc")));
  fetchOwn(TempDir::fileUrl(dir.path() / "missing.txt"));
  engine.step();
  // Ends at once when both answers came with the step above; otherwise it gives the file reads
  // more frames.
  ASSERT_TRUE(testing::stepUntil(engine, web, [&] { return answers.size() == 2; }));
  EXPECT_TRUE(answers[0].ok) << answers[0].error;
  EXPECT_EQ(answers[0].body, "abc");
  EXPECT_FALSE(answers[1].ok);
  EXPECT_EQ(answers[1].errorKind, WebError::File);
  EXPECT_FALSE(answers[1].error.empty());
}

TEST_F(WebSandboxTest, OnlyARequestThatAsksForLocalFilesReadsThem) {
  // With the folder set, a refusal below can't be blamed on a missing root. The file is also a
  // real PNG, so an image request that did read it would succeed and be noticed.
  web.setFileRoot(dir.path());
  const std::string secret = TempDir::fileUrl(dir.write("secret.png", pngOf(gradient(2, 2))));
  // An address from a downloaded document goes out as a plain request, never asking.
  fetchImage(secret);
  fetch(secret);
  fetch("file:secret.png");
  // A table entry doesn't help either: a plain request for a file address is refused although an
  // answer is on offer.
  web.serve("file:served.xml", "from the table");
  fetch("file:served.xml");
  engine.step();
  ASSERT_EQ(answers.size(), 4u);
  for (const WebResponse& r : answers) {
    SCOPED_TRACE(r.url);
    EXPECT_EQ(r.errorKind, WebError::BadAddress);
    EXPECT_TRUE(r.body.empty());
    EXPECT_FALSE(r.texture);
  }
  // The same address now works, which shows that the kind of request made the difference and not
  // the file or its path.
  fetchOwn(secret);
  engine.step();
  ASSERT_EQ(answers.size(), 5u);
  EXPECT_TRUE(answers[4].ok);
}

TEST_F(WebSandboxTest, ARelativeFileAddressReadsTheResourceFolderAndNothingAboveIt) {
  const TempDir outside;
  outside.write("secret.txt", "outside");
  std::filesystem::create_directories(dir / "config");
  dir.write("config/allcommon.xml", "<gameconfigs/>");
  web.setFileRoot(dir.path());
  struct Case {
    std::string url;
    bool ok;
    WebError kind;
  };
  // Climbs out of the root towards a file in a second temporary folder. The expected BadAddress,
  // and not File, means the form of the address is refused rather than a read failing.
  const std::string up = "file:../" + outside.path().filename().string() + "/secret.txt";
  // Only the first two addresses are well formed, and they differ in whether the file exists. The
  // others are refused for their form alone: config/../config/allcommon.xml would lead back inside
  // the folder and is still a BadAddress, as are the encoded dots, the doubled slash, the leading
  // ./ and the backslash.
  const std::vector<Case> cases = {
      {"file:config/allcommon.xml", true, WebError::None},
      {"file:config/missing.xml", false, WebError::File},
      {up, false, WebError::BadAddress},
      {"file:config/../config/allcommon.xml", false, WebError::BadAddress},
      {"file:config/%2e%2e/allcommon.xml", false, WebError::BadAddress},
      {"file:config//allcommon.xml", false, WebError::BadAddress},
      {"file:./config/allcommon.xml", false, WebError::BadAddress},
      {"file:config\\allcommon.xml", false, WebError::BadAddress},
  };
  for (const Case& c : cases) fetchOwn(c.url);
  engine.step();
  ASSERT_EQ(answers.size(), cases.size());
  // The size check above makes this pairing valid: answer i belongs to case i because all requests
  // were sent in table order before the step.
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].url);
    EXPECT_EQ(answers[i].ok, cases[i].ok) << answers[i].error;
    EXPECT_EQ(answers[i].errorKind, cases[i].kind);
  }
  EXPECT_EQ(answers[0].body, "<gameconfigs/>");
  EXPECT_EQ(answers[0].status, 0);
  EXPECT_EQ(answers[1].error, "could not read the resource file file:config/missing.xml");
  // The trace names the file as asked for, never where the folder is on this machine.
  for (const Json& e : engine.trace().events())
    EXPECT_EQ(e.dump().find(dir.path().string()), std::string::npos) << e.dump();
  const auto done = engine.trace().eventsOf("web");
  // All eight requests were sent before the step, so the trace holds eight start events first and
  // index 8 is the completion of the first case. A file read has a source but no status field.
  EXPECT_EQ(done[cases.size()]["source"], "file");
  EXPECT_FALSE(done[cases.size()].contains("status"));

  // A second client on the same engine that was never given a folder. It shares the callback, so
  // its response is the last one in answers.
  WebClient rootless(engine);
  rootless.send(WebRequest::getOwnFile("file:config/allcommon.xml"), keep());
  engine.step();
  EXPECT_EQ(answers.back().errorKind, WebError::BadAddress) << "without a resource folder there is nothing to read";
}

TEST_F(WebSandboxTest, APrivateQueryStaysOutOfTheTraceAndTheLog) {
  WebRequest r = WebRequest::getText("http://mail.test/apps/collect.php?emailid=player%40example.com&gameno=1");
  // Must be set before sending, since the start event already carries the address.
  r.privateQuery = true;
  web.send(std::move(r), keep());
  engine.step();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].errorKind, WebError::NoAnswer);
  // Goes through all events and not just the web ones. The error text of an unanswered request
  // repeats its address, so that text has to be masked too; the two searches cover a value and a
  // parameter name.
  for (const Json& e : engine.trace().events()) {
    EXPECT_EQ(e.dump().find("example.com"), std::string::npos) << e.dump();
    EXPECT_EQ(e.dump().find("gameno"), std::string::npos) << e.dump();
  }
  // The address stays readable up to the question mark, and everything behind it is replaced by
  // one fixed word.
  EXPECT_EQ(engine.trace().eventsOf("web").front()["url"], "http://mail.test/apps/collect.php?(withheld)");
}

// ---- images --------------------------------------------------------------------------

TEST_F(WebSandboxTest, ImageAnswerIsDecodedIntoRgba) {
  const Texture original = gradient(6, 4);
  web.serve("http://cdn.test/banner.png", pngOf(original));
  fetchImage("http://cdn.test/banner.png");
  engine.step();
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_TRUE(answers[0].ok) << answers[0].error;
  ASSERT_TRUE(answers[0].texture);
  EXPECT_EQ(answers[0].texture->width, 6);
  EXPECT_EQ(answers[0].texture->height, 4);
  EXPECT_EQ(answers[0].texture->rgba, original.rgba);
  // A downloaded texture is named after the address it came from.
  EXPECT_EQ(answers[0].texture->name, "http://cdn.test/banner.png");
}

TEST_F(WebSandboxTest, ImageRequestsThatFailKeepTheRightReason) {
  // The two failures differ in what went wrong first. The page arrives with status 200 and fails
  // in decoding, and its body is kept. The second body is a valid PNG, but its 404 decides the
  // error, and no texture is handed out.
  web.serve("http://cdn.test/page.png", "<html>not found</html>");
  web.serve("http://cdn.test/gone.png", pngOf(gradient(2, 2)), 404);
  fetchImage("http://cdn.test/page.png");
  fetchImage("http://cdn.test/gone.png");
  engine.step();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].errorKind, WebError::Decode);
  EXPECT_EQ(answers[0].error, "image could not be decoded");
  EXPECT_EQ(answers[0].body, "<html>not found</html>");
  EXPECT_FALSE(answers[0].texture);
  EXPECT_EQ(answers[1].errorKind, WebError::HttpStatus);
  EXPECT_FALSE(answers[1].texture);
}

// ---- cancel, chaining, blocking --------------------------------------------------------

TEST_F(WebSandboxTest, CancelledRequestEndsWithCancelledNextFrame) {
  web.serve(kConfigUrl, "x", 200, 5.0);
  const WebRequestId id = fetch(kConfigUrl);
  // Only the first cancel returns true. A repeat, or an id that was never given out, returns false
  // and changes nothing.
  EXPECT_TRUE(web.cancel(id));
  EXPECT_FALSE(web.cancel(id));
  EXPECT_FALSE(web.cancel(WebRequestId{999}));
  // Progress reads as finished right after the cancel, although the callback only runs in the next
  // frame.
  EXPECT_EQ(web.progress(id), 1.0f);
  engine.step();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].errorKind, WebError::Cancelled);
  EXPECT_EQ(answers[0].error, "cancelled");
  // Runs past the 5 second delay to show that the served answer does not arrive as a second
  // callback.
  engine.runFor(6);
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(web.inFlightCount(), 0u);
}

TEST_F(WebSandboxTest, CallbackMayStartTheBackupRequest) {
  web.serveError(kConfigUrl, "primary unavailable");
  web.serve(kBackupUrl, "<doc backup='1'/>");
  // The callback sends a new request while the client is still delivering answers. That request
  // follows the next-frame rule too, so the first step gives one answer and the second step gives
  // the backup's.
  web.send(WebRequest::getText(kConfigUrl), [this](const WebResponse& r) {
    answers.push_back(r);
    if (!r.ok) fetch(kBackupUrl);
  });
  engine.step();
  ASSERT_EQ(answers.size(), 1u);
  engine.step();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[1].ok);
  EXPECT_EQ(answers[1].body, "<doc backup='1'/>");
}

TEST_F(WebSandboxTest, ThrowingCallbackIsLoggedAndTheOthersStillRun) {
  web.serve(kConfigUrl, "x");
  // The throwing callback is sent first, so the exception comes before the other delivery in the
  // same frame. It must be caught for each callback separately, or the second answer would be
  // lost.
  web.send(WebRequest::getText(kConfigUrl), [](const WebResponse&) { throw std::runtime_error("parse failed"); });
  fetch(kConfigUrl);
  engine.step();
  EXPECT_EQ(answers.size(), 1u);
  bool logged = false;
  for (const Json& e : engine.trace().eventsOf("log"))
    logged = logged || e.dump().find("parse failed") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(WebSandboxTest, SendNowAnswersAtOnceWithoutWaitingForTheDelay) {
  web.serve(kConfigUrl, "now", 200, 10.0);
  // Returns the served body without any engine step, so the 10 second delay is skipped and not
  // waited out.
  const WebResponse served = web.sendNow(WebRequest::getText(kConfigUrl));
  EXPECT_TRUE(served.ok);
  EXPECT_EQ(served.body, "now");
  const WebResponse unanswered = web.sendNow(WebRequest::getText("http://check.test/"));
  EXPECT_EQ(unanswered.errorKind, WebError::NoAnswer);
  web.setOffline(true);
  EXPECT_EQ(web.sendNow(WebRequest::getText(kConfigUrl)).errorKind, WebError::Offline);
  // Three blocking calls leave a start and a done event each, and the refused ones count as well.
  EXPECT_EQ(engine.trace().count("web"), 6u);
  EXPECT_EQ(web.inFlightCount(), 0u);
}

// ---- trace ---------------------------------------------------------------------------

TEST_F(WebSandboxTest, EachRequestIsTracedAtStartAndWhenDone) {
  web.serve(kConfigUrl, "x");
  web.serve("http://hits.test/collect", "", 204);
  fetch(kConfigUrl);
  web.send(WebRequest::postForm("http://hits.test/collect", buildQuery({{"v", "1"}})), keep());
  fetch("http://unknown.test/");
  // All three requests start before this step, so events 0 to 2 are the starts and 3 to 5 the
  // completions, both in the order of sending.
  engine.step();
  const std::vector<Json> events = engine.trace().eventsOf("web");
  ASSERT_EQ(events.size(), 6u);
  // Drops the stamps so that the rest can be compared as a whole, which also catches fields that
  // should not be there. The event is taken by value, so the originals keep the frame numbers
  // checked at the end.
  auto fields = [](Json e) {
    for (const char* stamp : {"t", "frame", "ev"}) e.erase(stamp);
    return e;
  };
  EXPECT_EQ(fields(events[0]), (Json{{"phase", "start"}, {"id", 1}, {"method", "GET"}, {"url", kConfigUrl}}));
  EXPECT_EQ(fields(events[1]),
            (Json{{"phase", "start"}, {"id", 2}, {"method", "POST"}, {"url", "http://hits.test/collect"}}));
  EXPECT_EQ(fields(events[3]), (Json{{"phase", "done"},
                                     {"id", 1},
                                     {"method", "GET"},
                                     {"url", kConfigUrl},
                                     {"source", "sandbox"},
                                     {"status", 200}}));
  EXPECT_EQ(fields(events[4]), (Json{{"phase", "done"},
                                     {"id", 2},
                                     {"method", "POST"},
                                     {"url", "http://hits.test/collect"},
                                     {"source", "sandbox"},
                                     {"status", 204}}));
  // No table entry was found, so the source is the client itself, and an error stands where the
  // others have a status.
  EXPECT_EQ(fields(events[5]), (Json{{"phase", "done"},
                                     {"id", 3},
                                     {"method", "GET"},
                                     {"url", "http://unknown.test/"},
                                     {"source", "client"},
                                     {"error", "no answer for http://unknown.test/"}}));
  // The requests were sent before the first step, in frame 0, and were answered in frame 1.
  EXPECT_EQ(events[0]["frame"], 0);
  EXPECT_EQ(events[3]["frame"], 1);
}

}  // namespace
}  // namespace velmora
