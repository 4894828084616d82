/*
 * Checks a store of named parameters that are written and read back by type. A name has to be set
 * once before it exists, and setting it again must reuse what is there without touching the heap.
 */
#include "platform/engine/present/Animator.h"

#include "platform/engine/Engine.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(Animator, ParametersReadBackByNameAndUnknownNamesReadAsZero) {
  Engine e;
  Animator& anim = e.createObject("QZ").addComponent<Animator>();
  EXPECT_FALSE(anim.getBool("Jump"));
  EXPECT_EQ(anim.getFloat("Speed"), 0);
  EXPECT_EQ(anim.getInteger("Lane"), 0);
  // The reads above must not have created the parameter.
  EXPECT_FALSE(anim.hasParameter("Jump"));
  anim.setBool("Jump", true);
  anim.setBool("Run", false);
  anim.setFloat("Speed", 1.5f);
  anim.setInteger("Lane", -2);
  EXPECT_TRUE(anim.getBool("Jump"));
  EXPECT_FALSE(anim.getBool("Run"));
  // A parameter set to false still exists, unlike one that was not set.
  EXPECT_TRUE(anim.hasParameter("Run"));
  EXPECT_EQ(anim.getFloat("Speed"), 1.5f);
  EXPECT_EQ(anim.getInteger("Lane"), -2);
  EXPECT_FALSE(anim.getBool("jump"));  // names are case-sensitive
  anim.setBool("Jump", false);
  EXPECT_FALSE(anim.getBool("Jump"));
  EXPECT_EQ(anim.speed, 1);
}

TEST(Animator, SettingAnExistingParameterCostsNoHeapMemory) {
  Engine e;
  Animator& anim = e.createObject("QZ").addComponent<Animator>();
  // Creating parameters may allocate, so they are all made before the counter starts. The longest
  // name, 24 characters, is there because a temporary std::string of it would not fit the usual
  // small-string buffer and would show up in the count.
  for (const char* name : {"Jump", "Run", "LeftTurn", "RightTurn", "Roll", "DeadAndSomeLongerNameToo"})
    anim.setBool(name, false);
  testing::AllocationCounter counter;
  for (int i = 0; i < 100; ++i) {
    anim.setBool("DeadAndSomeLongerNameToo", i % 2 == 0);
    anim.setBool("Jump", true);
  }
  EXPECT_EQ(counter.count(), 0u);
}

}  // namespace
}  // namespace velmora
