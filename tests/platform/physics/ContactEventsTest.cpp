/*
 * Checks which bodies and colliders hear of a contact and what the contact tells them. A dynamic
 * body meeting a solid gives one journal entry per side, while a kinematic body or a trigger gives
 * none. Each test builds its scene with the fixture, runs physics steps, then reads the journal
 * and the last recorded contact.
 */
#include "PhysicsFixture.h"

namespace velmora::testing {
namespace {

class ContactEvents : public PhysicsTest {};

TEST_F(ContactEvents, ABodyLandingOnAStaticBoxReportsItsNameOnceBothWays) {
  // The box needs its own recorder, since staticBox adds none while ball does.
  record(staticBox("Box005", {0, 0, 0}, {10, 1, 10}));
  Rigidbody& runner = ball("runner", {0, 2, 0}, 0.5f, true);
  runSteps(100);  // lands within half a second, then rests
  EXPECT_EQ(count("runner:contact:Box005"), 1);
  EXPECT_EQ(count("Box005:contact:runner"), 1);
  // The box top is at 0.5 and the radius is 0.5, so the ball rests with its centre at 1.
  EXPECT_NEAR(runner.position().y, 1.0f, 0.05f);

  const Collision& seen = runner.sceneObject().getComponent<EventRecorder>()->lastContact;
  EXPECT_EQ(seen.sceneObject->name(), "Box005");
  EXPECT_EQ(seen.rigidbody, nullptr);
  expectNear(seen.normal, {0, 1, 0}, 0.05f);
  EXPECT_NEAR(seen.point.y, 0.5f, 0.05f);
  // The box sees the ball coming down at it.
  EXPECT_GT(seen.relativeVelocity.y, 2.0f);
  const Collision& boxSide = engine.find("Box005")->getComponent<EventRecorder>()->lastContact;
  EXPECT_EQ(boxSide.rigidbody, &runner);
  expectNear(boxSide.normal, {0, -1, 0}, 0.05f);
}

TEST_F(ContactEvents, KinematicBodiesAndTriggersMakeNoContacts) {
  record(staticBox("wall", {0, 0, 0}, {2, 2, 2}));
  Rigidbody& pusher = ball("pusher", {0, 0, -5});
  pusher.setIsKinematic(true);
  Rigidbody& ghost = ball("ghost", {0, 0, 5});
  ghost.sceneObject().getComponent<SphereCollider>()->setIsTrigger(true);
  runSteps(1);
  // The pusher's centre is now on the wall's face, so the two overlap without a contact.
  pusher.transform().setPosition({0, 0, -1});
  ghost.setVelocity({0, 0, -100});
  runSteps(5);
  EXPECT_EQ(entries("pusher:contact").size(), 0u);
  EXPECT_EQ(entries("ghost:contact").size(), 0u);
  EXPECT_EQ(count("ghost:enter:wall"), 1);  // a trigger on a body does see the solid
}

TEST_F(ContactEvents, TwoBodiesReportEachOther) {
  Rigidbody& a = ball("a", {0, 0, 0});
  Rigidbody& b = ball("b", {0, 0, 3});
  a.setVelocity({0, 0, 10});
  runSteps(20);
  EXPECT_EQ(count("a:contact:b"), 1);
  EXPECT_EQ(count("b:contact:a"), 1);
  EXPECT_GT(b.velocity().z, 1.0f);  // the push went through
}

}  // namespace
}  // namespace velmora::testing
