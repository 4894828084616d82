/*
 * Stretches a GUI texture from its size on a reference page to the screen, each axis scaled by
 * itself.
 */
#include "core/PageSizing.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"

namespace velmora {

void PageSizing::GuiTextureSizer(GuiTexture& texture, float width, float height) const {
  if (GUIPageWidth <= 0 || GUIPageHeight <= 0) {
    texture.engine().log().warn("GUI page of {} x {} cannot size {}; left as it is", GUIPageWidth, GUIPageHeight,
                                texture.name());
    return;
  }
  const Screen& screen = texture.engine().screen();
  // A width of 320 on a 1280 page takes a quarter of the screen: 480 pixels of 1920.
  texture.setPixelInset(Rect{0, 0, width / GUIPageWidth * static_cast<float>(screen.width()),
                             height / GUIPageHeight * static_cast<float>(screen.height())});
}

}  // namespace velmora
