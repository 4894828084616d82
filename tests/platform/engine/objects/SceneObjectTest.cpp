#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

class Hooks : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  int value = 0;  // a scene value, set by a builder before awake
  int valueAtAwake = -1;
  void awake() override {
    valueAtAwake = value;
    add("awake");
  }
  void onEnable() override { add("enable"); }
  void start() override { add("start"); }
  void onDisable() override { add("disable"); }
  void onDestroy() override { add("destroy"); }

 private:
  void add(const char* s) {
    if (log) log->push_back(std::string(name()) + ":" + s);
  }
};

TEST(SceneObject, WeakReferencesBecomeNullWhenTheObjectIsDestroyedAtFrameEnd) {
  Engine e;
  SceneObject& o = e.createObject("o");
  auto& h = o.addComponent<Hooks>();
  Ref<SceneObject> obj = o;
  Ref<Hooks> comp = h;
  Ref<Transform> tr = o.transform();
  Ref<Hooks> copy = comp;
  e.destroy(o);
  EXPECT_TRUE(obj);  // still there until the frame ends
  e.step();
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
  EXPECT_FALSE(tr);
  EXPECT_FALSE(copy);
  EXPECT_EQ(e.objectCount(), 0u);
}

TEST(SceneObject, DestroyingAParentTakesItsChildrenWithCallbacks) {
  std::vector<std::string> log;  // outlives the engine, whose shutdown still reports
  Engine e;
  SceneObject& p = e.createObject("p");
  SceneObject& c = e.createObject("c", &p.transform());
  p.addComponent<Hooks>().log = &log;
  c.addComponent<Hooks>().log = &log;
  Ref<SceneObject> child = c;
  e.step();
  log.clear();
  e.destroy(p);
  e.step();
  EXPECT_FALSE(child);
  EXPECT_EQ(log, (std::vector<std::string>{"p:disable", "p:destroy", "c:disable", "c:destroy"}));
}

TEST(SceneObject, DeactivationPropagatesAndAwakeWaitsForFirstActivation) {
  std::vector<std::string> log;  // outlives the engine, whose shutdown still reports
  Engine e;
  SceneObject& p = e.createObject("p");
  SceneObject& c = e.createObject("c", &p.transform());
  p.setActive(false);
  EXPECT_FALSE(c.activeInHierarchy());
  EXPECT_TRUE(c.activeSelf());
  auto& h = c.addComponent<Hooks>();
  h.log = &log;
  EXPECT_TRUE(log.empty());  // no awake on an inactive object
  p.setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c:awake", "c:enable"}));
  c.setActive(false);
  p.setActive(false);
  p.setActive(true);
  EXPECT_FALSE(c.activeInHierarchy());
  EXPECT_EQ(log.back(), "c:disable");
}

TEST(SceneObject, FindSeesActiveObjectsOnlyByNameAndTag) {
  Engine e;
  SceneObject& a = e.createObject("Coin");
  a.setTag("Coin");
  SceneObject& b = e.createObject("Coin");
  b.setTag("Coin");
  EXPECT_EQ(e.find("Coin"), &a);
  a.setActive(false);
  EXPECT_EQ(e.find("Coin"), &b);
  EXPECT_EQ(e.findAllWithTag("Coin").size(), 1u);
  EXPECT_EQ(e.findIncludingInactive("Coin"), &a);
  EXPECT_EQ(e.find("nothing"), nullptr);
  EXPECT_NE(a.instanceId(), b.instanceId());
}

TEST(SceneObject, BuildScopeAwakesAfterSceneValuesAreSet) {
  Engine e;
  Hooks* h = nullptr;
  {
    Engine::BuildScope scope(e);
    h = &e.createObject("x").addComponent<Hooks>();
    h->value = 42;
  }
  EXPECT_EQ(h->valueAtAwake, 42);
}

TEST(SceneObject, GetComponentsInChildrenSkipsInactiveUnlessAsked) {
  Engine e;
  SceneObject& root = e.createObject("root");
  SceneObject& a = e.createObject("a", &root.transform());
  SceneObject& b = e.createObject("b", &root.transform());
  a.addComponent<Hooks>();
  b.addComponent<Hooks>();
  b.setActive(false);
  std::vector<Hooks*> found;
  root.getComponentsInChildren(found);
  EXPECT_EQ(found.size(), 1u);
  found.clear();
  root.getComponentsInChildren(found, true);
  EXPECT_EQ(found.size(), 2u);
  EXPECT_EQ(root.transform().find("b"), &b.transform());
}

TEST(SceneObject, DestroyingOneComponentKeepsTheObject) {
  Engine e;
  SceneObject& o = e.createObject("o");
  Ref<Hooks> h = o.addComponent<Hooks>();
  e.destroy(*h);
  e.step();
  EXPECT_FALSE(h);
  EXPECT_EQ(o.components().size(), 0u);
  EXPECT_EQ(e.objectCount(), 1u);
}

// Kinds of component for the lookups by type: a line of descent, a class whose component
// part is not at its start, an interface beside the component, and a crowd of classes
// enough to share the slots of a type's table of answers.
class Shape : public Component {};
class Round : public Shape {};
class Ball final : public Round {};
struct Payload {
  virtual ~Payload() = default;
  double weight = 2;
};
class Loaded : public Payload, public Shape {};  // its Shape lies past the Payload
struct Hearing {
  virtual ~Hearing() = default;
  virtual int heard() const = 0;
};
class Ear : public Component, public Hearing {
 public:
  int heard() const override { return 7; }
};
template <int N>
class Crowd : public Component {};

template <int... N>
void addCrowd(SceneObject& o, std::integer_sequence<int, N...>) {
  (o.addComponent<Crowd<N>>(), ...);
}

template <class T>
void expectFoundAsCast(const SceneObject& o, const char* type) {
  T* cast = nullptr;
  std::vector<T*> casts;
  for (const auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get())) {
      if (!cast) cast = t;
      casts.push_back(t);
    }
  EXPECT_EQ(o.getComponent<T>(), cast) << type << " on " << o.name();
  EXPECT_EQ(o.getComponents<T>(), casts) << type << " on " << o.name();
}

// Whatever has been asked before, a lookup by type finds what dynamic_cast finds, at the
// address it gives, on objects with the same classes in other orders and with none.
TEST(SceneObject, LookupsByTypeFindWhatACastFinds) {
  Engine e;
  SceneObject& crowd = e.createObject("crowd");
  addCrowd(crowd, std::make_integer_sequence<int, 48>{});
  crowd.addComponent<Ball>();
  SceneObject& mixed = e.createObject("mixed");
  mixed.addComponent<Loaded>();
  mixed.addComponent<Ear>();
  mixed.addComponent<Round>();
  mixed.addComponent<Ball>();
  SceneObject& backwards = e.createObject("backwards");
  backwards.addComponent<Ball>();
  backwards.addComponent<Round>();
  backwards.addComponent<Ear>();
  backwards.addComponent<Loaded>();
  SceneObject& bare = e.createObject("bare");
  bare.addComponent<Crowd<3>>();
  for (int round = 0; round < 2; ++round)  // the second round finds every answer kept
    for (const SceneObject* o : {&crowd, &mixed, &backwards, &bare}) {
      expectFoundAsCast<Component>(*o, "Component");
      expectFoundAsCast<Shape>(*o, "Shape");
      expectFoundAsCast<Round>(*o, "Round");
      expectFoundAsCast<Ball>(*o, "Ball");
      expectFoundAsCast<Loaded>(*o, "Loaded");
      expectFoundAsCast<Payload>(*o, "Payload");
      expectFoundAsCast<Hearing>(*o, "Hearing");
      expectFoundAsCast<Crowd<3>>(*o, "Crowd<3>");
      expectFoundAsCast<Crowd<40>>(*o, "Crowd<40>");
    }
  ASSERT_NE(mixed.getComponent<Loaded>(), nullptr);
  EXPECT_EQ(mixed.getComponent<Loaded>()->weight, 2);
  ASSERT_NE(backwards.getComponent<Hearing>(), nullptr);
  EXPECT_EQ(backwards.getComponent<Hearing>()->heard(), 7);
}

}  // namespace
}  // namespace velmora
