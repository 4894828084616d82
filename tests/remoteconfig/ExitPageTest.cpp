/*
 * Launches a game with a chosen document and checks what the back key does with the exit page, and
 * how the exit pop-up gets its image and handles a tap. ExitPage puts a WebViewExit into a named
 * scene and presses back; the outcome is read from the recorded web view calls, the log and the
 * quit request. PopUp does the same for ExitPageImage over three frames. Two small components,
 * Controls and Scroller, stand in the scene to record the messages sent to them by method name.
 */
#include "LaunchRig.h"

#include "platform/net/ImageCodec.h"
#include "remoteconfig/ExitPageImage.h"
#include "remoteconfig/WebViewExit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace launchtest {
namespace {

constexpr std::string_view kWebView = "com.quessa.moregames.webViewClass";

// A launched game with the exit page's component in a scene of the given name.
struct ExitPage {
  LaunchRig rig;
  velmora::Ref<WebViewExit> exit;

  // The document is launched before the scene loads, so the component starts with the exit address
  // already known. The scene's callback captures this and fills in exit, so the object must stay
  // where it was built.
  explicit ExitPage(const std::string& document, std::string scene = "Elsewhere") {
    rig.launchWith(document);
    rig.engine().scenes().registerScene(
        scene, [this](velmora::Engine& e) { exit = &e.createObject("WebViewExit").addComponent<WebViewExit>(); });
    rig.engine().scenes().loadScene(scene);
    rig.engine().step();
  }
  // Down and up each get a frame, so a second call is a new press and not a held key.
  void back() {
    rig.engine().input().script().keyDown(velmora::kBackKey);
    rig.engine().step();
    rig.engine().input().script().keyUp(velmora::kBackKey);
    rig.engine().step();
  }
  // Calls of other classes are left out. A call with arguments is written with its first two, so
  // it must have at least two.
  std::vector<std::string> webViewCalls() {
    std::vector<std::string> out;
    for (const auto& c : rig.app().sandboxes().android().calls())
      if (c.className == kWebView) out.push_back(c.method + (c.args.empty() ? "" : " " + c.args[0] + " " + c.args[1]));
    return out;
  }
  bool quit() { return rig.app().sandboxes().device().quitRequested(); }
};

TEST(ExitPage, TheBackKeyShowsAndHidesTheExitPageAndNeverQuits) {
  ExitPage p(kDocument);
  p.back();
  p.back();
  p.back();
  const std::string shown = "showWebView http://promo.test/exit-landscape.html com.orvane.herdrush";
  // Three presses show, hide and show again; the list would also reveal an extra call.
  EXPECT_EQ(p.webViewCalls(), (std::vector<std::string>{shown, "hideWebView", shown}));
  EXPECT_TRUE(p.exit->IsExitShowing);
  EXPECT_EQ(WebViewExit::ExitPageURL, "http://promo.test/exit-landscape.html");
  EXPECT_FALSE(p.quit());
}

// A level's controls, which have a quit page of their own.
class Controls : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  int asked = 0;
  void Quitpagefunc() { ++asked; }
};

// The message arrives as a method name in text, so the method must be listed here under exactly
// that name.
const velmora::MethodTable& Controls::callableMethods() {
  static const velmora::MethodTable t{"Controls", {velmora::method("Quitpagefunc", &Controls::Quitpagefunc)}};
  return t;
}

TEST(ExitPage, WithoutAnExitPageTheBackKeyQuitsOrAsksTheLevelsControls) {
  struct Case {
    std::string scene;
    bool controls;
    bool quits;
  };
  // The controls are asked only in a level that has them. Level3 without controls quits, and so
  // does Levelcomplete with them, although its name also starts with Level.
  for (const Case& c : {Case{"Elsewhere", false, true}, Case{"Level3", true, false}, Case{"Level3", false, true},
                        Case{"Levelcomplete", true, true}, Case{"Elsewhere", true, true}}) {
    SCOPED_TRACE(c.scene + (c.controls ? " with controls" : ""));
    ExitPage p(with(kDocument, "http://promo.test/exit-landscape.html", ""), c.scene);
    Controls* controls = nullptr;
    // The controls are created after the exit component has started, so they have to be looked up
    // when the key is pressed.
    if (c.controls) controls = &p.rig.engine().createObject("UIcontrols(Clone)").addComponent<Controls>();
    p.back();
    EXPECT_EQ(p.quit(), c.quits);
    EXPECT_TRUE(p.webViewCalls().empty());
    if (controls) {
      EXPECT_EQ(controls->asked, c.quits ? 0 : 1);
    }
  }
}

// An address that is refused counts as no exit page at all, so in this scene, which has no
// controls, the same press goes on to quit.
TEST(ExitPage, AnExitAddressThatIsNoWebPageIsNotShown) {
  for (const char* address :
       {"file:///data/data/com.orvane.herdrush/shared_prefs/prefs.xml", "javascript:alert(1)", "intent://settings"}) {
    SCOPED_TRACE(address);
    ExitPage p(with(kDocument, "http://promo.test/exit-landscape.html", address));
    p.back();
    EXPECT_TRUE(p.webViewCalls().empty());
    EXPECT_TRUE(p.rig.logged("is no web address; it is not shown"));
    EXPECT_TRUE(p.quit()) << "as without an exit page";
  }
}

TEST(ExitPage, AWebViewThatFailsEndsTheStepWithItsError) {
  ExitPage p(kDocument);
  p.rig.app().sandboxes().webView().setFailing("showWebView", true);
  p.back();
  EXPECT_TRUE(p.rig.logged("exit page: the web view failed"));
  // The flag may be set only after the web view has opened. Were it set here, the next press would
  // try to hide a page that was not shown instead of trying again.
  EXPECT_FALSE(p.exit->IsExitShowing);
  EXPECT_FALSE(p.quit());
  p.rig.app().sandboxes().webView().setFailing("showWebView", false);
  p.back();
  EXPECT_TRUE(p.exit->IsExitShowing);
}

// ---- the exit pop-up's image ---------------------------------------------------------------

// Receives the scroller's analytics message.
class Scroller : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  std::vector<std::string> heard;
  void pluginAnalytics(std::string what) { heard.push_back(std::move(what)); }
};

const velmora::MethodTable& Scroller::callableMethods() {
  static const velmora::MethodTable t{"Scroller", {velmora::method("pluginAnalytics", &Scroller::pluginAnalytics)}};
  return t;
}

// Makes a picture whose pixels tell where they came from: red is x and green is y, each cut to a
// byte. A test can then see from one pixel which part of the picture was kept.
std::string pngOf(int width, int height) {
  velmora::Texture t;
  t.width = width;
  t.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      t.rgba.insert(t.rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
  const auto bytes = velmora::encodePng(t);
  return std::string(bytes.begin(), bytes.end());
}

struct PopUp {
  LaunchRig rig;
  velmora::Ref<velmora::SceneObject> object;
  velmora::Ref<velmora::UiImage> image;
  std::shared_ptr<const velmora::Texture> sceneImage;

  // The sprite is set before ExitPageImage is added and the frames run, so a test can tell whether
  // the component replaced it.
  explicit PopUp(std::optional<std::string> document) {
    if (document)
      rig.launchWith(*document);
    else
      rig.launchWithoutDocument();
    velmora::SceneObject& o = rig.engine().createObject("ExitPopUp");
    image = &o.addComponent<velmora::UiImage>();
    sceneImage = rig.engine().resources().texture("exitPopUpDefault", 300, 160);
    image->sprite = sceneImage;
    o.addComponent<ExitPageImage>();
    object = &o;
    rig.engine().step();  // starts
    rig.engine().step();  // init
    rig.engine().step();  // the image's answer
  }
};

// No picture is served at the document's address, so the load fails and the pop-up is switched
// off. The link and the image address are still taken from the document.
TEST(ExitPopUp, APopUpWhoseImageFailsShowsNone) {
  PopUp p(kDocument);
  EXPECT_EQ(ExitPageImage::linkToTryMe, "market://details?id=com.promo.cartrush");
  EXPECT_EQ(ExitPageImage::linkToTryMeImageLink, "http://promo.test/exit.png");
  EXPECT_EQ(p.image->sprite, p.sceneImage) << "the image failed in the sandbox";
  EXPECT_FALSE(p.object->activeSelf()) << "a pop-up whose image failed shows none";
}

TEST(ExitPopUp, TheLoadedImageIsCutToThePopUpsSize) {
  LaunchRig rig;
  // The picture has to be served before the launch, or the request would fail as in the test
  // above.
  rig.web().serve("http://promo.test/exit.png", pngOf(320, 200));
  rig.launchWith(kDocument);
  velmora::SceneObject& o = rig.engine().createObject("ExitPopUp");
  // The image gets no sprite here, so the 300 x 160 cut does not come from the size of a picture
  // already in place.
  auto& image = o.addComponent<velmora::UiImage>();
  auto& popUp = o.addComponent<ExitPageImage>();
  rig.engine().runFor(0.1);
  ASSERT_TRUE(image.sprite);
  EXPECT_EQ(image.sprite->width, 300);
  EXPECT_EQ(image.sprite->height, 160);
  // The first row shown is row 40 of the loaded image (its bottom 160 of 200).
  EXPECT_EQ(image.sprite->rgba[1], 40);
  // The last pixel of the cut is number 159 * 300 + 299 = 47999, and with four bytes each its red
  // is byte 191996. 299 - 256 leaves 43, so the columns start at x = 0.
  EXPECT_EQ(image.sprite->rgba[(159 * 300 + 299) * 4], 43);  // x = 299 cut to a byte

  // The scroller is found by its object's name and hears of the tap in the same frame that opens
  // the store.
  auto& scroller = rig.engine().createObject("H_Scroller").addComponent<Scroller>();
  popUp.onTap();
  EXPECT_TRUE(rig.opened().empty()) << "the click is handled a frame later";
  rig.engine().step();
  EXPECT_EQ(rig.opened(), std::vector<std::string>{"market://details?id=com.promo.cartrush"});
  EXPECT_EQ(scroller.heard, std::vector<std::string>{"exitpromo"});
}

TEST(ExitPopUp, WithoutTheDocumentOrItsElementThePopUpKeepsItsImage) {
  for (const bool withDocument : {false, true}) {
    SCOPED_TRACE(withDocument);
    // Renaming the start of the element hides it from the reader while the rest of the document
    // stays as it was.
    PopUp p(withDocument ? std::optional<std::string>(with(kDocument, "<exitpopupimg ", "<noexitpopupimg "))
                         : std::nullopt);
    EXPECT_EQ(p.image->sprite, p.sceneImage);
    EXPECT_TRUE(p.object->activeSelf());
    // The missing element is logged only if there was a document to look in.
    EXPECT_EQ(p.rig.logged("the document has no exitpopupimg"), withDocument);
    p.object->getComponent<ExitPageImage>()->onTap();
    p.rig.engine().step();
    EXPECT_TRUE(p.rig.opened().empty());
  }
}

}  // namespace
}  // namespace launchtest
