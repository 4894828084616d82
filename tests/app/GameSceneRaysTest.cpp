// Rays cast about the runner while the autoplay bot plays the game: the layer's own walk of
// the broadphase and Bullet's ray test answer each of them with the same collider, point,
// normal and distance, to the last bit, over the real track with its themes, coins,
// hazards and the runner's own body in the way.
#include "app/AutoplayBot.h"
#include "content/GameContent.h"
#include "core/GameEnums.h"
#include "core/RunEvents.h"
#include "platform/app/App.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "run/PlyerMStright.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora::cli {
namespace {

constexpr double kRaysPlaySeconds = VELMORA_TUNING_PLAY_SECONDS;
constexpr double kRaysEvery = 0.5;  // seconds of play between two fans of rays

std::string floatBits(float f) { return std::to_string(std::bit_cast<std::uint32_t>(f)); }

std::string rayAnswer(const std::optional<RaycastHit>& h) {
  if (!h) return "nothing";
  return h->collider->sceneObject().name() + " " + floatBits(h->point.x) + "," + floatBits(h->point.y) + "," +
         floatBits(h->point.z) + " " + floatBits(h->normal.x) + "," + floatBits(h->normal.y) + "," +
         floatBits(h->normal.z) + " " + floatBits(h->distance);
}

// Every answer of the fans of rays cast in one play, and how many of them met something.
struct Answers {
  std::vector<std::string> lines;
  int hits = 0;
};

Answers playAndCast(bool ownWalk) {
  AppConfig config;
  config.physics.ownRayWalk = ownWalk;
  App app(config);
  registerGameContent(app);
  app.prefs().setString(GameEnums::IsAppStart, "false");
  RunEvents events{app.engine()};
  AutoplayBot bot{app, events};
  app.engine().input().setSource(&bot);
  app.engine().scenes().loadScene("Game");
  Answers out;
  const Vec3 directions[] = {{0, -1, 0}, {0.2f, -1, 0.3f}, {0, 0, 1}, {-0.5f, -0.2f, 1}};
  for (double played = 0; played < kRaysPlaySeconds; played += kRaysEvery) {
    app.engine().runFor(kRaysEvery);
    if (!PlyerMStright::mee || !PlyerMStright::mee->myplayer) continue;
    const Vec3 at = PlyerMStright::mee->myplayer->transform().position();
    for (float dx : {-3.0f, -1.5f, 0.0f, 1.5f, 3.0f})
      for (float dz : {-2.0f, 0.0f, 2.0f, 5.0f, 10.0f})
        for (float dy : {0.0f, 2.0f})
          for (const Vec3 d : directions)
            for (const TriggerQuery t : {TriggerQuery::Collide, TriggerQuery::Ignore})
              for (const float length : {4.0f, PhysicsWorld::kInfinity}) {
                const auto hit = app.physics().raycast(at + Vec3{dx, dy, dz}, d, length, kAllLayers, t);
                out.hits += hit.has_value();
                out.lines.push_back(rayAnswer(hit));
              }
  }
  return out;
}

TEST(GameSceneRays, TheLayersWalkAndBulletsRayTestAnswerAlike) {
  const Answers own = playAndCast(true);
  const Answers bullets = playAndCast(false);
  // The fans met the track and what lies on it, and missed too.
  ASSERT_GT(own.hits, 0);
  ASSERT_LT(own.hits, static_cast<int>(own.lines.size()));
  ASSERT_EQ(own.lines.size(), bullets.lines.size());
  for (size_t i = 0; i < own.lines.size(); ++i)
    ASSERT_EQ(own.lines[i], bullets.lines[i]) << "first difference at ray " << i;
}

}  // namespace
}  // namespace velmora::cli
