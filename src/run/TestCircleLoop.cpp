/*
 * Turns its object a fixed step per update, unscaled by frame time.
 */
#include "run/TestCircleLoop.h"

#include "platform/engine/objects/Transform.h"

void TestCircleLoop::update() { transform().rotate(velmora::Vec3{0, 0, 1}, rotSpeed, velmora::Space::Self); }
