#include "content/RunContent.h"
#include "platform/app/App.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "run/Gui_PlayArea.h"
#include "run/LoopTrackCs.h"
#include "run/PlyerMStright.h"
#include "run/SmoothFollowCs.h"

#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>

namespace {

TEST(Explore, Run) {
  velmora::App app;
  app.trace().keepInMemory(true);
  registerRunContent(app);
  auto t0 = std::chrono::steady_clock::now();
  app.scenes().loadScene("Game");
  app.step();
  auto t1 = std::chrono::steady_clock::now();
  printf("load+frame1 %.1f ms objects %zu colliders %d\n", std::chrono::duration<double, std::milli>(t1 - t0).count(), app.objectCount(), app.physics().stats().colliders);
  for (int s = 0; s < 60; ++s) {
    for (int f = 0; f < 60; ++f) { app.step(); auto* p = PlyerMStright::mee.get(); if (p && (s == 10 || s == 54) && f % 2 == 0) printf("   f z=%.2f y=%.2f vy=%.2f vz=%.2f kin=%d grav=%d\n", p->transform().position().z, p->transform().position().y, p->body()->velocity().y, p->body()->velocity().z, p->body()->isKinematic(), p->body()->useGravity()); }
    auto* p = PlyerMStright::mee.get();
    auto* c = SmoothFollowCs::mee.get();
    if (!p) { printf("no runner\n"); continue; }
    printf("t=%d z=%.1f y=%.2f x=%.2f v=%.0f ground=%d stop=%d dist=%d coins=%d theme=%d\n", s, p->transform().position().z, p->transform().position().y, p->myplayer->transform().position().x, p->PlayerVelocity, p->isGround, p->StopRun, c ? c->distanceTraveled : -1, Gui_PlayArea::gui ? Gui_PlayArea::gui->Coins : -1, LoopTrackCs::mee->randomTheme);
    if (p->StopRun) { p->restoreCartPos(); }
  }
  auto t2 = std::chrono::steady_clock::now();
  printf("60s %.1f ms\n", std::chrono::duration<double, std::milli>(t2 - t1).count());
}

}  // namespace
