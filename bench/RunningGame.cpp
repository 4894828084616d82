/*
 * Drives the loaded game for benchmarks: load() brings it into a run, step() plays it frame by
 * frame and revive() resumes it after a stop. The runner is reached through the static
 * PlyerMStright::mee, which is dereferenced unchecked, so load() has to come first.
 * multiplyColliders() is an optional step between loading and measuring that adds colliders under
 * the themes of both segments.
 */
#include "RunningGame.h"

#include "content/RunContent.h"
#include "core/GameEnums.h"
#include "core/SceneFlow.h"
#include "platform/app/App.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/PrefsStore.h"
#include "run/LoopTrackCs.h"
#include "run/PlyerMStright.h"

#include <vector>

namespace runninggame {

void load(velmora::App& app) {
  registerRunContent(app);
  // A returning player's run: on a first launch the tutorial holds the runner still, and
  // the frames would be those of a game standing by.
  app.prefs().setString(GameEnums::IsAppStart, "false");
  app.engine().scenes().loadScene(SceneNames::Game);
  app.engine().runFrames(3);
  app.engine().runFor(2.2);  // past the opening view and the pieces' first waits
}

void step(velmora::App& app) {
  // Set before every frame, so it holds for whichever runner mee points to at that moment.
  PlyerMStright::mee->GameTesting = true;
  app.engine().step();
}

float runnerSpeed() { return PlyerMStright::mee->PlayerVelocity; }

bool runnerDown() { return PlyerMStright::mee->StopRun; }

void revive(velmora::App& app) {
  app.engine().step();
  PlyerMStright::mee->restoreCartPos();
}

namespace {

// Copies go this far apart sideways, starting beyond the leaping animals' reach.
constexpr float kCopySpacing = 80;

bool onBody(const velmora::Transform& t) {
  // The walk starts at the object itself, so a Rigidbody there counts as much as one on an
  // ancestor.
  for (const velmora::Transform* p = &t; p; p = p->parent())
    if (p->sceneObject().getComponent<velmora::Rigidbody>()) return true;
  return false;
}

void collect(velmora::Transform& t, std::vector<velmora::Collider*>& out) {
  for (const auto& c : t.sceneObject().components())
    if (auto* collider = dynamic_cast<velmora::Collider*>(c.get()))
      if ((dynamic_cast<velmora::BoxCollider*>(collider) || dynamic_cast<velmora::SphereCollider*>(collider)) &&
          !onBody(t))
        out.push_back(collider);
  for (velmora::Transform* child : t.children()) collect(*child, out);
}

}  // namespace

int multiplyColliders(velmora::App& app, int factor) {
  LoopTrackCs* loop = LoopTrackCs::mee.get();
  if (!loop || factor <= 1) return 0;
  int added = 0;
  for (const Tracks* tracks : {&loop->track1, &loop->track2})
    for (const auto& theme : tracks->themes) {
      if (!theme) continue;
      std::vector<velmora::Collider*> originals;
      // Collected in full before any copy is made: copies become children of this same root, and a
      // walk still under way could meet them and copy them again.
      collect(theme->transform(), originals);
      velmora::Transform& root = theme->transform();
      for (velmora::Collider* c : originals) {
        const velmora::Vec3 at = root.inverseTransformPoint(c->transform().position());
        // Dividing by the root's scale cancels what the copy inherits as its child: world scale 6
        // under a root of 2 gives local 3.
        const velmora::Vec3 scale = c->transform().lossyScale() / root.lossyScale();
        for (int k = 1; k < factor; ++k) {
          // Sides alternate and the distance grows every second copy: k = 1, 2, 3 gives +80, -80,
          // +160, in the root's local units.
          const float side = (k % 2 ? 1.0f : -1.0f) * kCopySpacing * static_cast<float>((k + 1) / 2);
          velmora::SceneObject& o = app.engine().createObject("ColliderCopy", &root);
          o.transform().setLocalPosition({at.x + side, at.y, at.z});
          o.transform().setLocalScale(scale);
          if (auto* box = dynamic_cast<velmora::BoxCollider*>(c)) {
            auto& copy = o.addComponent<velmora::BoxCollider>(box->size());
            copy.setCenter(box->center());
            copy.setIsTrigger(box->isTrigger());
          } else if (auto* sphere = dynamic_cast<velmora::SphereCollider*>(c)) {
            auto& copy = o.addComponent<velmora::SphereCollider>(sphere->radius());
            copy.setCenter(sphere->center());
            copy.setIsTrigger(sphere->isTrigger());
          }
          ++added;
        }
      }
    }
  app.physics().syncTransforms();
  return added;
}

}  // namespace runninggame
