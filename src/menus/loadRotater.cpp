#include "menus/loadRotater.h"

#include "platform/engine/Engine.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/present/TextMesh.h"
#include "platform/engine/present/TweenService.h"

namespace {
// "Loading..." is the longest caption; one more dot starts again from one.
constexpr size_t kLongestCaption = 10;
}  // namespace

const velmora::MethodTable& loadRotater::callableMethods() {
  static const velmora::MethodTable t{"loadRotater",
                                      {velmora::method("loadingprogress", &loadRotater::loadingprogress)}};
  return t;
}

void loadRotater::awake() {
  if (loadingTxt) {
    loadingTxt->setText(kCaption);
    invokeRepeating("loadingprogress", 1, 0.5f);
  }
  if (bg) engine().tweens().fadeFrom(bg.get(), {{"a", 0}, {"time", 2}, {"delay", 1}});
}

// Three degrees a frame, not per second: the spin was tuned by eye at the game's frame rate.
void loadRotater::update() { transform().rotate(velmora::Vec3{0, 0, -3}); }

void loadRotater::loadingprogress() {
  if (!loadingTxt) return;
  loadingTxt->appendText(".");
  if (loadingTxt->text().size() > kLongestCaption) loadingTxt->setText(kCaption);
}
