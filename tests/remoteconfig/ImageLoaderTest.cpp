/*
 * Launches a game with a served configuration and follows the menu ad from the image request
 * through drawing, taps and reports to the menu scene. Replies are set up before the launch, since
 * the parse in launchWith's last frame already asks for the image. What a reply or a tap causes is
 * looked for after further frames, so most checks come after a step. The menu follows at once or
 * after menuLoadTime, one second by default, and a 10-second fallback covers a launch where
 * neither happens.
 */
#include "LaunchRig.h"

#include "platform/net/ImageCodec.h"
#include "platform/net/PercentEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace launchtest {
namespace {

using velmora::Rect;
using velmora::Vec2;

constexpr const char* kImage = "http://promo.test/landscape.png";

std::string pngImage() {
  velmora::Texture t;
  t.width = 4;
  t.height = 2;
  t.rgba.assign(4 * 2 * 4, 200);
  const auto bytes = velmora::encodePng(t);
  return std::string(bytes.begin(), bytes.end());
}

// The document asking for the menu ad, with the first part of st and the link given.
std::string menuAdDocument(std::string_view first = "1", std::string_view link = "market://details?id=com.x") {
  // Each replacement fails the test when its text is missing, so these strings must match
  // kDocument exactly. A first part of "2" turns 0_0_24 into 2_0_24.
  std::string doc = with(kDocument, R"(need="false")", R"(need="true")");
  doc = with(doc, "0_0_24", std::string(first) + "_0_24");
  return with(doc, "market://details?id=com.promo.loopride", link);
}

// A launch whose menu ad has come in and shows.
struct MenuAd {
  LaunchRig rig;
  explicit MenuAd(LaunchValues values = {}, std::string_view link = "market://details?id=com.x") : rig(values) {
    // Served before the launch because the parse requests the image; an address without a reply
    // would count as a failed load.
    rig.web().serve(kImage, pngImage());
    rig.launchWith(menuAdDocument("1", link));
    // launchWith ends in the parse's frame; the image comes in with the next one.
    rig.engine().step();
  }
  ImageLoader& loader() { return rig.loader(); }
  void tap(Vec2 at) {
    rig.engine().input().script().tap(at);
    rig.engine().step();
  }
  Vec2 closeCentre() { return loader().closeButtonRect().center(); }
};

TEST(MenuAd, TheImageCoversTheScreenInFrontOfEverythingWithACloseButton) {
  for (const bool left : {false, true}) {
    SCOPED_TRACE(left);
    LaunchValues v;
    v.closeLeft = left;
    MenuAd ad(v);
    ASSERT_TRUE(ad.loader().menuImg);
    const auto* texture = ad.loader().menuImg->getComponent<velmora::GuiTexture>();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->screenRect(), (Rect{0, 0, 1920, 1080}));
    EXPECT_FLOAT_EQ(texture->depth(), 11);
    ASSERT_TRUE(texture->texture);
    EXPECT_EQ(texture->texture->width, 4);
    // 1920 / 15 = 128 square, 10 from the top, its left edge 1920 / 12 = 160 from a side.
    EXPECT_EQ(ad.loader().closeButtonRect(), (Rect{left ? 160.0f : 1760.0f, 1080 - 10 - 128, 128, 128}));
    // The loader's rectangle counts y from the bottom, the drawn items from the top: 1080 - 942 -
    // 128 = 10, so both describe the same square.
    const velmora::GuiItem* button = nullptr;
    for (const auto& item : ad.rig.engine().gui().drawn())
      if (item.control == velmora::GuiControl::Button) button = &item;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->rect, (Rect{left ? 160.0f : 1760.0f, 10, 128, 128}));
    EXPECT_EQ(ad.rig.scene(), "Launch") << "the menu waits for the ad";
  }
}

// The button's centre, (1824, 1006) on the right side, also lies on the full-screen image.
// Comparing the whole event list shows that the button alone took the tap, as no MenuAdClick is in
// it.
TEST(MenuAd, TheCloseButtonClosesTheAdAndLeadsToTheMenuWithoutCountingAsATap) {
  MenuAd ad;
  ad.tap(ad.closeCentre());
  EXPECT_FALSE(ad.loader().menuImg);
  EXPECT_FALSE(ad.loader().enabled());
  EXPECT_EQ(ad.rig.analyticsEvents(), std::vector<std::string>{"NewAd/MenuAdClosed"});
  EXPECT_TRUE(ad.rig.opened().empty()) << "closing opens no store page";
  // 0.1 s is far below the one-second menuLoadTime, so closing the ad must skip that delay.
  ad.rig.engine().runFor(0.1);
  EXPECT_EQ(ad.rig.scene(), "HorseSelection");
}

TEST(MenuAd, ATapAnywhereOnTheImageOpensTheStoreWithTheReferrerAndReportsTheClick) {
  // The referrer is added only to a link that has none. target is the click_to value before
  // encoding: in these cases the text between the first and second '=' of the link as given, or
  // empty when it has no '='.
  struct Case {
    std::string link;
    Vec2 at;
    std::string opened;
    std::string target;
  };
  // The second case taps the last pixel of the 1920 x 1080 screen, outside the close button, which
  // spans x 1760 to 1888 and y 942 to 1070.
  const std::vector<Case> cases = {
      {"market://details?id=com.x", {0, 0}, "market://details?id=com.x&referrer=com.orvane.herdrush_menuad", "com.x"},
      {"market://details?id=com.x",
       {1919, 1079},
       "market://details?id=com.x&referrer=com.orvane.herdrush_menuad",
       "com.x"},
      {"market://details?id=com.y&referrer=promo",
       {960, 540},
       "market://details?id=com.y&referrer=promo",
       "com.y&referrer"},
      {"https://store.test/promo", {960, 540}, "https://store.test/promo&referrer=com.orvane.herdrush_menuad", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    MenuAd ad({}, c.link);
    ad.tap(c.at);
    EXPECT_EQ(ad.rig.opened(), std::vector<std::string>{c.opened});
    EXPECT_EQ(ad.rig.analyticsEvents(), (std::vector<std::string>{"NewAd/MenuAdClick", "NewAd/MenuAdClicked"}));
    EXPECT_FALSE(ad.loader().menuImg);
    EXPECT_FALSE(ad.loader().enabled());
    ad.rig.engine().step();
    EXPECT_EQ(ad.rig.requested("http://track.test/gamedownload/click.php"),
              std::vector<std::string>{"http://track.test/gamedownload/click.php?click_from=com.orvane.herdrush&"
                                       "click_to=" +
                                       velmora::percentEncode(c.target) + "&click_type=menuad"});
    ad.rig.engine().runFor(0.1);
    EXPECT_EQ(ad.rig.scene(), "HorseSelection");
  }
}

TEST(MenuAd, ATapWithoutALinkClosesTheAdAndTheMenuFollowsAfterItsDelay) {
  MenuAd ad({}, "");
  ad.tap({960, 540});
  EXPECT_TRUE(ad.rig.opened().empty());
  EXPECT_EQ(ad.rig.analyticsEvents(), (std::vector<std::string>{"NewAd/MenuAdClick", "NewAd/MenuAdNotfound"}));
  EXPECT_TRUE(ad.rig.logged("menu image: the menu ad has no link"));
  // With no store page to open, the menu waits out its one second: not there after 0.9 s, there
  // after 1.1 s.
  ad.rig.engine().runFor(0.9);
  EXPECT_EQ(ad.rig.scene(), "Launch");
  ad.rig.engine().runFor(0.2);
  EXPECT_EQ(ad.rig.scene(), "HorseSelection");
}

TEST(MenuAd, TheFirstPartOfStIsReadAsAWholeNumber) {
  struct Case {
    std::string first;
    bool requested;
  };
  // A leading zero or blank does not matter, as "01" and " 1" both read as 1. Another number, a
  // letter or an empty part means no menu ad.
  for (const Case& c :
       {Case{"01", true}, Case{"1", true}, Case{" 1", true}, Case{"2", false}, Case{"x", false}, Case{"", false}}) {
    SCOPED_TRACE("'" + c.first + "'");
    LaunchRig rig;
    rig.launchWith(menuAdDocument(c.first));
    EXPECT_EQ(rig.requested(kImage).size(), c.requested ? 1u : 0u);
    EXPECT_EQ(rig.loader().isShowingMenuAd, c.requested);
    if (!c.requested) {
      // No menu ad: the menu comes after the delay of the menu image.
      rig.engine().runFor(0.9);
      EXPECT_EQ(rig.scene(), "Launch");
      rig.engine().runFor(0.2);
      EXPECT_EQ(rig.scene(), "HorseSelection");
    }
  }
}

TEST(MenuAd, WithoutADelayTheMenuLoadsAtOnce) {
  LaunchValues v;
  v.menuLoadTime = 0;
  LaunchRig rig(v);
  rig.launchWith(menuAdDocument("0"));
  rig.engine().runFor(0.1);
  EXPECT_EQ(rig.scene(), "HorseSelection");
}

TEST(MenuAd, AnImageThatFailsLeadsToTheMenuAtOnceAndAShortOneToTheFallback) {
  {
    // No reply is served for the image, so its request fails. The inner block ends this game
    // before the second one starts, as both use the static ImageLoader::mee.
    LaunchRig rig;
    rig.launchWith(menuAdDocument());
    rig.engine().step();
    EXPECT_TRUE(
        rig.logged("menu image: the menu ad could not be loaded: no answer for http://promo.test/landscape.png"));
    rig.engine().runFor(0.1);
    EXPECT_EQ(rig.scene(), "HorseSelection");
  }
  LaunchRig rig;
  // A two-character address is never requested, so no reply or failure can lead on. The first
  // scene still stands after 9.8 s and is gone after 10.1 s.
  rig.launchWith(with(menuAdDocument(), kImage, "ab"));
  EXPECT_TRUE(rig.requested("ab").empty());
  rig.engine().runFor(9.8);
  EXPECT_EQ(rig.scene(), "Launch");
  rig.engine().runFor(0.3);
  EXPECT_EQ(rig.scene(), "HorseSelection") << "only the 10-second fallback leads on";
}

TEST(MenuAd, TheBarShowsTheImagesProgressAndThenTheMenusLoad) {
  LaunchRig rig;
  // The reply takes 2 s, so the bar stands at 1.0 / 2.0 = 0.5 after one second, and the image is
  // in after 2.1 s.
  rig.web().serve(kImage, pngImage(), 200, 2.0);
  rig.launchWith(menuAdDocument());
  const double askedAt = rig.engine().time().time();
  rig.engine().runFor(askedAt + 1.0 - rig.engine().time().time());
  const float half = rig.loader().shownProgress();
  EXPECT_NEAR(half, 0.5f, 0.02f);
  rig.engine().runFor(1.1);
  ASSERT_TRUE(rig.loader().menuImg);
  const velmora::SceneObject& bar = *rig.engine().find("ProgressBar");
  EXPECT_FLOAT_EQ(bar.transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(bar.transform().localScale().y, 0.5f) << "only the length changes";

  // Closed: the component goes quiet and the bar keeps what it showed.
  rig.engine().input().script().tap(rig.loader().closeButtonRect().center());
  rig.engine().step();
  EXPECT_FALSE(rig.loader().enabled());
  EXPECT_FLOAT_EQ(rig.loader().shownProgress(), 1.0f);
}

TEST(MenuAd, TheBarShowsTheMenusLoadStretchedSoThatNinetyPercentIsFull) {
  struct Case {
    float progress;
    std::string text;
  };
  // These texts fit progress x 1.15, capped at 1, with the percentage cut and not rounded: 0.3
  // gives 0.345 and 34%, 0.86 gives 0.989 and 98%, 0.87 gives 1.0005 and so 100%.
  for (const Case& c : {Case{0, "0%"}, Case{0.3f, "34%"}, Case{0.6f, "69%"}, Case{0.86f, "98%"}, Case{0.87f, "100%"},
                        Case{0.9f, "100%"}, Case{1, "100%"}}) {
    SCOPED_TRACE(c.progress);
    EXPECT_EQ(ImageLoader::percentText(ImageLoader::loadingFraction(c.progress)), c.text);
  }
  EXPECT_FLOAT_EQ(ImageLoader::loadingFraction(0.9f), 1.0f);

  LaunchValues v;
  v.menuLoadTime = 0;
  LaunchRig rig(v);
  rig.launchWith(menuAdDocument("0"));
  // The menu's load, asked for in the parse's frame, stands at 0.3 in the next frame,
  // and the first scene is gone in the one after.
  rig.engine().step();
  EXPECT_EQ(rig.engine().find("ProgressStatus")->getComponent<velmora::UiText>()->text(), "34%");
  EXPECT_NEAR(rig.engine().find("ProgressBar")->getComponent<velmora::UiImage>()->fillAmount(), 0.345f, 1e-5f);
  EXPECT_NEAR(rig.engine().find("ProgressBar")->transform().localScale().x, 0.345f, 1e-5f);
  rig.engine().step();
  EXPECT_EQ(rig.scene(), "HorseSelection");
}

TEST(MenuAd, ACloseButtonWithoutAnImageIsReported) {
  LaunchValues v;
  v.closeImage = false;
  LaunchRig rig(v);
  rig.launch();
  EXPECT_TRUE(rig.logged("menu image: the close button has no image"));
  const auto toasts = rig.toasts();
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), "Check: Close Button In ImageLoader."), toasts.end());
}

TEST(MenuAd, TheBackgroundCoversTheScreenAndThePackageIdReachesTheConfiguration) {
  LaunchRig rig;
  rig.launch();
  EXPECT_EQ(rig.engine().find("Bg")->getComponent<velmora::GuiTexture>()->screenRect(), (Rect{0, 0, 1920, 1080}));
  // The rig sets the package id on the loader alone, so the loader has to pass it on.
  EXPECT_EQ(gameConfigs::gamePackageID, "com.orvane.herdrush");
  EXPECT_EQ(ImageLoader::mee.get(), &rig.loader());
}

}  // namespace
}  // namespace launchtest
