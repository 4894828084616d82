/*
 * Checks that one click-sound player survives scene changes and plays one clip at a time. Two
 * scenes each create a player with a different second clip, so the name of the clip heard tells
 * which player is still in use. Sounds are read back from the trace, which has to be kept in
 * memory before any is played.
 */
#include "platform/app/App.h"
#include "platform/engine/AudioSource.h"
#include "run/BGSoundManager.h"

#include <gtest/gtest.h>

namespace {

struct ClickPlayers : ::testing::Test {
  velmora::App app;
  ClickPlayers() {
    app.trace().keepInMemory(true);
    // The scene callbacks run on each load, so returning to A creates another player there.
    app.scenes().registerScene("A", [this](velmora::Engine&) { player("clickA"); });
    app.scenes().registerScene("B", [this](velmora::Engine&) { player("clickB"); });
  }
  void player(const char* clip) {
    velmora::SceneObject& o = app.createObject("BGSoundManager");
    o.addComponent<velmora::AudioSource>();
    o.addComponent<BGSoundManager>().SoundClips = {app.resources().clip("play"), app.resources().clip(clip)};
  }
  void load(const char* scene) {
    app.scenes().loadScene(scene);
    // Gives the load and the removal of a surplus player frames to happen in.
    app.runFrames(2);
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
  // A surplus player may still be in the list while marked for destruction, so those are not
  // counted.
  for (const auto& o : app.objects())
    if (o->name() == "BGSoundManager" && !o->markedForDestroy()) ++players;
  EXPECT_EQ(players, 1);
  BGSoundManager::instance->PlaySound(1);
  const auto played = app.trace().eventsOf("sound");
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.back()["clip"], "clickA");
}

TEST_F(ClickPlayers, EachClickCutsThePreviousOneShort) {
  load("A");
  BGSoundManager& clicks = *BGSoundManager::instance;
  clicks.PlaySound(0);
  clicks.PlaySound(1);
  std::vector<std::string> modes;
  for (const auto& e : app.trace().eventsOf("sound")) modes.push_back(e["clip"].get<std::string>() + ":" + e["mode"].get<std::string>());
  // The stop must come before the next play, since both go through the same source.
  EXPECT_EQ(modes, (std::vector<std::string>{"play:play", "play:stop", "clickA:play"}));
  EXPECT_EQ(clicks.Source->clip, app.resources().clip("clickA"));
}

TEST_F(ClickPlayers, ASoundNumberOutsideTheListPlaysNothing) {
  load("A");
  // With two clips the valid numbers are 0 and 1, so 2 is the first one past the end.
  BGSoundManager::instance->PlaySound(2);
  BGSoundManager::instance->PlaySound(-1);
  EXPECT_EQ(app.trace().count("sound"), 0u);
}

}  // namespace
