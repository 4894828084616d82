#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {
class Animation;
}

// The root motion of an animated model: how far the animation has carried the model's
// root since the last look. Each clip's root travels a set way per cycle (local space);
// the clips count by how far they played and by their mixed weights. It moves nothing by
// itself: whoever drives the model asks it once a frame and moves the model.
class RootMotionComputer : public velmora::GameComponent {
 public:
  velmora::Ref<velmora::Animation> animation;  // found on the object when not set
  // Only the travel along the ground counts: gravity and the ground decide the height.
  bool horizontalOnly = true;

  // The way the root travels in one cycle of the clip, in the model's space.
  void setRootTravel(std::string clip, velmora::Vec3 perCycle);
  // Forgets what the clips had played; the next look counts from now.
  void initialise();
  // The root's travel since the last look (or the initialisation), in the model's space.
  velmora::Vec3 computeDisplacement();

 private:
  struct Track {
    std::string clip;
    velmora::Vec3 perCycle{0, 0, 0};
    float lastNormalized = 0;
    bool lastPlaying = false;
  };
  std::vector<Track> tracks_;
};
