/*
 * Drives a timed progress fill from the real-time clock, so the time scale has no say in its
 * length. Enabling restarts it from zero, and each update sets the fill from the elapsed share
 * until the time is up.
 */
#include "menus/ImageFillControllernew.h"

#include "monetisation/GoogleAdMobController_Single.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/UiImage.h"

void ImageFillControllernew::awake() { engine().dontDestroyOnLoad(sceneObject()); }

void ImageFillControllernew::onEnable() {
  initialFillValue = 0;
  if (fillImage) fillImage->setFillAmount(0);
  isFilling = true;
  fillStartTime = engine().time().realtimeSinceStartup();
}

void ImageFillControllernew::update() {
  // The splash runs whatever the game's pause state was left at.
  engine().time().setTimeScale(1);
  if (!isFilling) return;
  const double elapsed = engine().time().realtimeSinceStartup() - fillStartTime;
  // Also keeps the division below from meeting a zero fillingTime. With 2 s to fill, 0.5 s elapsed
  // gives t = 0.25.
  if (elapsed < fillingTime) {
    const float t = static_cast<float>(elapsed / fillingTime);
    if (fillImage) fillImage->setFillAmount(velmora::math::lerp(initialFillValue, targetFillValue, t));
    return;
  }
  // A frame that overshoots still lands exactly on the target.
  if (fillImage) fillImage->setFillAmount(targetFillValue);
  isFilling = false;
  sceneObject().setActive(false);
  if (GoogleAdMobController_Single::instance) GoogleAdMobController_Single::instance->ShowAppOpenAd();
  engine().log().info("SHOW OPEN");
}
