#include "platform/engine/Engine.h"
#include "platform/engine/base/Trace.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace velmora {
namespace {

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A killed game loses at most the frame in progress: what a frame traced is in the file
// when the frame ends, while the trace is still open.
TEST(Trace, EachFramesLinesAreInTheFileWhenTheFrameEnds) {
  const test::TempDir dir;
  Engine engine;
  ASSERT_TRUE(engine.trace().openFile(dir / "t.jsonl"));
  engine.trace().emit("script", Json{{"line", 1}});
  EXPECT_EQ(readFile(dir / "t.jsonl"), "") << "lines wait for the end of their frame";
  engine.step();
  EXPECT_EQ(readFile(dir / "t.jsonl"), R"({"t":0.0,"frame":0,"ev":"script","line":1})"
                                       "\n");
  // Without the per-frame flush (measuring only) the lines stay in the buffer.
  engine.trace().setFlushEveryFrame(false);
  engine.trace().emit("script", Json{{"line", 2}});
  engine.step();
  const std::string flushedOnly = readFile(dir / "t.jsonl");
  EXPECT_EQ(std::count(flushedOnly.begin(), flushedOnly.end(), '\n'), 1);
  EXPECT_TRUE(engine.trace().close());
  const std::string all = readFile(dir / "t.jsonl");
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 2);
}

// However much a frame traces (a store array of every purchase ever granted is one long
// line), none of it reaches the file before the frame ends: a game killed in the middle of
// a frame must not leave lines of store writes that frame had not yet made.
TEST(Trace, NothingOfAFrameReachesTheFileBeforeItEndsHoweverLong) {
  const test::TempDir dir;
  Engine engine;
  ASSERT_TRUE(engine.trace().openFile(dir / "t.jsonl"));
  const std::string longValue(300 * 1024, 'x');
  engine.trace().emit("pref", Json{{"key", "first"}});
  engine.trace().emit("pref", Json{{"key", "long"}, {"value", longValue}});
  engine.trace().emit("pref", Json{{"key", "last"}});
  EXPECT_EQ(readFile(dir / "t.jsonl"), "");
  engine.step();
  const std::string all = readFile(dir / "t.jsonl");
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 3);
  EXPECT_NE(all.find(R"("key":"last")"), std::string::npos);
}

TEST(Trace, AFileThatRefusesLinesIsAFailureWithItsCause) {
  Trace trace;
  std::string error;
  ASSERT_TRUE(trace.openFile("/dev/full", &error)) << error;
  trace.emit("script", Json{{"line", 1}});
  EXPECT_FALSE(trace.failed()) << "nothing has been written out yet";
  trace.endFrame();
  EXPECT_TRUE(trace.failed());
  EXPECT_EQ(trace.error(),
            "the trace file /dev/full could not be written (No space left on device); the trace is cut there");
  trace.emit("script", Json{{"line", 2}});  // no further tries, no second message
  EXPECT_FALSE(trace.close(&error));
  EXPECT_EQ(error, trace.error());
}

TEST(Trace, AFileThatCannotBeOpenedIsNamedWithTheCause) {
  const test::TempDir dir;
  const std::pair<std::filesystem::path, const char*> cases[] = {
      {dir.path(), "Is a directory"}, {dir / "missing" / "t.jsonl", "No such file or directory"}};
  for (const auto& [path, cause] : cases) {
    Trace trace;
    std::string error;
    EXPECT_FALSE(trace.openFile(path, &error));
    EXPECT_EQ(error, "cannot write the trace file " + path.string() + ": " + cause);
    EXPECT_FALSE(trace.enabled());
  }
}

}  // namespace
}  // namespace velmora
