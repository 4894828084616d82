#pragma once

namespace velmora {
class App;
}

// The game scene as the frame benchmarks play it: "Game" loaded and run past its opening
// view and the pieces' first waits, with a runner that is invulnerable to the common
// obstacles, so the frames measured are those of a run.
namespace runninggame {

void load(velmora::App& app);
// One frame of the run, keeping the runner invulnerable.
void step(velmora::App& app);
// The runner's speed: it goes up by one with every segment placed ahead.
float runnerSpeed();
// The runner fell off the track (or hit what it cannot pass): the run has stopped.
bool runnerDown();
// One frame for the stop to settle, then the save-me that puts the runner back.
void revive(velmora::App& app);

// Gives every theme of both segments `factor` times the colliders it was built with: each
// static collider gets factor - 1 copies of the same kind and size, set off to the sides
// of the track where the runner never comes, so the run plays as before while the physics
// world holds more. Returns the colliders added.
int multiplyColliders(velmora::App& app, int factor);

}  // namespace runninggame
