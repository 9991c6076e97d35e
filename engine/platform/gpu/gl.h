#pragma once
// The one include of the GL headers; only the device layer's sources use it.
// libGL exports every core entry point, so the prototypes are linked directly.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
