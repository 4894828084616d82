#include "platform/engine/objects/Transform.h"

#include "platform/engine/Engine.h"
#include "platform/engine/objects/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace velmora {

Transform::~Transform() {
  invalidateRefs();
  if (positionCopy_) {
    positionCopy_->source_ = nullptr;
    positionCopy_->fresh_ = false;
  }
  if (parent_) {
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    if (observedInSubtree_ > 0) parent_->addObservedCount(-observedInSubtree_);
  }
  for (Transform* c : children_) c->parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->isChildOf(*this)) return;  // would make a cycle
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  Transform* const oldParent = parent_;
  if (parent_) {
    std::erase(parent_->children_, this);
    if (observedInSubtree_ > 0) parent_->addObservedCount(-observedInSubtree_);
  }
  parent_ = parent;
  if (parent_) {
    // A child that joins switched off is one more child not on.
    owner_->engine().noteSwitchOff();
    parent_->children_.push_back(this);
    if (observedInSubtree_ > 0) parent_->addObservedCount(observedInSubtree_);
  }
  if (oldParent && oldParent->spin_ != SpinMode::None) oldParent->reviewSpin();
  if (parent_ && parent_->spin_ != SpinMode::None) parent_->reviewSpin();
  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->inverseTransformPoint(worldPos);
      localRotation_ = glm::inverse(parent_->rotation()) * worldRot;
      const Vec3 ps = parent_->lossyScale();
      localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                     ps.z != 0 ? worldScale.z / ps.z : 0};
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
    // The rotation kept is this frame's: the spin goes on from it.
    if (spin_ != SpinMode::None) rebaseSpin();
  }
  markDirty();
  sceneObject().parentChanged();
  changed(kChangedParent | kChangedPosition | kChangedRotation | kChangedScale);
}

Transform* Transform::find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_) {
      if (c->sceneObject().name() == name) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(current);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::moveTo(Vec3 p) {
  localPosition_ = p;
  markDirty();
  changed(kChangedPosition);
}

void Transform::setLocalRotation(Quat q) {
  // A spinning transform takes the rotation set as this frame's and turns on from it.
  if (spin_ != SpinMode::None)
    rebaseSpin();
  else if (q == localRotation_)
    return;
  localRotation_ = q;
  markTurned();
  changed(kChangedRotation);
}

void Transform::setLocalScale(Vec3 s) {
  if (s == localScale_) return;
  localScale_ = s;
  markDirty();
  changed(kChangedScale);
}

namespace {

// The last column of parentWorld * translate(I, p) * mat4_cast(q) * scale, worked out with
// the very operations of the whole product (a rotation matrix's last column is (0,0,0,1)),
// so the position found this way is the one the full update finds, to the last bit.
Vec3 worldOrigin(const Mat4& parentWorld, Vec3 p) {
  const Mat4 t = glm::translate(Mat4{1.0f}, p);
  const Vec4 local = t[0] * 0.0f + t[1] * 0.0f + t[2] * 0.0f + t[3] * 1.0f;
  return Vec3(parentWorld[0] * local[0] + parentWorld[1] * local[1] + parentWorld[2] * local[2] +
              parentWorld[3] * local[3]);
}

}  // namespace

// The world position is kept beside the parent, apart from the matrix, so the answer
// costs one line of memory. Coins spin every frame and the bot and the game ask where
// they are: a turn alone leaves the position standing, without the rest of the matrix
// being worked out.
void Transform::refreshPosition() const {
  worldPosition_ = worldOrigin(parent_->localToWorld(), localPosition_);
  positionDirty_ = false;
}

void PositionCopy::release() {
  if (source_ && source_->positionCopy_ == this) source_->positionCopy_ = nullptr;
  source_ = nullptr;
  fresh_ = false;
}

Vec3 PositionCopy::read(const Transform& t) {
  if (source_ != &t) {
    release();
    if (!t.positionCopy_) {
      t.positionCopy_ = this;
      source_ = &t;
    }
  }
  value_ = t.position();
  // Held only while the transform's own copy is up to date (a transform without a parent
  // answers from its local position and may leave the flag raised).
  fresh_ = source_ == &t && !t.positionDirty_;
  return value_;
}

Quat Transform::rotation() const {
  if (!parent_) return localRotation();
  updateWorld();
  return worldRotation_;
}

Quat Transform::rotationWithoutMatrix() const {
  if (!parent_) return localRotation();
  // A transform spinning on read is stale by the frame count, which only the full update
  // reads; a spinning coin is no reader of this anyway.
  if (spin_ == SpinMode::OnRead) return rotation();
  if (!dirty_) return worldRotation_;
  // The product updateWorld() keeps as the world rotation.
  return parent_->rotation() * localRotation_;
}

void Transform::setRotation(Quat q) { setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }

Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  updateWorld();
  return worldScale_;
}

const Mat4& Transform::localToWorld() const {
  updateWorld();
  return world_;
}

const Mat4& Transform::worldToLocal() const {
  updateWorld();
  if (inverseStale_) {
    worldInverse_ = glm::inverse(world_);
    inverseStale_ = false;
  }
  return worldInverse_;
}

void Transform::updateWorld() const {
  // A transform spinning on read has no children, so its turn dirties nothing below it.
  if (spin_ == SpinMode::OnRead) {
    const std::uint64_t frame = frameNow();
    if (spunFrame_ != frame) dirty_ = true;
    spunFrame_ = frame;
  }
  if (!dirty_) return;
  const Quat localRotation = this->localRotation();
  Mat4 local = glm::translate(Mat4{1.0f}, localPosition_) * glm::mat4_cast(localRotation);
  local = glm::scale(local, localScale_);
  if (parent_) {
    world_ = parent_->localToWorld() * local;
    worldRotation_ = parent_->rotation() * localRotation;
    worldScale_ = parent_->lossyScale() * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation;
    worldScale_ = localScale_;
  }
  worldPosition_ = Vec3(world_[3]);
  inverseStale_ = true;
  dirty_ = false;
  positionDirty_ = false;
}

void Transform::markDirty() {
  // A dirty transform always has a wholly dirty subtree (a child's world is only brought
  // up to date after its parent's), so the walk stops at wholly dirty nodes, this one
  // included.
  if (dirty_ && positionDirty_) return;
  const bool subtreeDirty = dirty_;
  // The world position may now change, and only ever after this flag is raised: every
  // change at or above a transform whose position is up to date comes this way.
  if (positionCopy_ && !positionDirty_) positionCopy_->fresh_ = false;
  dirty_ = positionDirty_ = true;
  if (subtreeDirty) return;
  for (Transform* c : children_) c->markDirty();
}

void Transform::markTurned() {
  if (dirty_) return;
  dirty_ = true;
  for (Transform* c : children_) c->markDirty();
}

void Transform::translate(Vec3 delta, Space space) {
  if (space == Space::Self) delta = rotation() * delta;
  setPosition(position() + delta);
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
  const Quat q = math::fromEuler(eulerDegrees);
  if (space == Space::Self)
    setLocalRotation(localRotation() * q);
  else
    setRotation(q * rotation());
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
  // Spinning things turn by the same step about the same axis every frame; the step's
  // quaternion is kept, so a spin works out no sine, cosine or square root.
  if (degrees != lastTurnDegrees_ || axis != lastTurnAxis_) {
    lastTurnDegrees_ = degrees;
    lastTurnAxis_ = axis;
    lastTurn_ = glm::angleAxis(degrees * math::kDegToRad, glm::normalize(axis));
  }
  if (space != Space::Self) {
    setRotation(lastTurn_ * rotation());
    return;
  }
  if (spin_ != SpinMode::None) {
    setLocalRotation(localRotation() * lastTurn_);
    return;
  }
  // setLocalRotation, worked out here: hundreds of coins come this way every frame, and
  // the common case (the matrix already stale, nobody to tell) ends in a few tests.
  const Quat q = localRotation_ * lastTurn_;
  if (q == localRotation_) return;
  localRotation_ = q;
  if (!dirty_) markTurned();
  if (observedInSubtree_ != 0) changed(kChangedRotation);
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  const Quat q = glm::angleAxis(degrees * math::kDegToRad, glm::normalize(axis));
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
  setRotation(math::lookRotation(worldTarget - position(), worldUp));
}

Vec3 Transform::transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }
Vec3 Transform::inverseTransformPoint(Vec3 world) const { return Vec3(worldToLocal() * Vec4(world, 1.0f)); }
Vec3 Transform::transformDirection(Vec3 local) const { return rotation() * local; }
Vec3 Transform::inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

void Transform::setObserved(bool observed) {
  if (observed == observed_) return;
  observed_ = observed;
  addObservedCount(observed ? 1 : -1);
}

void Transform::setOwnTurnsObserved(bool observed) {
  ownTurnsObserved_ = observed;
  if (spin_ != SpinMode::None) reviewSpin();
}

void Transform::addObservedCount(int delta) {
  for (Transform* t = this; t; t = t->parent_) {
    t->observedInSubtree_ += delta;
    if (t->spin_ != SpinMode::None) t->reviewSpin();
  }
}

// ---- spin -------------------------------------------------------------------------------

std::uint64_t Transform::frameNow() const { return owner_->engine().time().frameCount(); }

Quat Transform::spunLocalRotation() const {
  const std::uint64_t frame = frameNow();
  if (spunLocalFrame_ != frame) {
    // Worked out from the whole angle, in double and within a turn, so a spin of hours is
    // as exact as one of a frame.
    const double degrees = std::fmod(static_cast<double>(spinDegrees_) * static_cast<double>(frame - spinFrom_), 360.0);
    spunLocal_ = localRotation_ * glm::angleAxis(static_cast<float>(degrees) * math::kDegToRad, spinAxis_);
    spunLocalFrame_ = frame;
  }
  return spunLocal_;
}

void Transform::settleSpin() {
  if (frameNow() == spinFrom_) return;
  localRotation_ = spunLocalRotation();
  rebaseSpin();
}

void Transform::rebaseSpin() {
  spinFrom_ = frameNow();
  spunLocalFrame_ = std::numeric_limits<std::uint64_t>::max();
}

void Transform::spin(Vec3 axis, float degreesPerFrame, bool thisFrameToo) {
  if (spin_ == SpinMode::OnRead) settleSpin();
  spinAxis_ = glm::normalize(axis);
  spinDegrees_ = degreesPerFrame;
  rebaseSpin();
  if (thisFrameToo) --spinFrom_;
  if (spin_ == SpinMode::None) spin_ = SpinMode::OnRead;
  reviewSpin();
  // Nothing of the transform itself is stale yet, but its world values are now this
  // frame's turn behind.
  markTurned();
  if (spin_ == SpinMode::EachFrame) {
    settleSpin();
    changed(kChangedRotation);
  }
}

void Transform::stopSpin() {
  if (spin_ == SpinMode::None) return;
  settleSpin();
  spin_ = SpinMode::None;
  markTurned();
}

bool Transform::turnsMustBeTold() const {
  return !children_.empty() ||
         (observedInSubtree_ != 0 && !(observed_ && !ownTurnsObserved_ && observedInSubtree_ == 1));
}

void Transform::reviewSpin() {
  const SpinMode want = turnsMustBeTold() ? SpinMode::EachFrame : SpinMode::OnRead;
  if (want == spin_) return;
  settleSpin();
  spin_ = want;
  if (want == SpinMode::EachFrame && !inTurnList_) {
    inTurnList_ = true;
    owner_->engine().spinEachFrame(*this);
  }
}

bool Transform::turnForFrame() {
  if (spin_ != SpinMode::EachFrame) {
    inTurnList_ = false;
    return false;
  }
  const std::uint64_t frame = frameNow();
  if (frame == spinFrom_) return true;
  settleSpin();
  markTurned();
  changed(kChangedRotation);
  return true;
}

void Transform::changed(unsigned what) {
  if (observedInSubtree_ == 0) return;
  if (what == kChangedRotation && !ownTurnsObserved_ && observed_ && observedInSubtree_ == 1) return;
  owner_->engine().transformChanged(*this, what);
}

}  // namespace velmora
