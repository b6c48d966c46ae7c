#pragma once
// OpenGL 3.3 core entry points. The system's GL library exports them directly, so no loader is needed.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
