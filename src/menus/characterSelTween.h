#pragma once

#include "core/SceneFlow.h"
#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/objects/Resources.h"
#include "platform/engine/present/Camera.h"
#include "platform/physics/RaycastHit.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace velmora {
class GuiText;
class GuiTexture;
class SceneObject;
class Transform;
}  // namespace velmora

// The swipe character selection: seven characters in a row, a swipe or a tap on one
// chooses it, the camera glides to it, and it stands at double size with its price and
// title. The 3D play-or-buy button rides the chosen character when it is unlocked, and
// buys it when it is not and the selection's coins ("CoinsEarned") cover its price.
// Characters unlock by level: "totalCharsUnlocked" is the last one unlocked (character
// 1, at index 0, always is), so buying one unlocks those before it too.
//
// `charSelected`, the runner template of the next run, is the scene flow's; the horse
// selection writes it as well.
class characterSelTween : public velmora::GameComponent {
 public:
  static constexpr int kCharacters = 7;
  // What character N costs (index N - 1); the first is the player's from the start.
  static constexpr std::array<int, kCharacters> kPrices{0, 10000, 25000, 50000, 100000, 200000, 300000};
  static constexpr float kGlideSpeed = 5;
  static constexpr velmora::Vec3 kViewFromStop{0, 0, 3};

  static inline std::string& charSelected = SceneFlow::charSelected;
  static int index;  // the chosen character, 0 ... 6
  static velmora::Ref<characterSelTween> mee;

  std::array<velmora::Ref<velmora::Transform>, kCharacters> place{};
  std::array<velmora::Ref<velmora::SceneObject>, kCharacters> MainChars{};
  std::array<velmora::Ref<velmora::SceneObject>, kCharacters> priceArray{};
  std::array<velmora::Ref<velmora::SceneObject>, kCharacters> titleArray{};
  velmora::Ref<velmora::SceneObject> playOrBuy;
  std::shared_ptr<const velmora::Texture> playTexture;
  std::shared_ptr<const velmora::Texture> buyTexture;
  velmora::Ref<velmora::GuiText> TotalCoins;
  velmora::Ref<velmora::GuiTexture> home;
  velmora::Ref<velmora::SceneObject> CharGroup;
  float speed = 0;
  float increase = 1;
  int totallevels = 5;
  int clickCount = 0;
  velmora::Vec2 firstPressPos{0, 0};
  velmora::Vec2 secondPressPos{0, 0};
  velmora::Vec2 currentSwipe{0, 0};
  std::optional<velmora::RaycastHit> hit;
  velmora::Ray ray;

  void start() override;
  void update() override;

  void Swipe();
  // Shows the buy texture on the play-or-buy button for a locked character, else play.
  void checkCharacterLocks(int checkLock);
  // The home button's press (pixels from the bottom left).
  void MovementControl(velmora::Vec2 position);

  bool unlocked(int character) const;

 private:
  void pressedOn(const std::string& name);
  void playOrBuyPressed();
  void scrollNext();
  void scrollBack();
  void showSelection();
  void showCoins();
};
