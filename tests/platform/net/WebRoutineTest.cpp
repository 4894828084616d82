/*
 * Checks how routines that await WebClient requests are resumed, with answers from the client's
 * table and no network. The routines of Fetcher write what they received into a Seen held by the
 * fixture, while the tests serve an answer, start a routine and advance game time. The later tests
 * stop the routine, destroy its owner or destroy the client, and then require that the resume
 * count stays at 0.
 */
#include "NetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr const char* kUrl = "http://config.test/settings.xml";

// Counts land outside the component, so they can be read after it is gone.
struct Seen {
  int resumed = 0;
  std::vector<WebResponse> responses;
  std::uint64_t frame = 0;
};

class Fetcher : public Component {
 public:
  Routine fetch(WebClient& web, std::string url, Seen& seen) {
    WebResponse r = co_await web.get(std::move(url));
    ++seen.resumed;
    seen.frame = engine().time().frameCount();
    seen.responses.push_back(std::move(r));
  }

  // The request runs while the routine waits for something else.
  Routine fetchThenWait(WebClient& web, std::string url, float wait, Seen& seen) {
    // The request starts here and not at the co_await, so it can finish during the wait. Awaiting
    // the kept awaiter afterwards then yields the stored response.
    WebAwaiter request = web.get(std::move(url));
    co_await WaitSeconds{wait};
    seen.responses.push_back(co_await request);
    ++seen.resumed;
  }

  Routine watchProgress(WebClient& web, std::string url, std::vector<float>& progress, Seen& seen) {
    WebAwaiter request = web.getImage(std::move(url));
    // The id is taken before the await so that progress can be read on both sides of it.
    const WebRequestId id = request.id();
    progress.push_back(web.progress(id));
    seen.responses.push_back(co_await request);
    progress.push_back(web.progress(id));
    ++seen.resumed;
  }
};

struct WebRoutineTest : ::testing::Test {
  Engine engine;
  WebClient web{engine};
  // Both references come from the engine and so must be declared after it. The cases that destroy
  // the component or object do not touch them afterwards.
  SceneObject& object = engine.createObject("loader");
  Fetcher& fetcher = object.addComponent<Fetcher>();
  Seen seen;

  WebRoutineTest() { engine.trace().keepInMemory(true); }
};

TEST_F(WebRoutineTest, AwaitingRoutineResumesWithTheResponse) {
  web.serve(kUrl, "<doc/>", 200, 0.5);
  fetcher.startRoutine(fetcher.fetch(web, kUrl, seen));
  // The answer is due at 0.5 seconds: nothing may have happened at 0.45, and the next 0.1 reaches
  // 0.55. The gaps leave room for frame rounding.
  engine.runFor(0.45);
  EXPECT_EQ(seen.resumed, 0);
  engine.runFor(0.1);
  ASSERT_EQ(seen.resumed, 1);
  ASSERT_EQ(seen.responses.size(), 1u);
  EXPECT_TRUE(seen.responses[0].ok);
  EXPECT_EQ(seen.responses[0].body, "<doc/>");
  EXPECT_EQ(seen.responses[0].status, 200);
  // More frames must not resume the finished routine a second time.
  engine.runFor(1);
  EXPECT_EQ(seen.resumed, 1);
}

TEST_F(WebRoutineTest, FailureResumesTheRoutineToo) {
  // Nothing is served for this address, so the request fails in the first frame; a failure comes
  // back as a response, not as an exception.
  fetcher.startRoutine(fetcher.fetch(web, kUrl, seen));
  engine.step();
  ASSERT_EQ(seen.resumed, 1);
  EXPECT_EQ(seen.responses[0].errorKind, WebError::NoAnswer);
  EXPECT_EQ(seen.frame, 1u);  // completion and resumption in the same frame
}

TEST_F(WebRoutineTest, ResponseThatArrivedBeforeTheAwaitIsTakenAtOnce) {
  web.serve(kUrl, "early");
  fetcher.startRoutine(fetcher.fetchThenWait(web, kUrl, 1.0f, seen));
  // At 0.5 the undelayed answer is in, but the routine still sits in its wait of 1.0. The next 0.6
  // reaches 1.1, and the await then returns at once.
  engine.runFor(0.5);
  EXPECT_EQ(web.inFlightCount(), 0u);
  EXPECT_EQ(seen.resumed, 0);
  engine.runFor(0.6);
  ASSERT_EQ(seen.resumed, 1);
  EXPECT_EQ(seen.responses[0].body, "early");
}

TEST_F(WebRoutineTest, ProgressOfAnAwaitedImageIsReadByItsId) {
  web.serve("http://cdn.test/ad.png", testing::pngOf(testing::gradient(3, 3)), 200, 1.0);
  std::vector<float> progress;
  fetcher.startRoutine(fetcher.watchProgress(web, "http://cdn.test/ad.png", progress, seen));
  engine.runFor(1.1);
  ASSERT_EQ(seen.resumed, 1);
  ASSERT_EQ(progress.size(), 2u);
  EXPECT_EQ(progress[0], 0.0f);
  EXPECT_EQ(progress[1], 1.0f);
  ASSERT_TRUE(seen.responses[0].texture);
  EXPECT_EQ(seen.responses[0].texture->width, 3);
}

enum class StopBy { StopRoutine, StopAllRoutines, DeactivateObject, DestroyComponent, DestroyObject };

class StoppedRoutineTest : public WebRoutineTest, public ::testing::WithParamInterface<StopBy> {};

// A request belongs to the client and not to the routine awaiting it. Each way of stopping takes
// effect at 0.2 seconds, before the answer due at 0.5; the request must still run to its normal
// end with status 200, while the stopped routine stays untouched.
TEST_P(StoppedRoutineTest, IsNeverResumedWhileTheRequestStillCompletes) {
  web.serve(kUrl, "too late", 200, 0.5);
  const RoutineId id = fetcher.startRoutine(fetcher.fetch(web, kUrl, seen));
  engine.runFor(0.2);
  switch (GetParam()) {
    case StopBy::StopRoutine:
      fetcher.stopRoutine(id);
      break;
    case StopBy::StopAllRoutines:
      fetcher.stopAllRoutines();
      break;
    case StopBy::DeactivateObject:
      object.setActive(false);
      break;
    case StopBy::DestroyComponent:
      engine.destroy(fetcher);
      break;
    case StopBy::DestroyObject:
      engine.destroy(object);
      break;
  }
  engine.runFor(1.0);
  EXPECT_EQ(seen.resumed, 0);
  EXPECT_TRUE(seen.responses.empty());
  EXPECT_EQ(web.inFlightCount(), 0u);
  const auto events = engine.trace().eventsOf("web");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]["phase"], "done");
  EXPECT_EQ(events[1]["status"], 200);
}

INSTANTIATE_TEST_SUITE_P(Ways, StoppedRoutineTest,
                         ::testing::Values(StopBy::StopRoutine, StopBy::StopAllRoutines, StopBy::DeactivateObject,
                                           StopBy::DestroyComponent, StopBy::DestroyObject));

TEST_F(WebRoutineTest, RoutineOutlivingTheClientWaitsHarmlessly) {
  {
    // The inner scope destroys this client with its answer still 5 seconds away. Running on for 6
    // seconds passes that time, so a late resume or an access to the dead client would show.
    WebClient shortLived(engine);
    shortLived.serve(kUrl, "x", 200, 5.0);
    fetcher.startRoutine(fetcher.fetch(shortLived, kUrl, seen));
    engine.step();
  }
  engine.runFor(6);
  EXPECT_EQ(seen.resumed, 0);
}

}  // namespace
}  // namespace velmora
