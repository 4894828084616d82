// End-to-end: the command's pictures, scene dumps and window, as a person would ask for
// them on the command line and in a script.
#include "platform/engine/objects/Resources.h"
#include "platform/net/ImageCodec.h"

#include "support/TempDir.h"

#include "RunProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#ifndef VELMORA_COMMAND
#error "the build names the command"
#endif

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using Result = velmora::test::ProgramOutput;
using velmora::test::readFile;

// Each test gets a temporary folder of its own, which is also where the command runs. That is why
// the tests can pass bare file names such as run.png and then look for them under dir.
class WindowCommandTest : public ::testing::Test {
 protected:
  // Runs the command in the test's folder. The display, when there is one, is passed on
  // only if `display` says so.
  Result velmora(std::vector<std::string> args, bool display = false) {
    // These come before the test's own arguments, so every run starts fresh, with its preferences
    // kept in the temporary folder.
    std::vector<std::string> words{VELMORA_COMMAND, "--fresh", "--prefs", (dir / "prefs.sqlite").string()};
    words.insert(words.end(), args.begin(), args.end());
    // Both variables point into the temporary folder, so whatever the command stores under them
    // stays out of the real home folder.
    std::vector<std::string> env{"HOME=" + dir.path().string(), "XDG_DATA_HOME=" + dir.path().string()};
    for (const char* name : {"DISPLAY", "XAUTHORITY"})
      if (const char* v = std::getenv(name); v && display) env.push_back(std::string(name) + "=" + v);
    // A sanitizer build's window is held to the game's own leaks, not the desktop's.
    if (display) env.push_back(std::string("LSAN_OPTIONS=suppressions=") + VELMORA_DESKTOP_LEAKS);
    return velmora::test::runProgram(std::move(words), dir.path(), std::move(env));
  }
  static std::optional<velmora::Texture> png(const fs::path& file) {
    const std::string bytes = readFile(file);
    // The decoder gets a pointer and a length into bytes, which therefore has to live until the
    // call returns. A file that does not decode gives an empty result, which the callers assert
    // on.
    return velmora::decodeImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "png", 1u << 24);
  }
  static int distanceIn(const fs::path& dump) {
    std::ifstream in(dump);
    const Json scene = Json::parse(in);
    for (const Json& g : scene["gui"])
      if (g["object"] == "DistanceText") {
        const std::string text = g["text"];
        // Reads the number after the colon: a text like "Distance: 120" leaves " 120", and stoi
        // skips the space and gives 120. Without a colon, find gives npos, adding 1 wraps to 0,
        // and the whole text is read.
        return std::stoi(text.substr(text.find(':') + 1));
      }
    // ASSERT macros need a function that returns void, so the failure is recorded by hand and a
    // value is still returned.
    ADD_FAILURE() << dump << " shows no distance counter";
    return -1;
  }

  velmora::test::TempDir dir;
};

TEST_F(WindowCommandTest, PicturesAndDumpsAtTheAskedTimesWithoutADisplay) {
  // The times are given out of order on purpose of the check: 2 comes last, after 18.5, and must
  // still be met. The play's 19 s reach past the latest of them.
  const Result r = velmora({"--seconds", "19", "--screen", "640x360", "--screenshot", "16", "run.png", "--dump", "17",
                            "early.json", "--dump", "18.5", "later.json", "--screenshot", "2", "menu.png"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (const char* name : {"run.png", "menu.png"}) {
    const auto picture = png(dir / name);
    ASSERT_TRUE(picture) << name;
    EXPECT_EQ(picture->width, 640);
    EXPECT_EQ(picture->height, 360);
    // The first byte is the red part of the first pixel in the data.
    EXPECT_NE(picture->rgba.front(), 0) << "not a black picture";
  }
  // The distance counter rises as the run goes on.
  const int early = distanceIn(dir / "early.json"), later = distanceIn(dir / "later.json");
  // This also catches the -1 that distanceIn() returns when there is no counter.
  EXPECT_GT(early, 0);
  EXPECT_GT(later, early);
}

TEST_F(WindowCommandTest, AScriptTakesPicturesAndDumpsAtItsTimes) {
  // Two commands share the time 2, and both files must appear. The quit at 3 ends the play, as no
  // --seconds is given.
  dir.write("look.txt",
            "at 2 screenshot menu.png\n"
            "at 2 dump menu.json\n"
            "at 3 quit\n");
  const Result r = velmora({"--script", "look.txt", "--screen", "320x180"});
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_TRUE(png(dir / "menu.png"));
  std::ifstream in(dir / "menu.json");
  const Json scene = Json::parse(in);
  EXPECT_EQ(scene["scene"], "HorseSelection");
  // The dump is made on a frame, not at the exact time, so it may be off by one frame of 1/60 s,
  // about 0.0167 s, plus rounding.
  EXPECT_NEAR(scene["realtime"].get<double>(), 2, 1.0 / 60 + 1e-6);
}

TEST_F(WindowCommandTest, BadPicturesAndDumpsAreRefusedBeforeThePlay) {
  struct Case {
    std::vector<std::string> args;
    // Looked for anywhere in the error output, so a fragment is enough.
    std::string message;
  };
  for (const Case& c : {Case{{"--screenshot", "5", "nowhere/x.png"}, "there is no folder nowhere"},
                        Case{{"--dump", "-1", "x.json"}, "--dump takes SECONDS (0 or more)"},
                        Case{{"--screenshot", "5"}, "--screenshot"}}) {
    const Result r = velmora(c.args);
    // Code 2 marks a request that is wrong in itself; the missing display further down ends with
    // code 1 instead.
    EXPECT_EQ(r.code, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The folder is shared by all the cases of this loop, so a file left by one would fail the
    // following ones as well.
    EXPECT_FALSE(fs::exists(dir / "prefs.sqlite.sandbox.json")) << "nothing was played";
  }
  dir.write("bad.txt", "at 1 screenshot\n");
  const Result r = velmora({"--script", "bad.txt"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("bad.txt:1: usage: screenshot FILE.png"), std::string::npos) << r.err;
}

TEST_F(WindowCommandTest, WithoutADisplayTheWindowSaysWhatToDo) {
  // The display argument keeps its default of false, so the command sees no display even when the
  // tests themselves run under one.
  const Result r = velmora({"--window", "--seconds", "1"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("xvfb-run"), std::string::npos) << r.err;
}

TEST_F(WindowCommandTest, AWindowPlaysFiveSecondsOfAutoplayAndCloses) {
  // GTEST_SKIP returns from the test, so nothing below runs without a display.
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display here (the test command runs the tests under xvfb-run)";
  const Result r = velmora({"--window", "--autoplay", "--seconds", "5", "--screen", "640x360", "--screenshot", "4.5",
                            "window.png", "--report", "json"},
                           true);
  ASSERT_EQ(r.code, 0) << r.err;
  // The whole standard output is parsed, so any other text printed there would make the parse
  // throw and fail the test.
  const Json report = Json::parse(r.out);
  // The allowance is a little over one frame of 1/60 s, so the play may end a frame away from 5 s
  // but not two.
  EXPECT_NEAR(report["play"]["seconds"].get<double>(), 5, 0.02);
  EXPECT_EQ(report["play"]["input"], "autoplay");
  const auto picture = png(dir / "window.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 640);
}

}  // namespace
