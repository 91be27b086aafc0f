// shaders.h -- GLSL for the per-pixel renderer: whether the driver offers it, its
// entry points, and building a program from two sources. Nothing of this runs at start-up:
// the per-pixel renderer asks for it the first time it is wanted, in the context current then.
#pragma once

#include <string>

#include <GL/gl.h>
#include <GL/glext.h>

// Fetched from the driver by LoadShaderEntryPoints for the current context. As the
// multitexture entry points, they live in a namespace of their own so that they do not
// collide with <GL/gl.h>'s prototypes: callers write `using glsl::glUseProgram;`.
namespace glsl {
extern PFNGLACTIVETEXTUREPROC glActiveTexture;
extern PFNGLCREATESHADERPROC glCreateShader;
extern PFNGLSHADERSOURCEPROC glShaderSource;
extern PFNGLCOMPILESHADERPROC glCompileShader;
extern PFNGLGETSHADERIVPROC glGetShaderiv;
extern PFNGLGETSHADERINFOLOGPROC glGetShaderInfoLog;
extern PFNGLDELETESHADERPROC glDeleteShader;
extern PFNGLCREATEPROGRAMPROC glCreateProgram;
extern PFNGLATTACHSHADERPROC glAttachShader;
extern PFNGLLINKPROGRAMPROC glLinkProgram;
extern PFNGLGETPROGRAMIVPROC glGetProgramiv;
extern PFNGLGETPROGRAMINFOLOGPROC glGetProgramInfoLog;
extern PFNGLUSEPROGRAMPROC glUseProgram;
extern PFNGLGETUNIFORMLOCATIONPROC glGetUniformLocation;
extern PFNGLUNIFORM1IPROC glUniform1i;
extern PFNGLUNIFORM1FPROC glUniform1f;
extern PFNGLUNIFORM2FPROC glUniform2f;
}  // namespace glsl

// Why a driver that reports this GL version cannot run the per-pixel renderer: GLSL 1.10 came with
// OpenGL 2.0. Empty when it can. The version string is glGetString(GL_VERSION): "major.minor"
// then anything; null (no context) or unreadable counts as no GLSL.
std::string GlslMissingReason(const char* version);

// With a context current: fetches the entry points; false (with the reason) when the driver
// has no GLSL or lacks one of them.
bool LoadShaderEntryPoints(std::string* reason);

// With a context current and the entry points loaded: the program linked from the two
// sources, or 0 with the compiler's or linker's first line of complaint in reason.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string* reason);
