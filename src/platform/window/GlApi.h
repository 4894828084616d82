#pragma once

// OpenGL 3.3 core, called directly: the vendor-neutral GL library (glvnd) exports every
// core function and sends it to whichever context is current, from a window or not.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
