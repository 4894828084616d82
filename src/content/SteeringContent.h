#pragma once

namespace velmora {
class App;
}

// The set-ups of the two older steering components: "CircleLoop", a runner circling a
// track's centre in three lanes under the turning loop, and "RopeSwing", a rider hanging
// from a rope and pushed sideways.
void registerSteeringContent(velmora::App& app);
