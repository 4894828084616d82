/*
 * Tests the event dispatcher against a live App. A test registers scene objects with it under an
 * event name and the name of a method, dispatches an event, then reads what the receiving
 * components counted and what warnings the engine's trace recorded. The method is found by its
 * name through the table that Receiver publishes, so the string passed at registration has to
 * match that table for a call to arrive. The fixture owns the App and the dispatcher lives on an
 * object inside it. Tests that load a scene step the engine before they look at the result.
 */
#include "core/EventManager.h"
#include "platform/app/App.h"

#include <gtest/gtest.h>

namespace {

using velmora::App;
using velmora::SceneObject;

// A listener that counts the events it receives by name.
class Receiver : public velmora::Component {
 public:
  int received = 0;
  // Copied out of the event as a string, so it can still be read after the event is gone.
  std::string lastType;
  void onTest(CustomEvent* e) {
    ++received;
    lastType = e->type;
  }
  VELMORA_CALLABLE_METHODS()
};

// Pairs the string "onTest" with the member function. The dispatcher is handed nothing but that
// string, so renaming the entry here would leave the registrations below without a target.
const velmora::MethodTable& Receiver::callableMethods() {
  static const velmora::MethodTable t{"Receiver", {velmora::method("onTest", &Receiver::onTest)}};
  return t;
}

struct EventManagerTest : ::testing::Test {
  // Declared first because the dispatcher and the listeners are created inside this App's engine;
  // the pointer below is valid while their objects live there.
  App app;
  EventManager* manager = nullptr;
  void SetUp() override {
    // Needed before anything logs: warnings() reads the events back from memory, and the counts
    // would come out wrong if earlier ones had not been kept.
    app.engine().trace().keepInMemory(true);
    // Both scenes create one object each, enough for a load to have something to build while it
    // clears the objects of the scene before.
    app.engine().scenes().registerScene("A", [](velmora::Engine& e) { e.createObject("inA"); });
    app.engine().scenes().registerScene("B", [](velmora::Engine& e) { e.createObject("inB"); });
    manager = &app.engine().createObject("events").addComponent<EventManager>();
  }
  Receiver& listener(const char* name) { return app.engine().createObject(name).addComponent<Receiver>(); }
  // Counts the trace's log entries of level "warn" whose text contains the given words anywhere.
  // It sees the whole test so far, so an expected 1 also means that no earlier step logged the
  // same message.
  size_t warnings(std::string_view text) {
    size_t n = 0;
    for (const auto& e : app.engine().trace().eventsOf("log"))
      if (e["level"] == "warn" && e["text"].get<std::string>().find(text) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(EventManagerTest, DispatchReachesEveryActiveListenerInOrder) {
  auto& a = listener("a");
  auto& b = listener("b");
  ASSERT_TRUE(manager->addEventListener(CustomEvents::event01, &a.sceneObject(), "onTest"));
  ASSERT_TRUE(manager->addEventListener(CustomEvents::event01, &b.sceneObject(), "onTest"));
  CustomEvents evt(CustomEvents::event01);
  // False comes back although both listeners are reached, so the return value must not be read as
  // "somebody heard it".
  EXPECT_FALSE(manager->dispatchEvent(evt));
  EXPECT_EQ(a.received, 1);
  EXPECT_EQ(b.received, 1);
  // An event built from event01 carries the type "testevent", and the listener sees it unchanged.
  EXPECT_EQ(a.lastType, "testevent");
}

TEST_F(EventManagerTest, RegisteringTheSameObjectTwiceIsRefusedWithTheDuplicateWarning) {
  auto& a = listener("a");
  EXPECT_TRUE(manager->addEventListener("jump", &a.sceneObject(), "onTest"));
  // The method differs from the first registration, yet the call is refused: an object may stand
  // once in an event's list, whichever method it names.
  EXPECT_FALSE(manager->addEventListener("jump", &a.sceneObject(), "otherMethod"));
  EXPECT_EQ(warnings("Event Manager: Listener: a is already in list for event: jump"), 1u);
  EXPECT_EQ(manager->_listeners["jump"].size(), 1u);
}

TEST_F(EventManagerTest, MissingNameOrListenerIsRefused) {
  auto& a = listener("a");
  EXPECT_FALSE(manager->addEventListener("", &a.sceneObject(), "onTest"));
  EXPECT_FALSE(manager->addEventListener("jump", nullptr, "onTest"));
  EXPECT_FALSE(manager->recordListener("jump", nullptr, "onTest"));  // called directly, too
  // Three refusals make three warnings: an empty name, a null listener, and a null listener handed
  // straight to recordListener. The check therefore has to hold in recordListener too and must not
  // log twice on the way through addEventListener.
  EXPECT_EQ(warnings("AddListener failed due to no listener or event name specified."), 3u);
}

TEST_F(EventManagerTest, InactiveListenerIsSkippedButStaysRegistered) {
  auto& a = listener("a");
  manager->addEventListener("jump", &a.sceneObject(), "onTest");
  // Switched off after registering, so the dispatch meets an entry that exists but whose object is
  // inactive.
  a.sceneObject().setActive(false);
  CustomEvent evt("jump");
  manager->dispatchEvent(evt);
  EXPECT_EQ(a.received, 0);
  // Skipping is not removing: the entry is still there, ready for when the object is active again.
  EXPECT_TRUE(manager->checkForListener("jump", &a.sceneObject()));
}

TEST_F(EventManagerTest, CheckForListenerCreatesTheEventTypeAndUnknownEventsWarn) {
  auto& a = listener("a");
  EXPECT_FALSE(manager->checkForEvent("land"));
  // Asking has a side effect. The answer is false, but "land" now exists with an empty list, which
  // is why the next line finds the event that was unknown a moment ago.
  EXPECT_FALSE(manager->checkForListener("land", &a.sceneObject()));
  EXPECT_TRUE(manager->checkForEvent("land"));
  CustomEvent evt("nobody");
  manager->dispatchEvent(evt);
  EXPECT_EQ(warnings("Event Manager: Event \"nobody\" triggered has no listeners!"), 1u);
  // The first deletion removes the entry made by the question above and the second finds nothing,
  // so the result tells whether there was something to delete.
  EXPECT_TRUE(manager->deleteEvent("land"));
  EXPECT_FALSE(manager->deleteEvent("land"));
}

TEST_F(EventManagerTest, RemoveOneAndRemoveAll) {
  auto& a = listener("a");
  manager->addEventListener("jump", &a.sceneObject(), "onTest");
  manager->addEventListener("land", &a.sceneObject(), "onTest");
  // An event never registered and a listener already taken off both give false; true is kept for a
  // removal that happened.
  EXPECT_FALSE(manager->removeEventListener("fly", &a.sceneObject()));
  EXPECT_TRUE(manager->removeEventListener("jump", &a.sceneObject()));
  EXPECT_FALSE(manager->removeEventListener("jump", &a.sceneObject()));
  // "jump" has already lost this listener, so the sweep has to cope with a list that lacks it and
  // still empty "land".
  manager->removeAllEventListeners(&a.sceneObject());
  EXPECT_TRUE(manager->_listeners["land"].empty());
}

TEST_F(EventManagerTest, SceneLoadSweepsDestroyedListenersAndKeepsSurvivors) {
  auto& gone = listener("gone");
  auto& kept = listener("kept");
  // This object is exempt from the scene change while "gone" is not, so the load leaves one live
  // and one dead registration in the same list.
  app.engine().dontDestroyOnLoad(kept.sceneObject());
  manager->addEventListener("jump", &gone.sceneObject(), "onTest");
  manager->addEventListener("jump", &kept.sceneObject(), "onTest");
  app.engine().scenes().loadScene("A");
  // The checks wait for this step, by which the old scene's objects are gone and the list has been
  // swept.
  app.engine().step();
  ASSERT_EQ(manager->_listeners["jump"].size(), 1u);
  EXPECT_EQ(manager->_listeners["jump"][0].listener.get(), &kept.sceneObject());
}

TEST_F(EventManagerTest, ASecondSingleDispatcherIsDestroyedAndTheFirstKeepsItsRegistrations) {
  auto& a = listener("a");
  app.engine().dontDestroyOnLoad(a.sceneObject());
  manager->addEventListener("jump", &a.sceneObject(), "onTest");
  app.engine().scenes().loadScene("A");
  app.engine().step();
  // A Ref reads as null once its object is destroyed, so the test can ask about the object
  // afterwards without touching freed memory.
  velmora::Ref<SceneObject> second = app.engine().createObject("events2");
  second->addComponent<EventManager>();
  app.engine().step();
  EXPECT_FALSE(second);
  // The warning names the object of the newcomer, "events2", not the one that stays.
  EXPECT_EQ(warnings("Only a single instance of events2 should exists!"), 1u);
  EXPECT_EQ(EventManager::instance.get(), manager);
  EXPECT_EQ(manager->_listeners["jump"].size(), 1u);
}

}  // namespace
