/*
 * Parses small XML documents and checks the values readConfigDocument takes from them, and the
 * text helpers of ConfigValues. The reader goes through the document in steps; when one fails,
 * stoppedAt names it, and the values read up to there stay while later ones remain unset. Tests
 * make a broken document by replacing a piece of kDocument and then look at both sides of the
 * stop.
 */
#include "remoteconfig/ConfigDocument.h"

#include "LaunchRig.h"

#include <gtest/gtest.h>

#include <string>

namespace launchtest {
namespace {

DocumentValues read(const std::string& text, DocumentOptions options = {}) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_buffer(text.data(), text.size()));
  return readConfigDocument(doc, options);
}

TEST(ConfigDocument, WithoutThePromotionsTheirElementsAreNotReadAndStopNothing) {
  const std::string broken = with(kDocument, R"(ratecoins="1000")", R"(ratecoins="lots")");
  // The first option switches the promotions off, so the bad ratecoins is not looked at and the
  // share coins behind it are still read.
  const DocumentValues without = read(broken, {false, 1, false, false});
  EXPECT_EQ(without.stoppedAt, DocumentValues::kRead) << without.why;
  EXPECT_TRUE(without.promotions.moreGames.empty());
  EXPECT_EQ(without.shareCoins, 500);
  // From here on the name with means this result and hides the helper function of the same name.
  const DocumentValues with = read(broken);
  EXPECT_EQ(with.stoppedAt, DocumentValues::kPromotions);
  EXPECT_EQ(with.why, "<ratepopup> ratecoins 'lots' is not a whole number");
  EXPECT_EQ(with.promotions.rateLevels, (std::vector<int>{3, 8})) << "read before the coins";
  EXPECT_FALSE(with.shareCoins);
}

TEST(ConfigDocument, AStepKeepsWhatItReadBeforeItStopped) {
  // The first change makes the document ask for the menu ad, the second takes away the link it
  // needs. The image comes before the link and is kept; the exit page comes after and is not
  // reached.
  const std::string doc = with(with(kDocument, R"(need="false")", R"(need="true")"),
                               R"(linkto="market://details?id=com.promo.loopride")", "");
  const DocumentValues v = read(doc);
  EXPECT_EQ(v.stoppedAt, DocumentValues::kMenuAd);
  EXPECT_TRUE(v.menuAdAsked);
  EXPECT_EQ(v.menuAdImage, "http://promo.test/landscape.png");
  EXPECT_FALSE(v.menuAdLink);
  EXPECT_FALSE(v.exitPage);
}

TEST(ConfigDocument, TheMoreGamesKeepTheirPlacesAndFreeCashGamesHaveNoImage) {
  const DocumentValues v = read(kDocument);
  ASSERT_EQ(v.promotions.moreGames.size(), 3u);
  EXPECT_EQ(v.promotions.moreGameSlots, 3u);
  EXPECT_EQ(v.promotions.moreGames[1].slot, 1u);
  EXPECT_EQ(v.promotions.moreGames[1].image, "http://promo.test/more/cartrush.jpg");
  EXPECT_EQ(v.promotions.moreGames[2].downloadCoins, 2000);
  EXPECT_EQ(v.promotions.moreGames[2].image, "");
  EXPECT_EQ(v.promotions.moreGames[2].link, "");
  // The picture is named after the third part of the id, here b. An id of two parts has none, so
  // there is no address.
  EXPECT_EQ(ConfigValues::pngUrl("f/", "com.a.b.c"), "f/b.jpg");
  EXPECT_EQ(ConfigValues::pngUrl("f/", "com.a"), std::nullopt);
}

TEST(ConfigDocument, NumbersAreReadAsTheMakersToolsWriteThem) {
  struct Case {
    std::string text;
    std::optional<int> whole;
    std::optional<float> decimal;
  };
  // 2147483648 is one more than the largest 32-bit int, so it has no whole value but still a
  // decimal one.
  for (const Case& c : {Case{"01", 1, 1.0f}, Case{" 7 ", 7, 7.0f}, Case{"+3", 3, 3.0f}, Case{"-2", -2, -2.0f},
                        Case{"1.5", std::nullopt, 1.5f}, Case{"", std::nullopt, std::nullopt},
                        Case{"2147483648", std::nullopt, 2147483648.0f}, Case{"1e3", std::nullopt, 1000.0f},
                        Case{"inf", std::nullopt, std::nullopt}, Case{"+-1", std::nullopt, std::nullopt},
                        Case{"ten", std::nullopt, std::nullopt}}) {
    SCOPED_TRACE("'" + c.text + "'");
    EXPECT_EQ(ConfigValues::toInt(c.text), c.whole);
    EXPECT_EQ(ConfigValues::toFloat(c.text), c.decimal);
  }
  // The empty piece after the last separator is kept.
  EXPECT_EQ(ConfigValues::split("1_0_", '_'), (std::vector<std::string>{"1", "0", ""}));
}

}  // namespace
}  // namespace launchtest
