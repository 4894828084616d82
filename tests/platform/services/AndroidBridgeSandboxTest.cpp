/*
 * Exercises both directions of the Android bridge. Calls go out by class and method name, and the
 * tests compare the returned text, the bridge's list of calls, the trace and the state of the
 * plug-in sandboxes. Answers come back by object and method name, wait for the next frame and
 * reach a component that lists the method as callable. Refused calls and lost answers are recorded
 * as well, while text typed by a player is kept out of the trace.
 */
#include "ServiceFixture.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

constexpr std::string_view kMain = SandboxMainActivityPlugin::kClassName;
constexpr std::string_view kWeb = SandboxWebViewPlugin::kClassName;

using Args = std::vector<std::string>;

class AndroidBridgeSandboxTest : public ServiceFixture {
 protected:
  // Goes through the game's side of the bridge. nullopt means no result, which is different from
  // an empty text.
  std::optional<std::string> call(std::string_view cls, std::string_view method, const Args& args = {}) {
    return services.android.callStatic(cls, method, args);
  }
};

// A component that takes the plug-in's answers by name.
class AnswerTaker : public Component {
 public:
  void onPromoCode(std::string text) { heard.push_back("onPromoCode:" + text); }
  void OnRateClicked(std::string text) { heard.push_back("OnRateClicked:" + text); }
  // Holds method name and text in order of arrival, so one comparison checks routing, content and
  // order.
  std::vector<std::string> heard;
  VELMORA_CALLABLE_METHODS()
};

// Maps the names used by answer() to member functions. They have to match letter for letter:
// OnRateClicked starts with a capital, onPromoCode does not.
const MethodTable& AnswerTaker::callableMethods() {
  static const MethodTable table{
      "AnswerTaker",
      {method("onPromoCode", &AnswerTaker::onPromoCode), method("OnRateClicked", &AnswerTaker::OnRateClicked)}};
  return table;
}

TEST_F(AndroidBridgeSandboxTest, EveryPlugInMethodIsRecordedWithItsArguments) {
  // SHOWPOPUP is listed twice because it takes four or five arguments. shareTwitter and
  // shareFBMessenger exist in both classes, so a method name alone does not identify a call.
  const std::pair<std::string_view, Args> mainCalls[] = {
      {"SetIDsToJar", {"ad-id", "Game"}},
      {"LOADADMOB", {}},
      {"SHOWADMOB", {}},
      {"SHOWRATING", {"Rate us"}},
      {"showVexoMsg", {"Hello"}},
      {"shareWhatsapp", {"msg"}},
      {"shareTwitter", {"msg"}},
      {"shareFBMessenger", {"msg"}},
      {"showPromoCode", {"Enter code", "code"}},
      {"isInstalled", {"com.example.other"}},
      {"SHOWPOPUP", {"m", "Yes", "No", "Title"}},
      {"SHOWPOPUP", {"m", "Yes", "No", "Title", "7"}},
      {"sendGmail", {"Subject", "Text", "support@example.com"}},
  };
  const std::pair<std::string_view, Args> webCalls[] = {
      {"showWebView", {"https://example.com/exit", "com.example.game"}},
      {"hideWebView", {}},
      {"WhatsAppShare", {"msg"}},
      {"shareTwitter", {"msg"}},
      {"shareFBMessenger", {"msg"}},
  };
  // One flat list in call order, 13 main and 5 web calls, against which the record and the trace
  // are compared index by index.
  std::vector<std::pair<std::string_view, std::pair<std::string_view, Args>>> all;
  for (const auto& c : mainCalls) all.push_back({kMain, c});
  for (const auto& c : webCalls) all.push_back({kWeb, c});
  for (const auto& [cls, c] : all) call(cls, c.first, c.second);

  const auto& calls = sandboxes.android().calls();
  const std::vector<Json> traced = trace("plugin");
  ASSERT_EQ(calls.size(), all.size());
  ASSERT_EQ(traced.size(), all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(std::string(all[i].second.first));
    EXPECT_TRUE(calls[i].known);
    EXPECT_EQ(calls[i].className, all[i].first);
    EXPECT_EQ(calls[i].method, all[i].second.first);
    EXPECT_EQ(calls[i].args, all[i].second.second);
    EXPECT_EQ(traced[i]["class"], all[i].first);
    EXPECT_EQ(traced[i]["method"], all[i].second.first);
    EXPECT_EQ(traced[i]["args"], Json(all[i].second.second));
  }
  EXPECT_FALSE(logged("android:")) << "no call was refused";
  // Two calls also leave state behind: SetIDsToJar stores its first argument as the ad id, and the
  // single LOADADMOB counts as one load.
  EXPECT_EQ(sandboxes.mainActivity().adId(), "ad-id");
  EXPECT_EQ(sandboxes.mainActivity().interstitialLoads(), 1);
}

TEST_F(AndroidBridgeSandboxTest, ToastIsRecordedAsAToast) {
  call(kMain, "showVexoMsg", {"500 Coins added successfully.."});
  EXPECT_EQ(sandboxes.mainActivity().toasts(), std::vector<std::string>{"500 Coins added successfully.."});
  EXPECT_EQ(traced("toast", "text"), std::vector<std::string>{"500 Coins added successfully.."});
  EXPECT_TRUE(trace("plugin").back()["result"].is_null());
}

TEST_F(AndroidBridgeSandboxTest, ShowAdmobAnswersAsTold) {
  EXPECT_EQ(call(kMain, "SHOWADMOB"), "shown");
  // An empty reply and no reply are different: the first is traced as "", the second as null.
  // Setting nullopt does not restore the default "shown"; clearReply() does.
  sandboxes.mainActivity().setReply("SHOWADMOB", "");
  EXPECT_EQ(call(kMain, "SHOWADMOB"), "");
  sandboxes.mainActivity().setReply("SHOWADMOB", std::nullopt);
  EXPECT_EQ(call(kMain, "SHOWADMOB"), std::nullopt);
  sandboxes.mainActivity().clearReply("SHOWADMOB");
  EXPECT_EQ(call(kMain, "SHOWADMOB"), "shown");
  const std::vector<Json> traced = trace("plugin");
  EXPECT_EQ(traced[0]["result"], "shown");
  EXPECT_EQ(traced[1]["result"], "");
  EXPECT_TRUE(traced[2]["result"].is_null());
}

TEST_F(AndroidBridgeSandboxTest, IsInstalledAnswersForThePhonesPackages) {
  EXPECT_EQ(call(kMain, "isInstalled", {"com.example.installed"}), "true");
  EXPECT_EQ(call(kMain, "isInstalled", {"com.example.missing"}), "false");
  // Both packages are flipped before asking again, so the answers must follow the changed list in
  // either direction.
  sandboxes.mainActivity().setInstalled("com.example.missing", true);
  sandboxes.mainActivity().setInstalled("com.example.installed", false);
  EXPECT_EQ(call(kMain, "isInstalled", {"com.example.missing"}), "true");
  EXPECT_EQ(call(kMain, "isInstalled", {"com.example.installed"}), "false");
}

TEST_F(AndroidBridgeSandboxTest, UnknownClassMethodOrArgumentCountIsADiagnosticAndNoResult) {
  // The cases are an unknown class, an unknown method, a method that belongs to the other class,
  // and too few arguments for a fixed and for a variable count.
  const struct {
    std::string_view cls;
    std::string_view method;
    Args args;
    std::string diagnostic;
  } cases[] = {
      {"com.example.Missing", "showVexoMsg", {"x"}, "no class com.example.Missing"},
      {kMain, "showToast", {"x"}, "has no static method showToast"},
      {kWeb, "showVexoMsg", {"x"}, "has no static method showVexoMsg"},
      {kMain, "isInstalled", {}, "isInstalled takes 1 arguments, called with 0"},
      {kMain, "SHOWPOPUP", {"a", "b", "c"}, "SHOWPOPUP takes 4 to 5 arguments, called with 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.diagnostic);
    EXPECT_EQ(call(c.cls, c.method, c.args), std::nullopt);
    EXPECT_TRUE(logged(c.diagnostic));
    EXPECT_FALSE(sandboxes.android().calls().back().known);
    EXPECT_EQ(trace("plugin").back()["method"], c.method) << "refused calls are on record too";
  }
  // Two of the refused calls were showVexoMsg, so the empty list shows that a refused call has no
  // effect.
  EXPECT_TRUE(sandboxes.mainActivity().toasts().empty());
}

TEST_F(AndroidBridgeSandboxTest, AnswerReachesTheNamedObjectByNameAtTheNextFrame) {
  auto& taker = engine.createObject("GameConfigs").addComponent<AnswerTaker>();
  sandboxes.android().answer("GameConfigs", "onPromoCode", "yes");
  sandboxes.android().answer("GameConfigs", "OnRateClicked", "no");
  // An answer is only queued here; the frame below delivers both in the order they were given.
  EXPECT_TRUE(taker.heard.empty());
  engine.step();
  EXPECT_EQ(taker.heard, (std::vector<std::string>{"onPromoCode:yes", "OnRateClicked:no"}));
  const auto answers = trace("pluginAnswer");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1]["object"], "GameConfigs");
  EXPECT_EQ(answers[1]["method"], "OnRateClicked");
  EXPECT_EQ(answers[1]["text"], "no");
  EXPECT_EQ(answers[1]["result"], "delivered");
  // What the player typed into the promo-code dialog reaches the game, not the record.
  EXPECT_EQ(answers[0]["method"], "onPromoCode");
  EXPECT_TRUE(answers[0]["text"].is_null());
  EXPECT_EQ(answers[0]["result"], "delivered");
}

TEST_F(AndroidBridgeSandboxTest, TypedAnswersStayOutOfTheLogEvenWhenTheyGoAstray) {
  sandboxes.android().answer("Nobody", "OnEmail", "player@example.com");
  sandboxes.android().answer("Nobody", "onPromoCode", "SECRET-CODE");
  engine.step();
  // Searches the full dump of every event, whatever its kind, so typed text is found even in a
  // field this test does not know of.
  for (const Json& e : engine.trace().events()) {
    const std::string line = e.dump();
    EXPECT_EQ(line.find("player@example.com"), std::string::npos) << line;
    EXPECT_EQ(line.find("SECRET-CODE"), std::string::npos) << line;
  }
  EXPECT_TRUE(logged("answer OnEmail('...') lost: no active object named Nobody"));
}

TEST_F(AndroidBridgeSandboxTest, AnswerToAMissingOrInactiveObjectIsADiagnostic) {
  auto& inactive = engine.createObject("Sleeping");
  auto& taker = inactive.addComponent<AnswerTaker>();
  // An inactive object counts as missing, although its component would take the method.
  inactive.setActive(false);
  // Active but without a component that takes the answer, hence "no receiver" and not "no object".
  engine.createObject("NoTaker");
  sandboxes.android().answer("Nobody", "onPromoCode", "yes");
  sandboxes.android().answer("Sleeping", "onPromoCode", "yes");
  sandboxes.android().answer("NoTaker", "onPromoCode", "yes");
  engine.step();
  EXPECT_TRUE(taker.heard.empty());
  EXPECT_EQ(traced("pluginAnswer", "result"), (std::vector<std::string>{"no object", "no object", "no receiver"}));
  EXPECT_TRUE(logged("no active object named Nobody"));
}

TEST_F(AndroidBridgeSandboxTest, FailingMethodRaisesAJavaExceptionAndIsRecorded) {
  sandboxes.webView().setFailing("showWebView", true);
  // The Java exception surfaces from the call as a C++ one. The call is traced all the same, and
  // the web view stays hidden.
  EXPECT_THROW(call(kWeb, "showWebView", {"https://example.com", "com.example.game"}), AndroidJavaException);
  EXPECT_FALSE(sandboxes.webView().webViewShown());
  EXPECT_EQ(trace("plugin").back()["method"], "showWebView");
  sandboxes.webView().setFailing("showWebView", false);
  // With the failure switched off the same call works, and its first argument becomes the address.
  call(kWeb, "showWebView", {"https://example.com", "com.example.game"});
  EXPECT_TRUE(sandboxes.webView().webViewShown());
  EXPECT_EQ(sandboxes.webView().address(), "https://example.com");
  call(kWeb, "hideWebView");
  EXPECT_FALSE(sandboxes.webView().webViewShown());
}

}  // namespace
}  // namespace velmora::test
