/*
 * Builds the older main menu with its buttons spread over the screen, then taps them and lets time
 * run to check sizes, destinations, the settings pop-up, the intro and the music. A press that
 * leaves the menu writes its target into SceneFlow::levelName and goes through the loading scene,
 * so tests look at both. MenuPage::showSettings is static and lives on when the scene is loaded
 * again, unlike the objects that build creates.
 */
#include "OlderScreen.h"
#include "core/SceneFlow.h"
#include "menus/MenuPage.h"
#include "platform/engine/present/AudioSource.h"
#include "platform/engine/present/Renderer.h"
#include "platform/engine/present/TweenService.h"

#include <gtest/gtest.h>

namespace {

using velmora::Vec3;

// The main menu with every button at its own place, the 3D play button in the middle of
// the view and the music on the component's object.
struct MainMenu : olderscreentest::OlderScreen {
  MainMenu() { open("Menu", build); }
  // Takes nothing but the engine, because it serves as the scene's builder and runs again when a
  // test reloads "Menu".
  static void build(velmora::Engine& e) {
    velmora::SceneObject& view = camera(e);
    auto& music = view.addComponent<velmora::AudioSource>();
    music.clip = e.resources().clip("MenuMusic", 60);
    auto& page = view.addComponent<MenuPage>();
    velmora::SceneObject& title = e.createObject("title");
    // Starts invisible, like the textures below, so that an alpha of 1 later on is the work of the
    // intro.
    title.addComponent<velmora::Renderer>().setAlpha(0);
    page.title = &title;
    velmora::SceneObject& horse = e.createObject("horse");
    horse.transform().setPosition({2, 0, 80});
    page.Player = &horse;
    box(e, MenuPage::kPlayButton, {0, 0, 0});
    struct Placed {
      // A pointer to a member of MenuPage, so one loop can create each texture and store it in its
      // own field of the page.
      velmora::Ref<velmora::GuiTexture> MenuPage::*field;
      const char* name;
      Vec3 at;
    };
    for (const Placed& p :
         {Placed{&MenuPage::playBtn, "playBtn", {0.45f, 0.6f, 0}}, Placed{&MenuPage::Store, "Store", {0.8f, 0.3f, 0}},
          Placed{&MenuPage::Settings, "Settings", {0.02f, 0.02f, 0}},
          Placed{&MenuPage::FBShare, "FBShare", {0.86f, 0.02f, 0}},
          Placed{&MenuPage::Lboard, "Lboard", {0.02f, 0.84f, 0}},
          Placed{&MenuPage::Achievments, "Achievments", {0.12f, 0.84f, 0}},
          Placed{&MenuPage::Mg, "Mg", {0.88f, 0.82f, 0}},
          Placed{&MenuPage::SettingsPop, "SettingsPop", {0.09f, -0.3f, 0}},
          Placed{&MenuPage::audioBtn, "audioBtn", {-0.2f, 0.15f, 0}},
          Placed{&MenuPage::MgBtn, "MgBtn", {-0.2f, 0.15f, 0}}}) {
      // Positions are fractions of the screen. The pop-up starts below the lower edge and its two
      // buttons left of the left edge, out of view until they are opened.
      velmora::GuiTexture& t = gui(e, p.name, p.at);
      t.color.a = 0;
      page.*p.field = &t;
    }
  }
  MenuPage& page() { return *e.find("Main Camera")->getComponent<MenuPage>(); }
  std::vector<std::string> loads() {
    std::vector<std::string> out;
    for (const auto& ev : e.trace().eventsOf("scene")) out.push_back(ev["name"]);
    return out;
  }
};

TEST(MenuPage, SizesItsButtonsFromTheScreenWidth) {
  MainMenu m;
  // 1920 wide: W div 8 = 240, W div 10 = 192, W div 6 = 320; the pop-up W / 1.2 by W / 2.45.
  for (const char* name : {"Settings", "FBShare", "Store", "audioBtn", "MgBtn"})
    EXPECT_EQ(m.texture(name).pixelInset(), (velmora::Rect{0, 0, 240, 240})) << name;
  for (const char* name : {"Lboard", "Achievments"})
    EXPECT_EQ(m.texture(name).pixelInset(), (velmora::Rect{0, 0, 192, 192})) << name;
  EXPECT_EQ(m.texture("playBtn").pixelInset(), (velmora::Rect{0, 0, 320, 320}));
  EXPECT_EQ(m.texture("SettingsPop").pixelInset(), (velmora::Rect{0, 0, 1920 / 1.2f, 1920 / 2.45f}));
}

struct PressCase {
  const char* name;
  const char* button;       // a texture, or the 3D play button
  std::string_view target;  // empty: nothing leaves
};

class MenuPresses : public ::testing::TestWithParam<PressCase> {};

TEST_P(MenuPresses, LeadWhereTheButtonSays) {
  const PressCase& c = GetParam();
  MainMenu m;
  // The 3D play button is a scene object without a texture, so it is tapped where the camera shows
  // it. The string_view makes this a comparison of text and not of pointers.
  if (std::string_view(c.button) == MenuPage::kPlayButton)
    m.tapObject(c.button);
  else
    m.tap(c.button);
  // The load asked for by a press takes effect in the following frame.
  m.e.step();
  if (c.target.empty()) {
    EXPECT_EQ(m.scene(), "Menu");
    // An empty name shows that the press set no target at all, not merely that the load is still
    // to come.
    EXPECT_EQ(SceneFlow::levelName, "");
  } else {
    EXPECT_EQ(m.scene(), "LoadingScene");
    EXPECT_EQ(SceneFlow::levelName, c.target);
  }
}

// The braces without a value give an empty target, which marks the buttons that stay on the menu.
INSTANTIATE_TEST_SUITE_P(Buttons, MenuPresses,
                         ::testing::Values(PressCase{"Play", "playBtn", SceneNames::HorseSelection},
                                           PressCase{"Store", "Store", SceneNames::StorePage},
                                           PressCase{"PlayButton3D", MenuPage::kPlayButton, SceneNames::Game},
                                           PressCase{"Share", "FBShare", {}}, PressCase{"Leaderboard", "Lboard", {}},
                                           PressCase{"Achievements", "Achievments", {}},
                                           PressCase{"MoreGames", "Mg", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MenuPage, APressOnBothPlayButtonsEndsWithTheLaterOne) {
  MainMenu m;
  // The play texture moved over where the 3D play button shows.
  velmora::GuiTexture& play = m.texture("playBtn");
  const velmora::Vec2 at = m.onScreen(*m.e.find(MenuPage::kPlayButton));
  // Puts the texture's corner 100 pixels left of and below the 3D button. The texture is 320
  // pixels wide and high, so the tap falls well inside both.
  play.transform().setPosition({(at.x - 100) / 1920, (at.y - 100) / 1080, 0});
  // Stops the intro's tweens on the texture, which could otherwise move it away from the spot just
  // chosen.
  m.e.tweens().stop(play.sceneObject());
  m.tap(at);
  // The 3D button alone would have left "Game" here, so the texture's target was written after it.
  EXPECT_EQ(SceneFlow::levelName, "HorseSelection");
  m.e.step();
  EXPECT_EQ(m.loads().back(), "LoadingScene");
}

TEST(MenuPage, OnlyTheFrameOfThePressCounts) {
  MainMenu m;
  const velmora::Vec2 at = m.texture("playBtn").screenRect().center();
  // Pressed where no button lies, then dragged over the play button and released on it. Neither
  // the held pointer nor the release may count as a press.
  m.e.input().script().press({5, 500});
  m.e.step();
  m.e.input().script().move(at);
  m.e.runFor(0.5);
  m.e.input().script().release(at);
  m.e.step();
  EXPECT_EQ(m.scene(), "Menu");
  EXPECT_EQ(SceneFlow::levelName, "");
}

TEST(MenuPage, TheSettingsButtonOpensAndClosesThePopUp) {
  MainMenu m;
  m.e.runFor(4);  // the intro is over
  m.tap("Settings");
  m.e.runFor(1.1);
  EXPECT_FLOAT_EQ(m.texture("audioBtn").transform().position().x, 0.13f);
  EXPECT_FLOAT_EQ(m.texture("MgBtn").transform().position().x, 0.7f);
  EXPECT_FLOAT_EQ(m.texture("SettingsPop").transform().position().y, 0.095f);
  EXPECT_FLOAT_EQ(m.texture("SettingsPop").color.a, 1);
  // The flag tells what the next press will do, not what is showing: false means that the pop-up
  // is open and the press will close it.
  EXPECT_FALSE(MenuPage::showSettings);
  m.tap("Settings");
  m.e.runFor(1.1);
  EXPECT_FLOAT_EQ(m.texture("audioBtn").transform().position().x, -0.2f);
  EXPECT_FLOAT_EQ(m.texture("SettingsPop").transform().position().y, -0.3f);
  EXPECT_FLOAT_EQ(m.texture("SettingsPop").color.a, 0);
  EXPECT_TRUE(MenuPage::showSettings);
  EXPECT_FLOAT_EQ(m.texture("Store").color.a, 1) << "the intro is untouched";
}

TEST(MenuPage, ThePopUpsStateOutlivesAReloadOfTheMenu) {
  MainMenu m;
  m.tap("Settings");  // opened, and left open
  // The reload puts the pop-up back below the screen, but the static flag still says that it is
  // open.
  m.e.scenes().loadScene("Menu");
  m.e.runFrames(2);
  EXPECT_FALSE(MenuPage::showSettings);
  // The first press closes a pop-up that is already closed.
  m.tap("Settings");
  m.e.runFor(1.1);
  EXPECT_TRUE(MenuPage::showSettings);
  EXPECT_FLOAT_EQ(m.texture("SettingsPop").transform().position().y, -0.3f);
  // The flag and the picture agree again, so this second press is the one that opens the pop-up.
  m.tap("Settings");
  m.e.runFor(1.1);
  EXPECT_FLOAT_EQ(m.texture("SettingsPop").transform().position().y, 0.095f);
}

TEST(MenuPage, TheIntroBringsEverythingInWithinFourSeconds) {
  MainMenu m;
  m.e.runFor(1.9);
  EXPECT_FLOAT_EQ(m.texture("playBtn").color.a, 0) << "the play button waits two seconds";
  EXPECT_FLOAT_EQ(m.e.find("title")->getComponent<velmora::Renderer>()->alpha(), 1);
  // 4.1 s in all: two seconds of waiting for the play button, then its fade.
  m.e.runFor(2.2);
  for (const char* name : {"playBtn", "Store", "Settings", "Mg", "FBShare", "Lboard", "Achievments"})
    EXPECT_FLOAT_EQ(m.texture(name).color.a, 1) << name;
  // The intro leaves the pop-up and its two buttons invisible, since they belong to the settings
  // button.
  for (const char* name : {"SettingsPop", "audioBtn", "MgBtn"}) EXPECT_FLOAT_EQ(m.texture(name).color.a, 0) << name;
  const Vec3 title = m.e.find("title")->transform().position();
  EXPECT_FLOAT_EQ(title.x, -10.4f);
  EXPECT_FLOAT_EQ(title.y, 17.25f);
  EXPECT_EQ(m.e.find("title")->transform().localScale(), (Vec3{29, 29, 29}));
  EXPECT_EQ(m.texture("playBtn").transform().localScale(), (Vec3{0.13f, 0.07f, 54.6f}));
  m.e.runFor(1);
  // The horse was built at z 80 and has come in along that axis alone, with x still at 2.
  EXPECT_EQ(m.e.find("horse")->transform().position(), (Vec3{2, 0, 0}));
  size_t shakes = 0;
  // Each comparison adds 1 or 0, so the sum is the number of matching log lines.
  for (const auto& ev : m.e.trace().eventsOf("log")) shakes += ev["text"] == "The shake completed!";
  EXPECT_EQ(shakes, 1u);
}

TEST(MenuPage, TheMusicStartsOneAndAHalfSecondsIn) {
  MainMenu m;
  auto* music = m.e.find("Main Camera")->getComponent<velmora::AudioSource>();
  // The two checks, at 1.4 s and 1.55 s, close in on the start at 1.5 s from both sides.
  m.e.runFor(1.4);
  EXPECT_FALSE(music->isPlaying());
  m.e.runFor(0.15);
  EXPECT_TRUE(music->isPlaying());
}

}  // namespace
