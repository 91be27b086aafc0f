// main_window.cpp -- the main window's procedure (creation, size, activation, the
// close handshake, painting, keys, menu commands and marks, the mouse-look drag) and
// the About box's procedure.
#include "app/main_window.h"

#include <algorithm>

#include <GL/gl.h>
#include <GL/glu.h>

#include "app/app.h"
#include "app/notes.h"
#include "app/workbench.h"
#include "gl/pixel_format.h"
#include "math/angles.h"
#include "render/frame.h"
#include "render/picture.h"
#include "res/resource.h"
#include "state/state.h"

// Mouse-look: degrees of turn per pixel of drag.
constexpr float MOUSE_DEGREES_PER_PIXEL = 0.3f;
// The wheel walks a notch as far as Up or Down held walks in the longest step a frame takes
// (10 units a second for 0.1 s): a tenth of the start view's distance to the plane.
constexpr float WHEEL_UNITS_PER_NOTCH = 1.0f;

double ProjectionAspect(int width, int height) {
    // A client area of no height (the window rolled up to its menu bar) would
    // divide by zero; it is drawn as if one pixel high.
    return (double)width / (double)(height > 0 ? height : 1);
}

void DragLook(int x, int y) {
    if (leftButton == LEFT_BUTTON_HELD) {
        pendingPitch = pendingPitch + (float)(y - lastMouseY) * MOUSE_DEGREES_PER_PIXEL;
        pendingYaw = pendingYaw + (float)(x - lastMouseX) * MOUSE_DEGREES_PER_PIXEL;
        pendingPitch = WrapAngle(pendingPitch);
        pendingYaw = WrapAngle(pendingYaw);
    }
    lastMouseX = x;
    lastMouseY = y;
}

void SetMenuMarks(HMENU menu) {
    if (!multitextureAvailable)
        EnableMenuItem(menu, ID_BUMP_MULTITEXTURE, MF_BYCOMMAND | MF_GRAYED);
    else
        CheckMenuItem(menu, ID_BUMP_MULTITEXTURE,
                      MF_BYCOMMAND | (useMultitexture ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu, ID_BUMP_ALL, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(menu, ID_BUMP_HEIGHTMAP, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(menu, ID_BUMP_BASETEXTURE, MF_BYCOMMAND | MF_UNCHECKED);
    CheckMenuItem(menu, (UINT)bumpMode, MF_BYCOMMAND | MF_CHECKED);
    CheckMenuItem(menu, ID_VIEW_WORKBENCH,
                  MF_BYCOMMAND | (WorkbenchOpen() ? MF_CHECKED : MF_UNCHECKED));
}

// 1 for the eight view characters, which are then handled; 0 for any other.
int ViewCharacter(char c) {
    switch (c) {
    case 'O':
    case 'o': viewFrame.ResetOrientation(); return 1;
    case 'P':
    case 'p': viewFrame.ResetPosition(); return 1;
    case 'R':
    case 'r': viewFrame.Reset(); return 1;
    case 'T':
    case 't':
        // Look at the centre and orbit it; in orbit the look-at does nothing
        // and the orbit stops.
        viewFrame.LookAt(Vector3(0.0f, 0.0f, 0.0f));
        viewFrame.SetOrbit((viewFrame.flags & VF_ORBIT) ? 0 : 1);
        return 1;
    default: return 0;
    }
}

static LRESULT OnCreate(HWND window) {
    appLog.LogPrintf("WM_CREATE\n");
    hDC = GetDC(window);
    appLog.LogPrintf("HDC %llu retrieved\n", HandleValue(hDC));
    return SetupPFD() ? 0 : -1;
}

static void OnSize(HWND window, WPARAM kind, LPARAM size) {
    appLog.LogPrintf("WM_SIZE, Recalculating Projection Matrix.\n");
    if (kind == SIZE_MINIMIZED) {
        isActive = 0;
        return;
    }
    screenWidth = LOWORD(size);
    screenHeight = HIWORD(size);
    SetSceneProjection(window);
}

void SetSceneProjection(HWND window) {
    // The scene's part: its aspect follows the part, so the plane keeps its shape beside the
    // panel, and F12 saves this part (the viewport).
    const int width = std::max(0, screenWidth - GetWindowPanelWidth(window));
    const int height = screenHeight;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, ProjectionAspect(width, height), 0.1, 30.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

static void OnClose() {
    appLog.LogPrintf("WM_CLOSE\n");
    closeRequested = 1;
}

static void OnDestroy() {
    // A destruction without a close request is the display-mode switch
    // rebuilding the window: the program goes on.
    if (!closeRequested) return;
    appLog.LogPrintf("WM_DESTROY\n");
    hMainWnd = 0;
    PostQuitMessage(0);
}

static void OnAbout(HWND window) {
    isActive = 0;
    DialogBoxParamA(hInstance, MAKEINTRESOURCEA(IDD_ABOUTBOX), window, AboutDialogProc, 0);
    isActive = 1;
}

static void OnExit(HWND window) {
    closeRequested = 1;
    DestroyWindow(window);  // its WM_DESTROY posts the quit message
    hMainWnd = 0;
}

// Full screen in the desktop's own size and depth, or back; the result is not looked at.
static void OnFullscreen() {
    ToggleFullscreen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                     GetDeviceCaps(hDC, BITSPIXEL));
}

// A bump mode from the menu: the renderers show that stage, whatever pass the workbench
// showed alone.
static void OnBumpMode(BumpMode mode) {
    bumpMode = mode;
    passView = PASS_VIEW_BUMP_MODE;
}

// Escape (the accelerator: wParam's high word 1) takes F1's table away when it shows, and only
// that; File > Fullscreen switches in any case.
static void OnFullscreenCommand(HWND window, WPARAM wParam) {
    if (HIWORD(wParam) == 1 && HideHelp(window)) return;
    OnFullscreen();
}

static void OnCommand(HWND window, WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case IDM_ABOUT: OnAbout(window); break;
    case IDM_EXIT: OnExit(window); break;
    case ID_FILE_FULLSCREEN: OnFullscreenCommand(window, wParam); break;
    case ID_BUMP_HEIGHTMAP: OnBumpMode(HeightMapOnly); break;
    case ID_BUMP_BASETEXTURE: OnBumpMode(BaseTextureOnly); break;
    case ID_BUMP_ALL: OnBumpMode(All); break;
    case ID_BUMP_MULTITEXTURE: useMultitexture = useMultitexture ? 0 : 1; break;
    case ID_VIEW_WORKBENCH: ToggleWorkbench(); break;
    default: WorkbenchCommand(LOWORD(wParam), HIWORD(wParam)); break;
    }
    if (hMainWnd) NoteWorkbenchChanges(hMainWnd);  // a command may have put the demo back
}

// The space bar toggles the overview, auto-repeats included. F12 asks for a picture of the
// next frame, and F1 shows or hides the controls table, once a press (a key held does not
// fill the folder or blink the table). 1 for these keys.
static int OnKeyDown(HWND window, WPARAM key, LPARAM flags) {
    const bool repeat = (flags & (1 << 30)) != 0;  // the key was down before
    switch (key) {
    case VK_SPACE: viewFrame.flags ^= VF_OVERVIEW; return 1;
    case VK_F12:
        if (!repeat) RequestPicture();
        return 1;
    case VK_F1:
        if (!repeat) ToggleHelp(window);
        return 1;
    default: return 0;
    }
}

// The wheel walks forward (turned away from the user) and back, as Up and Down do.
static void OnWheel(WPARAM wParam) {
    const float notches = (float)GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
    viewFrame.Walk(-notches * WHEEL_UNITS_PER_NOTCH);
}

// A press remembers where the drag (left) or the roll (right) starts.
static void OnButtonDown(LPARAM position) {
    lastMouseX = LOWORD(position);
    lastMouseY = HIWORD(position);
}

static void OnLeftButtonDown(LPARAM position) {
    leftButton = LEFT_BUTTON_HELD;
    OnButtonDown(position);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(window);
    case WM_SIZE: OnSize(window, wParam, lParam); return 0;
    case WM_ACTIVATEAPP: isActive = (int)wParam; return 0;
    case WM_CLOSE: OnClose(); break;
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_ERASEBKGND: return 0;  // the frames cover everything
    case WM_PAINT: RenderFrame(); break;
    case WM_KEYDOWN:
        if (OnKeyDown(window, wParam, lParam)) return 0;
        break;
    case WM_CHAR:
        if (ViewCharacter((char)LOBYTE(wParam))) return 0;
        break;
    case WM_COMMAND: OnCommand(window, wParam); break;
    case WM_INITMENU: SetMenuMarks((HMENU)wParam); break;
    case WM_MOUSEMOVE: DragLook(LOWORD(lParam), HIWORD(lParam)); break;
    case WM_LBUTTONDOWN: OnLeftButtonDown(lParam); break;
    case WM_LBUTTONUP: leftButton = LEFT_BUTTON_UP; break;
    case WM_RBUTTONDOWN: OnButtonDown(lParam); break;
    case WM_MOUSEWHEEL: OnWheel(wParam); return 0;
    case WM_INITPANEL: UpdateWorkbench(); return 0;
    case WM_PANELSIZE: SetSceneProjection(window); return 0;
    case WM_DROPFILES: DropFiles((HDROP)wParam); return 0;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_WINDOWPOSCHANGED: InvalidateRect(dialog, nullptr, TRUE); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return FALSE;
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default: return FALSE;
    }
}
