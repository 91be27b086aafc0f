// per_pixel.cpp -- the per-pixel renderer and the difference view, in GLSL 1.10.
//
// It lights each pixel as the fixed pipeline lights each vertex (the scene's
// ambient, light 0's ambient, diffuse and specular terms with the material's shininess, the
// viewer at infinity along +z in eye space, the result clamped and multiplied by the base
// texel), but with the normal of the surface the height map describes at that pixel. The height
// comes from the two emboss textures themselves: (h + 1) / 2 less (256 - h) / 2, plus 128, is h
// to within one level, so a picture loaded into them is what both renderers draw.
#include "render/per_pixel.h"

#include <string>

#include <GL/gl.h>

#include "gl/shaders.h"
#include "image/emboss_textures.h"
#include "render/emboss.h"
#include "render/emboss_grid.h"
#include "state/state.h"

namespace {

const char PER_PIXEL_VERTEX_SHADER[] = R"(#version 110
varying vec3 eyePosition;
varying vec2 st;
void main() {
    eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    st = gl_MultiTexCoord0.st;
    gl_Position = ftransform();  // the fixed pipeline's depths: the marker's test is unchanged
}
)";

// Compiled twice: alone, and with DIFFERENCE defined for the difference view.
const char PER_PIXEL_FRAGMENT_SHADER[] = R"(
uniform sampler2D baseTexture;
uniform sampler2D heightTexture;   // (h + 1) / 2
uniform sampler2D inverseTexture;  // (256 - h) / 2
uniform vec2 texel;                // one texel of the height textures
uniform float depth;               // scene units from black to white
varying vec3 eyePosition;
varying vec2 st;
#ifdef DIFFERENCE
uniform sampler2D embossPicture;   // the emboss renderer's frame, texel for pixel
uniform vec2 viewportOrigin;
uniform vec2 viewportSize;
uniform float gain;
#endif

float Height(vec2 p) {
    vec3 h = texture2D(heightTexture, p).rgb - texture2D(inverseTexture, p).rgb;
    return (h.r + h.g + h.b) / 3.0 + 128.0 / 255.0;
}

void main() {
    // The plane is 10 units a side and carries the height map once: a texel is 10 / size units.
    float dx = (Height(st + vec2(texel.x, 0.0)) - Height(st - vec2(texel.x, 0.0))) /
               (20.0 * texel.x);
    float dy = (Height(st + vec2(0.0, texel.y)) - Height(st - vec2(0.0, texel.y))) /
               (20.0 * texel.y);
    vec3 n = normalize(gl_NormalMatrix * vec3(-depth * dx, -depth * dy, 1.0));
    vec3 l = normalize(gl_LightSource[0].position.xyz - eyePosition);
    float nl = dot(n, l);
    vec4 lit = gl_FrontLightModelProduct.sceneColor + gl_FrontLightProduct[0].ambient;
    if (nl > 0.0) {
        vec3 h = normalize(l + vec3(0.0, 0.0, 1.0));
        lit += nl * gl_FrontLightProduct[0].diffuse +
               pow(max(dot(n, h), 0.0), gl_FrontMaterial.shininess) * gl_FrontLightProduct[0].specular;
    }
    vec3 colour = clamp(lit.rgb, 0.0, 1.0) * texture2D(baseTexture, st).rgb;
#ifdef DIFFERENCE
    vec3 emboss = texture2D(embossPicture, (gl_FragCoord.xy - viewportOrigin) / viewportSize).rgb;
    float d = gain * dot(emboss - colour, vec3(1.0 / 3.0));
    colour = d > 0.0 ? vec3(d, 0.5 * d, 0.0) : vec3(0.0, -0.5 * d, -d);
#endif
    gl_FragColor = vec4(colour, 1.0);
}
)";

struct Program {
    GLuint name = 0;
    GLint texel = -1, depth = -1, gain = -1, origin = -1, size = -1;
};

// What the per-pixel renderer holds in one context.
struct Renderer {
    HGLRC context = 0;
    bool tried = false;
    std::string reason;  // empty while the programs run
    Program lit, difference;
    GLuint picture = 0;  // the emboss frame of the difference view
    int pictureWidth = 0, pictureHeight = 0;
};

Renderer renderer;

bool Build(Program& program, bool difference, std::string* reason) {
    using namespace glsl;
    const std::string source = std::string("#version 110\n") +
                               (difference ? "#define DIFFERENCE\n" : "") +
                               PER_PIXEL_FRAGMENT_SHADER;
    program.name = BuildProgram(PER_PIXEL_VERTEX_SHADER, source.c_str(), reason);
    if (!program.name) return false;
    glUseProgram(program.name);
    glUniform1i(glGetUniformLocation(program.name, "baseTexture"), 0);
    glUniform1i(glGetUniformLocation(program.name, "heightTexture"), 1);
    glUniform1i(glGetUniformLocation(program.name, "inverseTexture"), 2);
    program.texel = glGetUniformLocation(program.name, "texel");
    program.depth = glGetUniformLocation(program.name, "depth");
    if (difference) {
        glUniform1i(glGetUniformLocation(program.name, "embossPicture"), 3);
        program.gain = glGetUniformLocation(program.name, "gain");
        program.origin = glGetUniformLocation(program.name, "viewportOrigin");
        program.size = glGetUniformLocation(program.name, "viewportSize");
    }
    glUseProgram(0);
    return true;
}

// The renderer of the current context, built at its first use there. Objects of an earlier
// context went with it.
Renderer& Current() {
    const HGLRC context = wglGetCurrentContext();
    if (renderer.tried && renderer.context == context) return renderer;
    renderer = Renderer();
    renderer.context = context;
    renderer.tried = true;
    if (!context) {
        renderer.reason = "no OpenGL context";
    } else if (LoadShaderEntryPoints(&renderer.reason) &&
               Build(renderer.lit, false, &renderer.reason)) {
        Build(renderer.difference, true, &renderer.reason);
    }
    if (!renderer.reason.empty()) renderer.lit = renderer.difference = Program();
    return renderer;
}

// The textures on units 0 to 2 and the uniforms every frame may change; the program in use.
void UseProgram(const Program& program) {
    using namespace glsl;
    glsl::glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, TEX_HEIGHT_INV);
    glsl::glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, TEX_HEIGHT);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glsl::glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TEX_BASE);
    glUseProgram(program.name);
    // Without a height map (0 x 0) the reads are constant and any step will do.
    glUniform2f(program.texel, 1.0f / static_cast<float>(width > 0 ? width : 1),
                1.0f / static_cast<float>(height > 0 ? height : 1));
    glUniform1f(program.depth, PerPixelDepth());
}

// The plane through the program, then the emboss renderers' common end.
void DrawLitPlane() {
    glDisable(GL_BLEND);
    DrawGrid(EmitLitVertex);
    glsl::glUseProgram(0);
    FinishEmbossAndMarkLight();
}

// The frame drawn so far (the viewport's pixels) into the picture texture on unit 3.
void KeepEmbossPicture(Renderer& r, const GLint viewport[4]) {
    using namespace glsl;
    glsl::glActiveTexture(GL_TEXTURE3);
    if (!r.picture) glGenTextures(1, &r.picture);
    glBindTexture(GL_TEXTURE_2D, r.picture);
    if (r.pictureWidth != viewport[2] || r.pictureHeight != viewport[3]) {
        // Read texel for pixel: no filtering, no wrap.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, viewport[2], viewport[3], 0, GL_RGB,
                     GL_UNSIGNED_BYTE, nullptr);
        r.pictureWidth = viewport[2];
        r.pictureHeight = viewport[3];
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, viewport[0], viewport[1], viewport[2], viewport[3]);
    glsl::glActiveTexture(GL_TEXTURE0);
}

}  // namespace

bool PerPixelAvailable() { return Current().reason.empty(); }

bool PerPixelRuns() {
    return renderer.tried && renderer.context == wglGetCurrentContext() && renderer.reason.empty();
}

const char* PerPixelUnavailableReason() { return renderer.reason.c_str(); }

float PerPixelDepth() { return 10.0f * embossParameters.shiftScale; }

void DrawPerPixelPlane() {
    Renderer& r = Current();
    if (!r.lit.name) return;
    UseProgram(r.lit);
    DrawLitPlane();
}

void DrawEmbossDifference() {
    Renderer& r = Current();
    if (!r.difference.name) return;
    DrawEmboss();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return;
    KeepEmbossPicture(r, viewport);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    UseProgram(r.difference);
    glsl::glUniform1f(r.difference.gain, differenceGain);
    glsl::glUniform2f(r.difference.origin, static_cast<float>(viewport[0]),
                      static_cast<float>(viewport[1]));
    glsl::glUniform2f(r.difference.size, static_cast<float>(viewport[2]),
                      static_cast<float>(viewport[3]));
    DrawLitPlane();
}

const char* ActiveRendererName() {
    // What the last frame could draw: the programs are not built from here.
    const bool perPixel = frameRenderer != RENDERER_EMBOSS && PerPixelRuns();
    if (perPixel && frameRenderer == RENDERER_PER_PIXEL) return "per-pixel reference (GLSL)";
    if (perPixel) return "difference: emboss less the reference";
    return useMultitexture ? "two texture units" : "three passes";
}
