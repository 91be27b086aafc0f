// shaders.cpp -- GLSL's entry points and program building, asked for only by the per-pixel
// renderer.
#include "gl/shaders.h"

#include <cstdio>
#include <vector>

#include "gl/extensions.h"

namespace glsl {
// Null until LoadShaderEntryPoints assigns them. A failed load can leave some set and others null,
// so Compile and BuildProgram may run only after it has returned true.
PFNGLACTIVETEXTUREPROC glActiveTexture = nullptr;
PFNGLCREATESHADERPROC glCreateShader = nullptr;
PFNGLSHADERSOURCEPROC glShaderSource = nullptr;
PFNGLCOMPILESHADERPROC glCompileShader = nullptr;
PFNGLGETSHADERIVPROC glGetShaderiv = nullptr;
PFNGLGETSHADERINFOLOGPROC glGetShaderInfoLog = nullptr;
PFNGLDELETESHADERPROC glDeleteShader = nullptr;
PFNGLCREATEPROGRAMPROC glCreateProgram = nullptr;
PFNGLATTACHSHADERPROC glAttachShader = nullptr;
PFNGLLINKPROGRAMPROC glLinkProgram = nullptr;
PFNGLGETPROGRAMIVPROC glGetProgramiv = nullptr;
PFNGLGETPROGRAMINFOLOGPROC glGetProgramInfoLog = nullptr;
PFNGLUSEPROGRAMPROC glUseProgram = nullptr;
PFNGLGETUNIFORMLOCATIONPROC glGetUniformLocation = nullptr;
PFNGLUNIFORM1IPROC glUniform1i = nullptr;
PFNGLUNIFORM1FPROC glUniform1f = nullptr;
PFNGLUNIFORM2FPROC glUniform2f = nullptr;
}  // namespace glsl

namespace {

// Overwrites the pointer even when the lookup gives null, and notes the name only while missing is
// still empty, so the first absent function is the one reported.
template <typename T>
bool Fetch(T& pointer, const char* name, std::string* missing) {
    pointer = GlEntryPoint<T>(name);
    if (!pointer && missing->empty()) *missing = name;
    return pointer != nullptr;
}

// The first line of a shader's compiler log or a program's linker log (the two queries of
// each have the same shapes).
std::string FirstLineOfLog(GLuint object, PFNGLGETSHADERIVPROC getLength,
                           PFNGLGETSHADERINFOLOGPROC getLog) {
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing zero. A length of 0 still gives one zero byte, so the text
    // below is an empty string and not a read of an empty buffer.
    std::vector<char> log(length > 0 ? length + 1 : 1, '\0');
    getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    std::string text(log.data());
    const size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

// Leaves reason untouched on success. On failure the text names the stage, then gives the first
// line of the compiler's log.
GLuint Compile(GLenum kind, const char* source, std::string* reason) {
    using namespace glsl;
    const GLuint shader = glCreateShader(kind);
    // The null length array tells GL that the source ends at its zero byte.
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    // Starts as false so that a query which writes nothing counts as a failed compile.
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) return shader;
    *reason =
        std::string(kind == GL_VERTEX_SHADER ? "the vertex shader: " : "the fragment shader: ") +
        FirstLineOfLog(shader, glGetShaderiv, glGetShaderInfoLog);
    // Deleted only now, since FirstLineOfLog above still needs the shader to read its log.
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::string GlslMissingReason(const char* version) {
    int major = 0, minor = 0;
    // Both numbers must open the string: "4.6.0 ..." gives 4 and 6, while text starting with a
    // word gives no match and is refused.
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2)
        return "the driver reports no OpenGL version";
    // The major number decides alone: 2.0 passes, 1.5 goes on to the refusal.
    if (major >= 2) return std::string();
    char text[160];
    std::snprintf(text, sizeof text, "the driver offers OpenGL %d.%d; GLSL needs 2.0", major,
                  minor);
    return text;
}

bool LoadShaderEntryPoints(std::string* reason) {
    *reason = GlslMissingReason(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    // Checked before any fetch, so an old driver is refused by its version and not by a function
    // it lacks.
    if (!reason->empty()) return false;
    using namespace glsl;
    std::string missing;
    // Qualified because <GL/gl.h> may declare a global glActiveTexture, which the using directive
    // would make ambiguous.
    Fetch(glsl::glActiveTexture, "glActiveTexture", &missing);
    Fetch(glCreateShader, "glCreateShader", &missing);
    Fetch(glShaderSource, "glShaderSource", &missing);
    Fetch(glCompileShader, "glCompileShader", &missing);
    Fetch(glGetShaderiv, "glGetShaderiv", &missing);
    Fetch(glGetShaderInfoLog, "glGetShaderInfoLog", &missing);
    Fetch(glDeleteShader, "glDeleteShader", &missing);
    Fetch(glCreateProgram, "glCreateProgram", &missing);
    Fetch(glAttachShader, "glAttachShader", &missing);
    Fetch(glLinkProgram, "glLinkProgram", &missing);
    Fetch(glGetProgramiv, "glGetProgramiv", &missing);
    Fetch(glGetProgramInfoLog, "glGetProgramInfoLog", &missing);
    Fetch(glUseProgram, "glUseProgram", &missing);
    Fetch(glGetUniformLocation, "glGetUniformLocation", &missing);
    Fetch(glUniform1i, "glUniform1i", &missing);
    Fetch(glUniform1f, "glUniform1f", &missing);
    Fetch(glUniform2f, "glUniform2f", &missing);
    // With glLinkProgram and glUseProgram both absent, the reason names glLinkProgram, the earlier
    // in the list.
    if (!missing.empty()) *reason = "the driver lacks " + missing;
    return missing.empty();
}

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string* reason) {
    using namespace glsl;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, reason);
    if (!vertex) return 0;
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, reason);
    if (!fragment) {
        // The vertex shader compiled but has no program to own it, so it is released here.
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders go with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    // Linking returns nothing itself; its outcome has to be asked for.
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) return program;
    *reason = "linking: " + FirstLineOfLog(program, glGetProgramiv, glGetProgramInfoLog);
    return 0;
}
