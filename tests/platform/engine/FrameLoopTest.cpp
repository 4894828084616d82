#include "platform/engine/Engine.h"
#include "platform/engine/present/Gui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Records every hook it receives into a shared journal.
class Recorder : public Component {
 public:
  Recorder(std::vector<std::string>& journal, std::string id) : journal_(journal), id_(std::move(id)) {}
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onGUI() override { note("onGUI"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }
  void ping() { note("ping"); }
  VELMORA_CALLABLE_METHODS()

 private:
  void note(const char* what) { journal_.push_back(id_ + ":" + what); }
  std::vector<std::string>& journal_;
  std::string id_;
};

const MethodTable& Recorder::callableMethods() {
  static const MethodTable table{"Recorder", {method("ping", &Recorder::ping)}};
  return table;
}

TEST(FrameLoop, HooksRunInFrameOrder) {
  std::vector<std::string> j;  // outlives the engine, whose shutdown still reports
  Engine e;
  auto& r = e.createObject("a").addComponent<Recorder>(j, "a");
  EXPECT_EQ(j, (std::vector<std::string>{"a:awake", "a:onEnable"}));
  j.clear();
  // First frame at 1/60 s: no fixed step is due yet (0.02 s); start precedes update.
  e.step();
  EXPECT_EQ(j, (std::vector<std::string>{"a:start", "a:update", "a:lateUpdate", "a:onGUI", "a:onGUI"}));
  j.clear();
  r.invoke("ping", 0);
  // Second frame: t = 0.0333, one fixed step is due; the delayed call fires after update.
  e.step();
  EXPECT_EQ(j, (std::vector<std::string>{"a:fixedUpdate", "a:update", "a:ping", "a:lateUpdate", "a:onGUI", "a:onGUI"}));
}

TEST(FrameLoop, ExecutionOrderIsCreationOrderAndNewObjectsStartNextFrame) {
  std::vector<std::string> j;  // outlives the engine, whose shutdown still reports
  Engine e;
  e.createObject("a").addComponent<Recorder>(j, "a");
  e.createObject("b").addComponent<Recorder>(j, "b");
  e.step();
  j.clear();

  class Spawner : public Component {
   public:
    Spawner(std::vector<std::string>& j) : j_(j) {}
    void update() override {
      if (done_) return;
      done_ = true;
      engine().createObject("c").addComponent<Recorder>(j_, "c");
    }
    std::vector<std::string>& j_;
    bool done_ = false;
  };
  e.createObject("spawner").addComponent<Spawner>(j);
  e.step();  // spawner starts and spawns c; c awakes now and starts next frame
  e.step();
  std::vector<std::string> updates;
  for (auto& s : j)
    if (s.ends_with(":update") || s.ends_with(":start")) updates.push_back(s);
  EXPECT_EQ(updates, (std::vector<std::string>{"a:update", "b:update", "c:start", "a:update", "b:update", "c:update"}));
}

TEST(FrameLoop, FixedStepsFollowScaledTimeAndStopWhilePaused) {
  int fixed = 0;
  Engine e;
  class Counter : public Component {
   public:
    explicit Counter(int& n) : n_(n) {}
    void fixedUpdate() override { ++n_; }
    int& n_;
  };
  e.createObject("c").addComponent<Counter>(fixed);
  e.runFor(1.0);
  EXPECT_EQ(fixed, 50);
  EXPECT_NEAR(e.time().time(), 1.0, 1e-9);
  e.time().setTimeScale(0);
  const double real = e.time().realtimeSinceStartup();
  e.runFrames(120);
  EXPECT_EQ(fixed, 50);
  EXPECT_NEAR(e.time().time(), 1.0, 1e-9);
  EXPECT_NEAR(e.time().realtimeSinceStartup(), real + 2.0, 1e-6);
  EXPECT_FLOAT_EQ(e.time().deltaTime(), 0.0f);
  e.time().setTimeScale(2);
  e.runFrames(60);  // one real second at double speed
  EXPECT_EQ(fixed, 150);
}

TEST(FrameLoop, DisabledComponentGetsNoFrameHooksButKeepsDelayedCalls) {
  std::vector<std::string> j;  // outlives the engine, whose shutdown still reports
  Engine e;
  auto& r = e.createObject("a").addComponent<Recorder>(j, "a");
  e.step();
  r.setEnabled(false);
  r.invoke("ping", 0);
  j.clear();
  e.step();
  EXPECT_EQ(j, (std::vector<std::string>{"a:ping"}));
  r.setEnabled(true);
  j.clear();
  e.step();
  EXPECT_EQ(j.front(), "a:update");
}

// A component whose update waits on a flag: the pass leaves it alone while the flag is
// down, reads the flag at the component's own turn (raised by one that updates after it,
// it updates from the next frame), and the other hooks run regardless.
TEST(FrameLoop, AnUpdateGateShutSkipsOnlyTheUpdate) {
  struct Gated : Recorder {
    using Recorder::Recorder;
    const bool* updateGate() const override { return &gate; }
    bool gate = false;
  };
  struct Opener : Component {
    explicit Opener(Gated& g) : gated(g) {}
    void update() override { gated.gate = open; }
    Gated& gated;
    bool open = false;
  };
  std::vector<std::string> j;  // outlives the engine, whose shutdown still reports
  Engine e;
  auto& a = e.createObject("a").addComponent<Recorder>(j, "a");
  SceneObject& gatedObject = e.createObject("g");
  auto& g = gatedObject.addComponent<Gated>(j, "g");
  auto& b = e.createObject("b").addComponent<Recorder>(j, "b");
  j.clear();
  e.step();
  EXPECT_EQ(j, (std::vector<std::string>{"a:start", "g:start", "b:start", "a:update", "b:update", "a:lateUpdate",
                                         "g:lateUpdate", "b:lateUpdate", "a:onGUI", "g:onGUI", "b:onGUI", "a:onGUI",
                                         "g:onGUI", "b:onGUI"}));
  // Opened, it updates in its place between the two others.
  g.gate = true;
  j.clear();
  e.step();
  ASSERT_GE(j.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(j.begin(), j.begin() + 4),
            (std::vector<std::string>{"a:fixedUpdate", "g:fixedUpdate", "b:fixedUpdate", "a:update"}));
  EXPECT_EQ(j[4], "g:update");
  EXPECT_EQ(j[5], "b:update");
  // Shut again; then raised by a component that updates after it.
  g.gate = false;
  auto& opener = e.createObject("opener").addComponent<Opener>(g);
  e.step();
  a.setEnabled(false);
  b.setEnabled(false);
  j.clear();
  e.step();
  EXPECT_TRUE(std::find(j.begin(), j.end(), "g:update") == j.end());
  opener.open = true;
  j.clear();
  e.step();
  EXPECT_TRUE(std::find(j.begin(), j.end(), "g:update") == j.end()) << "the opener runs after it";
  j.clear();
  e.step();
  EXPECT_TRUE(std::find(j.begin(), j.end(), "g:update") != j.end());
  // Switched off, it leaves the pass whatever the gate says.
  gatedObject.setActive(false);
  j.clear();
  e.step();
  EXPECT_TRUE(std::find(j.begin(), j.end(), "g:update") == j.end());
}

// A component with an update test: the pass asks the test at the component's own turn
// (what one updating before it changed counts that frame), passes by the update alone when
// the test fails, and calls it in its place when it passes.
TEST(FrameLoop, AnUpdateTestAskedAtItsTurnGatesOnlyTheUpdate) {
  struct Level {
    float now = 0;
    float mark = 10;
  };
  struct Tested : Recorder {
    Tested(std::vector<std::string>& j, std::string id, const Level& l) : Recorder(j, std::move(id)), level(l) {}
    UpdateTest updateTest() const override {
      return {[](const void* d) {
                const auto& l = *static_cast<const Level*>(d);
                return l.now > l.mark;
              },
              &level};
    }
    const Level& level;
  };
  struct Raiser : Component {
    explicit Raiser(Level& l) : level(l) {}
    void update() override { level.now += rise; }
    Level& level;
    float rise = 0;
  };
  std::vector<std::string> j;  // outlives the engine, whose shutdown still reports
  Level level;
  Engine e;
  auto& raiser = e.createObject("raiser").addComponent<Raiser>(level);
  e.createObject("a").addComponent<Recorder>(j, "a");
  e.createObject("t").addComponent<Tested>(j, "t", level);
  e.createObject("b").addComponent<Recorder>(j, "b");
  e.step();
  struct Case {
    const char* what;
    float now, rise;
    std::vector<std::string> updated;
  };
  const Case cases[] = {
      {"below the mark", 0, 0, {"a:update", "b:update"}},
      {"at the mark", 10, 0, {"a:update", "b:update"}},
      {"above the mark", 11, 0, {"a:update", "t:update", "b:update"}},
      {"raised above it by one updating first", 9, 2, {"a:update", "t:update", "b:update"}},
      {"lowered below it by one updating first", 11, -2, {"a:update", "b:update"}},
  };
  for (const Case& k : cases) {
    level.now = k.now;
    raiser.rise = k.rise;
    j.clear();
    e.step();
    std::vector<std::string> updates;
    std::copy_if(j.begin(), j.end(), std::back_inserter(updates),
                 [](const std::string& s) { return s.ends_with(":update"); });
    EXPECT_EQ(updates, k.updated) << k.what;
    EXPECT_NE(std::find(j.begin(), j.end(), "t:lateUpdate"), j.end()) << k.what;
  }
}

// Neighbours in the pass that wait on one gate are passed by together while it is shut;
// open, each updates in its own place, also when the gate opens partway through the pass,
// and the runs of neighbours stay right as components between or among them leave.
TEST(FrameLoop, NeighboursOnOneGateUpdateInTheirPlaces) {
  struct Gated : Component {
    Gated(std::vector<std::string>& j, std::string id, const bool* g) : journal(j), name(std::move(id)), gate(g) {}
    void update() override {
      journal.push_back(name);
      if (opens) *opens = true;
    }
    const bool* updateGate() const override { return gate; }
    std::vector<std::string>& journal;
    std::string name;
    const bool* gate;
    bool* opens = nullptr;  // a gate this one raises in its update
  };
  bool first = false, second = false;
  std::vector<std::string> j;
  Engine e;
  auto add = [&](const char* name, const bool* gate) -> Gated& {
    return e.createObject(name).addComponent<Gated>(j, name, gate);
  };
  add("a1", &first);
  Gated& a2 = add("a2", &first);
  Gated& a3 = add("a3", &first);
  Gated& b = add("b", &second);
  Gated& c = add("c", nullptr);
  Gated& opener = add("opener", nullptr);
  add("d1", &first);
  add("d2", &first);
  e.step();
  auto updates = [&] {
    j.clear();
    e.step();
    return j;
  };
  using Names = std::vector<std::string>;
  struct Case {
    const char* what;
    bool first, second;
    Names updated;
  };
  const Case cases[] = {
      {"both shut", false, false, {"c", "opener"}},
      {"the first open", true, false, {"a1", "a2", "a3", "c", "opener", "d1", "d2"}},
      {"the second open", false, true, {"b", "c", "opener"}},
      {"both open", true, true, {"a1", "a2", "a3", "b", "c", "opener", "d1", "d2"}},
  };
  for (const Case& k : cases) {
    first = k.first;
    second = k.second;
    EXPECT_EQ(updates(), k.updated) << k.what;
  }
  // Raised partway: the run after the opener updates this frame, the one before it next.
  first = second = false;
  opener.opens = &first;
  EXPECT_EQ(updates(), (Names{"c", "opener", "d1", "d2"}));
  EXPECT_EQ(updates(), (Names{"a1", "a2", "a3", "c", "opener", "d1", "d2"}));
  opener.opens = nullptr;
  // Members of a run leave, one switched off, one destroyed: the run left is passed by
  // without passing by the next component, which waits on another gate.
  first = false;
  second = true;
  a2.sceneObject().setActive(false);
  e.step();
  EXPECT_EQ(updates(), (Names{"b", "c", "opener"}));
  e.destroy(a3.sceneObject());
  e.step();
  EXPECT_EQ(updates(), (Names{"b", "c", "opener"}));
  // The components between two runs on one gate gone, the two are passed by or updated
  // as one.
  e.destroy(b.sceneObject());
  e.destroy(c.sceneObject());
  e.destroy(opener.sceneObject());
  e.step();
  EXPECT_EQ(updates(), Names{});
  first = true;
  EXPECT_EQ(updates(), (Names{"a1", "d1", "d2"}));
  // Back on, it takes its place in the run again.
  a2.sceneObject().setActive(true);
  e.step();
  EXPECT_EQ(updates(), (Names{"a1", "a2", "d1", "d2"}));
  first = false;
  EXPECT_EQ(updates(), Names{});
}

TEST(FrameLoop, GuiRunsALayoutAndADrawingPass) {
  std::vector<GuiPass> passes;
  Engine e;
  class GuiUser : public Component {
   public:
    explicit GuiUser(std::vector<GuiPass>& p) : p_(p) {}
    void onGUI() override { p_.push_back(engine().gui().pass()); }
    std::vector<GuiPass>& p_;
  };
  e.createObject("g").addComponent<GuiUser>(passes);
  e.step();
  EXPECT_EQ(passes, (std::vector<GuiPass>{GuiPass::Layout, GuiPass::Repaint}));
}

}  // namespace
}  // namespace velmora
