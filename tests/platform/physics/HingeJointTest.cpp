/*
 * Checks that a hinge keeps a body at a fixed distance from its anchor, whether it is tied to the
 * world or to another body. The first test swings a load and then destroys the joint to see it
 * fall. The second pushes a door and compares its two edges.
 */
#include "PhysicsFixture.h"

#include "platform/physics/HingeJoint.h"

namespace velmora::testing {
namespace {

class Hinges : public PhysicsTest {};

TEST_F(Hinges, ARopeHoldsItsLoadUntilTheJointIsDestroyed) {
  Rigidbody& load = ball("load", {0, 0, 0}, 0.5f, true);
  load.setVelocity({4, 0, 0});
  auto& hinge = load.sceneObject().addComponent<HingeJoint>();
  hinge.setAnchor({0, 5, 0});  // five units above the load, fixed to the world
  hinge.setAxis({0, 0, 1});
  runSteps(1);
  ASSERT_TRUE(hinge.formed());
  for (int i = 0; i < 100; ++i) {
    runSteps(1);
    EXPECT_NEAR(glm::length(load.transform().position() - Vec3{0, 5, 0}), 5, 0.1f);
  }
  EXPECT_NE(hinge.angle(), 0);
  // The height is read after a further frame has run, so the fall is measured from where the
  // released load then is.
  engine.destroy(hinge);
  engine.step();
  const float y = load.transform().position().y;
  runSteps(50);
  EXPECT_LT(load.transform().position().y, y - 3);
}

TEST_F(Hinges, ABodyHingedToAnotherSwingsAboutIt) {
  SceneObject& door = object("door", {0, 0, 0});
  door.addComponent<BoxCollider>(Vec3{2, 4, 0.2f});
  auto& doorBody = door.addComponent<Rigidbody>();
  doorBody.setUseGravity(false);
  Rigidbody& frame = ball("frame", {-1, 0, 0});
  frame.setIsKinematic(true);
  auto& hinge = door.addComponent<HingeJoint>();
  hinge.setConnectedBody(&frame);
  // The door is 2 wide, so its local x of -1 is the edge that meets the frame's centre.
  hinge.setAnchor({-1, 0, 0});
  hinge.setAxis({0, 1, 0});
  runSteps(1);
  doorBody.addForce({0, 0, 5}, ForceMode::Impulse);
  runSteps(20);
  // The free edge moved, the hinged edge stayed.
  EXPECT_NEAR(door.transform().transformPoint({-1, 0, 0}).x, -1, 0.05f);
  EXPECT_NEAR(door.transform().transformPoint({-1, 0, 0}).z, 0, 0.05f);
  EXPECT_GT(std::abs(door.transform().transformPoint({1, 0, 0}).z), 0.5f);
}

}  // namespace
}  // namespace velmora::testing
