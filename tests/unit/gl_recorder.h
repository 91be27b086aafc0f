// gl_recorder.h -- OpenGL and GLU calls recorded instead of carried out, for the tests of
// drawing code's exact calls. A test program that links gl_recorder.cpp defines the
// functions below itself, so the program's libraries call these recorders and no driver or
// context is needed; the two multitexture entry points are recorders put in the pointers.
#pragma once

#include <string>
#include <vector>

namespace gl_recorder {

struct Call {
    std::string text;          // "glColor3f(0.4, 0, 0)", enums by name where known
    std::string name;          // "glColor3f"
    std::vector<double> args;  // the arguments as numbers (enums by value)
};

// The calls since the last Clear, in order.
std::vector<Call>& Calls();
void Clear();
// The calls' texts.
std::vector<std::string> Texts();
// The text a call of name with these numeric arguments is recorded as.
std::string Text(const char* name, const std::vector<double>& args);

// Points the multitexture entry points (arb::glActiveTextureARB, arb::glMultiTexCoord2fARB)
// at recorders.
void RecordMultitextureEntryPoints();

}  // namespace gl_recorder
