// context_test.cpp -- pixel formats, contexts, entry points and palettes through the layer on
// the real X server and Mesa: the buffers a context really has against the description of its
// format, which context is current across the calls, and the palette objects.
#include <string>
#include <vector>

#include "gl/extensions.h"
#include "tests/gl/gl_fixture.h"

namespace {

using gl_test::GetInteger;
using gl_test::GlTest;
using gl_test::GlWindow;
using gl_test::ReadPixel;
using gl_test::Rgba;

// The buffers of the current context, as the driver reports them, against the description.
void ExpectBuffersAsDescribed(const PIXELFORMATDESCRIPTOR& pfd) {
    // The figures come from whichever context is current, so the caller must first make one
    // current on a window that has pfd's format; otherwise the wrong buffers are compared.
    EXPECT_EQ(GetInteger(GL_RED_BITS), pfd.cRedBits);
    EXPECT_EQ(GetInteger(GL_GREEN_BITS), pfd.cGreenBits);
    EXPECT_EQ(GetInteger(GL_BLUE_BITS), pfd.cBlueBits);
    EXPECT_EQ(GetInteger(GL_ALPHA_BITS), pfd.cAlphaBits);
    EXPECT_EQ(GetInteger(GL_DEPTH_BITS), pfd.cDepthBits);
    EXPECT_EQ(GetInteger(GL_STENCIL_BITS), pfd.cStencilBits);
    EXPECT_EQ(GetInteger(GL_ACCUM_RED_BITS), pfd.cAccumRedBits);
    EXPECT_EQ(GetInteger(GL_ACCUM_GREEN_BITS), pfd.cAccumGreenBits);
    EXPECT_EQ(GetInteger(GL_ACCUM_BLUE_BITS), pfd.cAccumBlueBits);
    EXPECT_EQ(GetInteger(GL_ACCUM_ALPHA_BITS), pfd.cAccumAlphaBits);
    EXPECT_EQ(GetInteger(GL_AUX_BUFFERS), pfd.cAuxBuffers);
    // Both sides are reduced to yes or no, because the driver answers 0 or 1 while the mask keeps
    // the flag's own bit: PFD_STEREO is 2, so comparing raw values would fail on a stereo format.
    EXPECT_EQ(GetInteger(GL_DOUBLEBUFFER) != 0, (pfd.dwFlags & PFD_DOUBLEBUFFER) != 0);
    EXPECT_EQ(GetInteger(GL_STEREO) != 0, (pfd.dwFlags & PFD_STEREO) != 0);
    // Alpha is not part of the colour depth: 8 + 8 + 8 gives 24, even where the format has 8 alpha
    // bits as well.
    EXPECT_EQ(pfd.cColorBits, pfd.cRedBits + pfd.cGreenBits + pfd.cBlueBits);
}

// The tests start with the context of gl_ current on its own window; those that make another
// current call gl_.MakeCurrent() before they rely on it again.
class ContextTest : public GlTest {};

TEST_F(ContextTest, ProgramRequestGetsADoubleBufferedFormatWithTheDescribedBuffers) {
    const PIXELFORMATDESCRIPTOR pfd = gl_.Description();
    const DWORD wanted = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    EXPECT_EQ(pfd.dwFlags & wanted, wanted);
    EXPECT_EQ(pfd.iPixelType, PFD_TYPE_RGBA);
    // Lower bounds, not equalities: the choice may return a deeper format than the one requested,
    // for example 24 colour bits for 16.
    EXPECT_GE(pfd.cColorBits, 16);
    EXPECT_GE(pfd.cDepthBits, 16);
    EXPECT_EQ(GetPixelFormat(gl_.dc), gl_.pixelFormat);
    ExpectBuffersAsDescribed(pfd);
}

TEST_F(ContextTest, EveryWindowFormatOfTheDisplayGetsTheDescribedBuffers) {
    // With no descriptor to fill, the call just returns the highest format index. Indices start at
    // 1, so the loop below includes count itself.
    const int count = DescribePixelFormat(gl_.dc, 1, 0, nullptr);
    ASSERT_GT(count, 0);
    int windowFormats = 0;
    for (int format = 1; format <= count; ++format) {
        PIXELFORMATDESCRIPTOR pfd;
        ASSERT_EQ(DescribePixelFormat(gl_.dc, format, sizeof pfd, &pfd), count);
        // Formats without this flag cannot be set on a window, so they are passed over; the count
        // kept below proves that the loop tested at least one.
        if (!(pfd.dwFlags & PFD_DRAW_TO_WINDOW)) continue;
        ++windowFormats;
        SCOPED_TRACE("format " + std::to_string(format));
        GlWindow other;
        ASSERT_TRUE(other.OpenFormat(16, 16, format));
        ExpectBuffersAsDescribed(pfd);
        // The channels sit where the shifts say: a pure red clear reads back as red.
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Full red survives any channel depth (31 of 31 in five bits reads back as 255), and alpha
        // reads as 255 even where the format stores none.
        EXPECT_EQ(ReadPixel(8, 8), (Rgba{255, 0, 0, 255}));
    }
    EXPECT_GT(windowFormats, 0);
}

TEST_F(ContextTest, DescribePixelFormatErrorPathsGiveZero) {
    const int count = DescribePixelFormat(gl_.dc, 1, 0, nullptr);
    PIXELFORMATDESCRIPTOR pfd;
    // Valid indices run from 1 to count, so 0 and count + 1 are the nearest wrong values on either
    // side.
    EXPECT_EQ(DescribePixelFormat(gl_.dc, 0, sizeof pfd, &pfd), 0);
    EXPECT_EQ(DescribePixelFormat(gl_.dc, count + 1, sizeof pfd, &pfd), 0);
    EXPECT_EQ(DescribePixelFormat(0, 1, sizeof pfd, &pfd), 0);
    const PIXELFORMATDESCRIPTOR request = RequestedPixelFormat();
    EXPECT_EQ(ChoosePixelFormat(0, &request), 0);
}

// The display's formats are described when first needed, and the choice passes over those that
// cannot fit by what their listing read. For every kind of request it must choose what a choice
// among all the full descriptions chooses, on a list just read, before anything has described
// it whole.
struct ChoiceCase {
    const char* name;
    DWORD flags;
    BYTE pixelType, colourBits, alphaBits, accumBits, depthBits, stencilBits;
};

const DWORD kWindowGl = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
// A row need not be one the display can satisfy: the test asks only that both ways of choosing
// give the same answer.
const ChoiceCase kChoiceCases[] = {
    {"TheProgramsRequest", kWindowGl | PFD_DOUBLEBUFFER | PFD_STEREO_DONTCARE, PFD_TYPE_RGBA, 16, 0,
     0, 16, 0},
    {"SingleBuffered", kWindowGl, PFD_TYPE_RGBA, 16, 0, 0, 16, 0},
    {"DoubleBufferDontCare", kWindowGl | PFD_DOUBLEBUFFER | PFD_DOUBLEBUFFER_DONTCARE,
     PFD_TYPE_RGBA, 24, 0, 0, 24, 0},
    {"Bitmap", PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL, PFD_TYPE_RGBA, 24, 0, 0, 16, 0},
    {"AlphaStencilAndDeepDepth", kWindowGl | PFD_DOUBLEBUFFER, PFD_TYPE_RGBA, 24, 8, 0, 24, 8},
    {"Accumulation", kWindowGl | PFD_DOUBLEBUFFER, PFD_TYPE_RGBA, 16, 0, 32, 16, 0},
    {"StereoAndDepthDontCare", kWindowGl | PFD_STEREO | PFD_STEREO_DONTCARE | PFD_DEPTH_DONTCARE,
     PFD_TYPE_RGBA, 16, 0, 0, 0, 0},
    {"SwapExchangeRequired", kWindowGl | PFD_DOUBLEBUFFER | PFD_SWAP_EXCHANGE, PFD_TYPE_RGBA, 16, 0,
     0, 16, 0},
    {"ColourIndex", kWindowGl | PFD_DOUBLEBUFFER, PFD_TYPE_COLORINDEX, 8, 0, 0, 16, 0},
    {"NotOpenGl", PFD_DRAW_TO_WINDOW | PFD_DOUBLEBUFFER, PFD_TYPE_RGBA, 16, 0, 0, 16, 0},
};

PIXELFORMATDESCRIPTOR Request(const ChoiceCase& c) {
    // Fields that a case does not set keep the values of the program's own request, so the cases
    // differ only in what the table lists.
    PIXELFORMATDESCRIPTOR pfd = RequestedPixelFormat();
    pfd.dwFlags = c.flags;
    pfd.iPixelType = c.pixelType;
    pfd.cColorBits = c.colourBits;
    pfd.cAlphaBits = c.alphaBits;
    pfd.cAccumBits = c.accumBits;
    pfd.cDepthBits = c.depthBits;
    pfd.cStencilBits = c.stencilBits;
    return pfd;
}

// In the window's WM_CREATE, before it has a format, for each request on a list listed anew:
// the choice on the list as it comes, then every format described, then the same choice among
// the descriptions.
bool CompareChoices(HWND window, void*) {
    const HDC dc = GetDC(window);
    for (const ChoiceCase& c : kChoiceCases) {
        SCOPED_TRACE(c.name);
        const PIXELFORMATDESCRIPTOR request = Request(c);
        // The previous case described every format, so the list must be read anew here; without it
        // only the first case would test a choice on an undescribed list.
        platform_testing::ReadPixelFormatsAgain();
        // This has to come before the describing loop below, which would otherwise fill in the
        // very descriptions the choice is meant to do without.
        const int onTheList = ChoosePixelFormat(dc, &request);
        const int count = DescribePixelFormat(dc, 1, 0, nullptr);
        EXPECT_GT(count, 100) << "the display lists its configurations";
        // The vector counts from 0 and the formats from 1: format 1 goes to all[0] and format
        // count to the last element.
        std::vector<PIXELFORMATDESCRIPTOR> all(count);
        for (int format = 1; format <= count; ++format)
            DescribePixelFormat(dc, format, sizeof all[0], &all[format - 1]);
        EXPECT_EQ(onTheList, platform_testing::ChoosePixelFormatFrom(all.data(), count, &request));
    }
    // Refusing the creation is what makes CreateTestWindow return 0, the result the test expects;
    // the comparisons report through their own EXPECTs.
    return false;  // no window needed
}

TEST(PixelFormatChoice, ChoiceOnTheListAsReadIsTheChoiceAmongEveryDescription) {
    EXPECT_EQ(gl_test::CreateTestWindow(32, 32, CompareChoices, nullptr), 0u);
}

TEST_F(ContextTest, SetPixelFormatFixesTheFormatOnce) {
    EXPECT_TRUE(SetPixelFormat(gl_.dc, gl_.pixelFormat, nullptr)) << "the same format again";
    // Picks an index sure to differ from the one set: 2 if the window has format 1, otherwise 1.
    // The refusal must leave the first format in place.
    EXPECT_FALSE(SetPixelFormat(gl_.dc, gl_.pixelFormat == 1 ? 2 : 1, nullptr));
    EXPECT_EQ(GetPixelFormat(gl_.dc), gl_.pixelFormat);
}

TEST_F(ContextTest, BothMultitextureEntryPointsWork) {
    LoadMultitextureEntryPoints();
    ASSERT_NE(arb::glActiveTextureARB, nullptr);
    ASSERT_NE(arb::glMultiTexCoord2fARB, nullptr);
    // GL_CURRENT_TEXTURE_COORDS is read from the active unit, so unit 1 must be active before the
    // query, or it would return unit 0's coordinates.
    arb::glActiveTextureARB(GL_TEXTURE1_ARB);
    EXPECT_EQ(GetInteger(GL_ACTIVE_TEXTURE_ARB), GL_TEXTURE1_ARB);
    arb::glMultiTexCoord2fARB(GL_TEXTURE1_ARB, 0.25f, 0.75f);
    // The query writes four values, s, t, r and q, though only two were given; a shorter array
    // would be overrun.
    GLfloat coords[4] = {};
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, coords);
    EXPECT_EQ(coords[0], 0.25f);  // stored as given: no rounding
    EXPECT_EQ(coords[1], 0.75f);
    arb::glActiveTextureARB(GL_TEXTURE0_ARB);
}

TEST_F(ContextTest, ProcAddressErrorPathWithoutCurrentContextIsNull) {
    // Entry points belong to a context, so with none current even a name that
    // BothMultitextureEntryPointsWork can load gives null.
    ASSERT_TRUE(wglMakeCurrent(0, 0));
    EXPECT_EQ(wglGetProcAddress("glActiveTextureARB"), nullptr);
}

TEST_F(ContextTest, NewContextLeavesTheCurrentOneCurrent) {
    EXPECT_EQ(wglGetCurrentContext(), gl_.context);
    EXPECT_EQ(wglGetCurrentDC(), gl_.dc);
    // Made on the same device context, the second context shares its pixel format, which is what
    // lets it become current there below.
    HGLRC second = wglCreateContext(gl_.dc);
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, gl_.context);
    EXPECT_EQ(wglGetCurrentContext(), gl_.context);

    ASSERT_TRUE(wglMakeCurrent(gl_.dc, second));
    EXPECT_EQ(wglGetCurrentContext(), second);
    ExpectBuffersAsDescribed(gl_.Description());
    EXPECT_TRUE(wglDeleteContext(second));
    EXPECT_EQ(wglGetCurrentContext(), 0u) << "deleting the current context leaves none current";
    EXPECT_FALSE(wglDeleteContext(second)) << "deleted once";

    // Releasing succeeds even though the deletion above already left nothing current.
    ASSERT_TRUE(wglMakeCurrent(0, 0));
    EXPECT_EQ(wglGetCurrentContext(), 0u);
    EXPECT_EQ(wglGetCurrentDC(), 0u);
}

TEST_F(ContextTest, ContextStaysCurrentAfterItsWindowIsDestroyedUntilReleased) {
    GlWindow other;
    ASSERT_TRUE(other.Open(16, 16));
    // Only the window goes; the handles in other stay, and the checks below compare against them.
    ASSERT_TRUE(DestroyWindow(other.window));
    EXPECT_EQ(wglGetCurrentContext(), other.context) << "the release at exit relies on it";
    EXPECT_EQ(wglGetCurrentDC(), other.dc);
    // Deleting it while another context is current keeps that one current.
    ASSERT_TRUE(gl_.MakeCurrent());
    EXPECT_TRUE(wglDeleteContext(other.context));
    // The handle is dead after the deletion, so other must no longer hold it.
    other.context = 0;
    EXPECT_EQ(wglGetCurrentContext(), gl_.context);
    EXPECT_EQ(wglGetCurrentDC(), gl_.dc);
    EXPECT_TRUE(wglMakeCurrent(0, 0));
    EXPECT_EQ(wglGetCurrentContext(), 0u);
}

TEST_F(ContextTest, MakeCurrentErrorPathsLeaveNoContextCurrent) {
    PIXELFORMATDESCRIPTOR withStencil = RequestedPixelFormat();
    // Asking for stencil bits is meant to bring a different format from the fixture's. The
    // ASSERT_NE below stops the test if it does not, since the mismatch it relies on would be
    // missing.
    withStencil.cStencilBits = 8;
    GlWindow other;
    ASSERT_TRUE(other.Open(16, 16, &withStencil));
    ASSERT_NE(other.pixelFormat, gl_.pixelFormat);

    // Opening other made its context current, so this shows that a failed call also drops the
    // context that was current before it.
    EXPECT_FALSE(wglMakeCurrent(other.dc, gl_.context)) << "another pixel format";
    EXPECT_EQ(wglGetCurrentContext(), 0u);
    // Something must be current again, or the next failure would have nothing to release and its
    // check would prove nothing.
    EXPECT_TRUE(gl_.MakeCurrent());
    EXPECT_FALSE(wglMakeCurrent(gl_.dc, 0xFFFFFFF0u)) << "no such context";
    EXPECT_EQ(wglGetCurrentContext(), 0u);
    EXPECT_EQ(wglCreateContext(0), 0u);
}

TEST_F(ContextTest, SwapBuffersDrawsIntoTheWindowThatIsNotCurrentAndKeepsTheCurrentOne) {
    GlWindow other;
    ASSERT_TRUE(other.Open(16, 16));  // now current
    ASSERT_TRUE(gl_.MakeCurrent());
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    // The green clear is still unswapped in this window's back buffer. A swap that reached the
    // wrong window, or left the other context current, would show in the checks that follow.
    EXPECT_TRUE(SwapBuffers(other.dc));
    EXPECT_EQ(wglGetCurrentContext(), gl_.context);
    EXPECT_EQ(wglGetCurrentDC(), gl_.dc);
    EXPECT_EQ(ReadPixel(1, 1), (Rgba{0, 255, 0, 255})) << "this window's back buffer untouched";
    EXPECT_TRUE(SwapBuffers(gl_.dc));
    EXPECT_FALSE(SwapBuffers(0));
}

TEST_F(ContextTest, ReadPixelsReturnsTheClearedColour) {
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::vector<Rgba> pixels = gl_test::ReadPixels(0, 0, Width(), Height());
    ASSERT_EQ(pixels.size(), static_cast<size_t>(Width() * Height()));
    // ASSERT rather than EXPECT, so a wrong clear stops at the first bad pixel and does not report
    // every one.
    for (const Rgba& pixel : pixels) ASSERT_EQ(pixel, (Rgba{0, 0, 255, 255}));
}

// A logical palette of two entries, laid out as LOGPALETTE with its entries following.
struct TwoEntryPalette {
    WORD palVersion = 0x300;
    // Tells CreatePalette how many entries to read, so it must equal the array's length.
    // LOGPALETTE itself declares room for just one.
    WORD palNumEntries = 2;
    PALETTEENTRY palPalEntry[2] = {{10, 20, 30, 0}, {40, 50, 60, 0}};
    // The cast holds only while the fields keep LOGPALETTE's order and sizes: version at byte 0,
    // count at 2, entries from 4. The pointer is valid as long as this object lives.
    const LOGPALETTE* get() const { return reinterpret_cast<const LOGPALETTE*>(this); }
};

TEST_F(ContextTest, SelectPaletteReturnsTheStockPaletteFirstAndPutsItBack) {
    const TwoEntryPalette logical;
    HPALETTE palette = CreatePalette(logical.get());
    ASSERT_NE(palette, 0u);
    PALETTEENTRY entries[2];
    ASSERT_EQ(GetPaletteEntries(palette, 0, 2, entries), 2u);
    EXPECT_EQ(entries[1].peGreen, 50);

    // Selecting returns the palette that was selected before, here the stock one; it is kept
    // because palette cannot be deleted until something else takes its place.
    HPALETTE stock = SelectPalette(gl_.dc, palette, FALSE);
    EXPECT_NE(stock, 0u);
    EXPECT_NE(stock, palette);
    // Asking for no entries with no buffer returns the palette's size.
    EXPECT_EQ(GetPaletteEntries(stock, 0, 0, nullptr), 20u) << "the static colours";
    EXPECT_EQ(RealizePalette(gl_.dc), 0u) << "a true-colour visual has no colormap to fill";
    EXPECT_FALSE(DeleteObject(palette)) << "still selected";

    // The return value shows that palette was the selected one until now; after this the deletion
    // that failed above succeeds.
    EXPECT_EQ(SelectPalette(gl_.dc, stock, FALSE), palette);
    EXPECT_TRUE(DeleteObject(palette));
    // A deleted handle must fail everywhere: no entries are read from it, and it cannot be
    // selected again.
    EXPECT_EQ(GetPaletteEntries(palette, 0, 2, entries), 0u);
    EXPECT_EQ(SelectPalette(gl_.dc, palette, FALSE), 0u) << "deleted";
    EXPECT_EQ(SelectPalette(0, stock, FALSE), 0u);
    EXPECT_EQ(CreatePalette(nullptr), 0u);
}

}  // namespace
