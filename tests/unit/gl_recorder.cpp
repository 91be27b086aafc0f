// gl_recorder.cpp -- the recorders of gl_recorder.h: each function the drawing code calls,
// defined here under the driver's own name.
#include "tests/unit/gl_recorder.h"

#include <cstdio>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include "gl/extensions.h"

namespace gl_recorder {

namespace {

// One log shared by all the recorders, in call order. It grows until Clear empties it and has no
// lock, so the drawing code under test must stay on one thread.
std::vector<Call> calls;

std::string Number(double v) {
    char text[32];
    // Seven significant digits hide the widening from float: 0.4f arrives as 0.4000000059604645
    // and is written "0.4". Negative zero equals 0.0, so the literal is printed in its place.
    std::snprintf(text, sizeof text, "%.7g", v == 0.0 ? 0.0 : v);  // no "-0"
    return text;
}

// Null means the value is not listed, and each caller chooses its own fallback. GL reuses small
// values, so GL_ONE, also 1, could not be added beside GL_LINES: the case would be a duplicate.
const char* EnumName(unsigned e) {
    switch (e) {
    case GL_LIGHTING: return "GL_LIGHTING";
    case GL_TEXTURE_2D: return "GL_TEXTURE_2D";
    case GL_CULL_FACE: return "GL_CULL_FACE";
    case GL_BLEND: return "GL_BLEND";
    case GL_LINES: return "GL_LINES";
    case GL_QUADS: return "GL_QUADS";
    case GL_POINTS: return "GL_POINTS";
    case GL_TRIANGLE_STRIP: return "GL_TRIANGLE_STRIP";
    case GL_FRONT_AND_BACK: return "GL_FRONT_AND_BACK";
    case GL_AMBIENT_AND_DIFFUSE: return "GL_AMBIENT_AND_DIFFUSE";
    case GL_TEXTURE0_ARB: return "GL_TEXTURE0_ARB";
    case GL_TEXTURE1_ARB: return "GL_TEXTURE1_ARB";
    default: return nullptr;
    }
}

// A call whose arguments are all numbers; enums are written as numbers too.
void Record(const char* name, std::vector<double> args) {
    // The order matters: braces evaluate left to right, so Text reads args before they are moved
    // away.
    calls.push_back({Text(name, args), name, std::move(args)});
}

// A call of one enum argument, written by its name.
void RecordEnum(const char* name, unsigned e) {
    const char* enumName = EnumName(e);
    // An unlisted enum falls back to its decimal value: glEnable(GL_DEPTH_TEST) is written
    // "glEnable(2929)".
    calls.push_back(
        {std::string(name) + "(" + (enumName ? enumName : Number(e)) + ")", name, {double(e)}});
}

void APIENTRY ActiveTexture(GLenum unit) { RecordEnum("glActiveTextureARB", unit); }
void APIENTRY MultiTexCoord2f(GLenum unit, GLfloat s, GLfloat t) {
    Record("glMultiTexCoord2fARB", {double(unit), s, t});
}

// A made-up address that stands for the one quadric. It is only compared, and nothing here
// dereferences it.
GLUquadric* const kQuadric = reinterpret_cast<GLUquadric*>(0x51);

}  // namespace

std::vector<Call>& Calls() { return calls; }
void Clear() { calls.clear(); }

std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const Call& c : calls) texts.push_back(c.text);
    return texts;
}

// Shares Number with the recorders, so expected texts built here match those of Record. Calls
// logged with enum names differ: Text("glBegin", {1}) gives "glBegin(1)", while the log holds
// "glBegin(GL_LINES)".
std::string Text(const char* name, const std::vector<double>& args) {
    std::string text = std::string(name) + "(";
    for (size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + Number(args[i]);
    return text + ")";
}

// Must run before drawing code calls through these pointers. Clear leaves them as set here.
void RecordMultitextureEntryPoints() {
    arb::glActiveTextureARB = ActiveTexture;
    arb::glMultiTexCoord2fARB = MultiTexCoord2f;
}

}  // namespace gl_recorder

using gl_recorder::Record;
using gl_recorder::RecordEnum;

extern "C" {
void glBegin(GLenum mode) { RecordEnum("glBegin", mode); }
void glEnd() { Record("glEnd", {}); }
void glEnable(GLenum cap) { RecordEnum("glEnable", cap); }
void glDisable(GLenum cap) { RecordEnum("glDisable", cap); }
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { Record("glColor3f", {r, g, b}); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { Record("glVertex3f", {x, y, z}); }
// Logged under glVertex3f, so a test sees the same call whichever form the drawing code uses.
void glVertex3fv(const GLfloat* v) { Record("glVertex3f", {v[0], v[1], v[2]}); }
void glNormal3f(GLfloat x, GLfloat y, GLfloat z) { Record("glNormal3f", {x, y, z}); }
void glTexCoord2f(GLfloat s, GLfloat t) { Record("glTexCoord2f", {s, t}); }
void glLineWidth(GLfloat w) { Record("glLineWidth", {w}); }
void glPointSize(GLfloat s) { Record("glPointSize", {s}); }
void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { Record("glTranslatef", {x, y, z}); }
void glPushMatrix() { Record("glPushMatrix", {}); }
void glPopMatrix() { Record("glPopMatrix", {}); }
void glLoadIdentity() { Record("glLoadIdentity", {}); }
// The mask is a set of bits, hence hexadecimal: GL_ENABLE_BIT gives "glPushAttrib(0x2000)", with
// 8192 in args. Text would write the decimal form, so it cannot build this expectation.
void glPushAttrib(GLbitfield mask) {
    char text[32];
    std::snprintf(text, sizeof text, "glPushAttrib(0x%X)", mask);
    gl_recorder::Calls().push_back({text, "glPushAttrib", {double(mask)}});
}
void glPopAttrib() { Record("glPopAttrib", {}); }
// Copies sixteen floats at once, in memory order, so the caller may reuse its matrix afterwards.
void glLoadMatrixf(const GLfloat* m) { Record("glLoadMatrixf", std::vector<double>(m, m + 16)); }
void glMultMatrixf(const GLfloat* m) { Record("glMultMatrixf", std::vector<double>(m, m + 16)); }
// Reads four floats whatever the parameter, so v must hold four even for a single-valued one. An
// unlisted enum shows as "?" in the text; args still keep its value.
void glMaterialfv(GLenum face, GLenum name, const GLfloat* v) {
    const char* faceName = gl_recorder::EnumName(face);
    const char* paramName = gl_recorder::EnumName(name);
    std::string text = std::string("glMaterialfv(") + (faceName ? faceName : "?") + ", " +
                       (paramName ? paramName : "?");
    for (int i = 0; i < 4; ++i) text += ", " + gl_recorder::Number(v[i]);
    gl_recorder::Calls().push_back(
        {text + ")", "glMaterialfv", {double(face), double(name), v[0], v[1], v[2], v[3]}});
}
// The target goes through Record and stays a number: GL_TEXTURE_2D is written 3553 here, but by
// name in glEnable.
void glBindTexture(GLenum target, GLuint name) {
    Record("glBindTexture", {double(target), double(name)});
}
void glBlendFunc(GLenum s, GLenum d) { Record("glBlendFunc", {double(s), double(d)}); }
void glDepthFunc(GLenum f) { Record("glDepthFunc", {double(f)}); }
void glTexEnvf(GLenum target, GLenum name, GLfloat value) {
    Record("glTexEnvf", {double(target), double(name), value});
}
void gluLookAt(GLdouble ex, GLdouble ey, GLdouble ez, GLdouble cx, GLdouble cy, GLdouble cz,
               GLdouble ux, GLdouble uy, GLdouble uz) {
    Record("gluLookAt", {ex, ey, ez, cx, cy, cz, ux, uy, uz});
}
GLUquadric* gluNewQuadric() {
    Record("gluNewQuadric", {});
    return gl_recorder::kQuadric;
}
// A pointer other than kQuadric changes the recorded name itself, so a comparison of either text
// or name shows it.
void gluCylinder(GLUquadric* q, GLdouble base, GLdouble top, GLdouble height, GLint slices,
                 GLint stacks) {
    Record(q == gl_recorder::kQuadric ? "gluCylinder" : "gluCylinder(another quadric)",
           {base, top, height, double(slices), double(stacks)});
}
// Nothing is freed and kQuadric stays valid for comparison, so a use after deletion shows only in
// the order of the calls.
void gluDeleteQuadric(GLUquadric* q) {
    Record(q == gl_recorder::kQuadric ? "gluDeleteQuadric" : "gluDeleteQuadric(another quadric)",
           {});
}
}
