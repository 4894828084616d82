#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"

#include <string_view>

// The remote configuration component: fetches the configuration document at launch and
// runs the ad actions of each page. Other components reach it through `mee` and skip the
// call when no configuration component exists. This build declares the operations and
// the page names the run and the menus call; no scene holds a configuration component
// yet, so `mee` stays null and every such call is skipped.
class gameConfigs : public velmora::GameComponent {
 public:
  static velmora::Ref<gameConfigs> mee;

  // Mobile build: install reporting and the distance achievements are active.
  static bool ForMobile;

  static constexpr std::string_view MENU_page = "menupage";
  static constexpr std::string_view INGAME_page = "ingamepage";
  static constexpr std::string_view LEVELCOMPLETE_page = "levelcompletpage";
  static constexpr std::string_view LEVELFAIL_page = "levelfailpage";
  static constexpr std::string_view OTHER_page = "otherspage";
  static constexpr std::string_view ACTION_Admob = "Actionadmob";
  static constexpr std::string_view ACTION_Chart = "Actionchartboost";
  static constexpr std::string_view NoAdsDone = "noadsdata";

  // Runs the ad actions of a page.
  virtual void runActions(std::string_view page, int levelNumber) = 0;
  // Shows a short toast message on the device.
  virtual void jarToast(std::string_view message) = 0;
};
