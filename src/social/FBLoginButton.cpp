/*
 * Runs a login button whose label follows the login state announced by the main social component.
 * While enabled it holds a subscription to that event, and the handler chooses the label by the
 * button's role and updates the shared connected flag. A tap or an outside call schedules the
 * follow-up by method name, after the time the bounce takes.
 */
#include "social/FBLoginButton.h"

#include "core/GlobalVariables.h"
#include "core/SceneFlow.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/present/TextMesh.h"
#include "platform/engine/present/TweenService.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/PlusOneButton.h"
#include "remoteconfig/gameConfigs.h"
#include "social/FBMainMenu.h"

velmora::Ref<FBLoginButton> FBLoginButton::Obj;
bool FBLoginButton::fconnected = false;
velmora::EventSource<> FBLoginButton::LoginEvent;

VELMORA_STATIC_RESET(FBLoginButton) {
  FBLoginButton::Obj = nullptr;
  FBLoginButton::fconnected = false;
  FBLoginButton::LoginEvent.clearListeners();
}

namespace {
constexpr velmora::Vec3 kBounce{0.2f, 0.2f, 0};
}  // namespace

const velmora::MethodTable& FBLoginButton::callableMethods() {
  static const velmora::MethodTable t{"FBLoginButton",
                                      {
                                          velmora::method("extClick", &FBLoginButton::extClick),
                                          velmora::method("AfterClick", &FBLoginButton::AfterClick),
                                          velmora::method("openLvlselection", &FBLoginButton::openLvlselection),
                                      }};
  return t;
}

void FBLoginButton::awake() { Obj = this; }

void FBLoginButton::onEnable() {
  loggedIn_ = FBMainMenu::LoggedInEvent.subscribe([this](bool isLoggedIn) { LoggedInEventHandler(isLoggedIn); });
}

// The handler captures this button, so the subscription must not outlast the time it is enabled.
void FBLoginButton::onDisable() { loggedIn_.reset(); }

void FBLoginButton::onTap() {
  // A subscription pop-up over the screen takes the taps.
  if (gameConfigs::IsSubscribePopupOpened) return;
  engine().tweens().punchScale(sceneObject(), {{"amount", kBounce}, {"time", kBounceTime}});
  invoke("AfterClick", kBounceTime);
}

void FBLoginButton::extClick(std::string aa) {
  // Any other text is ignored. The share role set below stays, so later login events treat this as
  // a share button.
  if (aa != kShareOnly) return;
  IsShare = true;
  invoke("AfterClick", kBounceTime);
}

// What followed a tap went to the network's SDK, which this game does not call; a social
// pop-up still open holds it back all the same.
void FBLoginButton::AfterClick() {
  if (FBMainMenu::IsFBPopupOpened) return;
}

void FBLoginButton::openLvlselection() {
  for (const auto& object : engine().objects())
    if (auto* plusOne = object->getComponent<velmora::PlusOneButton>()) plusOne->hide();
}

void FBLoginButton::LoggedInEventHandler(bool isLoggedIn) {
  const std::string& scene = engine().scenes().activeSceneName();
  engine().log().info("loaded scene {}", scene);
  // Without a label the handler ends here, so the connected flag is not changed either.
  if (!LoginText) return;
  if (isLoggedIn) {
    // The lives role comes before the share role, and only a button with neither marks the game as
    // connected.
    if (IsAskForLives) {
      LoginText->setText("Get Lives");
    } else if (IsShare) {
      LoginText->setText("Share It");
    } else {
      LoginText->setText("Disconnect");
      fconnected = true;
      app().prefs().setString(GlobalVariables::ConnectedFb, "true");
    }
    return;
  }
  // On a logout a share button leaves the connected flag alone, while the others clear it.
  if (!IsShare) {
    // Outside the menu the label keeps its text, unless the lives role sets it below.
    if (scene == SceneNames::Menu) LoginText->setText("Connect");
    fconnected = false;
  }
  if (IsAskForLives) LoginText->setText("Get Lives");
}
