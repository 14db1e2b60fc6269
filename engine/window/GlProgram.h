#pragma once
// Compiling and linking GLSL programs; failures are logged with the compiler's message.
#include <epoxy/gl.h>

namespace nh {

GLuint linkProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace nh
