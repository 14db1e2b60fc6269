/*
 * Builds a GL program from two shader sources, logging failures rather than stopping: an id is
 * returned either way, and the caller is not told.
 */
#include "engine/window/GlProgram.h"

#include "engine/core/Log.h"

namespace nh {

namespace {

GLuint compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    // A shader that failed is still attached, so the link then fails and logs too.
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log::error("Shader failed to compile: {}", buf);
    }
    return s;
}

}  // namespace

GLuint linkProgram(const char* vs, const char* fs) {
    GLuint p = glCreateProgram();
    GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        log::error("Shader program failed to link: {}", buf);
    }
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

}  // namespace nh
