#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/objects/Component.h"
#include "platform/engine/objects/Resources.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace velmora {

// An image of the canvas UI, partly filled (a progress ring or bar).
class UiImage : public Component {
 public:
  std::shared_ptr<const Texture> sprite;
  Color color{1, 1, 1, 1};

  float fillAmount() const { return fillAmount_; }
  // Kept within 0 to 1; a value that is not a number leaves the fill as it was.
  void setFillAmount(float amount) {
    if (!std::isnan(amount)) fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
  }

 private:
  float fillAmount_ = 1;
};

}  // namespace velmora
