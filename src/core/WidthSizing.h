#pragma once

namespace velmora {

class GuiTexture;

// Width-referenced sizing of GUI textures (design width 1920): the state and the
// operations every screen component that uses it carries, with the game's names.
// Screens inherit it so the fields sit on the component as the game has them.
struct WidthSizing {
  static constexpr float kDesignWidth = 1920;
  static constexpr float kDesignHeight = 1080;

  float xval = 0;
  float xdashval = 0;
  float ydashval = 0;
  float zval = 0;

  // xdashval = buttonwidth * minscreen / pageres; ydashval = minscreen / xdashval;
  // xval = buttonwidth / buttonheight; zval = ydashval * xval.
  void buttoncalculations(float buttonwidth, float buttonheight, float pageres, float minscreen);
  void xfun(float buttonwidth, float buttonheight);
  void xdashfun(float buttonwidth, float pageres, float minscreen);
  void ydashfun(float minscreen, float xdashval);
  void zfun();

  // Sizes the texture from its authored size w x h to (0, 0, W / ydashval, W / zval),
  // which is W * w / 1920 by W * h / 1920 on a screen W pixels wide: the texture keeps
  // its proportions and follows the screen width only. Always from the authored size,
  // so sizing again never compounds. A texture authored with no size keeps its inset.
  void sizeToScreenWidth(GuiTexture& texture);
};

}  // namespace velmora
