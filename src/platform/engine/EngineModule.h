#pragma once

#include "platform/engine/base/Math.h"

namespace velmora {

class SceneObject;
class Transform;

// A part of the platform that plugs into the frame loop: the physics world, the web
// client, the service sandboxes. The engine calls these at fixed places of a frame.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  // Frame stage 2, once per fixed step, after every component's fixedUpdate.
  virtual void fixedStep(float /*dt*/) {}
  // Frame stage 5, before delayed calls and routines: deliver completions and events.
  virtual void poll() {}
  // A transform whose subtree holds an observed transform changed (see Transform). Only
  // modules that say they observe transforms are told, asked once when they are added:
  // transforms change thousands of times a frame.
  virtual bool observesTransforms() const { return false; }
  virtual void transformChanged(Transform& /*changed*/, unsigned /*what*/) {}
  // The object went active or inactive in the hierarchy, or one of its components was
  // switched on or off (by its flag, that activity or its end): what observes its
  // transform may have come or gone, and a collider switched off hears of no move, so a
  // move made meanwhile is not reported. Told to the modules that observe transforms,
  // after the components' own calls.
  virtual void observationMayHaveChanged(SceneObject& /*object*/) {}
  // The object under a screen point for a tap (a ray from the main camera), or null.
  virtual SceneObject* pick(Vec2 /*screenPoint*/) { return nullptr; }
  // A scene load is about to destroy the objects that do not survive it / has finished.
  virtual void beforeSceneLoad() {}
  virtual void afterSceneLoad() {}
};

}  // namespace velmora
