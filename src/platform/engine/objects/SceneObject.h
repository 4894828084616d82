#pragma once

#include "platform/engine/base/Ref.h"
#include "platform/engine/objects/BlockPool.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Transform.h"
#include "platform/engine/schedule/MethodTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace velmora {

class Engine;

// dynamic_cast<T*>(c) for a component, known by the component's class: the answer is the
// same for every component of one class, and dynamic_cast walks the class tree comparing
// type names (a scene's load asks every object for a kind of component, thousands of
// casts that miss). A small table for T keeps the answer for each class that was asked;
// a class that finds its slot taken is cast again. Like the block pool, used from the
// thread that runs the game.
template <class T>
T* componentAs(Component* c) {
  if constexpr (std::is_base_of_v<Component, T> && requires { static_cast<T*>(c); }) {
    struct Known {
      const std::type_info* type = nullptr;
      bool is = false;
    };
    // Room for the classes of a scene, spread by a multiplicative hash of where their
    // type information lies.
    constexpr unsigned kSlotBits = 6;
    static std::array<Known, std::size_t{1} << kSlotBits> known{};
    const std::type_info& type = typeid(*c);
    Known& slot = known[(reinterpret_cast<std::uintptr_t>(&type) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
    if (slot.type != &type) slot = {&type, dynamic_cast<T*>(c) != nullptr};
    return slot.is ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

// A named thing in a scene: a transform, a tag, a layer, an active flag and components.
// Created through Engine::createObject; owned by the engine; destroyed at the end of the
// frame in which Engine::destroy was asked for.
class SceneObject : public Trackable {
 public:
  SceneObject(Engine& engine, std::string name, int instanceId);
  ~SceneObject();
  // A scene's objects come and go by the thousand with each load (see BlockPool).
  VELMORA_POOLED_ALLOCATION

  Engine& engine() const { return *engine_; }
  int instanceId() const { return instanceId_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string_view tag) { tag_ = tag; }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Adds a component; it awakes at once on an active object (or, while a scene or a
  // template is being built, when the build is complete).
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = componentAs<T>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = componentAs<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects are skipped unless asked for.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->sceneObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = componentAs<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    for (Transform* c : transform_.children()) c->sceneObject().getComponentsInChildren<T>(out, includeInactive);
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the named method on every component of this object that has it, in order.
  // Returns how many received it.
  int sendMessage(std::string_view method, const MethodArg& arg = {});

  bool markedForDestroy() const { return markedForDestroy_; }
  bool keptAcrossLoads() const { return keptAcrossLoads_; }

 private:
  friend class Engine;
  friend class Transform;

  static constexpr size_t kComponentsAtFirst = 4;

  void attach(std::unique_ptr<Component> c);
  void parentChanged();
  void setActiveInHierarchy(bool active);

  // The flags come before the names: whoever goes through the track's objects every
  // frame (the autoplay bot, the coin sets) asks whether each is active, and the answer
  // then sits in the object's first line of memory.
  Engine* engine_;
  int layer_ = 0;
  int instanceId_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool markedForDestroy_ = false;
  bool collected_ = false;  // taken into the current destroy flush
  bool keptAcrossLoads_ = false;
  std::string name_;
  std::string tag_ = "Untagged";
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace velmora
