#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace velmora {

class SceneObject;
class Transform;

// A copy of a transform's world position kept by a reader that lies elsewhere in memory
// and asks every frame (a coin set's check against the runner): the transform says when
// the copy no longer holds, at the first change of its world position after the read (a
// move of its own or of an ancestor, a new parent), so the reader goes back to the
// transform only then. Hundreds of such readers, each a line of memory away from its
// transform, cost a wait each otherwise. A transform keeps one copy up to date; a second
// copy of the same transform reads afresh every time.
class PositionCopy {
 public:
  PositionCopy() = default;
  ~PositionCopy() { release(); }
  PositionCopy(const PositionCopy&) = delete;
  PositionCopy& operator=(const PositionCopy&) = delete;

  // The world position of `t`, the very value t.position() gives.
  Vec3 of(const Transform& t) { return fresh_ && source_ == &t ? value_ : read(t); }
  // The position kept, while it still holds for the transform last read; null once that
  // transform has moved, or when it keeps another copy. For a reader of one transform
  // that must answer without a look at it.
  const Vec3* held() const { return fresh_ ? &value_ : nullptr; }
  // Lets go of the transform (its reader moves on to another, or goes).
  void release();

 private:
  friend class Transform;
  Vec3 read(const Transform& t);

  const Transform* source_ = nullptr;
  Vec3 value_{0, 0, 0};
  bool fresh_ = false;
};

// Room on a transform for the module that observes transforms (the physics world) to
// keep its own record of what it has there, so that a change reaches those things
// without a search of the object's components. The transform owns the record and deletes
// it with itself; only that module reads or sets it.
class TransformSlot {
 public:
  virtual ~TransformSlot() = default;
};

// What changed on a transform, as told to whoever observes it (the physics layer).
enum TransformChange : unsigned {
  kChangedPosition = 1u << 0,
  kChangedRotation = 1u << 1,
  kChangedScale = 1u << 2,
  kChangedParent = 1u << 3,
};

// Position, rotation and scale of a scene object, relative to its parent. World values
// are cached and recomputed only after a change above them in the hierarchy.
//
// Aligned to a cache line: hundreds of transforms change every frame, each at another
// place in memory, and the lines each one costs show in the frame time.
class alignas(64) Transform : public Trackable {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  ~Transform();

  SceneObject& sceneObject() const { return *owner_; }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  void setParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const { return children_.at(static_cast<size_t>(index)); }
  // A descendant by name, or a path of names joined by '/'. Sees inactive objects too.
  Transform* find(std::string_view path) const;
  Transform* root();
  bool isChildOf(const Transform& other) const;

  // Local values.
  Vec3 localPosition() const { return localPosition_; }
  // A position set where it already is changes nothing and tells nobody.
  void setLocalPosition(Vec3 p) {
    if (p != localPosition_) moveTo(p);
  }
  Quat localRotation() const { return spin_ == SpinMode::OnRead ? spunLocalRotation() : localRotation_; }
  void setLocalRotation(Quat q);
  Vec3 localEulerAngles() const { return math::toEuler(localRotation()); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(math::fromEuler(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);

  // World values. The position's common answers (a root's own, a kept one) are worked
  // out here in the header: hundreds of readers a frame ask, most of them a root (the
  // runner) or a transform that has not moved since.
  Vec3 position() const {
    if (!parent_) return localPosition_;
    if (positionDirty_) refreshPosition();
    return worldPosition_;
  }
  void setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }
  // The position as kept in `copy`, see PositionCopy.
  Vec3 position(PositionCopy& copy) const { return copy.of(*this); }
  Quat rotation() const;
  // The world rotation, the very value rotation() gives, without bringing the world
  // matrix up to date: for a reader that needs no more than position and rotation (a
  // collider at its transform's origin), so that a walker moved every frame builds no
  // matrix for the physics world. The matrix stays as stale as it was.
  Quat rotationWithoutMatrix() const;
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return math::toEuler(rotation()); }
  void setEulerAngles(Vec3 degrees) { setRotation(math::fromEuler(degrees)); }
  Vec3 lossyScale() const;
  const Mat4& localToWorld() const;
  // Asks memory early for what position() reads, for a walk over many transforms that
  // knows which one comes a few steps later.
  void prefetchPosition() const { __builtin_prefetch(&parent_); }
  const Mat4& worldToLocal() const;

  // Operations.
  void translate(Vec3 delta, Space space = Space::Self);
  void rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void rotate(Vec3 axis, float degrees, Space space = Space::Self);
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  void lookAt(Vec3 worldTarget, Vec3 worldUp = {0, 1, 0});

  // A steady turn about the transform's own `axis` by `degreesPerFrame` every frame of the
  // engine's clock from the next frame on (or from this one, `thisFrameToo`: a spin begun
  // where an update would have made the first turn), without being called again: a
  // spinning coin or key. It costs nothing per frame: the rotation is worked out
  // from the frame count when it is read (by a picture, a dump, a test). A spinning
  // transform with children, or one whose observer must hear of its turns, is turned by
  // the engine at the start of each frame's updates instead, as rotate() would turn it.
  // Setting the rotation keeps the spin going from the rotation set.
  void spin(Vec3 axis, float degreesPerFrame, bool thisFrameToo = false);
  // Stands at the turn reached.
  void stopSpin();
  bool spinning() const { return spin_ != SpinMode::None; }
  // The engine's turn of a transform it spins each frame; false once the transform no
  // longer needs it.
  bool turnForFrame();
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const;
  Vec3 inverseTransformDirection(Vec3 world) const;
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }

  // Change observation. A transform is observed (by a collider or a body on it); a
  // change is reported for every transform whose subtree holds an observed one, once per
  // change, with the transform that changed. The one exception: a turn of an observed
  // transform with nothing observed below it, when its observer has said that such a turn
  // moves nothing of its own (a sphere about its centre: a spinning coin). Coins spin by
  // the hundred every frame, and this keeps the spin from going further than here.
  void setObserved(bool observed);
  bool observed() const { return observed_; }
  bool subtreeObserved() const { return observedInSubtree_ > 0; }
  // Something below this transform is observed (not this one alone).
  bool observedBelow() const { return observedInSubtree_ > (observed_ ? 1 : 0); }
  void setOwnTurnsObserved(bool observed);
  bool ownTurnsObserved() const { return ownTurnsObserved_; }
  TransformSlot* slot() const { return slot_.get(); }
  void setSlot(std::unique_ptr<TransformSlot> slot) { slot_ = std::move(slot); }

 private:
  friend class PositionCopy;
  // setLocalPosition to another place than the one it has.
  void moveTo(Vec3 p);
  // Brings worldPosition_ up to date from the parent's matrix.
  void refreshPosition() const;
  void markDirty();
  // A turn of this transform alone: its world matrix and rotation go stale, its world
  // position does not (the origin of a transform does not move when it turns).
  void markTurned();
  void updateWorld() const;
  void changed(unsigned what);
  void addObservedCount(int delta);
  std::uint64_t frameNow() const;
  Quat spunLocalRotation() const;
  // Takes the turns up to this frame into the local rotation.
  void settleSpin();
  // The local rotation as it stands is this frame's: later frames turn on from it.
  void rebaseSpin();
  // Moves a spin between turning on read and turning each frame, as its children and its
  // observer now ask.
  void reviewSpin();
  bool turnsMustBeTold() const;

  enum class SpinMode : std::uint8_t { None, OnRead, EachFrame };

  // Everything a spin reads and writes fills the first cache line (with the transform
  // starting on one, see alignas above), so a spinning coin costs one line of memory.
  int observedInSubtree_ = 0;
  bool observed_ = false;
  bool ownTurnsObserved_ = true;
  mutable bool dirty_ = false;  // world matrix, rotation and scale stale
  SpinMode spin_ = SpinMode::None;
  bool inTurnList_ = false;  // in the engine's list of transforms it spins each frame
  Quat localRotation_{1, 0, 0, 0};
  // The last turn of rotate(axis, degrees): NaN matches no turn.
  Quat lastTurn_{1, 0, 0, 0};
  Vec3 lastTurnAxis_{0, 0, 0};
  float lastTurnDegrees_ = std::numeric_limits<float>::quiet_NaN();

  // Everything position() reads fills the second line: the bot and the game ask hundreds
  // of transforms a frame where they are. (The vectors first: the line begins with the
  // end of the first one's members, and so the pointers below fill it to its end.)
  Vec3 localPosition_{0, 0, 0};
  // The world position as of the last update of it; valid while positionDirty_ is not
  // set, even when the rest of the world values are stale.
  mutable Vec3 worldPosition_{0, 0, 0};
  mutable bool positionDirty_ = false;  // world position stale too (implies dirty_)
  Transform* parent_ = nullptr;
  SceneObject* owner_;
  // Here too: a move of a walker reaches its observer, which looks here first.
  std::unique_ptr<TransformSlot> slot_;
  // The copy of the world position to tell when positionDirty_ is raised.
  mutable PositionCopy* positionCopy_ = nullptr;

  Vec3 localScale_{1, 1, 1};
  std::vector<Transform*> children_;
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1, 1, 1};
  // The inverse of world_, worked out when first asked for after world_ changed: a parent
  // whose children move about in it (walkers in a theme) is asked each frame, and stays.
  mutable Mat4 worldInverse_{1.0f};
  mutable bool inverseStale_ = false;

  // The spin: `localRotation_` is the rotation as of frame `spinFrom_`, and every frame
  // after it adds one turn. The world values of a transform spinning on read are those of
  // frame `spunFrame_`, its local rotation that of `spunLocalFrame_`.
  Vec3 spinAxis_{0, 1, 0};
  float spinDegrees_ = 0;
  std::uint64_t spinFrom_ = 0;
  mutable std::uint64_t spunFrame_ = 0;
  mutable std::uint64_t spunLocalFrame_ = std::numeric_limits<std::uint64_t>::max();
  mutable Quat spunLocal_{1, 0, 0, 0};
};

}  // namespace velmora
