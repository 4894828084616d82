/*
 * Checks that the social sandbox hands a login's identifiers to the game but keeps them, and the
 * recipients of requests, out of what it records. Answers reach subscribers when the engine steps,
 * so the login test looks before and after a frame and then searches the in-memory trace.
 */
#include "ServiceFixture.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

class SocialSandboxTest : public ServiceFixture {};

TEST_F(SocialSandboxTest, ALoginReachesTheGameAtTheNextFrameWithoutItsIdentifiers) {
  std::vector<SocialLogin> heard;
  Subscription token = services.social.loginChanged().subscribe([&](const SocialLogin& l) { heard.push_back(l); });
  sandboxes.social().answerLogIn(true);
  EXPECT_TRUE(heard.empty());
  engine.step();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(heard[0].loggedIn);
  // An empty identifier would be found at position 0 of any dump, so the search below needs both
  // to be filled.
  EXPECT_FALSE(heard[0].userId.empty());
  EXPECT_FALSE(heard[0].accessToken.empty());
  EXPECT_TRUE(sandboxes.social().loggedIn());

  sandboxes.social().answerLogIn(false);
  engine.step();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_FALSE(heard[1].loggedIn);
  EXPECT_TRUE(heard[1].userId.empty());
  EXPECT_EQ(traced("social", "detail"),
            (std::vector<std::string>{"logged in, user (withheld), token (withheld)", "logged out"}));
  // Events of all kinds are searched, with the first login's identifiers, as the logout's are
  // empty.
  for (const Json& e : engine.trace().events()) {
    EXPECT_EQ(e.dump().find(heard[0].userId), std::string::npos) << e.dump();
    EXPECT_EQ(e.dump().find(heard[0].accessToken), std::string::npos) << e.dump();
  }
}

TEST_F(SocialSandboxTest, TheRecipientsOfARequestAreNotRecorded) {
  services.social.appRequest("Ride with me", {"100004711", "100004712"});
  EXPECT_EQ(traced("social", "detail"), std::vector<std::string>{"Ride with me to 2 friends (withheld)"});
  EXPECT_EQ(sandboxes.social().calls().back().detail.find("100004711"), std::string::npos);
}

}  // namespace
}  // namespace velmora::test
