// overlay_test.cpp -- the overlay on a real Mesa context: after the bar, an open popup,
// the tool panel or the modal dialog has drawn, every piece of GL state the program had
// is still there and the pixels below the bar (beside the panel) are the frame's own; the
// panel never covers the bar, the popups open over it, and clicks on it are its own; each context
// has its own font texture; the dialog's keys, paints and blocked input; the projection of a client
// area with no height.
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <GL/gl.h>
#include <GL/glext.h>

#include "app/app.h"
#include "platform/panel.h"
#include "res/resource.h"
#include "state/state.h"
#include "tests/e2e/layout.h"
#include "tests/gl/gl_fixture.h"
#include "tests/gl/gl_state.h"

namespace {

namespace pt = platform_testing;
using gl_test::GlState;
using gl_test::SameState;

// ---------------------------------------------------------------------------
// The GL state the program may have at a swap, read back by name
// ---------------------------------------------------------------------------

GlState ReadState() {
    const GLenum error = glGetError();  // what the drawing before left, not the reading
    gl_test::StateReader r;
    GLint units = 1, active = GL_TEXTURE0, clientActive = GL_TEXTURE0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientActive);
    r.state.push_back({"active texture unit", {(double)active}});
    r.state.push_back({"client active texture unit", {(double)clientActive}});
    for (int unit = 0; unit < units; ++unit) {
        const std::string u = "unit " + std::to_string(unit) + " ";
        glActiveTexture(GL_TEXTURE0 + unit);
        glClientActiveTexture(GL_TEXTURE0 + unit);
        for (auto [cap, name] : {std::pair{GL_TEXTURE_1D, "1D"},
                                 {GL_TEXTURE_2D, "2D"},
                                 {GL_TEXTURE_3D, "3D"},
                                 {GL_TEXTURE_CUBE_MAP, "cube"},
                                 {GL_TEXTURE_GEN_S, "gen S"},
                                 {GL_TEXTURE_GEN_T, "gen T"}})
            r.Enabled(u + name + " enabled", cap);
        r.Integers(u + "bound 2D texture", GL_TEXTURE_BINDING_2D);
        r.TexEnv(u + "environment mode", GL_TEXTURE_ENV_MODE);
        r.Floats(u + "texture matrix", GL_TEXTURE_MATRIX, 16);
        r.Floats(u + "current texture coordinates", GL_CURRENT_TEXTURE_COORDS, 4);
        r.Enabled(u + "texture coordinate array", GL_TEXTURE_COORD_ARRAY);
        r.Pointer(u + "texture coordinate pointer", GL_TEXTURE_COORD_ARRAY_POINTER);
        r.Integers(u + "texture coordinate size", GL_TEXTURE_COORD_ARRAY_SIZE);
    }
    glActiveTexture(active);
    glClientActiveTexture(clientActive);

    for (auto [cap, name] : {std::pair{GL_LIGHTING, "lighting"},
                             {GL_LIGHT0, "light 0"},
                             {GL_DEPTH_TEST, "depth test"},
                             {GL_CULL_FACE, "cull face"},
                             {GL_BLEND, "blend"},
                             {GL_SCISSOR_TEST, "scissor test"},
                             {GL_STENCIL_TEST, "stencil test"},
                             {GL_ALPHA_TEST, "alpha test"},
                             {GL_FOG, "fog"},
                             {GL_COLOR_MATERIAL, "colour material"},
                             {GL_NORMALIZE, "normalize"},
                             {GL_POLYGON_OFFSET_FILL, "polygon offset"},
                             {GL_COLOR_LOGIC_OP, "logic op"},
                             {GL_CLIP_PLANE0, "clip plane 0"},
                             {GL_DITHER, "dither"}})
        r.Enabled(name, cap);
    r.Floats("current colour", GL_CURRENT_COLOR, 4);
    r.Floats("current normal", GL_CURRENT_NORMAL, 3);
    r.Integers("matrix mode", GL_MATRIX_MODE);
    r.Floats("modelview matrix", GL_MODELVIEW_MATRIX, 16);
    r.Floats("projection matrix", GL_PROJECTION_MATRIX, 16);
    r.Integers("modelview stack depth", GL_MODELVIEW_STACK_DEPTH);
    r.Integers("projection stack depth", GL_PROJECTION_STACK_DEPTH);
    r.Integers("viewport", GL_VIEWPORT, 4);
    r.Integers("scissor box", GL_SCISSOR_BOX, 4);
    r.Integers("blend source", GL_BLEND_SRC);
    r.Integers("blend destination", GL_BLEND_DST);
    r.Integers("depth function", GL_DEPTH_FUNC);
    r.Integers("depth mask", GL_DEPTH_WRITEMASK);
    r.Integers("colour mask", GL_COLOR_WRITEMASK, 4);
    r.Integers("polygon mode", GL_POLYGON_MODE, 2);
    r.Integers("shade model", GL_SHADE_MODEL);
    r.Integers("cull face mode", GL_CULL_FACE_MODE);
    r.Integers("alpha function", GL_ALPHA_TEST_FUNC);
    r.Floats("clear colour", GL_COLOR_CLEAR_VALUE, 4);
    for (auto [cap, name] : {std::pair{GL_VERTEX_ARRAY, "vertex"},
                             {GL_NORMAL_ARRAY, "normal"},
                             {GL_COLOR_ARRAY, "colour"}})
        r.Enabled(std::string(name) + " array", cap);
    r.Pointer("vertex pointer", GL_VERTEX_ARRAY_POINTER);
    r.Pointer("normal pointer", GL_NORMAL_ARRAY_POINTER);
    r.Pointer("colour pointer", GL_COLOR_ARRAY_POINTER);
    r.Integers("vertex size", GL_VERTEX_ARRAY_SIZE);
    r.Integers("vertex stride", GL_VERTEX_ARRAY_STRIDE);
    r.Integers("unpack alignment", GL_UNPACK_ALIGNMENT);
    r.Integers("unpack row length", GL_UNPACK_ROW_LENGTH);
    r.Integers("pack alignment", GL_PACK_ALIGNMENT);
    r.Integers("read buffer", GL_READ_BUFFER);
    r.Integers("draw buffer", GL_DRAW_BUFFER);
    r.state.push_back({"error flag", {(double)error}});
    return r.state;
}

// ---------------------------------------------------------------------------
// A window of a class with the program's menu, and a context on it
// ---------------------------------------------------------------------------

struct MenuWindow {
    HWND window = 0;
    HDC dc = 0;
    HGLRC context = 0;
    int initMenus = 0;
    WPARAM initMenuParam = 0;
    int paints = 0;
    int input = 0;  // key, character and mouse messages that reached the window
    int closes = 0;
    bool closeDestroys = false;  // WM_CLOSE destroys the window (DefWindowProcA); else it stays
    int initPanels = 0;
    std::function<void()> onUser;  // run on WM_USER

    bool Open(int width, int height);
    void Close() {
        if (context) {
            if (wglGetCurrentContext() == context) wglMakeCurrent(0, 0);
            wglDeleteContext(context);
        }
        if (window) DestroyWindow(window);
        window = 0;
        dc = 0;
        context = 0;
    }
    ~MenuWindow() { Close(); }
};

MenuWindow* creating = nullptr;
std::map<HWND, MenuWindow*> menuWindows;

LRESULT CALLBACK MenuWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        HDC dc = GetDC(window);
        PIXELFORMATDESCRIPTOR request = RequestedPixelFormat(), pfd;
        int format = ChoosePixelFormat(dc, &request);
        if (!format || !DescribePixelFormat(dc, format, sizeof pfd, &pfd) ||
            !SetPixelFormat(dc, format, &pfd))
            return -1;
        creating->dc = dc;
        menuWindows[window] = creating;
        return 0;
    }
    auto it = menuWindows.find(window);
    MenuWindow* self = it == menuWindows.end() ? nullptr : it->second;
    if (self) {
        switch (message) {
        case WM_INITMENU:
            ++self->initMenus;
            self->initMenuParam = wParam;
            break;
        case WM_PAINT: ++self->paints; break;
        case WM_INITPANEL: ++self->initPanels; return 0;
        case WM_USER:
            if (self->onUser) self->onUser();
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP: ++self->input; break;
        case WM_CLOSE:
            ++self->closes;
            if (!self->closeDestroys) return 0;  // kept open
            break;
        case WM_DESTROY: menuWindows.erase(window); break;
        default: break;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool MenuWindow::Open(int width, int height) {
    if (!pt::StartLayer()) return false;
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = MenuWindowProc;
    windowClass.hInstance = pt::ModuleInstance();
    windowClass.lpszMenuName = MAKEINTRESOURCEA(IDC_BUMP);
    windowClass.lpszClassName = "RelievoOverlayTest";
    RegisterClassExA(&windowClass);  // 0 once it is registered
    creating = this;
    window = CreateWindowExA(0, "RelievoOverlayTest", "overlay test", WS_OVERLAPPEDWINDOW, 0, 0,
                             width, height, 0, 0, pt::ModuleInstance(), nullptr);
    creating = nullptr;
    if (!window) return false;
    context = wglCreateContext(dc);
    return context && wglMakeCurrent(dc, context);
}

// ---------------------------------------------------------------------------
// A program-like state and frame
// ---------------------------------------------------------------------------

constexpr int kWidth = 400, kHeight = 300;
constexpr int kBar = e2e::layout::kMenuBar;  // the layer's menu bar
constexpr int kClientHeight = kHeight - kBar;

const GLfloat kVertices[] = {-0.8f, -0.8f, 0.0f, 0.8f, -0.8f, 0.0f, 0.0f, 0.9f, 0.0f};
const GLfloat kTexCoords[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f};
const GLfloat kNormals[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f};

// What the program's renderers can leave behind at a swap, and more.
void SetBusyState() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 19);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(2.0f, 3.0f, 1.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 21);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glClientActiveTexture(GL_TEXTURE1);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, kTexCoords);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, kVertices);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, kNormals);

    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_FOG);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GEQUAL, 0.0f);
    glPolygonMode(GL_BACK, GL_LINE);
    glShadeModel(GL_FLAT);
    glScissor(1, 2, 30, 40);
    glViewport(0, 0, kWidth, kClientHeight);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.1f, -0.2f, -0.5f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -2.0, 2.0);
}

// A frame drawn through that state; it ends with the same current colour each time.
// The clear colour fills the bar's rows too.
void DrawScene(float clearRed = 0.1f) {
    glClearColor(clearRed, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBegin(GL_TRIANGLES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex2f(-1.0f, 1.0f);
    glVertex2f(-0.5f, 1.0f);
    glVertex2f(-1.0f, 0.5f);
    glEnd();
    glColor4f(0.25f, 0.5f, 0.75f, 0.125f);
}

// Rows 0 .. rows-1 from the bottom: the client area lies below the bar.
std::vector<gl_test::Rgba> Rows(int first, int count) {
    return gl_test::ReadPixels(0, first, kWidth, count);
}

class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(w_.Open(kWidth, kHeight)) << "the gl tests need an X server (xvfb-run)";
        SetBusyState();
        ASSERT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
    void TearDown() override { w_.Close(); }

    MenuWindow w_;
};

TEST_F(Overlay, BarLeavesEveryStateAndThePixelsBelowItAsTheyWere) {
    DrawScene();
    const std::vector<gl_test::Rgba> without = Rows(0, kHeight);
    const GlState before = ReadState();

    DrawScene();
    ASSERT_TRUE(pt::DrawOverlay(w_.dc));
    EXPECT_TRUE(SameState(before, ReadState()));
    const std::vector<gl_test::Rgba> with = Rows(0, kHeight);

    const size_t client = (size_t)kWidth * kClientHeight;
    EXPECT_TRUE(std::equal(without.begin(), without.begin() + client, with.begin()))
        << "the overlay drew below the bar";
    EXPECT_FALSE(std::equal(without.begin() + client, without.end(), with.begin() + client))
        << "no bar was drawn";
    EXPECT_EQ(w_.initMenus, 0);  // no popup, no WM_INITMENU
}

TEST_F(Overlay, OpenPopupSendsInitMenuOnceAndLeavesEveryState) {
    DrawScene();
    const GlState before = ReadState();
    pt::OpenMenuPopup(w_.window, 1);  // "Bump"
    for (int frame = 0; frame < 3; ++frame) {
        DrawScene();
        ASSERT_TRUE(pt::DrawOverlay(w_.dc));
    }
    EXPECT_TRUE(pt::IsMenuPopupOpen(w_.window));
    EXPECT_EQ(w_.initMenus, 1);  // once on entering the bar, not every frame
    EXPECT_EQ(w_.initMenuParam, (WPARAM)GetMenu(w_.window));
    EXPECT_TRUE(SameState(before, ReadState()));
}

// The bar that ImGui drew twice running is put back from a copy of its pixels while
// nothing changes it: the same pixels over whatever the frame has under the bar, with
// every state and the pixels below the bar as they were.
TEST_F(Overlay, UnchangedBarComesBackFromItsCopyOverAnyFrameLeavingEveryState) {
    const int copies = pt::OverlayBarCopies();
    const float clearReds[] = {0.1f, 0.9f, 0.5f, 0.3f};
    std::vector<gl_test::Rgba> firstBar;
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        DrawScene(clearReds[frame]);
        const std::vector<gl_test::Rgba> below = Rows(0, kClientHeight);
        const std::vector<gl_test::Rgba> cleared = Rows(kClientHeight, kBar);
        const GlState before = ReadState();
        ASSERT_TRUE(pt::DrawOverlay(w_.dc));
        EXPECT_TRUE(SameState(before, ReadState()));
        EXPECT_EQ(Rows(0, kClientHeight), below) << "the overlay drew below the bar";
        const std::vector<gl_test::Rgba> bar = Rows(kClientHeight, kBar);
        EXPECT_NE(bar, cleared) << "no bar was drawn";
        if (frame == 0) firstBar = bar;
        else EXPECT_EQ(bar, firstBar) << "the bar differs from the one ImGui drew";
    }
    // ImGui drew the first two (the copy is taken from the second), the copy the other two.
    EXPECT_EQ(pt::OverlayBarCopies() - copies, 2);
}

// A change to the bar (an item grayed, a popup open) is drawn by ImGui at once, and
// the copy then follows the bar as it is now, once it stays so.
TEST_F(Overlay, ChangedBarIsDrawnAfreshAndItsCopyFollowsIt) {
    auto frame = [&] {
        DrawScene();
        EXPECT_TRUE(pt::DrawOverlay(w_.dc));
        return Rows(kClientHeight, kBar);
    };
    frame();
    const std::vector<gl_test::Rgba> idle = frame();
    const HMENU bar = GetMenu(w_.window);

    int copies = pt::OverlayBarCopies();
    ASSERT_NE(EnableMenuItem(bar, 1, MF_BYPOSITION | MF_GRAYED), -1);  // "Bump"
    const std::vector<gl_test::Rgba> grayed = frame();
    EXPECT_NE(grayed, idle) << "the grayed item did not show";
    EXPECT_EQ(pt::OverlayBarCopies(), copies) << "the old copy stood in for a changed bar";
    EXPECT_EQ(frame(), grayed);
    EXPECT_EQ(pt::OverlayBarCopies(), copies) << "copied from its second frame, drawn by ImGui";
    EXPECT_EQ(frame(), grayed);
    EXPECT_EQ(pt::OverlayBarCopies(), copies + 1);

    ASSERT_NE(EnableMenuItem(bar, 1, MF_BYPOSITION | MF_ENABLED), -1);
    EXPECT_EQ(frame(), idle);
    EXPECT_EQ(frame(), idle);

    // With a popup open, everything is ImGui's, the bar's open title included.
    pt::OpenMenuPopup(w_.window, 1);
    copies = pt::OverlayBarCopies();
    frame();
    const std::vector<gl_test::Rgba> open = frame();
    ASSERT_TRUE(pt::IsMenuPopupOpen(w_.window));
    EXPECT_NE(open, idle) << "the open popup's title is not shown on the bar";
    EXPECT_EQ(pt::OverlayBarCopies(), copies);
}

// Every message waiting for the window, taken from the queue.
std::vector<MSG> TakeMessages(HWND window) {
    std::vector<MSG> taken;
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
        if (msg.hwnd == window) taken.push_back(msg);
    return taken;
}

void PressKey(HWND window, const char* key, unsigned modifiers, const char* text) {
    pt::PushKeyEvent(window, key, true, modifiers, text);
    pt::PushKeyEvent(window, key, false, modifiers);
}

TEST_F(Overlay, AltMnemonicOpensItsPopupALetterChoosesAndEscapeClosesWithoutReachingTheWindow) {
    PressKey(w_.window, "B", pt::MOD_ALT, "b");  // "&Bump"
    EXPECT_TRUE(TakeMessages(w_.window).empty()) << "the menu's keys reached the window";
    for (int frame = 0; frame < 2; ++frame) ASSERT_TRUE(pt::DrawOverlay(w_.dc));
    ASSERT_TRUE(pt::IsMenuPopupOpen(w_.window));
    EXPECT_EQ(w_.initMenus, 1);

    PressKey(w_.window, "M", 0, "m");  // "Only Height&Map"
    std::vector<MSG> taken = TakeMessages(w_.window);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, (UINT)WM_COMMAND);
    EXPECT_EQ(LOWORD(taken[0].wParam), ID_BUMP_HEIGHTMAP);
    ASSERT_TRUE(pt::DrawOverlay(w_.dc));
    EXPECT_FALSE(pt::IsMenuPopupOpen(w_.window));

    pt::OpenMenuPopup(w_.window, 0);
    for (int frame = 0; frame < 2; ++frame) ASSERT_TRUE(pt::DrawOverlay(w_.dc));
    ASSERT_TRUE(pt::IsMenuPopupOpen(w_.window));
    PressKey(w_.window, "Escape", 0, nullptr);  // the menu's, not the Fullscreen accelerator's
    EXPECT_TRUE(TakeMessages(w_.window).empty());
    ASSERT_TRUE(pt::DrawOverlay(w_.dc));
    EXPECT_FALSE(pt::IsMenuPopupOpen(w_.window));

    PressKey(w_.window, "O", 0, "o");  // with the menus closed, keys are the window's again
    EXPECT_FALSE(TakeMessages(w_.window).empty());
}

// The keys that walk a menu are the menu's: the frame's polling of the arrows does not
// see them held (they would walk the view as well). A key held from before the menu
// took the keyboard is let go when it is released there.
TEST_F(Overlay, KeysTakenByTheMenuAreNotSeenHeldAndAReleaseThereStillCounts) {
    auto held = [](int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; };
    TakeMessages(w_.window);
    pt::PushKeyEvent(w_.window, "F10", true, 0);  // the bar from the keyboard
    pt::PushKeyEvent(w_.window, "F10", false, 0);
    pt::PushKeyEvent(w_.window, "Down", true, 0);  // opens the first title
    TakeMessages(w_.window);
    ASSERT_TRUE(pt::IsMenuPopupOpen(w_.window));
    EXPECT_FALSE(held(VK_DOWN)) << "the menu's Down is seen held by the frame";
    pt::PushKeyEvent(w_.window, "Down", false, 0);
    pt::PushKeyEvent(w_.window, "Escape", true, 0);
    pt::PushKeyEvent(w_.window, "Escape", false, 0);
    pt::PushKeyEvent(w_.window, "Escape", true, 0);  // leaves the bar
    pt::PushKeyEvent(w_.window, "Escape", false, 0);
    TakeMessages(w_.window);
    ASSERT_FALSE(pt::IsMenuPopupOpen(w_.window));

    pt::PushKeyEvent(w_.window, "Left", true, 0);  // the window's: held
    TakeMessages(w_.window);
    EXPECT_TRUE(held(VK_LEFT));
    pt::PushKeyEvent(w_.window, "F10", true, 0);  // the menu takes the keyboard with Left down
    pt::PushKeyEvent(w_.window, "F10", false, 0);
    pt::PushKeyEvent(w_.window, "Left", false, 0);  // released inside the menu
    TakeMessages(w_.window);
    EXPECT_FALSE(held(VK_LEFT)) << "a key released while the menu had the keyboard stays held";
    pt::PushKeyEvent(w_.window, "Escape", true, 0);
    pt::PushKeyEvent(w_.window, "Escape", false, 0);
    EXPECT_TRUE(TakeMessages(w_.window).empty()) << "the menu's Escape reached the window";
}

TEST(OverlayContexts, EachContextDrawsTheBarWithItsOwnFontTexture) {
    MenuWindow a, b;
    ASSERT_TRUE(a.Open(kWidth, kHeight));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(pt::DrawOverlay(a.dc));
    const std::vector<gl_test::Rgba> barA = Rows(kClientHeight, kBar);

    ASSERT_TRUE(b.Open(kWidth, kHeight));  // now current
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(pt::DrawOverlay(b.dc));
    EXPECT_EQ(Rows(kClientHeight, kBar), barA) << "the second context's bar lacks its text";
    b.Close();  // its objects go with it

    ASSERT_TRUE(wglMakeCurrent(a.dc, a.context));
    glClear(GL_COLOR_BUFFER_BIT);
    ASSERT_TRUE(pt::DrawOverlay(a.dc));
    EXPECT_EQ(Rows(kClientHeight, kBar), barA);
}

// A window without a menu (as in full screen) has no bar: the overlay leaves every
// row of every frame as the frame drew it, and keeps no copy of the top rows.
TEST(OverlayWithoutMenu, TopRowsOfEveryFrameStayTheFramesOwn) {
    gl_test::GlWindow gl;
    ASSERT_TRUE(gl.Open(kWidth, kHeight));
    const int copies = pt::OverlayBarCopies();
    for (float red : {0.9f, 0.1f, 0.5f}) {
        glClearColor(red, 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        const std::vector<gl_test::Rgba> frame = Rows(0, kHeight);
        ASSERT_TRUE(pt::DrawOverlay(gl.dc));
        EXPECT_EQ(Rows(0, kHeight), frame) << "clear red " << red;
    }
    EXPECT_EQ(pt::OverlayBarCopies(), copies);
}

// ---------------------------------------------------------------------------
// The tool panel
// ---------------------------------------------------------------------------

constexpr int kPanelWidth = 200;
constexpr UINT kCheckCommand = 41000;

int panelCheck = 0;
float panelSlider = 0.25f;
int panelChoice = 1;
char panelText[] = "a text of the program's";
float panelPlotValues[] = {1, 3, 2, 5, 4};
PANELPLOT panelPlot = {panelPlotValues, 5, 0.0f, 6.0f, "caption"};

// A check box first (right under the panel's title), then one row of every other kind.
const PANELROW panelRows[] = {
    {PR_CHECK, kCheckCommand, "Check", &panelCheck, 0, 0, nullptr, nullptr, nullptr, nullptr, 0},
    {PR_HEADING, 0, "Heading", nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, 0},
    {PR_TEXT, 0, "Text: ", panelText, 0, 0, nullptr, nullptr, nullptr, nullptr, 0},
    {PR_FLOAT, 41001, "Slider", &panelSlider, 0.0f, 1.0f, "%.2f", nullptr, nullptr, nullptr, 0},
    {PR_CHOICE, 41002, "", &panelChoice, 0, 0, nullptr, "one\0two\0", nullptr, nullptr, PRF_INLINE},
    {PR_BUTTON, 41003, "Button", nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, 0},
    {PR_PLOT, 0, "", &panelPlot, 0, 0, nullptr, nullptr, nullptr, nullptr, 0},
};
const PANEL testPanel = {"Panel", kPanelWidth, panelRows, 7, nullptr, 0};

// Window coordinates (from the top, bar included) of a point in the panel's check box: the
// panel's title bar, ImGui's window padding, then the box.
constexpr int kCheckX = kWidth - kPanelWidth + 8 + 6;
constexpr int kCheckY = kBar + 18 + 8 + 6;

// With the panel: every state as it was, the bar's rows as without it, the client area left of
// the panel the frame's own, the panel's columns drawn over; WM_INITPANEL before each frame.
TEST_F(Overlay, PanelStandsRightBelowTheBarAndLeavesEveryStateAndThePixelsBesideIt) {
    DrawScene();
    ASSERT_TRUE(pt::DrawOverlay(w_.dc));
    const std::vector<gl_test::Rgba> without = Rows(0, kHeight);

    ASSERT_TRUE(SetWindowPanel(w_.window, &testPanel));
    EXPECT_EQ(GetWindowPanel(w_.window), &testPanel);
    DrawScene();
    const GlState before = ReadState();
    ASSERT_TRUE(pt::DrawOverlay(w_.dc));
    EXPECT_TRUE(SameState(before, ReadState()));
    EXPECT_EQ(w_.initPanels, 1);
    const std::vector<gl_test::Rgba> with = Rows(0, kHeight);

    int besideChanged = 0, panelChanged = 0, barChanged = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool changed = with[y * kWidth + x] != without[y * kWidth + x];
            if (y >= kClientHeight) barChanged += changed;
            else if (x < kWidth - kPanelWidth) besideChanged += changed;
            else panelChanged += changed;
        }
    EXPECT_EQ(barChanged, 0) << "the panel covers the menu bar";
    EXPECT_EQ(besideChanged, 0) << "the panel drew beside itself";
    EXPECT_GT(panelChanged, kPanelWidth * kClientHeight / 2) << "no panel was drawn";

    for (int frame = 0; frame < 2; ++frame) ASSERT_TRUE(pt::DrawOverlay(w_.dc));
    EXPECT_EQ(w_.initPanels, 3);
    SetWindowPanel(w_.window, nullptr);
    DrawScene();
    ASSERT_TRUE(pt::DrawOverlay(w_.dc));
    EXPECT_EQ(Rows(0, kHeight), without) << "a hidden panel leaves nothing behind";
    EXPECT_EQ(w_.initPanels, 3);
}

// The bar's popups open over the panel: Help's, the rightmost, reaches into it (it spans
// x = 124 to 222 here).
TEST_F(Overlay, PopupsOpenOverThePanel) {
    ASSERT_TRUE(SetWindowPanel(w_.window, &testPanel));
    // In the popup's top padding, inside the panel's title bar (GL counts rows from the bottom).
    const int x = kWidth - kPanelWidth + 10, y = kHeight - 1 - (kBar + 2);
    DrawScene();
    ASSERT_TRUE(pt::DrawOverlay(w_.dc));
    const gl_test::Rgba panel = gl_test::ReadPixel(x, y);
    EXPECT_NE(panel, (gl_test::Rgba{255, 255, 255, 255})) << "the panel's title bar is not white";
    pt::OpenMenuPopup(w_.window, 3);
    for (int frame = 0; frame < 2; ++frame) {
        DrawScene();
        ASSERT_TRUE(pt::DrawOverlay(w_.dc));
    }
    ASSERT_TRUE(pt::IsMenuPopupOpen(w_.window));
    EXPECT_EQ(gl_test::ReadPixel(x, y), (gl_test::Rgba{255, 255, 255, 255}))
        << "the popup's face is not over the panel";
}

// A click on the panel is the panel's: the check box's value is written and its command
// posted, and the window sees neither the press nor the release; a click beside the panel
// reaches the window as ever.
TEST_F(Overlay, AClickOnThePanelIsThePanelsAndOneBesideItTheWindows) {
    panelCheck = 0;
    ASSERT_TRUE(SetWindowPanel(w_.window, &testPanel));
    DrawScene();
    ASSERT_TRUE(pt::DrawOverlay(w_.dc));  // the panel's place is known from its first frame
    TakeMessages(w_.window);
    const int input = w_.input;

    pt::PushMouseEvent(w_.window, pt::MouseAction::Move, kCheckX, kCheckY);
    pt::PushMouseEvent(w_.window, pt::MouseAction::Press, kCheckX, kCheckY);
    std::vector<MSG> taken = TakeMessages(w_.window);
    ASSERT_TRUE(pt::DrawOverlay(w_.dc));
    pt::PushMouseEvent(w_.window, pt::MouseAction::Release, kCheckX, kCheckY);
    for (const MSG& m : TakeMessages(w_.window)) taken.push_back(m);
    ASSERT_TRUE(pt::DrawOverlay(w_.dc));
    for (const MSG& m : TakeMessages(w_.window)) taken.push_back(m);
    EXPECT_EQ(panelCheck, 1) << "the check box was not hit";
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].message, (UINT)WM_COMMAND);
    EXPECT_EQ(taken[0].wParam, MAKEWPARAM(kCheckCommand, PN_CHANGED));
    for (const MSG& m : taken) DispatchMessageA(&m);
    EXPECT_EQ(w_.input, input) << "input over the panel reached the window";

    // Pressed on the panel, released beside it: the release is the panel's too.
    pt::PushMouseEvent(w_.window, pt::MouseAction::Press, kWidth - 20, 150);
    pt::PushMouseEvent(w_.window, pt::MouseAction::Release, 50, 150);
    taken = TakeMessages(w_.window);
    for (const MSG& m : taken) DispatchMessageA(&m);
    EXPECT_EQ(w_.input, input);

    pt::PushMouseEvent(w_.window, pt::MouseAction::Press, 50, 150);
    pt::PushMouseEvent(w_.window, pt::MouseAction::Release, 50, 150);
    taken = TakeMessages(w_.window);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].message, (UINT)WM_LBUTTONDOWN);
    EXPECT_EQ(taken[1].message, (UINT)WM_LBUTTONUP);
    SetWindowPanel(w_.window, nullptr);
}

// ---------------------------------------------------------------------------
// Notes
// ---------------------------------------------------------------------------

// What a note changed in a frame: the box of every pixel that differs, in GL's rows from the
// bottom, and how many of them are the note's face.
struct Changed {
    int count = 0, face = 0;
    int left = kWidth, right = -1, bottom = kHeight, top = -1;  // inclusive
};
Changed Compare(const std::vector<gl_test::Rgba>& without, const std::vector<gl_test::Rgba>& with) {
    Changed c;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const gl_test::Rgba& p = with[y * kWidth + x];
            if (p == without[y * kWidth + x]) continue;
            ++c.count;
            c.face += p.r == 0x26 && p.g == 0x2B && p.b == 0x33;
            c.left = std::min(c.left, x);
            c.right = std::max(c.right, x);
            c.bottom = std::min(c.bottom, y);
            c.top = std::max(c.top, y);
        }
    return c;
}

// A note stands in a box at the bottom left of the client area, 8 pixels from its edges; a
// centred one in the middle of the part the panel leaves. Neither touches anything else, nor
// any state; taken away, it leaves the frame as it was.
TEST_F(Overlay, NotesStandAtTheBottomLeftOrInTheMiddleBesideThePanelAndTouchNothingElse) {
    DrawScene();
    ASSERT_TRUE(pt::DrawOverlay(w_.dc));
    const std::vector<gl_test::Rgba> without = Rows(0, kHeight);

    ASSERT_TRUE(SetWindowNote(w_.window, 1, "A note of two lines,\nits second", 0, 0));
    DrawScene();
    const GlState before = ReadState();
    ASSERT_TRUE(pt::DrawOverlay(w_.dc));
    EXPECT_TRUE(SameState(before, ReadState()));
    Changed c = Compare(without, Rows(0, kHeight));
    EXPECT_EQ(c.left, 8);
    EXPECT_EQ(c.bottom, 8);
    EXPECT_GT(c.right - c.left, 80);
    EXPECT_GT(c.top - c.bottom, 2 * 12) << "two lines of text";
    EXPECT_LT(c.top - c.bottom, 4 * 12);
    EXPECT_GT(c.face * 2, c.count) << "the box is mostly its face";

    ASSERT_TRUE(SetWindowNote(w_.window, 1, nullptr, 0, 0));
    ASSERT_TRUE(SetWindowPanel(w_.window, &testPanel));
    DrawScene();
    ASSERT_TRUE(pt::DrawOverlay(w_.dc));
    const std::vector<gl_test::Rgba> panelOnly = Rows(0, kHeight);
    ASSERT_TRUE(SetWindowNote(
        w_.window, 2, "Title\n\nKey\ta longer action\nAnother key\tits action", 0, WNF_CENTRED));
    DrawScene();
    ASSERT_TRUE(pt::DrawOverlay(w_.dc));
    c = Compare(panelOnly, Rows(0, kHeight));
    const int room = kWidth - kPanelWidth;
    EXPECT_LT(c.right, room) << "the note reaches under the panel";
    EXPECT_LE(std::abs((c.left + c.right + 1) - room), 2) << c.left << " to " << c.right;
    EXPECT_LE(std::abs((c.bottom + c.top + 1) - kClientHeight), 2) << c.bottom << " to " << c.top;

    ASSERT_TRUE(SetWindowNote(w_.window, 2, nullptr, 0, 0));
    SetWindowPanel(w_.window, nullptr);
    DrawScene();
    ASSERT_TRUE(pt::DrawOverlay(w_.dc));
    EXPECT_EQ(Rows(0, kHeight), without) << "a note taken away leaves nothing behind";
}

// A click on a note takes it away, and neither its press nor its release reaches the window;
// a click beside it does.
TEST_F(Overlay, AClickOnANoteTakesItAwayAndIsNotTheWindows) {
    ASSERT_TRUE(SetWindowNote(w_.window, 1, "click me away", 0, 0));
    DrawScene();
    ASSERT_TRUE(pt::DrawOverlay(w_.dc));  // the note's place is known from its first frame
    TakeMessages(w_.window);
    const int x = 20, y = kHeight - 8 - 8;  // window rows from the top, inside the box
    pt::PushMouseEvent(w_.window, pt::MouseAction::Move, x, y);
    pt::PushMouseEvent(w_.window, pt::MouseAction::Press, x, y);
    pt::PushMouseEvent(w_.window, pt::MouseAction::Release, x, y);
    std::vector<MSG> taken = TakeMessages(w_.window);
    EXPECT_EQ(GetWindowNote(w_.window, 1), nullptr) << "the click left the note";
    for (const MSG& m : taken)
        EXPECT_TRUE(m.message != WM_LBUTTONDOWN && m.message != WM_LBUTTONUP) << m.message;
    pt::PushMouseEvent(w_.window, pt::MouseAction::Press, x, y);
    pt::PushMouseEvent(w_.window, pt::MouseAction::Release, x, y);
    taken = TakeMessages(w_.window);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].message, (UINT)WM_LBUTTONDOWN);
}

// ---------------------------------------------------------------------------
// The modal dialog
// ---------------------------------------------------------------------------

struct DialogRecord {
    HWND handle = 0;
    int initDialogs = 0;
    bool placed = false;
    int commands = 0;
};
DialogRecord dialogRecord;

INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        dialogRecord.handle = dialog;
        ++dialogRecord.initDialogs;
        return TRUE;
    case WM_WINDOWPOSCHANGED: {
        const WINDOWPOS* position = (const WINDOWPOS*)lParam;
        dialogRecord.placed = position && position->hwnd == dialog && position->cx > 0;
        return TRUE;
    }
    case WM_COMMAND: ++dialogRecord.commands; return FALSE;
    default: return FALSE;
    }
}

TEST_F(Overlay, DialogOverTheFrameAndItsOwnRedrawLeaveEveryState) {
    dialogRecord = DialogRecord();
    GlState before, afterFrame, afterRedraw;
    gl_test::Rgba face{}, outside{}, sceneOutside{};
    w_.onUser = [&] {
        ASSERT_EQ(pt::ActiveDialogOf(w_.window), dialogRecord.handle);
        DrawScene();
        sceneOutside = gl_test::ReadPixel(kWidth - 5, 5);
        before = ReadState();
        for (int frame = 0; frame < 2; ++frame) {  // a new popup shows from its second frame
            DrawScene();
            ASSERT_TRUE(pt::DrawOverlay(w_.dc));  // a frame of the owner, the dialog on it
        }
        afterFrame = ReadState();
        // Left of the note box, below the button: the dialog's face.
        face = gl_test::ReadPixel(48, kHeight - 1 - 190);
        outside = gl_test::ReadPixel(kWidth - 5, 5);
        ASSERT_TRUE(pt::RedrawDialog(w_.window));  // the dialog alone, over the snapshot
        afterRedraw = ReadState();
        EndDialog(dialogRecord.handle, 7);
    };
    PostMessageA(w_.window, WM_USER, 0, 0);
    EXPECT_EQ(DialogBoxParamA(pt::ModuleInstance(), MAKEINTRESOURCEA(IDD_ABOUTBOX), w_.window,
                              RecordingDialogProc, 0),
              7);
    EXPECT_EQ(dialogRecord.initDialogs, 1);
    EXPECT_TRUE(dialogRecord.placed);
    EXPECT_TRUE(SameState(before, afterFrame));
    EXPECT_TRUE(SameState(before, afterRedraw));
    EXPECT_EQ(face, (gl_test::Rgba{240, 240, 240, 255}));
    EXPECT_EQ(outside, sceneOutside);  // the dialog covers only its own place
    EXPECT_EQ(pt::ActiveDialogOf(w_.window), 0u);
}

struct DialogKeyCase {
    const char* key;  // SDL's key name
    unsigned modifiers;
    INT_PTR result;
};
void PrintTo(const DialogKeyCase& c, std::ostream* out) { *out << c.key; }

class DialogKeys : public Overlay, public ::testing::WithParamInterface<DialogKeyCase> {};

TEST_P(DialogKeys, KeyEndsTheAboutBoxAndNoInputReachesTheOwner) {
    const DialogKeyCase& c = GetParam();
    w_.onUser = [&] {
        // The owner's keys and mouse go nowhere while its dialog is open; its close request
        // (kept open here) reaches it.
        pt::PushWindowEvent(w_.window, pt::WindowAction::Close);
        pt::PushMouseEvent(w_.window, pt::MouseAction::Move, 100, 200);
        pt::PushKeyEvent(w_.window, "O", true, 0, "o");
        pt::PushKeyEvent(w_.window, "O", false, 0);
        pt::PushKeyEvent(w_.window, c.key, true, c.modifiers);
        pt::PushKeyEvent(w_.window, c.key, false, c.modifiers);
    };
    PostMessageA(w_.window, WM_USER, 0, 0);
    EXPECT_EQ(DialogBoxParamA(pt::ModuleInstance(), MAKEINTRESOURCEA(IDD_ABOUTBOX), w_.window,
                              AboutDialogProc, 0),
              c.result);
    EXPECT_EQ(w_.input, 0);
    EXPECT_EQ(w_.closes, 1);
    EXPECT_GE(w_.paints, 1);  // the owner still painted while its dialog was open
    EXPECT_TRUE(IsWindow(w_.window));
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeys,
                         ::testing::Values(DialogKeyCase{"Return", 0, IDOK},
                                           DialogKeyCase{"Keypad Enter", 0, IDOK},
                                           DialogKeyCase{"Space", 0, IDOK},
                                           DialogKeyCase{"Escape", 0, IDCANCEL},
                                           DialogKeyCase{"F4", pt::MOD_ALT, IDCANCEL}),
                         [](const auto& info) {
                             std::string name = info.param.key;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

// A close request for the owner while its About box is open (the window manager's close
// button) reaches the owner: its close handshake destroys it, which ends the box, before the
// Escape that came after the request.
TEST_F(Overlay, ACloseRequestReachesTheAboutBoxsOwnerWhoseDestructionEndsTheBox) {
    w_.closeDestroys = true;
    const HWND owner = w_.window;
    w_.onUser = [&] {
        pt::PushWindowEvent(owner, pt::WindowAction::Close);
        pt::PushKeyEvent(owner, "Escape", true, 0);
        pt::PushKeyEvent(owner, "Escape", false, 0);
    };
    PostMessageA(owner, WM_USER, 0, 0);
    EXPECT_EQ(DialogBoxParamA(pt::ModuleInstance(), MAKEINTRESOURCEA(IDD_ABOUTBOX), owner,
                              AboutDialogProc, 0),
              0);
    EXPECT_EQ(w_.closes, 1);
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_EQ(pt::ActiveDialogOf(owner), 0u);
}

TEST_F(Overlay, DialogBoxErrorPathsReturnMinusOne) {
    EXPECT_EQ(
        DialogBoxParamA(pt::ModuleInstance(), MAKEINTRESOURCEA(999), w_.window, AboutDialogProc, 0),
        -1);  // no such template
    EXPECT_EQ(DialogBoxParamA(pt::ModuleInstance(), MAKEINTRESOURCEA(IDD_ABOUTBOX), 0xFFFF0,
                              AboutDialogProc, 0),
              -1);  // no such owner
    EXPECT_FALSE(EndDialog(0xFFFF1, 1));
}

// ---------------------------------------------------------------------------
// The projection of WM_SIZE
// ---------------------------------------------------------------------------

// The projection of a size change: the viewport over the client area and a perspective of
// 60 degrees vertically at the client's aspect from 0.1 to 30, the matrices left in
// GL_MODELVIEW with the identity; checked against the perspective's own formula.
TEST_F(Overlay, SizeGivesTheViewportAndTheSixtyDegreePerspective) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glTranslatef(1.0f, 2.0f, 3.0f);  // something for the size change to replace
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(4.0f, 5.0f, 6.0f);
    // The main window's client area as it is made.
    constexpr int width = e2e::layout::kClientWidth, height = e2e::layout::kClientHeight;
    MainWindowProc(0, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], width);
    EXPECT_EQ(viewport[3], height);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(m[k], k % 5 == 0 ? 1.0f : 0.0f) << "modelview " << k;
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    const double f = 1.0 / std::tan(30.0 * M_PI / 180.0), aspect = double(width) / height;
    const double n = 0.1, far = 30.0;
    // Column by column, as GL stores it.
    // clang-format off
    const double expected[16] = {
        f / aspect, 0, 0,                       0,
        0,          f, 0,                       0,
        0,          0, (far + n) / (n - far),  -1,
        0,          0, 2 * far * n / (n - far), 0,
    };
    // clang-format on
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(m[k], expected[k], 1e-5) << "projection " << k;
}

TEST_F(Overlay, SizeToZeroHeightGivesAFiniteProjection) {
    MainWindowProc(0, WM_SIZE, SIZE_RESTORED, MAKELPARAM(600, 0));
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (GLfloat v : projection) EXPECT_TRUE(std::isfinite(v));
    // cot(30 degrees) / aspect with the aspect of one pixel's height; float rounding.
    EXPECT_NEAR(projection[0], 1.7320508f / 600.0f, 1e-6f);
    EXPECT_NEAR(projection[5], 1.7320508f, 1e-5f);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 600);
    EXPECT_EQ(viewport[3], 0);
}

}  // namespace
