// gl_shaders_test.cpp -- why a driver cannot run the per-pixel reference, from the version it
// reports.
#include <string>

#include <gtest/gtest.h>

#include "gl/shaders.h"

namespace {

struct VersionCase {
    // Becomes the test's name suffix, so it must be unique and hold only letters and digits.
    const char* name;
    const char* version;
    const char* reason;  // empty: GLSL is there
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.name; }

class GlslVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(GlslVersion, NeedsOpenGl2) {
    EXPECT_EQ(GlslMissingReason(GetParam().version), GetParam().reason);
}

// The reason quotes only major and minor: "1.1.0" is reported as 1.1. Text before the number makes
// a version unreadable, with the same reason as null.
const VersionCase versionCases[] = {
    {"MesaCompatibility", "4.5 (Compatibility Profile) Mesa 22.3.6", ""},
    {"Exactly2", "2.0", ""},
    {"Vendor21", "2.1.2 NVIDIA 304", ""},
    {"OneFive", "1.5 Mesa 6.5", "the driver offers OpenGL 1.5; GLSL needs 2.0"},
    {"OneOne", "1.1.0", "the driver offers OpenGL 1.1; GLSL needs 2.0"},
    {"NoContext", nullptr, "the driver reports no OpenGL version"},
    {"Unreadable", "OpenGL ES 2.0", "the driver reports no OpenGL version"},
};
INSTANTIATE_TEST_SUITE_P(Versions, GlslVersion, ::testing::ValuesIn(versionCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
