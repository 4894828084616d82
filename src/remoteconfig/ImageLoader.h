#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/present/Gui.h"
#include "platform/engine/schedule/Routine.h"
#include "platform/net/WebRequest.h"

#include <memory>
#include <string>
#include <string_view>

namespace velmora {
class GuiTexture;
class SceneObject;
class UiImage;
class UiText;
struct AsyncLoad;
}  // namespace velmora

// The first scene's way on to the menu: when the configuration asks for it, a full-screen
// promotion image (the menu ad) with a close button comes first, and a tap on it opens the
// promoted game's store page and reports the click; either way it starts loading the menu
// and shows the load's progress. It also holds the first scene's settings that the
// configuration relies on (the menu's name, the game's package id, the orientation).
class ImageLoader : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  // ---- scene values ----
  std::string menuLevelName = "EnterUrMenupageName";
  int menuLevelLoadTime = 1;  // seconds before the menu when no menu ad shows; 0: at once
  std::string gamePackageName = "YouPackageName";
  bool isPortraitGame = false;
  velmora::GuiStyle closeBtn;  // must have a background image
  bool closeButtonIsLeftSide = false;
  velmora::Ref<velmora::GuiTexture> Bg;
  velmora::Ref<velmora::SceneObject> ProgressBar;
  velmora::Ref<velmora::UiImage> fillbar;
  velmora::Ref<velmora::UiText> ProgressStatus;

  // ---- state ----
  static velmora::Ref<ImageLoader> mee;
  static bool needChartBoost;
  velmora::Ref<velmora::SceneObject> menuImg;
  bool isShowingMenuAd = false;

  // Called by the configuration's parse with the first part of its `st` and the image.
  void loadImageForMenuAd(std::string_view menuAdVal, std::string_view imageToLoad);
  // Starts loading the menu (whatever the configuration's own paths did).
  void loadmenusomedelay();
  // The close button's press.
  void menuClickFun();
  // A pointer release at a screen point (pixels from the bottom left).
  void MovementControl(velmora::Vec2 position);

  // Where the close button is, in screen pixels from the bottom left.
  velmora::Rect closeButtonRect() const;
  // What the bar shows, 0 to 1.
  float shownProgress() const { return shown_; }
  // The bar's fraction for a scene load's progress: a load reports up to 0.9 until it is
  // done, so it is stretched, and shows as full from about 0.87 on.
  static float loadingFraction(float sceneProgress);
  // The bar's text: the whole percent, cut towards zero ("34%").
  static std::string percentText(float fraction);

  void awake() override;
  void start() override;
  void update() override;
  void onGUI() override;

 private:
  velmora::Routine LoadImage(std::string address);
  // The close button in GUI coordinates (from the top left).
  velmora::Rect closeButtonGuiRect() const;
  void loadMenuAfterDelay();
  void showProgress(float fraction);

  velmora::WebRequestId imageRequest_;
  std::shared_ptr<const velmora::AsyncLoad> sceneLoad_;
  float shown_ = 0;
};
