/*
 * Checks a mute button whose sound and texture change in the frame of the tap, while the shared
 * flag mute1 follows after a delay. Each test calls build(), which places the button and runs its
 * first frame, and then taps at fixed screen points. Between tap and flip the flag still holds the
 * old state, and the next tap goes by it.
 */
#include "platform/app/App.h"
#include "platform/engine/present/GuiTexture.h"
#include "run/mute.h"

#include <gtest/gtest.h>

namespace {

struct MuteButton : ::testing::Test {
  velmora::App app;
  velmora::GuiTexture* texture = nullptr;
  mute* button = nullptr;
  std::shared_ptr<const velmora::Texture> muted = app.engine().resources().texture("muted");
  std::shared_ptr<const velmora::Texture> unmuted = app.engine().resources().texture("unmuted");

  void build() {
    velmora::SceneObject& o = app.engine().createObject("mute");
    o.transform().setPosition({0.1f, 0.1f, 0});
    // With no scale in x and y the size comes from the pixel inset alone: 100 by 100, starting a
    // tenth of the way across and up the screen.
    o.transform().setLocalScale({0, 0, 1});
    texture = &o.addComponent<velmora::GuiTexture>();
    texture->setPixelInset({0, 0, 100, 100});
    button = &o.addComponent<mute>();
    button->muteTex = muted;
    button->unMuteTex = unmuted;
    app.engine().step();
  }
  void tap() {
    app.engine().input().script().tap({200, 150});
    app.engine().step();
  }
};

TEST_F(MuteButton, ShowsTheTextureOfTheFlagOnItsFirstFrame) {
  mute::mute1 = true;
  build();
  EXPECT_EQ(texture->texture, muted);
}

TEST_F(MuteButton, SoundGoesAtOnceAndTheFlagFollowsATenthAndAHalfLater) {
  build();
  EXPECT_EQ(texture->texture, unmuted);
  tap();
  EXPECT_EQ(app.engine().audio().listenerVolume(), 0);
  EXPECT_EQ(texture->texture, muted);
  EXPECT_FALSE(mute::mute1);
  app.engine().runFor(0.15);
  EXPECT_FALSE(mute::mute1);
  app.engine().runFor(0.1);
  EXPECT_TRUE(mute::mute1);
  tap();
  EXPECT_EQ(app.engine().audio().listenerVolume(), 1);
  EXPECT_EQ(texture->texture, unmuted);
  app.engine().runFor(0.3);
  EXPECT_FALSE(mute::mute1);
}

TEST_F(MuteButton, TwoTapsWithinTheLagBothActOnTheOldFlag) {
  build();
  tap();
  app.engine().runFor(0.05);
  // The flag is still false here, so this tap mutes again and sets off a second flip: false, true,
  // false.
  tap();
  // Volume and texture as after one tap; the flag flipped twice.
  EXPECT_EQ(app.engine().audio().listenerVolume(), 0);
  EXPECT_EQ(texture->texture, muted);
  app.engine().runFor(0.5);
  EXPECT_FALSE(mute::mute1);
}

TEST_F(MuteButton, APressOutsideTheButtonDoesNothing) {
  build();
  app.engine().input().script().tap({500, 500});
  app.engine().step();
  EXPECT_EQ(app.engine().audio().listenerVolume(), 1);
  // No flip may be pending either, which the volume alone would not show.
  EXPECT_FALSE(button->isInvoking("UpdateMute"));
}

}  // namespace
