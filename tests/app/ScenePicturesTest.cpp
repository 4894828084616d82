// The game's frames as pictures, drawn off-screen while a scenario plays: the menu, a run,
// the save-me board and the try-again board, each held to what the scene itself says is
// where (the camera's view of the runner and the coins, the boards' rectangles and texts).
#include "app/Session.h"

#include "platform/app/App.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/Renderer.h"
#include "platform/window/GuiLayout.h"
#include "platform/window/SceneCapture.h"
#include "platform/window/SceneRenderer.h"
#include "run/SmoothFollowCs.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <sstream>

namespace velmora::cli {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

// A returning player rides from the menu without steering and dies on the first hazard of
// the centre lane, at about 17 s; the test answers the boards itself.
constexpr std::string_view kRide =
    "at 0 pref something text false\n"
    "at 3 tap-gui Menuplay\n"
    "at 7 tap-gui Selectionplay\n";

struct Pixel {
  float r, g, b;
};

class ScenePicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Options o;
    o.fresh = true;
    o.prefs = dir / "prefs.sqlite";
    o.script = dir.write("ride.txt", kRide);
    o.screen = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    o.seconds = 120;
    session = std::make_unique<Session>(o);
    std::ostringstream err;
    ASSERT_EQ(session->prepare(err), Session::kOk) << err.str();
    std::string error;
    ASSERT_TRUE(capture.canDraw(engine(), &error)) << error;
  }

  Engine& engine() { return session->app().engine(); }
  double now() { return engine().time().realtimeSinceStartup(); }

  // Plays frame by frame until `ready` holds, for at most `seconds` of the game's clock.
  bool playUntil(const std::function<bool()>& ready, double seconds) {
    const double end = now() + seconds;
    while (now() < end) {
      session->advance(now() + 1.0 / 60);
      if (ready()) return true;
    }
    return false;
  }
  GuiTexture* shownTexture(std::string_view name) {
    SceneObject* o = engine().find(name);
    GuiTexture* t = o ? o->getComponent<GuiTexture>() : nullptr;
    return t && t->shown() ? t : nullptr;
  }
  // A board is ready once its button has come in and stands still on screen.
  bool steadyOnScreen(std::string_view name) {
    GuiTexture* t = shownTexture(name);
    if (!t) return false;
    const Rect r = t->screenRect();
    const bool still = r == lastRect_;
    lastRect_ = r;
    return still && r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= kWidth && r.yMax() <= kHeight;
  }

  Texture picture() {
    std::string error;
    std::optional<Texture> p = capture.picture(engine(), &error);
    EXPECT_TRUE(p) << error;
    return p ? std::move(*p) : Texture{};
  }
  static Pixel at(const Texture& t, float x, float y) {
    const int px = std::clamp(static_cast<int>(x), 0, t.width - 1);
    const int py = std::clamp(t.height - 1 - static_cast<int>(y), 0, t.height - 1);
    const std::uint8_t* p = &t.rgba[(static_cast<size_t>(py) * t.width + px) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }
  static bool close(Pixel a, Color b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }
  // Not blank: many colours, and most of the picture not the one colour.
  static void expectNotBlank(const Texture& t) {
    std::set<std::uint32_t> colours;
    std::map<std::uint32_t, int> counts;
    for (size_t i = 0; i < t.rgba.size(); i += 4 * 7) {
      const std::uint32_t c = t.rgba[i] << 16 | t.rgba[i + 1] << 8 | t.rgba[i + 2];
      colours.insert(c);
      counts[c] += 1;
    }
    int most = 0;
    for (const auto& [c, n] : counts) most = std::max(most, n);
    const auto samples = static_cast<int>(t.rgba.size() / (4 * 7));
    EXPECT_GT(colours.size(), 40u);
    EXPECT_LT(most, samples * 9 / 10);
  }
  // Each GUI texture of the board shows its panel at its rectangle, and each text of the
  // board has pixels of its colour inside its rectangle.
  void expectBoard(const Texture& t, std::string_view boardObject) {
    SceneObject* board = engine().find(boardObject);
    ASSERT_NE(board, nullptr) << boardObject;
    std::vector<GuiDrawItem> items;
    capture.layout()->build(engine(), items);
    int panels = 0, texts = 0;
    for (const GuiDrawItem& i : items) {
      if (!i.object || !i.object->transform().isChildOf(board->transform())) continue;
      const Rect& r = i.rect;
      if (i.kind == GuiDrawItem::Kind::Image && i.color.a > 0.9f) {
        // Just inside the frame, clear of the name in the middle.
        const Color panel = GuiLayout::placeholderColor(i.text);
        const float inset = std::max(3.0f, std::min(r.width, r.height) * 0.08f);
        EXPECT_TRUE(close(at(t, r.xMin() + inset, r.yMin() + inset), panel, 0.1f)) << i.text;
        ++panels;
      } else if (i.kind == GuiDrawItem::Kind::Text && !i.text.empty()) {
        // Small glyphs are mostly edges, which blend with the board: a pixel counts when it
        // is near the text's colour.
        int hits = 0;
        for (float y = r.yMin(); y < r.yMax(); ++y)
          for (float x = r.xMin(); x < r.xMax(); ++x) hits += close(at(t, x, y), i.color, 0.3f);
        EXPECT_GT(hits, 8) << "'" << i.text << "' of " << i.object->name();
        ++texts;
      }
    }
    EXPECT_GT(panels, 0);
    EXPECT_GT(texts, 0);
  }

  test::TempDir dir;
  std::unique_ptr<Session> session;
  SceneCapture capture;
  Rect lastRect_{};
};

TEST_F(ScenePicturesTest, TheMenuARunTheSaveMeAndTheTryAgainBoards) {
  // The menu, once its play button has come in.
  ASSERT_TRUE(playUntil([&] { return steadyOnScreen("Menuplay"); }, 3)) << "the menu's play button never settled";
  const Texture menu = picture();
  expectNotBlank(menu);
  const Rect play = shownTexture("Menuplay")->screenRect();
  EXPECT_TRUE(close(at(menu, play.xMin() + 6, play.yMin() + 6), GuiLayout::placeholderColor("Menuplay"), 0.1f));

  // A run, in the chase camera's near view (the desert's side view looks across the track
  // and leaves the runner behind): the runner near the lower centre, where the camera sees it.
  ASSERT_TRUE(playUntil(
      [&] {
        const Camera* c = engine().mainCamera();
        const float yaw = c ? c->transform().eulerAngles().y : 0;
        return engine().find("QZ") != nullptr && std::abs(yaw - SmoothFollowCs::kNearViewAngles.y) < 3;
      },
      12))
      << "no run in the near view";
  Camera* camera = engine().mainCamera();
  ASSERT_NE(camera, nullptr);
  SceneObject* horse = engine().find("Horse");
  ASSERT_NE(horse, nullptr);
  const Vec3 seen = camera->worldToScreenPoint(horse->transform().position());
  ASSERT_GT(seen.z, 0);
  EXPECT_GT(seen.x, kWidth * 0.25f);
  EXPECT_LT(seen.x, kWidth * 0.8f);
  EXPECT_LT(seen.y, kHeight * 0.6f);
  const Texture run = picture();
  expectNotBlank(run);
  // The runner's pixels are the ones that go when its renderers do.
  std::vector<Renderer*> looks;
  engine().find("Player")->getComponentsInChildren(looks);
  for (Renderer* r : looks) r->setEnabled(false);
  const Texture without = picture();
  for (Renderer* r : looks) r->setEnabled(true);
  double sx = 0, sy = 0;
  int changed = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Pixel a = at(run, x, y), b = at(without, x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.1f) continue;
      sx += x;
      sy += y;
      ++changed;
    }
  ASSERT_GT(changed, 200) << "the runner is not in the picture";
  EXPECT_NEAR(sx / changed, seen.x, kWidth * 0.06);
  EXPECT_NEAR(sy / changed, seen.y, kHeight * 0.12);

  // Gold where the coins on the track ahead are.
  int coinsSeen = 0, gold = 0;
  for (SceneObject* coin : engine().findAllWithTag("Coin")) {
    const Renderer* look = coin->getComponent<Renderer>();
    const Vec3 w = coin->transform().position();
    const Vec3 p = camera->worldToScreenPoint(w);
    if (!look || !look->enabled() || std::abs(w.x) > 30 || p.z <= 0 || p.z > 300 || p.x < 0 || p.x >= kWidth ||
        p.y < 0 || p.y >= kHeight)
      continue;
    const Pixel c = at(run, p.x, p.y);
    ++coinsSeen;
    gold += c.r > 0.5f && c.g > 0.35f && c.b < 0.3f && c.r > c.b + 0.35f;
  }
  ASSERT_GT(coinsSeen, 0) << "no coin ahead on the track";
  EXPECT_GE(gold * 2, coinsSeen) << gold << " of " << coinsSeen << " coins are gold in the picture";

  // The save-me board after the runner's death.
  ASSERT_TRUE(playUntil([&] { return steadyOnScreen("savevideobtn"); }, 20)) << "the save-me board never came";
  const Texture saveMe = picture();
  expectNotBlank(saveMe);
  expectBoard(saveMe, "saveMeGUI");

  // Declined: the try-again board, once its texts have come in beside their icons.
  engine().input().script().tap(shownTexture("saveclose")->screenRect().center());
  ASSERT_TRUE(playUntil(
      [&] {
        SceneObject* text = engine().find("distanceTravelled");
        return steadyOnScreen("TryAgainReset") && text && text->transform().position().x < 0.6f;
      },
      10))
      << "the try-again board never came";
  const Texture tryAgain = picture();
  expectNotBlank(tryAgain);
  expectBoard(tryAgain, "TryAgainGUI");
}

}  // namespace
}  // namespace velmora::cli
