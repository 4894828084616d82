/*
 * Runs the tween service inside a real Engine. A test starts tweens with a list of keys and
 * values, steps frames of 1/60 s, and reads the transform, colours and completion counts. Together
 * the tests fix the rules for timing, pausing, delays, replacement, destruction and completion
 * calls. Completions are sent by method name to components on the tweened object, or on another
 * target if one is given. Exact comparisons at the end of a tween are deliberate: the target value
 * itself must be set, not a rounded neighbour.
 */
#include "platform/engine/present/TweenService.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/Renderer.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace velmora {
namespace {

// Receives tween completions by name.
class Receiver : public Component {
 public:
  int completions = 0;
  Vec3 positionAtCompletion{0, 0, 0};
  void moveComplete() {
    ++completions;
    positionAtCompletion = transform().position();
  }
  VELMORA_CALLABLE_METHODS()
};

// Supplies the table that ties the string passed as "oncomplete" to the member function; the name
// has to match letter for letter in the tests that use it.
const MethodTable& Receiver::callableMethods() {
  static const MethodTable table{"TweenReceiver", {method("moveComplete", &Receiver::moveComplete)}};
  return table;
}

// Starts many tweens from its completion, as a tutorial chains its hints, so the list of
// tweens grows while the service walks it.
class Chainer : public Component {
 public:
  int completions = 0;
  void moveComplete() {
    ++completions;
    // These tweens carry no "oncomplete", so landing does not call this method again and the chain
    // ends after one round.
    for (int i = 0; i < 200; ++i) engine().tweens().moveTo(sceneObject(), {{"x", float(i)}, {"time", 0.0f}});
  }
  VELMORA_CALLABLE_METHODS()
};

const MethodTable& Chainer::callableMethods() {
  static const MethodTable table{"TweenChainer", {method("moveComplete", &Chainer::moveComplete)}};
  return table;
}

// The engine comes first because the service, object and receiver are all references obtained from
// it. x() and y() read the world position, not the local one.
struct TweenTest : ::testing::Test {
  Engine e;
  TweenService& tweens = e.tweens();
  SceneObject& obj = e.createObject("tweened");
  Receiver& receiver = obj.addComponent<Receiver>();

  float x() const { return obj.transform().position().x; }
  float y() const { return obj.transform().position().y; }
};

TEST_F(TweenTest, LandsExactlyOnItsTargetAtItsEndTimeAndCompletesOnce) {
  obj.transform().setPosition({0.1f, 0.2f, 0});
  tweens.moveTo(obj, {{"y", 0.5f}, {"time", 0.5f}, {"easetype", "linear"}, {"oncomplete", "moveComplete"}});
  // At 60 frames per second, 0.5 s is reached on frame 30, so frame 29 is the last one before the
  // end.
  e.runFrames(29);  // game time 29/60: not there yet
  EXPECT_LT(y(), 0.5f);
  EXPECT_TRUE(tweens.isTweening(obj));
  EXPECT_EQ(receiver.completions, 0);
  e.step();  // game time 0.5
  EXPECT_EQ(y(), 0.5f);
  EXPECT_FALSE(tweens.isTweening(obj));
  EXPECT_EQ(receiver.completions, 1);
  EXPECT_EQ(receiver.positionAtCompletion.y, 0.5f);  // the final value is in place first
  e.runFrames(60);
  EXPECT_EQ(receiver.completions, 1);
  EXPECT_EQ(y(), 0.5f);
}

TEST_F(TweenTest, FollowsItsEaseInBetween) {
  for (const char* name : {"linear", "easeInCubic", "easeOutQuint", "easeOutElastic", "spring", "easeInOutBack"}) {
    SCOPED_TRACE(name);
    obj.transform().setPosition({0, 0, 0});
    tweens.moveTo(obj, {{"x", 2.0f}, {"time", 1.0f}, {"easetype", name}});
    e.runFrames(30);  // half way
    // Each name must be a known one, as the optional is dereferenced unchecked. For easeInCubic
    // the value is 2 * 0.125 = 0.25.
    EXPECT_NEAR(x(), 2.0f * applyEase(*easeFromName(name), 0.5f), 1e-4);
    e.runFrames(30);
    EXPECT_EQ(x(), 2.0f);
  }
}

TEST_F(TweenTest, UnknownKeysAreIgnoredAndTheDefaultEaseApplies) {
  // The game passes the ease under "easytype", which the service does not know.
  tweens.moveTo(obj, {{"x", 1.0f}, {"time", 1.0f}, {"easytype", "linear"}});
  e.runFrames(30);
  // The default gives 1 - 2^-5 = 0.96875 half way, far from the 0.5 that a linear ease would give.
  EXPECT_NEAR(x(), applyEase(TweenService::kDefaultEase, 0.5f), 1e-5);
  EXPECT_EQ(TweenService::kDefaultEase, EaseType::EaseOutExpo);

  SceneObject& other = e.createObject("other");
  // Here the key is known but the ease name is not; that also falls back to the default.
  tweens.moveTo(other, {{"x", 1.0f}, {"time", 1.0f}, {"easetype", "easeOutWobble"}});
  e.runFrames(30);
  EXPECT_NEAR(other.transform().position().x, applyEase(EaseType::EaseOutExpo, 0.5f), 1e-5);
}

TEST_F(TweenTest, KeysAndEaseNamesIgnoreCase) {
  tweens.moveTo(obj, {{"X", 1.0f}, {"Time", 1.0f}, {"EaseType", "EASEINCUBIC"}});
  e.runFrames(30);
  EXPECT_NEAR(x(), 0.125f, 1e-4);
}

TEST_F(TweenTest, NamedCoordinatesMoveOnlyThoseAndRunSideBySide) {
  obj.transform().setPosition({3, 4, 5});
  tweens.moveTo(obj, {{"y", 0.5f}, {"time", 0.5f}});
  tweens.moveTo(obj, {{"x", 0.25f}, {"time", 1.0f}});
  EXPECT_EQ(tweens.count(obj), 2);
  e.runFor(0.5);
  EXPECT_EQ(y(), 0.5f);
  // The y tween has ended and the x tween is half way. Both are moves of one object, yet neither
  // replaced the other because they name different coordinates.
  EXPECT_EQ(tweens.count(obj), 1);
  e.runFor(0.5);
  EXPECT_EQ(obj.transform().position(), Vec3(0.25f, 0.5f, 5));
}

TEST_F(TweenTest, AWholeVectorWinsOverSingleCoordinates) {
  // If the single coordinate won, x would end at 9.
  tweens.moveTo(obj, {{"position", Vec3{1, 2, 3}}, {"x", 9.0f}, {"time", 0.1f}});
  e.runFor(0.2);
  EXPECT_EQ(obj.transform().position(), Vec3(1, 2, 3));
}

TEST_F(TweenTest, DoesNotAdvanceWhilePaused) {
  tweens.moveTo(obj, {{"x", 1.0f}, {"time", 1.0f}, {"easetype", "linear"}});
  e.runFrames(15);
  const float atPause = x();
  e.time().setTimeScale(0);
  e.runFrames(120);
  EXPECT_EQ(x(), atPause);
  EXPECT_TRUE(tweens.isTweening(obj));
  e.time().setTimeScale(1);
  // 15 frames before the pause and 44 after it make 59, so the next step is the sixtieth and ends
  // the 1 s tween. The 120 paused frames count for nothing.
  e.runFrames(44);
  EXPECT_LT(x(), 1.0f);
  e.step();
  EXPECT_EQ(x(), 1.0f);
}

TEST_F(TweenTest, ADelayIsGameTimeAndTheStartValueIsTakenWhenItEnds) {
  tweens.moveTo(obj, {{"x", 1.0f}, {"time", 0.5f}, {"delay", 1.0f}, {"easetype", "linear"}});
  e.time().setTimeScale(0);
  e.runFrames(200);  // a paused game runs no delay
  e.time().setTimeScale(1);
  // 30 frames are half of the 1 s delay, so nothing has moved yet.
  e.runFrames(30);
  EXPECT_EQ(x(), 0);
  obj.transform().setPosition({0.5f, 0, 0});  // moved by someone else during the delay
  e.runFrames(30);                            // delay over: starts from 0.5
  EXPECT_NEAR(x(), 0.5f, 1e-5);
  // 15 frames are half of the 0.5 s tween: 0.5 + (1 - 0.5) * 0.5 = 0.75. Had the start been taken
  // at the call, x would be 0.5 here.
  e.runFrames(15);
  EXPECT_NEAR(x(), 0.75f, 1e-4);
  e.runFrames(15);
  EXPECT_EQ(x(), 1.0f);
}

TEST_F(TweenTest, AStartingTweenReplacesOneOfTheSameKindOnTheSameProperties) {
  // Press feedback, then the release undoing it before it finished.
  tweens.scaleTo(obj, {{"x", -0.02f}, {"y", -0.03f}, {"time", 0.1f}, {"easetype", "easeOutQuint"}});
  // Three frames are half of the 0.1 s, so the first tween is still running when the second is
  // started.
  e.runFrames(3);
  tweens.scaleTo(obj, {{"x", 0.0f}, {"y", 0.0f}, {"time", 0.1f}, {"easetype", "easeOutQuint"}});
  e.step();
  EXPECT_EQ(tweens.count(obj), 1);
  e.runFor(0.2);
  // The z scale keeps its 1 because neither tween named it.
  EXPECT_EQ(obj.transform().localScale(), Vec3(0, 0, 1));
}

TEST_F(TweenTest, AWaitingTweenReplacesNothingUntilItStarts) {
  tweens.moveTo(obj, {{"x", 1.0f}, {"time", 1.0f}, {"oncomplete", "moveComplete"}});
  tweens.moveTo(obj, {{"y", 1.0f}, {"time", 1.0f}});                    // other property
  tweens.scaleTo(obj, {{"x", 2.0f}, {"time", 1.0f}});                   // other kind
  tweens.moveTo(obj, {{"x", -1.0f}, {"time", 0.5f}, {"delay", 0.5f}});  // same property, later
  e.runFor(0.4);
  // The waiting tween is counted too, though it has not touched x yet.
  EXPECT_EQ(tweens.count(obj), 4);
  EXPECT_GT(x(), 0);
  e.runFor(0.2);
  // The delay ended at 0.5 s, and the new x tween removed the old one as it started. Left are y,
  // the scale and the new x.
  EXPECT_EQ(tweens.count(obj), 3);
  e.runFor(1);
  EXPECT_EQ(obj.transform().position(), Vec3(-1, 1, 0));
  EXPECT_EQ(obj.transform().localScale().x, 2);
  EXPECT_EQ(receiver.completions, 0);  // a replaced tween does not complete
}

TEST_F(TweenTest, TheCompletionGoesToTheGivenTarget) {
  SceneObject& other = e.createObject("other");
  Receiver& otherReceiver = other.addComponent<Receiver>();
  tweens.moveTo(obj, {{"x", 1.0f}, {"time", 0.2f}, {"oncomplete", "moveComplete"}, {"oncompletetarget", &other}});
  e.runFor(0.5);
  EXPECT_EQ(otherReceiver.completions, 1);
  // The tweened object has a receiver with the same method, which must stay untouched when another
  // target is named.
  EXPECT_EQ(receiver.completions, 0);
}

TEST_F(TweenTest, ADestroyedObjectsTweensVanishSilently) {
  SceneObject& other = e.createObject("other");
  Receiver& otherReceiver = other.addComponent<Receiver>();
  tweens.moveTo(obj, {{"x", 1.0f}, {"time", 0.5f}, {"oncomplete", "moveComplete"}, {"oncompletetarget", &other}});
  e.runFrames(5);
  e.destroy(obj);
  // Runs well past the tween's end. The completion target is still alive, so silence here comes
  // from the tweened object being gone.
  e.runFor(1);
  EXPECT_EQ(tweens.count(), 0);
  EXPECT_EQ(otherReceiver.completions, 0);
}

TEST_F(TweenTest, StopEndsWithoutCompletion) {
  tweens.moveTo(obj, {{"x", 1.0f}, {"time", 0.5f}, {"oncomplete", "moveComplete"}});
  tweens.fadeTo(obj, {{"alpha", 0.0f}, {"time", 0.5f}});
  e.runFrames(5);
  // Stopping by object ends tweens of both kinds, the move and the fade, and leaves x where it was
  // instead of jumping to the target.
  tweens.stop(obj);
  EXPECT_FALSE(tweens.isTweening(obj));
  const float stoppedAt = x();
  e.runFor(1);
  EXPECT_EQ(x(), stoppedAt);
  EXPECT_EQ(receiver.completions, 0);

  tweens.moveTo(obj, {{"x", 1.0f}});
  tweens.moveTo(e.createObject("other"), {{"x", 1.0f}});
  tweens.stopAll();
  EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweenTest, ATweenOfNoTimeLandsAtOnce) {
  auto& tex = obj.addComponent<GuiTexture>();
  tweens.fadeTo(obj, {{"alpha", 0.0f}, {"time", 0.0f}, {"easetype", "easeincubic"}});
  // The value lands in the next step, not inside the fadeTo call.
  e.step();
  EXPECT_EQ(tex.color.a, 0);
}

TEST_F(TweenTest, TweensOfAnInactiveObjectWait) {
  obj.setActive(false);
  tweens.moveTo(obj, {{"x", 1.0f}, {"time", 0.5f}, {"delay", 0.5f}});
  // Two seconds exceed delay and duration together (1 s), so any progress while inactive would
  // show. After activation the full delay still has to run: 0.9 s is short of the end, 1.1 s is
  // past it.
  e.runFor(2);
  EXPECT_EQ(x(), 0);
  obj.setActive(true);
  e.runFor(0.9);
  EXPECT_LT(x(), 1);
  e.runFor(0.2);
  EXPECT_EQ(x(), 1);
}

TEST_F(TweenTest, CompletionsMayStartTweensWhileTheListIsWalked) {
  SceneObject& chained = e.createObject("chained");
  Chainer& chainer = chained.addComponent<Chainer>();
  // The fillers run for 5 s, so the list already holds other live tweens when the completion adds
  // 200 more. A reference into the list kept across that call could dangle if its storage moves.
  for (int i = 0; i < 10; ++i) tweens.scaleTo(e.createObject("filler"), {{"x", 2.0f}, {"time", 5.0f}});
  tweens.moveTo(chained, {{"x", 1.0f}, {"time", 0.1f}, {"oncomplete", "moveComplete"}});
  e.runFor(0.5);
  EXPECT_EQ(chainer.completions, 1);
  EXPECT_EQ(chained.transform().position().x, 199);  // each tween of no time landed in turn
  EXPECT_EQ(tweens.count(chained), 0);
}

TEST_F(TweenTest, FadesChangeTheAlphaOfTheObjectAndItsChildrenAndCompleteOnce) {
  auto& tex = obj.addComponent<GuiTexture>();
  SceneObject& child = e.createObject("child", &obj.transform());
  auto& text = child.addComponent<GuiText>();
  SceneObject& grandchild = e.createObject("grandchild", &child.transform());
  auto& renderer = grandchild.addComponent<Renderer>();
  tex.color = {0.5f, 0.4f, 0.3f, 0.5f};
  tweens.fadeTo(obj, {{"alpha", 0.0f}, {"time", 0.5f}, {"easetype", "linear"}, {"oncomplete", "moveComplete"}});
  e.runFor(0.25);
  EXPECT_NEAR(tex.color.a, 0.25f, 1e-4);
  // Each component fades from its own alpha: the texture goes from 0.5 to 0.25, the text from 1 to
  // 0.5.
  EXPECT_NEAR(text.color.a, 0.5f, 1e-4);
  e.runFor(0.25);
  EXPECT_EQ(tex.color, (Color{0.5f, 0.4f, 0.3f, 0}));  // only the alpha changes
  EXPECT_EQ(text.color.a, 0);
  EXPECT_EQ(renderer.alpha(), 0);
  // Three components on three levels were faded, but it is one tween and gives one completion.
  EXPECT_EQ(receiver.completions, 1);

  // "a" works as a short form of "alpha". With the children left out, the text keeps the 0 from
  // the first fade.
  tweens.fadeTo(obj, {{"a", 1.0f}, {"time", 0.1f}, {"includechildren", false}});
  e.runFor(0.2);
  EXPECT_EQ(tex.color.a, 1);
  EXPECT_EQ(text.color.a, 0);
}

TEST_F(TweenTest, FadeFromShowsTheAlphaAtOnceAndReturnsToTheColourItHad) {
  auto& tex = obj.addComponent<GuiTexture>();
  tweens.fadeFrom(obj, {{"a", 0.0f}, {"time", 2.0f}, {"delay", 1.0f}});
  // Checked before any step: the call itself applies the starting alpha, so the object does not
  // show during the delay.
  EXPECT_EQ(tex.color.a, 0);
  e.runFor(0.9);
  EXPECT_EQ(tex.color.a, 0);
  e.runFor(2.2);
  // 3.1 s have passed, beyond the 1 s delay and 2 s fade. The alpha returns to 0.5, the texture's
  // default.
  EXPECT_EQ(tex.color.a, 0.5f);
}

TEST_F(TweenTest, RotationsTakeTheShortWayRound) {
  obj.transform().setEulerAngles({0, 20, 0});
  tweens.rotateTo(obj, {{"rotation", Vec3{0, 330.95f, 0}}, {"time", 1.0f}, {"easetype", "linear"}});
  e.runFrames(30);
  // From 20 to 330.95 the short way is -49.05 degrees through zero. Half of it gives -4.525, which
  // reads as 355.475.
  EXPECT_NEAR(obj.transform().eulerAngles().y, 360 + (20 - 49.05f / 2), 1e-2);
  e.runFrames(30);
  EXPECT_NEAR(obj.transform().eulerAngles().y, 330.95f, 1e-3);
}

TEST_F(TweenTest, IsLocalMovesInTheParentsSpace) {
  SceneObject& parent = e.createObject("parent");
  parent.transform().setPosition({10, 0, 0});
  SceneObject& child = e.createObject("child", &parent.transform());
  tweens.moveTo(child, {{"x", 1.0f}, {"time", 0.1f}, {"islocal", true}});
  e.runFor(0.2);
  EXPECT_EQ(child.transform().localPosition().x, 1);
  // Without "islocal" the same x is a world coordinate. With the parent at x 10, the child's local
  // x has to end near -9.
  tweens.moveTo(child, {{"x", 1.0f}, {"time", 0.1f}});
  e.runFor(0.2);
  EXPECT_NEAR(child.transform().position().x, 1, 1e-5);
}

TEST_F(TweenTest, PunchScaleShakesAndReturnsToTheScaleItHad) {
  obj.transform().setLocalScale({1, 1, 3});
  tweens.punchScale(obj, {{"amount", Vec3{0.2f, 0.2f, 0}}, {"time", 0.5f}});
  float largest = 0;
  // Samples the 29 frames before the end, as the peak lies somewhere inside the punch and the
  // thirtieth frame restores the scale.
  for (int i = 0; i < 29; ++i) {
    e.step();
    largest = std::max(largest, obj.transform().localScale().x);
  }
  EXPECT_GT(largest, 1.1f);
  e.step();
  EXPECT_EQ(obj.transform().localScale(), Vec3(1, 1, 3));
}

TEST_F(TweenTest, BadArgumentsAreReportedAndTheDefaultsApply) {
  e.trace().keepInMemory(true);
  // Both values have the wrong type, text for a number and a number for a name. The tween still
  // starts, with defaults in their place.
  tweens.moveTo(obj, {{"x", 1.0f}, {"time", "fast"}, {"easetype", 3.0f}});
  bool reported = false;
  for (const Json& ev : e.trace().eventsOf("log"))
    if (ev["text"].get<std::string>().find("'time' needs a number") != std::string::npos) reported = true;
  EXPECT_TRUE(reported);
  e.runFrames(59);
  EXPECT_LT(x(), 1);
  e.step();  // the default time of 1 s
  EXPECT_EQ(x(), 1);

  // A null object is refused: the call reports failure and adds no tween.
  EXPECT_FALSE(tweens.moveTo(static_cast<SceneObject*>(nullptr), {{"x", 1.0f}}));
  EXPECT_EQ(tweens.count(), 0);
}

TEST_F(TweenTest, RunningTweensCostNoHeapMemoryPerFrame) {
  auto& tex = obj.addComponent<GuiTexture>();
  (void)tex;
  for (int i = 0; i < 8; ++i) {
    SceneObject& o = e.createObject("o");
    o.addComponent<GuiTexture>();
    // The long completion name needs heap storage when the tween is created; the frames afterwards
    // must not copy it.
    tweens.moveTo(o, {{"x", 1.0f}, {"time", 10.0f}, {"oncomplete", "aCompletionNameLongerThanSmallBuffers"}});
    tweens.fadeTo(o, {{"alpha", 0.0f}, {"time", 10.0f}});
    tweens.rotateTo(o, {{"z", 90.0f}, {"time", 10.0f}});
  }
  // The first step lets the tweens start, so any setup they do falls outside the count.
  e.step();
  testing::AllocationCounter counter;
  for (int i = 0; i < 30; ++i) e.step();
  EXPECT_EQ(counter.count(), 0u);
  // Eight objects with three tweens each. None has ended, since 31 frames are about half a second
  // of the 10 s, so the zero count covers running tweens.
  EXPECT_EQ(tweens.count(), 24);
}

}  // namespace
}  // namespace velmora
