/*
 * Turns clip playback into root travel by comparing each clip's normalized time with the one
 * stored at the last look. Each call to computeDisplacement uses up the travel it returns, so a
 * second call in the same frame would find none.
 */
#include "demos/RootMotionComputer.h"

#include "platform/engine/present/Animation.h"

void RootMotionComputer::setRootTravel(std::string clip, velmora::Vec3 perCycle) {
  for (Track& t : tracks_)
    if (t.clip == clip) {
      t.perCycle = perCycle;
      return;
    }
  tracks_.push_back(Track{std::move(clip), perCycle});
}

void RootMotionComputer::initialise() {
  if (!animation) animation = sceneObject().getComponent<velmora::Animation>();
  for (Track& t : tracks_) {
    t.lastPlaying = animation && animation->isPlaying(t.clip);
    t.lastNormalized = animation ? animation->normalizedTime(t.clip) : 0;
  }
}

velmora::Vec3 RootMotionComputer::computeDisplacement() {
  velmora::Vec3 moved{0, 0, 0};
  const velmora::Animation* a = animation.get();
  if (!a) return moved;
  for (Track& t : tracks_) {
    const bool playing = a->isPlaying(t.clip);
    const float now = a->normalizedTime(t.clip);
    if (playing) {
      // A clip that started again since the last look played from its beginning.
      float played = t.lastPlaying ? now - t.lastNormalized : now;
      // Going from 0.9 to 0.1 gives -0.8, so 0.1 is counted; with 4 units per cycle at weight 0.5
      // that adds 0.2.
      if (played < 0) played = now;
      moved += t.perCycle * (played * a->mixedWeight(t.clip));
    }
    t.lastPlaying = playing;
    t.lastNormalized = now;
  }
  if (horizontalOnly) moved.y = 0;
  return moved;
}
