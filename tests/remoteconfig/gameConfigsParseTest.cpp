/*
 * Checks what the configuration takes from its document and where it gives up. The parse works
 * through numbered steps and ends at the first required value that is missing or malformed,
 * keeping what earlier steps stored. ParseStops breaks kDocument in one place per case and
 * compares the marks that the steps left behind, while the remaining tests cover optional values,
 * defaults and the choices made by orientation, build and game id. Results land in the rig's
 * configuration object, in its preferences and in static fields of gameConfigs and
 * GameConfigs2015.
 */
#include "LaunchRig.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace launchtest {
namespace {

// How far a parse got, read from what each step leaves behind.
struct Reached {
  // The fields stand in step order, since the constants below and reached() fill them by position.
  // A new mark has to be inserted at its step and added to both.
  bool exitPage = false;       // step 3
  bool inGameActions = false;  // step 10
  bool entries = false;        // step 12
  bool version = false;        // step 14
  bool delays = false;         // step 16
  bool promotions = false;     // step 17
  bool subscribe = false;      // step 18
  bool shareCoins = false;     // step 19
  bool operator==(const Reached&) const = default;
};

// Lets a failed comparison print the marks by name rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const Reached& r) {
  return os << "exit " << r.exitPage << ", in-game " << r.inGameActions << ", entries " << r.entries << ", version "
            << r.version << ", delays " << r.delays << ", promotions " << r.promotions << ", subscribe " << r.subscribe
            << ", share coins " << r.shareCoins;
}

// Each mark tests a value that its step sets from kDocument, such as version 7 or 500 share coins,
// so changing those in the document means changing them here. Several are static fields that
// outlive a rig, so the early-stop cases hold only if these are unset when the parse starts.
// Comparing the float with == works because 0.25 has an exact binary form.
Reached reached(LaunchRig& rig) {
  return {!rig.configs().ExitPageURL.empty(),
          !gameConfigs::INGAMEfs.empty(),
          rig.prefs().hasKey("rated"),
          rig.prefs().getString("XMLVersionNew") == "7",
          gameConfigs::LfAdDelay == 0.25f,
          !GameConfigs2015::RateLevels_ex.empty(),
          !rig.configs().SubscribePopupInThisLevels.empty(),
          gameConfigs::isFBShareCoinsGive == 500};
}

struct StopCase {
  std::string name;
  // Text to replace in kDocument; empty means the document is used as it is.
  std::string from;
  std::string to;
  Reached expected;
  std::string line;  // what the log says
};

// GoogleTest calls this to describe the parameter, so a failing case is reported by its name.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class ParseStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(ParseStops, AtTheFirstMissingOrWrongValueAndWhatWasSetBeforeStays) {
  const StopCase& c = GetParam();
  LaunchRig rig;
  rig.launchWith(c.from.empty() ? kDocument : with(kDocument, c.from, c.to));
  // Parsed values can be read as soon as launchWith returns, as later tests do; the SetIDsToJar
  // count is taken after one frame.
  rig.engine().step();
  EXPECT_EQ(reached(rig), c.expected);
  EXPECT_TRUE(rig.logged(c.line)) << c.line;
  // Share coins are the last mark, so that mark alone tells whether the parse ran to its end.
  EXPECT_EQ(rig.count("SetIDsToJar"), c.expected.shareCoins ? 1u : 0u) << "a stopped parse ends the launch";
}

// Each constant is named after the last step that completed, and marks not listed stay false. Step
// 13 leaves no mark of its own, so kToStep13 ends with the entries of step 12.
constexpr Reached kNone{};
constexpr Reached kToStep3{true};
constexpr Reached kToStep13{true, true, true};
constexpr Reached kToStep14{true, true, true, true};
constexpr Reached kToStep16{true, true, true, true, true};
constexpr Reached kToStep17{true, true, true, true, true, true};
constexpr Reached kToStep18{true, true, true, true, true, true, true};
constexpr Reached kAll{true, true, true, true, true, true, true, true};

// Most cases rename an element or attribute so that the lookup misses it, others spoil its value.
// A case's marks also show the order inside a step: bad <moregame> values stop the parse before
// the rate levels are stored, hence kToStep16, while a bad ratecoins stops it just after, hence
// kToStep17. Likewise a missing gameversion comes after the version was stored but before the
// delays.
INSTANTIATE_TEST_SUITE_P(
    EachStep, ParseStops,
    ::testing::Values(
        StopCase{"whole", "", "", kAll, "configuration: install"},
        StopCase{"no mpad", "<mpad ", "<mpadx ", kNone, "no element <mpad>"},
        StopCase{"no need", R"(need="false")", "", kNone, "<mpad> has no need"},
        StopCase{"no exit page", "<mg2 ", "<mgx ", kNone, "no element <mg2>"},
        StopCase{"no exit link", R"(<mg2 exitlinkto)", "<mg2 exit", kNone, "<mg2> has no exitlinkto"},
        StopCase{"no game element", "<g1 ", "<g9 ", kToStep3, "no element <g1>"},
        StopCase{"no st", R"(<g1 st=)", "<g1 sx=", kToStep3, "<g1> has no st"},
        StopCase{"one part", R"(st="0_0_24")", R"(st="0")", kToStep3, "st has no pages of Actionchartboost"},
        StopCase{"two parts", R"(st="0_0_24")", R"(st="0_5")", kToStep3, "st has no pages of Actionadmob"},
        StopCase{"no skip", "<skip ", "<skipx ", kToStep13, "no element <skip>"},
        StopCase{"no version", "levelxmlversion", "levelxml", kToStep13, "<skip> has no levelxmlversion"},
        StopCase{"no store version", "gameversion", "gamever", kToStep14, "<skip> has no gameversion"},
        StopCase{"no full screen", "isfullscreen", "isfull", kToStep14, "<skip> has no isfullscreen"},
        StopCase{"complete delay", R"(lcaddelay="1.5")", R"(lcaddelay="soon")", kToStep14,
                 "<skip> lcaddelay 'soon' is not a decimal number"},
        StopCase{"fail delay", R"(lfaddelay="0.25")", R"(lfaddelay="")", kToStep14,
                 "<skip> lfaddelay '' is not a decimal number"},
        StopCase{"no rate element", "<ratepopup ", "<ratepopx ", kToStep16, "no element <ratepopup>"},
        StopCase{"rate coins", R"(ratecoins="1000")", R"(ratecoins="lots")", kToStep17 /* levels were read */,
                 "<ratepopup> ratecoins 'lots' is not a whole number"},
        StopCase{"free cash", R"(downloadcoins="2000")", R"(downloadcoins="2k")", kToStep16,
                 "<moregame> downloadcoins '2k' is not a whole number"},
        StopCase{"short package", R"(packageID="com.promo.cartrush")", R"(packageID="cartrush")", kToStep16,
                 "<moregame> packageID 'cartrush' has fewer than three parts"},
        StopCase{"subscribe level", R"(subcribeon="5_10")", R"(subcribeon="x_5")", kToStep17,
                 "<skip> subcribeon level 'x' is not a whole number"},
        StopCase{"share coins", R"(fbcoinsgive="500")", R"(fbcoinsgive="many")", kToStep18,
                 "<skip> fbcoinsgive 'many' is not a whole number"}));

TEST(ConfigurationParse, OptionalValuesMayBeMissingOrEmpty) {
  struct Case {
    std::string from;
    std::string to;
    int shareCoins;
    size_t subscribeLevels;
  };
  // A missing or empty fbcoinsgive counts as 0 instead of stopping the parse. For subcribeon a
  // text of one character is ignored, so "5" gives no level while "05" gives one.
  for (const Case& c :
       {Case{R"(fbcoinsgive="500")", R"(fbcoinsgive="")", 0, 2}, Case{R"( fbcoinsgive="500")", "", 0, 2},
        Case{R"( subcribeon="5_10")", "", 500, 0}, Case{R"(subcribeon="5_10")", R"(subcribeon="5")", 500, 0},
        Case{R"(subcribeon="5_10")", R"(subcribeon="05")", 500, 1}}) {
    SCOPED_TRACE(c.from + " -> " + c.to);
    LaunchRig rig;
    rig.launchWith(with(kDocument, c.from, c.to));
    rig.engine().step();
    EXPECT_EQ(gameConfigs::isFBShareCoinsGive, c.shareCoins);
    EXPECT_EQ(rig.configs().SubscribePopupInThisLevels.size(), c.subscribeLevels);
    // The launch goes on, unlike after a bad value in ParseStops.
    EXPECT_EQ(rig.count("SetIDsToJar"), 1u);
  }
}

TEST(ConfigurationParse, TheSkipElementSetsVersionsScreenAndDelays) {
  LaunchRig rig;
  // The two counters separate the signals: one follows a changed version, the other follows each
  // parse.
  int updates = 0;
  int skips = 0;
  const auto u = GameConfigs2015::UpdateXMLEvent.subscribe([&] { ++updates; });
  const auto k = GameConfigs2015::CheckSkipLevelEvent.subscribe([&] { ++skips; });
  // kDocument says false, so the change is needed to see the setting take effect.
  rig.launchWith(with(kDocument, R"(isfullscreen="false")", R"(isfullscreen="true")"));
  rig.engine().step();
  EXPECT_EQ(gameConfigs::playStoreVersion, "1.4");
  EXPECT_TRUE(rig.engine().screen().fullScreen());
  EXPECT_FLOAT_EQ(gameConfigs::LcAdDelay, 1.5f);
  EXPECT_FLOAT_EQ(gameConfigs::LfAdDelay, 0.25f);
  EXPECT_EQ(rig.configs().SubscribePopupInThisLevels, (std::vector<int>{5, 10}));
  // No version was stored before this launch, so 7 counts as new.
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(skips, 1);
  // The same version again raises only the skip-level signal; another one both.
  rig.configs().xmlparseNSetData(with(kDocument, R"(isfullscreen="false")", R"(isfullscreen="TRUE")"));
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(skips, 2);
  EXPECT_FALSE(rig.engine().screen().fullScreen()) << "only the exact text true means full screen";
  // 8 differs from the stored 7, so the update signal is raised and the new version replaces the
  // old one.
  rig.configs().xmlparseNSetData(with(kDocument, R"(levelxmlversion="7")", R"(levelxmlversion="8")"));
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(rig.prefs().getString("XMLVersionNew"), "8");
}

TEST(ConfigurationParse, TheAdDelaySetsTheRhythm) {
  // From 15 upwards, requestAt is the timer minus 15 and adshowenAt starts at minus the timer: 45
  // gives 30 and -45. Below 15 that subtraction would go negative, so they are fixed at 1 and -1,
  // as for 14. Text that is no number falls back to 90, and spaces and leading zeros are accepted,
  // so " 045 " is 45.
  struct Case {
    std::string attribute;
    int timer;
    int requestAt;
    double shownAt;
  };
  for (const Case& c :
       {Case{R"(adtoaddelay="10")", 10, 1, -1}, Case{R"(adtoaddelay="14")", 14, 1, -1},
        Case{R"(adtoaddelay="15")", 15, 0, -15}, Case{R"(adtoaddelay="ten")", 90, 75, -90},
        Case{R"(adtoaddelay="")", 90, 75, -90}, Case{"", 90, 75, -90}, Case{R"(adtoaddelay=" 045 ")", 45, 30, -45}}) {
    SCOPED_TRACE(c.attribute);
    LaunchRig rig;
    rig.launchWith(with(kDocument, R"(adtoaddelay="60")", c.attribute));
    EXPECT_EQ(rig.configs().AdmobTimer, c.timer);
    EXPECT_EQ(rig.configs().requestAt, c.requestAt);
    EXPECT_DOUBLE_EQ(rig.configs().adshowenAt, c.shownAt);
    // The line is logged only for text that cannot be read as a number; an empty or absent delay
    // takes the default silently.
    EXPECT_EQ(rig.logged("no delay found"), c.attribute == R"(adtoaddelay="ten")");
  }
}

TEST(ConfigurationParse, PageStringsGiveEachPageItsActions) {
  using List = std::vector<std::string>;
  const List admob{"Actionadmob"};
  const List chart{"Actionchartboost"};
  struct Case {
    std::string st;
    bool testing;
    List menu, inGame, complete, fail, others;
    bool rotation;
  };
  // In "0_135_2" the second part puts Actionchartboost on the menu, complete and others pages and
  // the third puts Actionadmob in-game. A repeated digit adds the action again, unknown characters
  // such as x, 9 and z are skipped, and a fourth part is ignored. A test build gets
  // Actionchartboost on the menu even where the second part is 0.
  const std::vector<Case> cases = {
      {"1_0_24r", false, {}, admob, {}, admob, {}, true},
      {"1_0_24r", true, chart, admob, {}, admob, {}, true},
      {"1_0_11", false, {"Actionadmob", "Actionadmob"}, {}, {}, {}, {}, false},
      {"0_135_2", false, chart, admob, chart, {}, chart, false},
      {"0_x9_z", false, {}, {}, {}, {}, {}, false},
      {"0_5_3_extra", false, {}, {}, admob, {}, chart, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.st + (c.testing ? " testing" : ""));
    LaunchValues v;
    v.testingBuild = c.testing;
    LaunchRig rig(v);
    rig.launchWith(with(kDocument, "0_0_24", c.st));
    EXPECT_EQ(gameConfigs::MENUfs, c.menu);
    EXPECT_EQ(gameConfigs::INGAMEfs, c.inGame);
    EXPECT_EQ(gameConfigs::LEVELCOMPLETEfs, c.complete);
    EXPECT_EQ(gameConfigs::LEVELFAILfs, c.fail);
    EXPECT_EQ(gameConfigs::OTHERSfs, c.others);
    EXPECT_EQ(rig.configs().needAdRotation, c.rotation);
    // kDocument has need="false", so only the test build can have set this.
    EXPECT_EQ(rig.configs().needMenuAd, c.testing) << "a test build asks for the menu ad whatever need says";
  }
}

TEST(ConfigurationParse, TheMenuAdAndTheExitPageFollowTheOrientation) {
  for (const bool portrait : {false, true}) {
    SCOPED_TRACE(portrait);
    LaunchValues v;
    v.portrait = portrait;
    LaunchRig rig(v);
    // The menu ad has to be switched on, because kDocument turns it off.
    rig.launchWith(with(kDocument, R"(need="false")", R"(need="true")"));
    EXPECT_TRUE(rig.configs().needMenuAd);
    EXPECT_EQ(rig.configs().menuAdImgPath,
              portrait ? "http://promo.test/portrait.png" : "http://promo.test/landscape.png");
    EXPECT_EQ(rig.configs().ExitPageURL,
              portrait ? "http://promo.test/exit-portrait.html" : "http://promo.test/exit-landscape.html");
    EXPECT_EQ(gameConfigs::menuAdClickLink, "market://details?id=com.promo.loopride");
    EXPECT_EQ(rig.configs().documentValue("shareLink", "urlFB2"), "http://store.test/details?id=com.orvane.herdrush");
    // An attribute that does not exist gives an empty optional rather than an empty text.
    EXPECT_EQ(rig.configs().documentValue("shareLink", "nothing"), std::nullopt);
  }
}

TEST(ConfigurationParse, TheGameElementIsChosenByItsId) {
  LaunchValues v;
  // Selects <g2> instead of <g1>, whose pages and delay must then have no influence.
  v.xmlId = 2;
  LaunchRig rig(v);
  rig.launchWith(kDocument);
  EXPECT_EQ(gameConfigs::MENUfs, std::vector<std::string>{"Actionchartboost"});
  EXPECT_EQ(gameConfigs::LEVELCOMPLETEfs, std::vector<std::string>{"Actionadmob"});
  EXPECT_EQ(rig.configs().AdmobTimer, 90) << "g2 has no delay";
}

TEST(ConfigurationParse, TheParseCreatesTheAdAndRatingEntriesWhereMissing) {
  LaunchRig rig;
  // Stored before the launch, so the parse finds one of the three entries already there and may
  // only fill in the other two.
  rig.prefs().setString("rated", "true");
  rig.launchWith(kDocument);
  EXPECT_EQ(rig.prefs().getString("noadsdata"), "false");
  EXPECT_EQ(rig.prefs().getString("rated"), "true") << "an answer given before is kept";
  EXPECT_EQ(rig.prefs().getString("ratedWithCoins"), "false");
}

}  // namespace
}  // namespace launchtest
