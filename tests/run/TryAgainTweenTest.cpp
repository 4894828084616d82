/*
 * Checks the staggered entrance of the board that follows a declined offer after a death. The
 * fixture plays up to the frame in which the entrance starts; the test then compares local
 * positions at the start, in the middle and after the end.
 */
#include "GameSceneFixture.h"

#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "run/TryAgainTween.h"

namespace gametest {
namespace {

class TryAgainEntrance : public GameScene {
 protected:
  TryAgainTween& entrance() { return *loop().TryAgainGUI->getComponent<TryAgainTween>(); }
  Vec3 at(const velmora::Ref<velmora::SceneObject>& o) { return o->transform().localPosition(); }
  // Dies, declines, and runs the frame in which the board's entrance starts.
  void decline() {
    load(20);
    die();
    press(*loop().saveclose);
    app.engine().step();
  }
};

TEST_F(TryAgainEntrance, BringsTheBoardsPartsIntoPlaceTheFirstTimeItComesUp) {
  decline();
  TryAgainTween& t = entrance();
  const Vec3 btn1 = at(t.Btn1);
  const Vec3 btn3 = at(t.Btn3);
  const Vec3 text1 = at(t.Text1);
  // At 0.25 s the first buttons have been moving for 0.05 s, while the third still has 0.05 s to
  // wait.
  app.engine().runFor(0.25);
  EXPECT_GT(at(t.Btn1).y, btn1.y) << "the first two buttons start after 0.2 s";
  EXPECT_EQ(at(t.Btn3), btn3) << "the third after 0.3 s";
  EXPECT_EQ(at(t.Text1), text1);
  EXPECT_GT(at(t.Board).x, -0.7f);

  // This makes 1.45 s in all, enough for the parts to rest at their final places.
  app.engine().runFor(1.2);
  for (auto* b : {&t.Btn1, &t.Btn2, &t.Btn3}) EXPECT_FLOAT_EQ(at(*b).y, 0.05f);
  EXPECT_FLOAT_EQ(at(t.Btn1).x, btn1.x) << "buttons move only up";
  EXPECT_FLOAT_EQ(at(t.Board).x, 0.2f);
  struct Text {
    const velmora::Ref<velmora::SceneObject>& object;
    float y;
  };
  for (const Text& text : {Text{t.Text1, 0.57f}, Text{t.Text2, 0.36f}, Text{t.Text3, 0.47f}}) {
    EXPECT_FLOAT_EQ(at(text.object).x, 0.57f);
    EXPECT_FLOAT_EQ(at(text.object).y, text.y);
  }
  EXPECT_FLOAT_EQ(t.Board->getComponent<velmora::GuiTexture>()->color.a, 0.5f);
}

}  // namespace
}  // namespace gametest
