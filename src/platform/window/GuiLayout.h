#pragma once

#include "platform/engine/base/Math.h"

#include <string>
#include <vector>

namespace velmora {

class Engine;
class Font;
class SceneObject;
struct Texture;

// One thing the GUI puts on screen, in the order it is drawn.
struct GuiDrawItem {
  enum class Kind {
    Image,  // a GUI texture: its pixels, or a placeholder panel showing its name
    Text,
    Fill,  // a flat box: the screen fader, an immediate-GUI control's background
  };
  Kind kind = Kind::Fill;
  Rect rect;  // pixels from the bottom left of the screen
  Color color;
  const Texture* texture = nullptr;  // images
  std::string text;                  // texts; an image's texture name
  float textSize = 0;                // texts, pixels
  bool bold = false;
  const SceneObject* object = nullptr;  // the object it belongs to, if any
};

// Where the GUI draws what, worked out from the engine without any graphics, so that the
// window, a screenshot and a scene dump agree to the pixel:
//  - texts in the world (text meshes, canvas texts) where the main camera sees them;
//  - GUI textures and GUI texts, back to front by their depth (the anchor's z), a texture
//    at its screen rectangle, a text with its top left at its anchor;
//  - the immediate GUI's controls as the last drawing pass drew them;
//  - the screen fader's cover over everything.
class GuiLayout {
 public:
  // Pixel size of a text whose font size is 0 (the font's own).
  static constexpr float kDefaultTextSize = 28;

  // Texts are measured with these fonts (bold falls back to regular); without a font a
  // text still gets its place, with no size.
  GuiLayout(const Font* regular, const Font* bold) : regular_(regular), bold_(bold) {}

  void build(Engine& engine, std::vector<GuiDrawItem>& out) const;

  // The colour a GUI texture is drawn in: its colour over the neutral grey (0.5 is the
  // image's own colours), over the image or over the placeholder's own colour.
  static Color textureTint(Color textureColor);
  // A placeholder's colour, picked from its texture's name so that it stays the same
  // from frame to frame and run to run.
  static Color placeholderColor(const std::string& textureName);

  const Font* fontFor(bool bold) const { return bold && bold_ ? bold_ : regular_; }

 private:
  const Font* regular_;
  const Font* bold_;
};

}  // namespace velmora
