/*
 * Checks how a social button follows login reports and how it answers clicks and taps. Screen
 * builds a scene with one button and, if asked, its label, and report() raises the login event
 * itself, so no FBMainMenu component is needed. What the button makes of a report shows in its
 * label, in the static fconnected and in the ConnectedFb preference.
 */
#include "social/FBLoginButton.h"

#include "platform/app/App.h"
#include "platform/engine/present/TextMesh.h"
#include "platform/engine/present/TweenService.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/PlusOneButton.h"
#include "remoteconfig/gameConfigs.h"
#include "social/FBMainMenu.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A screen with one social button, in the scene the test names.
struct Screen {
  velmora::App app;
  FBLoginButton* button = nullptr;
  velmora::TextMesh* label = nullptr;

  explicit Screen(const char* scene = "Menu", bool withLabel = true) {
    app.engine().trace().keepInMemory(true);
    // The scene builder captures this and fills button and label, so a Screen must not be copied
    // or moved before its scene has loaded.
    app.engine().scenes().registerScene(scene, [this, withLabel](velmora::Engine& e) {
      velmora::SceneObject& holder = e.createObject("FBButton");
      holder.addComponent<velmora::BoxCollider>(velmora::Vec3{1, 1, 1});
      button = &holder.addComponent<FBLoginButton>();
      if (withLabel) {
        label = &e.createObject("FBText", &holder.transform()).addComponent<velmora::TextMesh>();
        label->setText("Facebook");
        button->LoginText = label;
      }
    });
    app.engine().scenes().loadScene(scene);
    app.engine().runFrames(2);
  }
  void report(bool loggedIn) { FBMainMenu::LoggedInEvent.raise(loggedIn); }
};

TEST(FBLoginButton, TheLabelFollowsTheLoginByTheButtonsRole) {
  struct Case {
    const char* name;
    const char* scene;
    bool askForLives;
    bool share;
    bool loggedIn;
    const char* label;
    bool connected;
  };
  // The rows fix the precedence. Asking for lives wins over everything, logged in or out. Next
  // comes sharing, which reads "Share It" when logged in and leaves the label alone when logged
  // out. Only a plain button shows "Disconnect" and counts as connected, and only a plain one in
  // the Menu scene offers "Connect".
  const Case cases[] = {
      {"logged in", "Menu", false, false, true, "Disconnect", true},
      {"logged in, asking for lives", "Menu", true, false, true, "Get Lives", false},
      {"logged in, sharing", "Menu", false, true, true, "Share It", false},
      {"logged in, both", "Menu", true, true, true, "Get Lives", false},
      {"logged out in the menu", "Menu", false, false, false, "Connect", false},
      {"logged out elsewhere", "Game", false, false, false, "Facebook", false},
      {"logged out elsewhere, asking for lives", "Game", true, false, false, "Get Lives", false},
      {"logged out in the menu, asking for lives", "Menu", true, false, false, "Get Lives", false},
      {"logged out in the menu, sharing", "Menu", false, true, false, "Facebook", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new App for each row, so ConnectedFb reads as empty text unless this row's report wrote
    // it.
    Screen s(c.scene);
    s.button->IsAskForLives = c.askForLives;
    s.button->IsShare = c.share;
    s.report(c.loggedIn);
    EXPECT_EQ(s.label->text(), c.label);
    EXPECT_EQ(FBLoginButton::fconnected, c.connected);
    EXPECT_EQ(s.app.prefs().getString("ConnectedFb"), c.connected ? "true" : "");
  }
}

TEST(FBLoginButton, ALogoutClearsTheConnectedStateUnlessTheButtonShares) {
  Screen s("Game");
  s.report(true);
  EXPECT_TRUE(FBLoginButton::fconnected);
  s.report(false);
  EXPECT_FALSE(FBLoginButton::fconnected) << "also outside the menu";
  s.report(true);
  // Turned on only after the login has connected the button, so the flag is true when the logout
  // arrives and must stay so.
  s.button->IsShare = true;
  s.report(false);
  EXPECT_TRUE(FBLoginButton::fconnected);
}

TEST(FBLoginButton, WithoutALabelOnlyTheSceneIsNoted) {
  Screen s("Menu", /*withLabel=*/false);
  s.report(true);
  // Without a label the login is not recorded either, neither in the flag nor in the preferences.
  EXPECT_FALSE(FBLoginButton::fconnected);
  EXPECT_FALSE(s.app.prefs().hasKey("ConnectedFb"));
  bool noted = false;
  for (const auto& e : s.app.engine().trace().eventsOf("log")) noted = noted || e["text"] == "loaded scene Menu";
  EXPECT_TRUE(noted);
}

TEST(FBLoginButton, ADisabledButtonStopsListening) {
  Screen s;
  s.button->setEnabled(false);
  s.report(false);
  EXPECT_EQ(s.label->text(), "Facebook");
  s.button->setEnabled(true);
  // The report made while disabled changed nothing; this one shows that enabling the button makes
  // it listen again.
  s.report(false);
  EXPECT_EQ(s.label->text(), "Connect");
}

TEST(FBLoginButton, OnlyShareOnlyMakesItAShareButton) {
  Screen s;
  EXPECT_EQ(FBLoginButton::Obj.get(), s.button);
  // The argument must match "shareOnly" in full; "share" and empty text neither change the role
  // nor schedule AfterClick.
  s.button->extClick("share");
  s.button->extClick("");
  EXPECT_FALSE(s.button->IsShare);
  EXPECT_FALSE(s.button->isInvoking("AfterClick"));
  s.button->extClick("shareOnly");
  EXPECT_TRUE(s.button->IsShare);
  EXPECT_TRUE(s.button->isInvoking("AfterClick"));
  // The delayed AfterClick has run by 0.55 s.
  s.app.engine().runFor(0.55);
  EXPECT_FALSE(s.button->isInvoking("AfterClick"));
}

TEST(FBLoginButton, ATapBouncesItUnlessTheSubscriptionPopupIsUp) {
  Screen s;
  gameConfigs::IsSubscribePopupOpened = true;
  s.button->onTap();
  EXPECT_FALSE(s.app.engine().tweens().isTweening(s.button->sceneObject()));
  EXPECT_FALSE(s.button->isInvoking("AfterClick"));
  // The flag is static and would outlast this test's App, so it has to be put back. The checks
  // above are non-fatal, so this line is reached even when one fails.
  gameConfigs::IsSubscribePopupOpened = false;
  s.button->onTap();
  EXPECT_TRUE(s.app.engine().tweens().isTweening(s.button->sceneObject()));
  EXPECT_TRUE(s.button->isInvoking("AfterClick"));
  s.app.engine().runFor(0.6);
  EXPECT_FALSE(s.app.engine().tweens().isTweening(s.button->sceneObject()));
}

TEST(FBLoginButton, OpeningTheLevelsHidesThePlusOneButtons) {
  Screen s;
  auto& plusOne = s.app.engine().createObject("PlusOne").addComponent<velmora::PlusOneButton>();
  // Made first, so that there are buttons for openLvlselection to hide.
  plusOne.createButtons();
  s.button->openLvlselection();
  EXPECT_FALSE(plusOne.visible());
}

}  // namespace
