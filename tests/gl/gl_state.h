// gl_state.h -- pieces of the current context's state read back by name, for tests that check
// what a drawing step sets or leaves as it was:
//
//   gl_test::StateReader r;
//   r.Enabled("blend", GL_BLEND);
//   r.Integers("viewport", GL_VIEWPORT, 4);
//   ...draw...; EXPECT_TRUE(gl_test::SameState(r.state, ReadAgain()));
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace gl_test {

struct StateEntry {
    std::string name;
    std::vector<double> values;  // every GL integer, float and user-space pointer fits a double
};
using GlState = std::vector<StateEntry>;

// Appends each piece it is asked for to state, in the order asked.
class StateReader {
public:
    GlState state;

    void Integers(const std::string& name, GLenum pname, int count = 1) {
        GLint v[16] = {};
        glGetIntegerv(pname, v);
        state.push_back({name, std::vector<double>(v, v + count)});
    }
    void Floats(const std::string& name, GLenum pname, int count) {
        GLfloat v[16] = {};
        glGetFloatv(pname, v);
        state.push_back({name, std::vector<double>(v, v + count)});
    }
    void Enabled(const std::string& name, GLenum cap) {
        state.push_back({name, {glIsEnabled(cap) ? 1.0 : 0.0}});
    }
    void Pointer(const std::string& name, GLenum pname) {
        void* p = nullptr;
        glGetPointerv(pname, &p);
        state.push_back({name, {(double)(uintptr_t)p}});
    }
    // An integer of the active unit's texture environment.
    void TexEnv(const std::string& name, GLenum pname) {
        GLint v = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, pname, &v);
        state.push_back({name, {(double)v}});
    }
};

// The same pieces with the same values; the failure lists each piece that changed.
inline ::testing::AssertionResult SameState(const GlState& before, const GlState& after) {
    if (before.size() != after.size()) return ::testing::AssertionFailure() << "row counts differ";
    std::ostringstream differences;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i].values == after[i].values) continue;
        differences << "\n  " << before[i].name << ":";
        for (double v : before[i].values) differences << " " << v;
        differences << "  ->";
        for (double v : after[i].values) differences << " " << v;
    }
    if (differences.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "changed:" << differences.str();
}

}  // namespace gl_test
