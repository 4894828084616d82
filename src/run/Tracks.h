#pragma once

#include "platform/engine/base/Ref.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/Transform.h"

#include <array>
#include <vector>

// The themes of one track segment: the five looks of its landscape, each holding its own
// scenery, pickups, obstacles and trigger volumes as children of the segment, so that
// they move with it. At most one is active at a time.
struct Tracks {
  static constexpr int kThemeCount = 5;

  std::array<velmora::Ref<velmora::SceneObject>, kThemeCount> themes{};
  // Kept with the record; the run places nothing on them.
  std::vector<velmora::Ref<velmora::Transform>> boosterPlaces;
  std::vector<velmora::Ref<velmora::Transform>> keyPlaces;
};
