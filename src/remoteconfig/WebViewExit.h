#pragma once

#include "platform/app/GameComponent.h"

#include <string>

// The back key on the menu: shows the exit web page the configuration names, through
// the maker's web-view plug-in, instead of quitting; the next press hides it again.
// Leaving the app from the page is the page's business. Without an exit page the back
// key quits (or, in a level's scene, asks its controls for their quit page).
class WebViewExit : public velmora::GameComponent {
 public:
  static constexpr std::string_view kPluginClass = "com.quessa.moregames.webViewClass";

  static std::string ExitPageURL;
  bool IsExitShowing = false;
  bool IsMoreGamesShowing = false;

  void ShowExit();

  void update() override;

 private:
  void quitOrAskTheLevel();
};
