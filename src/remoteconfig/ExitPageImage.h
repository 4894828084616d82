#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/schedule/Routine.h"

#include <string>

// The promotion on an exit pop-up: shows the image the configuration document names for
// it and opens its store link when tapped. Without a document the pop-up keeps the image
// its scene gave it.
class ExitPageImage : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  // The part of the loaded image the pop-up shows, from its bottom left.
  static constexpr int kShownWidth = 300;
  static constexpr int kShownHeight = 160;

  static velmora::Ref<ExitPageImage> obj;
  static std::string linkToTryMe;
  static std::string linkToTryMeImageLink;

  void init();
  void AfterClick();

  void awake() override;
  void start() override;
  void onTap() override;

 private:
  velmora::Routine loadImage(std::string address);
};
