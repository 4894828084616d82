/*
 * Walks the engine's objects and controls and writes one flat list of draw items, in which later
 * items cover earlier ones. World texts go out directly in object order, while GUI images and
 * texts are first gathered and sorted by depth; the immediate GUI and the fader follow. Positions
 * from the different sources are all turned into pixels from the bottom left. Nothing is kept
 * between calls, and the items hold plain pointers to objects and textures, so a list must not
 * outlive them.
 */
#include "platform/window/GuiLayout.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/Gui.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/ScreenFader.h"
#include "platform/engine/present/TextMesh.h"
#include "platform/engine/present/UiText.h"
#include "platform/window/Font.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora {

namespace {

// A text in the world is this many world units high per point of its font size.
constexpr float kWorldUnitsPerPoint = 0.025f;

// Placeholder panels: warm, saturated colours that read as buttons and boards.
constexpr std::array<Color, 8> kPlaceholderColors{{{0.93f, 0.55f, 0.16f, 1},
                                                   {0.22f, 0.62f, 0.86f, 1},
                                                   {0.35f, 0.72f, 0.32f, 1},
                                                   {0.80f, 0.30f, 0.36f, 1},
                                                   {0.55f, 0.40f, 0.78f, 1},
                                                   {0.14f, 0.62f, 0.60f, 1},
                                                   {0.86f, 0.72f, 0.20f, 1},
                                                   {0.42f, 0.34f, 0.28f, 1}}};

bool shownObject(const SceneObject& o) { return o.activeInHierarchy() && !o.markedForDestroy(); }

// A GUI item waiting to be sorted; a smaller depth is drawn earlier and so lies further back.
struct Layered {
  float depth;
  size_t order;
  GuiDrawItem item;
};

}  // namespace

// Doubles each channel and caps it at 1: 0.5 becomes 1 and leaves the image as it is, 0.25 becomes
// 0.5 and darkens it, and 0.75 does no more than 0.5. Alpha is doubled too, so 0.5 is already
// opaque.
Color GuiLayout::textureTint(Color c) {
  return {std::min(c.r * 2, 1.0f), std::min(c.g * 2, 1.0f), std::min(c.b * 2, 1.0f), std::clamp(c.a * 2, 0.0f, 1.0f)};
}

Color GuiLayout::placeholderColor(const std::string& name) {
  // FNV-1a: the same name gives the same colour on every machine.
  std::uint32_t h = 2166136261u;
  // The product wraps at 32 bits, which the hash relies on. Reading unsigned chars keeps bytes
  // above 127 from turning negative, which would make the result depend on the platform.
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return kPlaceholderColors[h % kPlaceholderColors.size()];
}

void GuiLayout::build(Engine& e, std::vector<GuiDrawItem>& out) const {
  out.clear();
  const auto screenW = static_cast<float>(e.screen().width());
  const auto screenH = static_cast<float>(e.screen().height());
  const Camera* camera = e.mainCamera();

  // Makes a measured text item at the origin; the callers then move its rectangle into place.
  auto textItem = [&](const SceneObject& o, const std::string& text, float size, bool bold, Color color) {
    GuiDrawItem t;
    t.kind = GuiDrawItem::Kind::Text;
    t.text = text;
    t.textSize = size;
    t.bold = bold;
    t.color = color;
    t.object = &o;
    const Font* font = fontFor(bold);
    const Vec2 extent = font ? font->measure(text, size) : Vec2{0, 0};
    t.rect = {0, 0, extent.x, extent.y};
    return t;
  };

  // Texts in the world, centred where the camera sees them, sized by their distance.
  std::vector<Layered> layered;
  // Without a main camera there is no place for world texts, and only the screen's own items are
  // listed.
  if (camera) {
    const float tanHalf = std::tan(camera->fieldOfView * 0.5f * math::kDegToRad);
    auto worldText = [&](const SceneObject& o, const std::string& text, int fontSize, Color color) {
      if (text.empty()) return;
      const Vec3 p = camera->worldToScreenPoint(o.transform().position());
      // z is the distance in front of the camera. Texts at or before the near plane are left out,
      // which also keeps zero out of the division below.
      if (p.z <= camera->nearClip) return;
      // The view is 2 * tanHalf * z units high at that distance. With 60 degrees, z = 10 and a
      // screen 1000 high, a unit covers about 86.6 pixels, so font size 20, or 0.5 units, comes to
      // about 43 pixels.
      const float pixelsPerUnit = screenH / (2 * tanHalf * p.z);
      const float size = static_cast<float>(fontSize > 0 ? fontSize : 14) * kWorldUnitsPerPoint * pixelsPerUnit;
      GuiDrawItem t = textItem(o, text, size, false, color);
      t.rect.x = p.x - t.rect.width / 2;
      t.rect.y = p.y - t.rect.height / 2;
      out.push_back(std::move(t));
    };
    for (const auto& o : e.objects()) {
      if (!shownObject(*o)) continue;
      for (const auto& c : o->components()) {
        if (c->destroyed() || !c->enabled()) continue;
        if (auto* mesh = dynamic_cast<const TextMesh*>(c.get()))
          worldText(*o, mesh->text(), mesh->fontSize, mesh->color);
        else if (auto* ui = dynamic_cast<const UiText*>(c.get()))
          worldText(*o, ui->text(), ui->fontSize, ui->color);
      }
    }
  }

  // GUI textures and texts share one order, back to front.
  size_t order = 0;
  for (const auto& o : e.objects()) {
    if (!shownObject(*o)) continue;
    for (const auto& c : o->components()) {
      if (c->destroyed() || !c->enabled()) continue;
      if (auto* tex = dynamic_cast<const GuiTexture*>(c.get())) {
        GuiDrawItem i;
        i.kind = GuiDrawItem::Kind::Image;
        i.rect = tex->screenRect();
        i.texture = tex->texture.get();
        // Without a texture the object's name stands in, so that a placeholder still has something
        // to show.
        i.text = tex->texture ? tex->texture->name : o->name();
        i.color = textureTint(tex->color);
        i.object = o.get();
        // Images that are fully transparent or have no area are dropped here; the alpha tested is
        // the doubled one.
        if (i.color.a > 0 && i.rect.width > 0 && i.rect.height > 0)
          layered.push_back({tex->depth(), order++, std::move(i)});
      } else if (auto* text = dynamic_cast<const GuiText*>(c.get())) {
        if (text->text().empty() || text->color.a <= 0) continue;
        const float size = text->fontSize > 0 ? static_cast<float>(text->fontSize) : kDefaultTextSize;
        GuiDrawItem t = textItem(*o, text->text(), size, text->bold, text->color);
        const Vec2 a = text->anchor();
        t.rect.x = a.x * screenW;
        // The anchor is a fraction of the screen and marks the text's top, while a rectangle
        // starts at its bottom. With a screen 1000 high, an anchor at 0.9 and a text 30 high, y is
        // 900 - 30 = 870.
        t.rect.y = a.y * screenH - t.rect.height;
        layered.push_back({o->transform().position().z, order++, std::move(t)});
      }
    }
  }
  // Stable, so items of equal depth keep the order of their objects and do not change places
  // between frames.
  std::stable_sort(layered.begin(), layered.end(),
                   [](const Layered& a, const Layered& b) { return a.depth < b.depth; });
  for (Layered& l : layered) out.push_back(std::move(l.item));

  // The immediate GUI draws over the textures, as it runs after them.
  for (const GuiItem& g : e.gui().drawn()) {
    // Immediate controls count y from the top: on a screen 1000 high, y = 50 with height 40
    // becomes 910.
    const Rect r{g.rect.x, screenH - g.rect.y - g.rect.height, g.rect.width, g.rect.height};
    if (g.control != GuiControl::Label) {
      GuiDrawItem box;
      box.kind = GuiDrawItem::Kind::Fill;
      box.rect = r;
      box.color = g.pressed ? Color{0.35f, 0.35f, 0.4f, 0.85f} : Color{0.15f, 0.15f, 0.18f, 0.75f};
      out.push_back(box);
    }
    if (g.control == GuiControl::Slider) {
      const float t = std::clamp(g.value, 0.0f, 1.0f);
      GuiDrawItem thumb;
      thumb.kind = GuiDrawItem::Kind::Fill;
      // The thumb is a square as high as the slider and travels over the width that is left. At
      // 200 x 20 and value 0.5 it starts 90 pixels in. The lower bound of 0 keeps it in place when
      // the slider is narrower than high.
      thumb.rect = {r.x + t * std::max(0.0f, r.width - r.height), r.y, r.height, r.height};
      thumb.color = {0.9f, 0.9f, 0.9f, 1};
      out.push_back(thumb);
      continue;
    }
    if (g.text.empty()) continue;
    const float size = g.fontSize > 0 ? static_cast<float>(g.fontSize) : kDefaultTextSize;
    const Font* font = fontFor(g.bold);
    const Vec2 extent = font ? font->measure(g.text, size) : Vec2{0, 0};
    GuiDrawItem t;
    t.kind = GuiDrawItem::Kind::Text;
    t.text = g.text;
    t.textSize = size;
    t.bold = g.bold;
    t.color = g.textColor;
    // Labels and fields start at the left; buttons centre their caption.
    const bool centred = g.control == GuiControl::Button || g.control == GuiControl::RepeatButton;
    t.rect = {centred ? r.x + (r.width - extent.x) / 2 : r.x + 4, r.y + (r.height - extent.y) / 2, extent.x, extent.y};
    out.push_back(std::move(t));
  }

  // Added last so that it covers everything before it; a fully transparent cover adds no item.
  if (const SceneObject* fo = e.find(ScreenFader::kObjectName)) {
    if (const auto* fader = fo->getComponent<ScreenFader>(); fader && fader->cover().a > 0) {
      GuiDrawItem cover;
      cover.kind = GuiDrawItem::Kind::Fill;
      cover.rect = {0, 0, screenW, screenH};
      cover.color = fader->cover();
      cover.object = fo;
      out.push_back(cover);
    }
  }
}

}  // namespace velmora
