#pragma once

namespace velmora {

class GuiTexture;

// Page-referenced sizing of GUI textures: sizes given on a reference page stretch with
// the screen in both directions, so the aspect ratio of the screen shows. Screens
// inherit it so the page fields sit on the component as the game has them.
struct PageSizing {
  float GUIPageWidth = 1280;
  float GUIPageHeight = 800;

  PageSizing() = default;
  PageSizing(float pageWidth, float pageHeight) : GUIPageWidth(pageWidth), GUIPageHeight(pageHeight) {}

  // Pixel inset (0, 0, width / GUIPageWidth * W, height / GUIPageHeight * H) on a screen
  // of W x H pixels.
  void GuiTextureSizer(GuiTexture& texture, float width, float height) const;
};

}  // namespace velmora
