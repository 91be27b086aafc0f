// context_test.cpp -- the real program's log of its rendering context: the pixel-format section,
// the driver report with every extension of the driver's own string, the two extension tests,
// and the context's release at the end. The driver's strings and the buffers a context really
// gets are read in this process, through the layer, on the same X server.
#include <stdlib.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/gl/gl_fixture.h"

namespace {

using gl_test::GetInteger;

std::string GlString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The number at the end of "<label><number> ", or -1 when the line is not that.
long Value(const std::string& line, const std::string& label) {
    if (line.rfind(label, 0) != 0 || line.size() < label.size() + 2 || line.back() != ' ')
        return -1;
    return std::stol(line.substr(label.size()));
}

size_t IndexOf(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i] == line) return i;
    return lines.size();
}

TEST(ContextLog, FormatSectionDriverReportExtensionTestsAndReleaseDescribeTheRealContext) {
    e2e::Launched run;
    ASSERT_TRUE(run.Start());
    e2e::Program& relievo = run.relievo;
    relievo.Close(run.window);
    ASSERT_EQ(relievo.WaitForExit(), 0) << relievo.ReadStandardError();
    const std::vector<std::string> lines = e2e::SplitLines(relievo.ReadLog());

    // The same request on the same server, in this process: its context's buffers and strings.
    setenv("DISPLAY", run.x.Name().c_str(), 1);
    gl_test::GlWindow gl;
    ASSERT_TRUE(gl.Open(16, 16));

    size_t at = IndexOf(lines, "SetupPFD() Called:");
    ASSERT_LT(at + 30, lines.size()) << relievo.ReadLog();
    EXPECT_TRUE(e2e::MatchLine("HDC %u retrieved", lines[at - 1])) << lines[at - 1];
    const std::string hdc = lines[at - 1].substr(4, lines[at - 1].find(' ', 4) - 4);
    EXPECT_EQ(lines[++at], "");
    EXPECT_EQ(lines[++at], "---PFD Description---");

    const std::string flags = lines[++at];
    EXPECT_TRUE(e2e::MatchLine("Pfd: dwFlags: %u, PFD_DRAW_TO_WINDOW, %s", flags)) << flags;
    EXPECT_NE(flags.find(" PFD_SUPPORT_OPENGL, "), std::string::npos) << flags;
    EXPECT_NE(flags.find(" PFD_DOUBLEBUFFER, "), std::string::npos) << flags;
    EXPECT_EQ(flags.substr(flags.size() - 2), ", ");
    EXPECT_EQ(lines[++at], "Pixel Type: PFD_TYPE_RGBA");

    // The twenty field lines, in their order, with the values of the context made here.
    const struct {
        const char* label;
        long expected;  // -1: any value
    } fields[] = {
        {"Pfd: cAccumAlphaBits: ", GetInteger(GL_ACCUM_ALPHA_BITS)},
        {"Pfd: cAccumBits:      ", -1},
        {"Pfd: cAccumBlueBits:  ", GetInteger(GL_ACCUM_BLUE_BITS)},
        {"Pfd: cAccumGreenBits: ", GetInteger(GL_ACCUM_GREEN_BITS)},
        {"Pfd: cAccumRedBits:   ", GetInteger(GL_ACCUM_RED_BITS)},
        {"Pfd: cAlphaBits:      ", GetInteger(GL_ALPHA_BITS)},
        {"Pfd: cAlphaShift:     ", -1},
        {"Pfd: cAuxBuffers:     ", GetInteger(GL_AUX_BUFFERS)},
        {"Pfd: cBlueBits:       ", GetInteger(GL_BLUE_BITS)},
        {"Pfd: cBlueShift:      ", -1},
        {"Pfd: cColorBits:      ",
         GetInteger(GL_RED_BITS) + GetInteger(GL_GREEN_BITS) + GetInteger(GL_BLUE_BITS)},
        {"Pfd: cDepthBits:      ", GetInteger(GL_DEPTH_BITS)},
        {"Pfd: cGreenBits:      ", GetInteger(GL_GREEN_BITS)},
        {"Pfd: cGreenShift:     ", -1},
        {"Pfd: cRedBits:        ", GetInteger(GL_RED_BITS)},
        {"Pfd: cRedShift:       ", -1},
        {"Pfd: cStencilBits:    ", GetInteger(GL_STENCIL_BITS)},
        {"Pfd: dwVisibleMask:   ", 0},
        {"Pfd: iLayerType:      ", 0},
        {"Pfd: nVersion:        ", 1},
    };
    for (const auto& field : fields) {
        const std::string& line = lines[++at];
        long value = Value(line, field.label);
        EXPECT_GE(value, 0) << "'" << line << "' is not " << field.label;
        if (field.expected >= 0) {
            EXPECT_EQ(value, field.expected) << line;
        }
    }
    EXPECT_GE(GetInteger(GL_DEPTH_BITS), 16);

    EXPECT_EQ(lines[++at], "---End PFD Description---");
    EXPECT_EQ(lines[++at], "");
    const std::string& created = lines[++at];
    ASSERT_TRUE(e2e::MatchLine("HGLRC created: %u", created)) << created;
    const std::string hglrc = created.substr(std::string("HGLRC created: ").size());
    EXPECT_EQ(lines[++at], "HGLRC " + hglrc + " asociated with HDC " + hdc);

    // The driver report: every name of the driver's own string, one a line.
    std::vector<std::string> expected = {"",
                                         "---OpenGL Driver Info---",
                                         "Vendor: " + GlString(GL_VENDOR) + " ",
                                         "Renderer: " + GlString(GL_RENDERER) + " ",
                                         "Version: " + GlString(GL_VERSION) + " ",
                                         "Supported Extensions:"};
    const std::string extensions = GlString(GL_EXTENSIONS);
    std::istringstream names(extensions);
    std::string name;
    size_t count = 0;
    while (names >> name) {
        expected.push_back("        " + name);
        ++count;
    }
    ASSERT_GT(count, 100u) << "llvmpipe's compatibility profile lists many";
    if (extensions.back() == ' ') expected.back() += " ";
    expected.push_back("---End OpenGL Driver Info---");
    expected.push_back("");
    for (const std::string& line : expected) EXPECT_EQ(lines[++at], line);

    // After the window: the light and render state, then the two extension
    // tests, each on its line.
    at = IndexOf(lines, "Actual Screen Settings: 1280x1024x24bpp.", at);
    ASSERT_LT(at + 4, lines.size());
    EXPECT_EQ(lines[at + 1], "Initiating lights parameters");
    EXPECT_EQ(lines[at + 2], "Setting render states");
    EXPECT_EQ(lines[at + 3], "OpenGl GL_ARB_multitexture extension supported");
    EXPECT_EQ(lines[at + 4], "OpenGl EXT_texture_env_combine extension supported");

    // The end: the context released and deleted, the device context given back.
    at = IndexOf(lines, "Restoring..", at);
    ASSERT_LT(at + 4, lines.size());
    EXPECT_EQ(lines[at + 1], "Releasing HGLRC.");
    EXPECT_EQ(lines[at + 2], "HGLRC Deleted: " + hglrc);
    EXPECT_EQ(lines[at + 3], "HDC Released: " + hdc);
    EXPECT_EQ(lines[at + 4], "Application terminated.");
}

}  // namespace
