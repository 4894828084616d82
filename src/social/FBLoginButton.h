#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"
#include "platform/services/Callback.h"
#include "platform/services/Event.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {
class SceneObject;
class TextMesh;
}  // namespace velmora

// The social button of a screen, tapped in the world: it bounces when tapped, and its
// label follows the login state ("Connect", "Disconnect", "Share It", "Get Lives" by the
// button's role). A login it hears of is kept as the connected state.
class FBLoginButton : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  static constexpr std::string_view kShareOnly = "shareOnly";
  static constexpr float kBounceTime = 0.5f;

  // ---- scene values ----
  velmora::Ref<velmora::TextMesh> LoginText;
  bool IsAskForLives = false;
  bool IsShare = false;
  bool InviteFbShare = false;
  bool ShouldBeActive = false;
  std::vector<velmora::Ref<velmora::SceneObject>> RefBtn;

  // ---- shared state ----
  // The login button made last.
  static velmora::Ref<FBLoginButton> Obj;
  static bool fconnected;
  static velmora::EventSource<> LoginEvent;

  // "shareOnly" makes the button a share button and follows up after the bounce.
  void extClick(std::string aa);
  void AfterClick();
  void openLvlselection();
  void LoggedInEventHandler(bool isLoggedIn);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onTap() override;

 private:
  velmora::Subscription loggedIn_;
};
