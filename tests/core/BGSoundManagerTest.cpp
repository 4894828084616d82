/*
 * Checks that one click-sound player serves the whole game and plays one sound at a time. Two
 * small scenes each build a player of their own with a different second clip, so the clip heard
 * after several loads tells which player survived. What was played is read back from the engine's
 * trace, which the fixture keeps in memory from the start.
 */
#include "core/BGSoundManager.h"
#include "platform/app/App.h"
#include "platform/engine/present/AudioSource.h"

#include <gtest/gtest.h>

namespace {

struct ClickPlayers : ::testing::Test {
  velmora::App app;
  ClickPlayers() {
    app.engine().trace().keepInMemory(true);
    app.engine().scenes().registerScene("A", [this](velmora::Engine&) { player("clickA"); });
    app.engine().scenes().registerScene("B", [this](velmora::Engine&) { player("clickB"); });
  }
  void player(const char* clip) {
    // Both scenes use the same object name, so the count of players below can find a duplicate by
    // name.
    velmora::SceneObject& o = app.engine().createObject("BGSoundManager");
    o.addComponent<velmora::AudioSource>();
    o.addComponent<BGSoundManager>().SoundClips = {app.engine().resources().clip("play"),
                                                   app.engine().resources().clip(clip)};
  }
  void load(const char* scene) {
    app.engine().scenes().loadScene(scene);
    app.engine().runFrames(2);
  }
};

TEST_F(ClickPlayers, TheFirstPlayerStaysForTheWholeGame) {
  load("A");
  BGSoundManager* first = BGSoundManager::instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->sceneObject().keptAcrossLoads());
  load("B");
  load("A");
  EXPECT_EQ(BGSoundManager::instance.get(), first);
  int players = 0;
  for (const auto& o : app.engine().objects())
    if (o->name() == "BGSoundManager" && !o->markedForDestroy()) ++players;
  EXPECT_EQ(players, 1);
  BGSoundManager::instance->PlaySound(1);
  const auto played = app.engine().trace().eventsOf("sound");
  ASSERT_FALSE(played.empty());
  // Clip 1 is clickA in scene A's player and clickB in scene B's, so this shows that the surviving
  // player kept its own clips.
  EXPECT_EQ(played.back()["clip"], "clickA");
}

TEST_F(ClickPlayers, EachClickCutsThePreviousOneShort) {
  load("A");
  BGSoundManager& clicks = *BGSoundManager::instance;
  clicks.PlaySound(0);
  clicks.PlaySound(1);
  std::vector<std::string> modes;
  for (const auto& e : app.engine().trace().eventsOf("sound"))
    modes.push_back(e["clip"].get<std::string>() + ":" + e["mode"].get<std::string>());
  // The second call stops the running clip before it starts its own, hence the stop between the
  // two plays.
  EXPECT_EQ(modes, (std::vector<std::string>{"play:play", "play:stop", "clickA:play"}));
  EXPECT_EQ(clicks.Source->clip, app.engine().resources().clip("clickA"));
}

TEST_F(ClickPlayers, ASoundNumberOutsideTheListPlaysNothing) {
  load("A");
  // The list holds two clips, so 2 is the first number past its end and -1 the first below its
  // start.
  BGSoundManager::instance->PlaySound(2);
  BGSoundManager::instance->PlaySound(-1);
  EXPECT_EQ(app.engine().trace().count("sound"), 0u);
}

}  // namespace
