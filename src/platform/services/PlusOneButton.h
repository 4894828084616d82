#pragma once

#include "platform/engine/objects/Component.h"

namespace velmora {

// The game services' plus-one button overlay. Scenes place it on a scene object; game code
// finds it there and hides it on the screens that must not show it. Its buttons exist
// only once created.
//
// Trace: `games` {"call": "plusOne.create" | "plusOne.show" | "plusOne.hide", "id": <the
// object's name>, "value": "", "detail": ""}.
class PlusOneButton : public Component {
 public:
  void createButtons();
  void show();
  void hide();

  bool buttonsCreated() const { return created_; }
  bool visible() const { return created_ && visible_; }

 private:
  void traceCall(const char* call);

  bool created_ = false;
  bool visible_ = false;
};

}  // namespace velmora
