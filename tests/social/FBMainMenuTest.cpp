/*
 * Checks the game's one social component against the sandboxed services. SocialGame starts an App
 * whose first scene places the component with known links; a test then drives a sandbox or calls
 * the component, steps the engine, and reads the result from the trace, the preferences or public
 * fields. The instance and several flags are static, so they are shared by every game in the
 * process. Anything the connectivity check depends on must be set before the first scene loads,
 * because the check starts with the component.
 */
#include "social/FBMainMenu.h"

#include "platform/app/App.h"
#include "platform/engine/present/TextMesh.h"
#include "platform/net/WebClient.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"
#include "remoteconfig/gameConfigs.h"
#include "social/FBLoginButton.h"
#include "support/ToastRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using velmora::Json;

constexpr const char* kCheckPage = "https://check.velmora.test/";

using DocumentHolder = velmora::test::ToastRecorder;

velmora::AppConfig socialConfig() {
  velmora::AppConfig c;
  // The component is given the same address below, so the page the sandbox knows is the page that
  // gets asked for.
  c.settings.set("social.connectivityCheckPage", kCheckPage);
  return c;
}

// A game whose first scene holds the social component, as the launch places it.
struct SocialGame {
  velmora::App app{socialConfig()};
  FBMainMenu* menu = nullptr;

  // With start false the scenes are registered but none is loaded, and menu stays null until a
  // test loads Launch. That leaves room to set the network first, or to test with no component at
  // all.
  explicit SocialGame(bool start = true) {
    app.engine().trace().keepInMemory(true);
    app.engine().scenes().registerScene("Launch", [this](velmora::Engine& e) {
      menu = &e.createObject("FBMainMenu").addComponent<FBMainMenu>();
      menu->GAME_URL = "https://share.velmora.test/ride";
      menu->GAME_ICON_URL = "https://images.velmora.test/icon.png";
      menu->connectivityCheckPage = kCheckPage;
      menu->facebookPageId = "1234567890";
    });
    app.engine().scenes().registerScene("Menu", [](velmora::Engine&) {});
    app.engine().scenes().registerScene("Game", [](velmora::Engine&) {});
    if (start) load("Launch");
  }
  void load(const char* scene) {
    app.engine().scenes().loadScene(scene);
    app.engine().runFrames(2);
  }
  // Searches the whole log since the App began, so a match says that something happened, not when.
  bool logged(std::string_view fragment) {
    for (const Json& e : app.engine().trace().eventsOf("log"))
      if (e["text"].get<std::string>().find(fragment) != std::string::npos) return true;
    return false;
  }
  // Gives each call to the share plugin as "method: first argument", in call order, and skips
  // calls to other plugin classes.
  std::vector<std::string> shares() {
    std::vector<std::string> out;
    for (const Json& e : app.engine().trace().eventsOf("plugin"))
      if (e["class"] == std::string(FBMainMenu::kShareClass))
        out.push_back(e["method"].get<std::string>() + ": " + e["args"][0].get<std::string>());
    return out;
  }
  // Installs a recorder as the current gameConfigs and feeds it the document, so the component
  // reads its links from here and any toast can be checked on the returned holder.
  DocumentHolder& configuration(const std::string& document) {
    auto& holder = app.engine().createObject("gameConfigs").addComponent<DocumentHolder>();
    gameConfigs::mee = &holder;
    holder.xmlparseNSetData(document);
    return holder;
  }
};

// ---- the one component --------------------------------------------------------------------

TEST(FBMainMenu, OneStaysForTheWholeGame) {
  SocialGame g;
  ASSERT_EQ(FBMainMenu::instance.get(), g.menu);
  EXPECT_EQ(&FBMainMenu::Instance(g.app.engine()), g.menu);
  EXPECT_TRUE(g.app.engine().screen().neverSleep());
  velmora::Ref<FBMainMenu> again = &g.app.engine().createObject("FBMainMenu2").addComponent<FBMainMenu>();
  // The removal takes effect during a step; afterwards the Ref to the destroyed component tests
  // false.
  g.app.engine().step();
  EXPECT_FALSE(again) << "a second one removes itself";
  g.load("Game");
  EXPECT_EQ(FBMainMenu::instance.get(), g.menu) << "kept across scene loads";
}

TEST(FBMainMenu, InstanceMakesOneWhenThereIsNone) {
  SocialGame g(/*start=*/false);
  // No scene is loaded, so the call has to create the object itself. The second call must return
  // the same one, and it must survive a scene load like one placed by the launch.
  FBMainMenu& made = FBMainMenu::Instance(g.app.engine());
  EXPECT_EQ(made.sceneObject().name(), "FBMainMenu");
  EXPECT_EQ(&FBMainMenu::Instance(g.app.engine()), &made);
  g.app.engine().step();
  g.load("Game");
  EXPECT_EQ(FBMainMenu::instance.get(), &made);
}

TEST(FBMainMenu, HidingTheGameStopsItsClock) {
  SocialGame g;
  // The argument says whether the game is shown: false stops the clock at 0, true sets it back to
  // 1.
  g.menu->OnHideGame(false);
  EXPECT_EQ(g.app.engine().time().timeScale(), 0.0f);
  g.menu->OnHideGame(true);
  EXPECT_EQ(g.app.engine().time().timeScale(), 1.0f);
}

// ---- connectivity -------------------------------------------------------------------------

TEST(FBMainMenu, TheConnectivityCheckAnswersWithoutHoldingAFrame) {
  struct Case {
    const char* name;
    bool network;
    double answerDelay;  // < 0: the page answers with an error
    bool online;
  };
  // The answers at 2.9 s and 3.1 s close in on the timeout from both sides, and a negative delay
  // makes the page fail instead.
  const Case cases[] = {
      {"the page answers at once", true, 0, true},     {"the page answers just inside the timeout", true, 2.9, true},
      {"the page answers too late", true, 3.1, false}, {"the page fails", true, -1, false},
      {"no network at all", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SocialGame g(/*start=*/false);
    // Network and page are set before the scene loads, since the check begins in the component's
    // first frame.
    g.app.setNetworkOn(c.network);
    if (c.answerDelay < 0)
      g.app.web().serveError(kCheckPage, "connection refused");
    else
      g.app.web().serve(kCheckPage, "<html>", 200, c.answerDelay);
    g.app.engine().scenes().loadScene("Launch");
    g.app.engine().step();
    EXPECT_FALSE(FBMainMenu::IsInternetON) << "nothing is known in the frame the check starts";
    // Without a network no check is started, so there is nothing to wait for and the answer stays
    // offline.
    EXPECT_EQ(g.menu->checkingConnection(), c.network);
    // Longer than the slowest answer at 3.1 s, so this also proves that a late answer does not
    // turn the flag on afterwards.
    g.app.engine().runForReal(3.5);
    EXPECT_FALSE(g.menu->checkingConnection());
    EXPECT_EQ(FBMainMenu::IsInternetON, c.online);
  }
}

TEST(FBMainMenu, TheSandboxPhoneAnswersTheCheckPage) {
  SocialGame g;
  // The test serves no page here; the answer comes from the sandbox's own setup.
  g.app.engine().runForReal(0.5);
  EXPECT_TRUE(FBMainMenu::IsInternetON);
  EXPECT_TRUE(g.logged("social: online"));
}

// ---- login --------------------------------------------------------------------------------

TEST(FBMainMenu, ALoginTheNetworkReportsReachesTheButtonsAndTagsTheDevice) {
  SocialGame g;
  velmora::SceneObject& holder = g.app.engine().createObject("FBButton");
  auto& label = g.app.engine().createObject("FBButtonText", &holder.transform()).addComponent<velmora::TextMesh>();
  auto& button = holder.addComponent<FBLoginButton>();
  button.LoginText = &label;
  // Gives the new button a frame to start before the login is reported.
  g.app.engine().step();

  g.app.sandboxes().social().answerLogIn(true);
  // The answer reaches the component and the button in the next step, so the results are checked
  // only after it.
  g.app.engine().step();
  EXPECT_EQ(label.text(), "Disconnect");
  EXPECT_TRUE(FBLoginButton::fconnected);
  EXPECT_EQ(g.app.prefs().getString("ConnectedFb"), "true");
  EXPECT_EQ(g.app.sandboxes().push().tag("FB"), "1");

  g.app.sandboxes().social().answerLogIn(false);
  g.app.engine().step();
  EXPECT_FALSE(FBLoginButton::fconnected);
  EXPECT_EQ(g.app.prefs().getString("ConnectedFb"), "true") << "the stored login outlives a logout";

  // The player's id and token on the network go nowhere.
  for (const Json& e : g.app.engine().trace().events()) {
    // The whole event is dumped to text, so an id or token would be found in whichever field it
    // ended up.
    EXPECT_EQ(e.dump().find("sandbox-player"), std::string::npos) << e.dump();
    EXPECT_EQ(e.dump().find("sandbox-token"), std::string::npos) << e.dump();
  }
}

TEST(FBMainMenu, ALoginWithAShareWaitingSharesOnce) {
  SocialGame g;
  // The login uses up this static flag: it shares once and clears it, so a later login does not
  // share again.
  FBMainMenu::IsShareOnLoggedIn = true;
  g.app.sandboxes().social().answerLogIn(true);
  g.app.engine().step();
  EXPECT_FALSE(FBMainMenu::IsShareOnLoggedIn);
  EXPECT_TRUE(g.logged("--- ApiShare --------"));

  // With a boast pop-up on screen the share waits for it.
  SocialGame h;
  // The pop-up is recognised by an object of this name in the scene; while it exists, OnLoggedIn
  // does not share.
  h.app.engine().createObject("Fact_share");
  FBMainMenu::IsShareOnLoggedIn = true;
  h.menu->OnLoggedIn();
  EXPECT_FALSE(h.logged("--- ApiShare --------"));
}

// ---- share links --------------------------------------------------------------------------

TEST(FBMainMenu, TheDocumentsShareLinksReplaceTheDefaultsWhenTheyAreWebAddresses) {
  struct Case {
    const char* name;
    const char* shareLink;  // the element, or nothing
    const char* url;
    const char* icon;
  };
  // The link decides for both: without a urlFB2 that is an http or https address, the icon is
  // ignored too. With a good link, a missing or malformed icon leaves only the icon at its
  // default.
  const Case cases[] = {
      {"both links",
       R"(<shareLink urlFB2="https://share.example.test/herd" urlICON="https://img.example.test/i.png"/>)",
       "https://share.example.test/herd", "https://img.example.test/i.png"},
      {"no icon", R"(<shareLink urlFB2="http://share.example.test/herd"/>)", "http://share.example.test/herd",
       "https://images.velmora.test/icon.png"},
      {"no element", "", "https://share.velmora.test/ride", "https://images.velmora.test/icon.png"},
      {"no link", R"(<shareLink urlICON="https://img.example.test/i.png"/>)", "https://share.velmora.test/ride",
       "https://images.velmora.test/icon.png"},
      {"a link that is no web address",
       R"(<shareLink urlFB2="file:///etc/passwd" urlICON="https://img.example.test/i.png"/>)",
       "https://share.velmora.test/ride", "https://images.velmora.test/icon.png"},
      {"an icon that is no address",
       R"(<shareLink urlFB2="https://share.example.test/herd" urlICON="not an address"/>)",
       "https://share.example.test/herd", "https://images.velmora.test/icon.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SocialGame g;
    g.configuration(std::string("<gameconfigs>") + c.shareLink + "</gameconfigs>");
    g.menu->getDynamicGameURL();
    EXPECT_EQ(g.menu->GAME_URL, c.url);
    EXPECT_EQ(g.menu->GAME_ICON_URL, c.icon);
    // The parsed address is optional; where there is one, it must agree with the text.
    if (g.menu->GAME_URL_URI) {
      EXPECT_EQ(g.menu->GAME_URL_URI->address, c.url);
    }
  }
}

TEST(FBMainMenu, WithoutADocumentTheLinksStay) {
  SocialGame g;
  // Both calls look for a document and find none, so they log that and keep the links set by the
  // launch scene.
  g.menu->InviteShare();
  g.menu->ShareLevelCompleteNormal();
  EXPECT_EQ(g.menu->GAME_URL, "https://share.velmora.test/ride");
  EXPECT_TRUE(g.logged("lvl complete Normal share"));
  EXPECT_TRUE(g.logged("no configuration document"));
}

// ---- messaging shares ---------------------------------------------------------------------

TEST(FBMainMenu, MessagingSharesGoThroughTheWebViewPlugin) {
  SocialGame g;
  g.menu->WhatsappShare("Look", "https://a.test/x");
  g.menu->TwitterShare("Tweet", "https://a.test/y");
  g.menu->FBMessangerShare("Chat", "https://a.test/z");
  // Text and link reach the plugin as one argument, joined by a line break.
  EXPECT_EQ(g.shares(),
            (std::vector<std::string>{"WhatsAppShare: Look\nhttps://a.test/x", "shareTwitter: Tweet\nhttps://a.test/y",
                                      "shareFBMessenger: Chat\nhttps://a.test/z"}));
}

TEST(FBMainMenu, AShareButtonSharesTheGamesLinkAndSaysSoWhenItCannot) {
  SocialGame g;
  DocumentHolder& config =
      g.configuration(R"(<gameconfigs><shareLink urlFB2="https://share.example.test/herd"/></gameconfigs>)");
  // The link comes from the document and not from the component's default. The unknown name
  // "pigeon" makes no plugin call and leaves only a log line.
  g.menu->ShareGameLink("whatsapp");
  g.menu->ShareGameLink("messenger");
  g.menu->ShareGameLink("pigeon");
  EXPECT_EQ(g.shares(), (std::vector<std::string>{
                            "WhatsAppShare: Ride the endless track with me!\nhttps://share.example.test/herd",
                            "shareFBMessenger: Ride the endless track with me!\nhttps://share.example.test/herd"}));
  EXPECT_TRUE(g.logged("no messaging app 'pigeon'"));

  // Makes this one plugin method fail. ShareGameLink catches the exception, logs it and shows a
  // toast, so a button may call it directly. WhatsappShare lets the AndroidJavaException through,
  // and its callers have to handle it.
  g.app.sandboxes().webView().setFailing("WhatsAppShare", true);
  EXPECT_NO_THROW(g.menu->ShareGameLink("whatsapp"));
  EXPECT_TRUE(g.logged("the share to whatsapp failed"));
  EXPECT_EQ(config.toasts, std::vector<std::string>{"Sharing is not available right now.."});
  EXPECT_THROW(g.menu->WhatsappShare("a", "b"), velmora::AndroidJavaException) << "the plain share passes it on";
}

TEST(FBMainMenu, TheMakersPageOpensInTheSocialApp) {
  SocialGame g;
  FBMainMenu::LikeONFB(g.app);
  EXPECT_EQ(g.app.sandboxes().device().openedUrls(), std::vector<std::string>{"fb://page/1234567890"});
  g.menu->facebookPageId.clear();
  FBMainMenu::LikeONFB(g.app);
  // Still the one address from before: with an empty page id nothing is opened and only a log line
  // is written.
  EXPECT_EQ(g.app.sandboxes().device().openedUrls().size(), 1u);
  EXPECT_TRUE(g.logged("no page id is set"));
}

TEST(FBMainMenu, AScreenshotMakesAFormForNobody) {
  SocialGame g;
  g.app.engine().screen().setSize(64, 36);  // a small screen, for a quick PNG
  // The stored best distance is what the form's message quotes.
  g.app.prefs().setInt("bestDist", 4321);
  g.menu->TakeScreenshot();
  // Fatal, because the form is dereferenced on the next line.
  ASSERT_TRUE(g.menu->screenshotForm);
  const FBMainMenu::UploadForm& form = *g.menu->screenshotForm;
  EXPECT_EQ(form.fields.at("message"), "I rode 4321 m on my horse! Can you ride further?");
  ASSERT_EQ(form.files.size(), 1u);
  EXPECT_EQ(form.files[0].field, "image");
  EXPECT_EQ(form.files[0].fileName, "Screenshot.png");
  // More than the eight bytes of a PNG signature, which also makes the index below valid. The
  // signature's first byte is not a letter, so the check looks at the second.
  ASSERT_GT(form.files[0].bytes.size(), 8u);
  EXPECT_EQ(form.files[0].bytes[1], 'P');  // the PNG signature
  // The form is only built, not posted, so the trace holds no web entries beyond those of the
  // check.
  EXPECT_TRUE(g.app.engine().trace().eventsOf("web").size() <= 2u) << "only the connectivity check went out";
}

// ---- requests, the tournament panel, the back key -----------------------------------------

TEST(FBMainMenu, RequestsCountWithoutInvitationsAndRemovedOnes) {
  SocialGame g;
  FBMainMenu& m = *g.menu;
  EXPECT_EQ(m.NoOfRequests(), 0);
  // Three requests, one of them an invitation, count as 3 - 1 = 2. The fourth value of each is the
  // id that RemovedRequestIDS is matched against.
  m.requestsDetails = {{"Ann", "id-a", "Life", "r1", false},
                       {"Bo", "id-b", "Invite to ride", "r2", false},
                       {"Cy", "id-c", "Life", "r3", false}};
  EXPECT_EQ(m.NoOfRequests(), 2) << "an invitation is no request";
  FBMainMenu::RemovedRequestIDS = {"r3"};
  EXPECT_EQ(m.NoOfRequests(), 2) << "removals count once a raw result is in";
  // Any non-empty raw result makes the removals count, here 2 - 1 = 1; its content is not parsed
  // for this.
  m.recentFBRequestsResult = "{...}";
  EXPECT_EQ(m.NoOfRequests(), 1);
  EXPECT_EQ(m.RemoveIDsCount(), 1);
  EXPECT_TRUE(g.logged("request data : Invite to ride"));
  // The log may quote a request's message, but the sender's id must not appear in any event.
  for (const Json& e : g.app.engine().trace().events()) EXPECT_EQ(e.dump().find("id-a"), std::string::npos);
}

TEST(FBMainMenu, TheTournamentPanelScrollsWithinItsLength) {
  SocialGame g;  // a 1920 x 1080 screen
  FBMainMenu& m = *g.menu;
  // The edge itself, 1920 - 512 = 1408, is still outside; the comparison is strict.
  EXPECT_FALSE(m.IsInTournamentArea({1408, 500})) << "the panel begins past 1920 - 512";
  EXPECT_TRUE(m.IsInTournamentArea({1408.5f, 500}));
  struct Case {
    float length;
    float from;
    float delta;
    float to;
  };
  // The position is held between 0 and the length less the screen's height, and never below 0. So
  // 1900 + 500 = 2400 stops at 2000, 300 - 301 = -1 stops at 0, and 500 - 1080 is negative, which
  // leaves a short panel no room to scroll.
  const Case cases[] = {
      {500, 0, 200, 0},                                // a panel shorter than the screen stays at the top
      {3080, 0, 500, 500},   {3080, 1900, 500, 2000},  // 2000 = 3080 - 1080, the end
      {3080, 2000, 0, 2000}, {3080, 300, -301, 0},    {3080, 300, -300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " long, from " + std::to_string(c.from) + " by " + std::to_string(c.delta));
    m.tournamentLength = c.length;
    m.scrollPosition = {0, c.from};
    m.ScrollTournament(c.delta);
    EXPECT_EQ(m.scrollPosition.y, c.to);
  }
}

TEST(FBMainMenu, TheBackKeyClosesASocialPopupOnlyWhenOneIsOpen) {
  SocialGame g;
  EXPECT_FALSE(FBMainMenu::OnEscape());
  int closed = 0;
  // OnEscape takes a subscriber to this event as the sign of an open pop-up: it raises the event
  // and returns true, or returns false when nobody listens. The handler refers to closed, which is
  // declared first and so outlives the subscription.
  velmora::Subscription popup = FBMainMenu::CloseFBPopupEvent.subscribe([&] { ++closed; });
  EXPECT_TRUE(FBMainMenu::OnEscape());
  EXPECT_EQ(closed, 1);
  // Ends the subscription as a closing pop-up would, after which the back key is free for others
  // again.
  popup.reset();
  EXPECT_FALSE(FBMainMenu::OnEscape());
  EXPECT_EQ(closed, 1);
}

}  // namespace
