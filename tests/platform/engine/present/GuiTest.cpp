/*
 * Drives the immediate-mode GUI through a real Engine with scripted pointer input. Each test
 * queues a pointer action or typed text, runs a frame, and reads what the Panel component recorded
 * while its onGUI ran in the layout and repaint passes. Clicks and typing are expected once, in
 * the layout pass, while a held repeat button reports in both. The drawn list and the heap use per
 * frame are checked as well.
 */
#include "platform/engine/present/Gui.h"

#include "platform/engine/Engine.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// Draws a label, two buttons (the second overlapping the first), a repeat button, a
// text field and a slider, and notes what each returned in which pass.
class Panel : public Component {
 public:
  std::vector<std::string> events;
  std::string field = "12";
  float slider = 0;
  bool drawSecondButton = true;

  // Runs once per pass, so a control that returns true in both passes leaves two events for one
  // frame.
  void onGUI() override {
    Gui& gui = engine().gui();
    const char* pass = gui.pass() == GuiPass::Layout ? "layout" : "repaint";
    gui.label({10, 10, 100, 20}, "AccX: 0", GuiStyle{.fontSize = 20, .bold = true, .textColor = {1, 0, 0, 1}});
    if (gui.button({0, 100, 100, 50}, "Reset")) events.push_back(std::string("Reset:") + pass);
    // The flag is tested first, so when it is off the button is not submitted at all and is
    // missing from the drawn list.
    if (drawSecondButton && gui.button({50, 100, 100, 50}, "Other")) events.push_back(std::string("Other:") + pass);
    if (gui.repeatButton({0, 300, 100, 50}, "Right")) events.push_back(std::string("Right:") + pass);
    // The field is edited in place through the reference; the return value reports that its text
    // changed.
    if (gui.textField({200, 0, 100, 20}, field)) events.push_back(std::string("typed:") + pass);
    slider = gui.horizontalSlider({200, 50, 100, 20}, slider, 0, 1000);
  }
};

struct GuiTest : ::testing::Test {
  // The height must match the 600 in at(), which flips y: at(20, 120) gives pointer pixel (20,
  // 480). The engine is declared first because the two references below are taken from it.
  Engine e{EngineConfig{.screenWidth = 800, .screenHeight = 600}};
  Panel& panel = e.createObject("panel").addComponent<Panel>();
  ScriptedInput& input = e.input().script();

  // GUI coordinates (from the top left) to pointer pixels (from the bottom left).
  static Vec2 at(float gx, float gy) { return {gx, 600 - gy}; }
  // Clearing first means events holds just what this one frame produced.
  void frame() {
    panel.events.clear();
    e.step();
  }
};

TEST_F(GuiTest, GuiCoordinatesRunFromTheTopLeft) {
  input.move({30, 590});
  e.step();
  EXPECT_EQ(e.gui().pointerInGui(), Vec2(30, 10));
}

TEST_F(GuiTest, AButtonFiresOnceOnTheReleaseInsideInTheLayoutPass) {
  e.step();
  input.press(at(20, 120));
  frame();
  EXPECT_TRUE(panel.events.empty());
  frame();  // held
  EXPECT_TRUE(panel.events.empty());
  // The release point differs from the press point but is still inside the button, which is enough
  // for a click.
  input.release(at(30, 130));
  frame();
  EXPECT_EQ(panel.events, std::vector<std::string>{"Reset:layout"});
  frame();
  EXPECT_TRUE(panel.events.empty());
}

TEST_F(GuiTest, ATapWithinOneFrameIsOneClick) {
  input.tap(at(20, 120));
  frame();
  EXPECT_EQ(panel.events, std::vector<std::string>{"Reset:layout"});
}

TEST_F(GuiTest, AClickNeedsBothThePressAndTheReleaseOnTheButton) {
  input.press(at(400, 400));
  frame();
  input.release(at(20, 120));  // went down elsewhere
  frame();
  EXPECT_TRUE(panel.events.empty());
  input.press(at(20, 120));
  frame();
  // The button spans y 100 to 150, so y 200 lies below it.
  input.release(at(20, 200));  // dragged off before letting go
  frame();
  EXPECT_TRUE(panel.events.empty());
}

TEST_F(GuiTest, ThePressGoesToTheFirstControlUnderThePointer) {
  // Reset covers x 0 to 100 and Other 50 to 150, so x 70 hits both, and Reset, drawn earlier,
  // takes the press. At x 120 Other is the sole match.
  input.tap(at(70, 120));  // inside both buttons
  frame();
  EXPECT_EQ(panel.events, std::vector<std::string>{"Reset:layout"});
  input.tap(at(120, 120));  // only the second
  frame();
  EXPECT_EQ(panel.events, std::vector<std::string>{"Other:layout"});
}

TEST_F(GuiTest, ARepeatButtonActsInEveryPassWhileHeldInside) {
  input.press(at(50, 320));
  frame();
  EXPECT_EQ(panel.events, (std::vector<std::string>{"Right:layout", "Right:repaint"}));
  frame();
  EXPECT_EQ(panel.events, (std::vector<std::string>{"Right:layout", "Right:repaint"}));
  input.move(at(150, 320));  // slid off
  frame();
  EXPECT_TRUE(panel.events.empty());
  // Sliding back on resumes the action without a new press, because the pointer first went down on
  // this button.
  input.move(at(50, 320));
  frame();
  EXPECT_EQ(panel.events.size(), 2u);
  input.release(at(50, 320));
  frame();
  EXPECT_TRUE(panel.events.empty());
  input.press(at(150, 320));  // went down outside, then slid on
  frame();
  input.move(at(50, 320));
  frame();
  EXPECT_TRUE(panel.events.empty());
}

TEST_F(GuiTest, TheLastRepaintIsKeptForInspection) {
  e.step();
  const GuiItem* label = e.gui().findDrawn("AccX: 0");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->control, GuiControl::Label);
  EXPECT_EQ(label->rect, (Rect{10, 10, 100, 20}));
  EXPECT_EQ(label->fontSize, 20);
  EXPECT_TRUE(label->bold);
  EXPECT_EQ(label->textColor, (Color{1, 0, 0, 1}));
  // Label, Reset, Other, Right, text field and slider: one entry per control, not one per pass.
  EXPECT_EQ(e.gui().drawn().size(), 6u);
  panel.drawSecondButton = false;
  e.step();
  EXPECT_EQ(e.gui().drawn().size(), 5u);
  EXPECT_EQ(e.gui().findDrawn("Other"), nullptr);
}

TEST_F(GuiTest, DrawingEveryFrameCostsNoHeapMemory) {
  // The warm-up frames let buffers reach their working size before counting starts. The pointer
  // stays idle, so Panel itself adds no event strings that would be counted.
  e.runFrames(3);
  testing::AllocationCounter counter;
  e.runFrames(30);
  EXPECT_EQ(counter.count(), 0u);
}

TEST_F(GuiTest, AFocusedTextFieldTakesTypedText) {
  e.gui().typeText("99");  // no field has the focus
  frame();
  EXPECT_EQ(panel.field, "12");
  input.tap(at(210, 10));
  frame();
  // The backspace turns "12" into "1", then the 5 makes "15". The earlier "99" does not turn up
  // here, so text typed without focus is dropped rather than queued. Both characters together give
  // one event.
  e.gui().typeText("\b5");
  frame();
  EXPECT_EQ(panel.field, "15");
  EXPECT_EQ(panel.events, std::vector<std::string>{"typed:layout"});
  input.tap(at(400, 400));  // a press elsewhere takes the focus away
  frame();
  e.gui().typeText("7");
  frame();
  EXPECT_EQ(panel.field, "15");
}

TEST_F(GuiTest, ASliderFollowsAPointerThatWentDownOnIt) {
  input.press(at(250, 60));
  frame();
  // The slider spans x 200 to 300 for values 0 to 1000, so x 250 gives 500.
  EXPECT_FLOAT_EQ(panel.slider, 500);
  input.move(at(500, 500));  // dragged far past the end
  frame();
  EXPECT_FLOAT_EQ(panel.slider, 1000);
  input.release(at(500, 500));
  frame();
  // If the slider still followed the pointer, x 210 would set it to 100.
  input.move(at(210, 60));  // not held: no change
  frame();
  EXPECT_FLOAT_EQ(panel.slider, 1000);
}

}  // namespace
}  // namespace velmora
