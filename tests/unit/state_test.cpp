// state_test.cpp -- the program-wide variables at start, and the tests' reset
// that puts them back there. Each test runs in a process of its own, so the
// first look at the state sees what static initialisation left.
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "state/state.h"
#include "state/testing.h"

namespace {

// Every variable but the log, read at one moment.
struct Snapshot {
    // Three parts of viewFrame are kept, and each is compared under a name of its own, so a reset
    // that restores only some of them is reported part by part.
    int viewFlags;
    Vector3 viewTarget;
    Matrix4 viewMatrix;
    HINSTANCE instance;
    HWND mainWnd;
    HDC dc;
    HGLRC rc;
    HPALETTE palette, oldPalette;
    int format;
    // Whole arrays, not strings: the bytes behind the terminator are part of the state compared.
    char title[100], className[100];
    int width, height, active, fullscreen, close;
    int button, mouseX, mouseY;
    float pitch, yaw;
    BumpMode mode;
    int available, use;
    // One member here, but Differences looks at its six fields one by one, so it can give up to
    // six names.
    EmbossParameters parameters;
    PassView view;
    FrameRenderer renderer;
    float gain;
    float frame;
    DWORD tick;
    bool started;
    unsigned int frames;
    float fps, rate;
    float angle;
    Vector3 light;
};

// Copies the globals by value, so a snapshot keeps its values while the globals change afterwards.
// The local s is not zeroed first: a field added to Snapshot needs its line here too, or
// Differences would read an indeterminate value.
Snapshot Take() {
    Snapshot s;
    s.viewFlags = viewFrame.flags;
    s.viewTarget = viewFrame.target;
    s.viewMatrix = viewFrame.matrix;
    s.instance = hInstance;
    s.mainWnd = hMainWnd;
    s.dc = hDC;
    s.rc = hRC;
    s.palette = hPalette;
    s.oldPalette = hOldPalette;
    s.format = pixelFormat;
    // The size is that of the destination, 100 bytes, so windowTitle and windowClassName must each
    // be at least that long.
    std::memcpy(s.title, windowTitle, sizeof s.title);
    std::memcpy(s.className, windowClassName, sizeof s.className);
    s.width = screenWidth;
    s.height = screenHeight;
    s.active = isActive;
    s.fullscreen = isFullscreen;
    s.close = closeRequested;
    s.button = leftButton;
    s.mouseX = lastMouseX;
    s.mouseY = lastMouseY;
    s.pitch = pendingPitch;
    s.yaw = pendingYaw;
    s.mode = bumpMode;
    s.available = multitextureAvailable;
    s.use = useMultitexture;
    s.parameters = embossParameters;
    s.view = passView;
    s.renderer = frameRenderer;
    s.gain = differenceGain;
    s.frame = frameTime;
    s.tick = lastTick;
    s.started = clockStarted;
    s.frames = fpsFrames;
    s.fps = fpsTime;
    s.rate = framesPerSecond;
    s.angle = lightAngle;
    s.light = lightPosition;
    return s;
}

// Each field, named, where a and b differ.
std::vector<std::string> Differences(const Snapshot& a, const Snapshot& b) {
    std::vector<std::string> names;
    // Compares the components with ==, so 0 and -0 count as equal here, while the memcmp of the
    // matrix below tells them apart by their bits.
    auto same = [](const Vector3& u, const Vector3& v) {
        return u.x == v.x && u.y == v.y && u.z == v.z;
    };
    if (a.viewFlags != b.viewFlags) names.push_back("viewFrame.flags");
    if (!same(a.viewTarget, b.viewTarget)) names.push_back("viewFrame.target");
    if (std::memcmp(a.viewMatrix.m, b.viewMatrix.m, sizeof a.viewMatrix.m) != 0)
        names.push_back("viewFrame.matrix");
    if (a.instance != b.instance) names.push_back("hInstance");
    if (a.mainWnd != b.mainWnd) names.push_back("hMainWnd");
    if (a.dc != b.dc) names.push_back("hDC");
    if (a.rc != b.rc) names.push_back("hRC");
    if (a.palette != b.palette) names.push_back("hPalette");
    if (a.oldPalette != b.oldPalette) names.push_back("hOldPalette");
    if (a.format != b.format) names.push_back("pixelFormat");
    // All 100 bytes count. After "Relievo [60 fps]" a reset that only put a 0 in the first
    // character would leave "elievo [60 fps]" behind it, and the title would still be named as
    // different.
    if (std::memcmp(a.title, b.title, sizeof a.title) != 0) names.push_back("windowTitle");
    if (std::memcmp(a.className, b.className, sizeof a.className) != 0)
        names.push_back("windowClassName");
    if (a.width != b.width) names.push_back("screenWidth");
    if (a.height != b.height) names.push_back("screenHeight");
    if (a.active != b.active) names.push_back("isActive");
    if (a.fullscreen != b.fullscreen) names.push_back("isFullscreen");
    if (a.close != b.close) names.push_back("closeRequested");
    if (a.button != b.button) names.push_back("leftButton");
    if (a.mouseX != b.mouseX) names.push_back("lastMouseX");
    if (a.mouseY != b.mouseY) names.push_back("lastMouseY");
    // Exact comparison of floats needs no tolerance here: the values are stored and copied, not
    // computed, and the same literal gives the same bits.
    if (a.pitch != b.pitch) names.push_back("pendingPitch");
    if (a.yaw != b.yaw) names.push_back("pendingYaw");
    if (a.mode != b.mode) names.push_back("bumpMode");
    if (a.available != b.available) names.push_back("multitextureAvailable");
    if (a.use != b.use) names.push_back("useMultitexture");
    // Field by field, so that a failure names the parameter at fault and padding in the struct
    // cannot matter.
    const EmbossParameters &p = a.parameters, &q = b.parameters;
    if (p.shiftScale != q.shiftScale) names.push_back("embossParameters.shiftScale");
    if (p.lightRadius != q.lightRadius) names.push_back("embossParameters.lightRadius");
    if (p.lightHeight != q.lightHeight) names.push_back("embossParameters.lightHeight");
    if (p.lightSpeed != q.lightSpeed) names.push_back("embossParameters.lightSpeed");
    if (p.lightPaused != q.lightPaused) names.push_back("embossParameters.lightPaused");
    if (p.gridCells != q.gridCells) names.push_back("embossParameters.gridCells");
    if (a.view != b.view) names.push_back("passView");
    if (a.renderer != b.renderer) names.push_back("frameRenderer");
    if (a.gain != b.gain) names.push_back("differenceGain");
    if (a.frame != b.frame) names.push_back("frameTime");
    if (a.tick != b.tick) names.push_back("lastTick");
    if (a.started != b.started) names.push_back("clockStarted");
    if (a.frames != b.frames) names.push_back("fpsFrames");
    if (a.fps != b.fps) names.push_back("fpsTime");
    if (a.rate != b.rate) names.push_back("framesPerSecond");
    if (a.angle != b.angle) names.push_back("lightAngle");
    if (!same(a.light, b.light)) names.push_back("lightPosition");
    return names;
}

// A handle of the given value: a number on Linux, a pointer on Windows.
template <typename Handle>
Handle HandleOf(uintptr_t value) {
    // The branch not taken must be discarded at compile time: static_cast does not turn an integer
    // into a pointer, so with a plain if the pointer case would not compile.
    if constexpr (std::is_pointer_v<Handle>) return reinterpret_cast<Handle>(value);
    else return static_cast<Handle>(value);
}

// Gives every variable a value it never starts with.
void ChangeEverything() {
    // Between them these three lines must alter the flags, the target and the matrix, since the
    // count in the reset test includes all three.
    viewFrame.SetPosition(Vector3(1, 2, 3));
    viewFrame.LookAt(Vector3(1, 0, 0));
    viewFrame.flags |= VF_OVERVIEW;
    hInstance = HandleOf<HINSTANCE>(1);
    hMainWnd = HandleOf<HWND>(2);
    hDC = HandleOf<HDC>(3);
    hRC = HandleOf<HGLRC>(4);
    hPalette = HandleOf<HPALETTE>(5);
    hOldPalette = HandleOf<HPALETTE>(6);
    pixelFormat = 7;
    std::strcpy(windowTitle, "Relievo [60 fps]");
    std::strcpy(windowClassName, "Relievo");
    screenWidth = 600;
    screenHeight = 500;
    // isActive and leftButton start at 1, not 0, so a 1 here would go unnoticed as a change; hence
    // 0 and 2.
    isActive = 0;
    isFullscreen = 1;
    closeRequested = 1;
    leftButton = 2;
    lastMouseX = 10;
    lastMouseY = 20;
    pendingPitch = 30.0f;
    pendingYaw = 40.0f;
    bumpMode = HeightMapOnly;
    multitextureAvailable = 1;
    useMultitexture = 1;
    // Each of the six values differs from its start in {0.004f, 4.0f, 2.0f, 60.0f, 0, 10}; one
    // equal value would bring the count of changes down to 41.
    embossParameters = {0.01f, 6.0f, 3.0f, -90.0f, 1, 20};
    passView = PASS_VIEW_SECOND;
    frameRenderer = RENDERER_DIFFERENCE;
    differenceGain = 16.0f;
    frameTime = 0.05f;
    lastTick = 1234;
    clockStarted = true;
    fpsFrames = 17;
    fpsTime = 0.5f;
    framesPerSecond = 60.0f;
    lightAngle = 90.0f;
    lightPosition = Vector3(0, 2, 5);
}

// The values the variables start with: 1 for isActive and leftButton, All for
// bumpMode, the demo's own emboss parameters, the Bump menu's view, the emboss
// renderer and a gain of 8 for the workbench, the view frame in its reset
// state, zero for everything else.
TEST(AppState, StartsWithItsInitialValues) {
    // The empty braces zero the plain members. The vectors and the matrix are set explicitly
    // below, so the expectation does not depend on what their default constructors leave.
    Snapshot expected = {};
    expected.viewTarget = Vector3(0.0f, 0.0f, 0.0f);
    expected.viewMatrix.SetIdentity();
    expected.light = Vector3(0.0f, 0.0f, 0.0f);
    expected.active = 1;
    expected.button = 1;
    expected.mode = All;
    expected.parameters = {0.004f, 4.0f, 2.0f, 60.0f, 0, 10};
    expected.view = PASS_VIEW_BUMP_MODE;
    expected.renderer = RENDERER_EMBOSS;
    expected.gain = 8.0f;
    // One failure for each name, so a single run lists every variable that starts wrong.
    for (const std::string& name : Differences(Take(), expected)) ADD_FAILURE() << name;
}

TEST(AppState, ResetPutsEveryVariableBackToItsStart) {
    // Must come before ChangeEverything. The reset is measured against this snapshot rather than
    // against literals; the test above is what ties the starting values to numbers.
    const Snapshot start = Take();
    ChangeEverything();
    const std::vector<std::string> changed = Differences(Take(), start);
    // 42 is the number of names Differences can give: 36 single ones and the 6 emboss parameters.
    // Without this check, a variable that was never changed would pass as reset. A new variable
    // needs a field in Snapshot, a line each in Take, Differences and ChangeEverything, and a
    // higher count here.
    EXPECT_EQ(changed.size(), 42u) << "ChangeEverything leaves a variable as it starts";
    state_testing::ResetAppState();
    for (const std::string& name : Differences(Take(), start))
        ADD_FAILURE() << name << " not reset";
}

}  // namespace
