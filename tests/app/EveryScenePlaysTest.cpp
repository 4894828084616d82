// Every scene the game knows is listed by `velmora --list-scenes`, and each one plays for
// half a minute under the autoplay bot without a diagnostic of something missing: an
// object, a method, a template, a clip or a scene.
#include "content/GameContent.h"
#include "platform/app/App.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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

struct Played {
  int code = -1;
  std::string out, err;
};

Played velmora(const velmora::test::TempDir& dir, std::vector<std::string> args) {
  args.insert(args.begin(), VELMORA_COMMAND);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const fs::path out = dir / "out.txt", err = dir / "err.txt";
  const std::string home = "HOME=" + dir.path().string();
  const std::string data = "XDG_DATA_HOME=" + dir.path().string();
  std::vector<char*> env{const_cast<char*>(home.c_str()), const_cast<char*>(data.c_str()), nullptr};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0 || ::chdir(dir.path().c_str()) != 0) ::_exit(127);
    ::dup2(o, 1);
    ::dup2(e, 2);
    ::execve(argv[0], argv.data(), env.data());
    ::_exit(127);
  }
  Played r;
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.code = WEXITSTATUS(status);
  auto read = [](const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  r.out = read(out);
  r.err = read(err);
  return r;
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
