// Every scene the game knows is listed by `velmora --list-scenes`, and each one plays for
// half a minute under the autoplay bot without a diagnostic of something missing: an
// object, a method, a template, a clip or a scene.
#include "content/GameContent.h"
#include "platform/app/App.h"
#include "support/TempDir.h"

#include "RunProgram.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if !defined(VELMORA_COMMAND) || !defined(VELMORA_SCENE_PLAY_SECONDS)
#error "the build names the command and how long each scene is played"
#endif

namespace {

namespace fs = std::filesystem;

std::vector<std::string> gameScenes() {
  velmora::App app;
  registerGameContent(app);
  return app.engine().scenes().sceneNames();
}

using Played = velmora::test::ProgramOutput;

Played velmora(const velmora::test::TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), VELMORA_COMMAND);
  return velmora::test::runProgram(std::move(args), dir.path(),
                                   {"HOME=" + dir.path().string(), "XDG_DATA_HOME=" + dir.path().string()});
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The ad controller notes each ad request on the error level, as it always has; those
// lines say nothing is missing.
bool plainAdNote(const std::string& line) {
  for (const char* note : {"Request_Interstitials1", "Request_rewardedAd", "Request_Banner", "Left_Request_Banner1",
                           "loadinter", "loadbanner", "Rewarded ad is not ready yet."})
    if (line == std::string("[error] ") + note) return true;
  return false;
}

TEST(Scenes, TheListNamesEverySceneOfTheGameOneALine) {
  velmora::test::TempDir dir;
  const Played r = velmora(dir, {"--list-scenes"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(lines(r.out), gameScenes());
  for (const char* scene : {"Launch", "HorseSelection", "Game", "LoadingScene", "Menu", "characterSelection",
                            "StorePage", "menu", "DemoSelection", "GravityTestScene", "ProjectileDemo", "BuoyancyDemo"})
    EXPECT_NE(r.out.find(std::string(scene) + "\n"), std::string::npos) << scene;
}

class EveryScene : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryScene, PlaysUnderTheBotWithNothingMissing) {
  velmora::test::TempDir dir;
  const Played r = velmora(dir, {"--scene", GetParam(), "--autoplay", "--log", "warn", "--seconds",
                                 VELMORA_SCENE_PLAY_SECONDS, "--fresh", "--prefs", (dir / "prefs.sqlite").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  for (const std::string& line : lines(r.err)) {
    if (plainAdNote(line)) continue;
    ADD_FAILURE() << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryScene, ::testing::ValuesIn(gameScenes()),
                         [](const auto& info) { return info.param; });

}  // namespace
