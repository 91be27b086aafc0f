// winmain.cpp -- the entry point: reports, strings, the main window class and
// window, the message loop, release.
#include "app/app.h"
#include "app/notes.h"
#include "app/workbench.h"
#include "gl/extensions.h"
#include "gl/swap_interval.h"
#include "image/emboss_textures.h"
#include "render/frame.h"
#include "render/render_state.h"
#include "res/resource.h"
#include "state/state.h"

void LoadWindowStrings(HINSTANCE instance) {
    LoadStringA(instance, IDS_APP_TITLE, windowTitle, sizeof windowTitle);
    LoadStringA(instance, IDC_BUMP, windowClassName, sizeof windowClassName);
}

void RegisterMainWindowClass(HINSTANCE instance, int fullscreen) {
    appLog.LogPrintf("Registering Window class..\n");
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_BUMP));
    windowClass.hCursor = LoadCursorA(0, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    windowClass.lpszMenuName = fullscreen ? nullptr : MAKEINTRESOURCEA(IDC_BUMP);
    windowClass.lpszClassName = windowClassName;
    windowClass.hIconSm = LoadIconA(instance, MAKEINTRESOURCEA(IDI_SMALL));
    RegisterClassExA(&windowClass);
}

int CreateMainWindow(HINSTANCE instance, int showCommand, int fullscreen) {
    hMainWnd = 0;
    hInstance = instance;
    appLog.LogPrintf("Creating Main Window..\n");

    screenWidth = GetSystemMetrics(SM_CXSCREEN);
    screenHeight = GetSystemMetrics(SM_CYSCREEN);

    // The window; its WM_CREATE sets hDC and the pixel format and context.
    const DWORD clip = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (fullscreen)
        hMainWnd = CreateWindowExA(0, windowClassName, windowTitle, WS_POPUP | clip | WS_MAXIMIZE,
                                   0, 0, screenWidth, screenHeight, 0, 0, instance, nullptr);
    else
        hMainWnd = CreateWindowExA(0, windowClassName, windowTitle, WS_OVERLAPPEDWINDOW | clip, 50,
                                   50, 600, 500, 0, 0, instance, nullptr);
    if (!hMainWnd) {
        MessageBoxA(0, "Error creating window", "Error", MB_OK);
        appLog.LogPrintf("Error creating Main Window.\n");
        return 0;
    }
    appLog.LogPrintf("Main Window Created successfully, HWND: %llu\n", HandleValue(hMainWnd));

    int bitsPerPixel = GetDeviceCaps(hDC, BITSPIXEL);
    int width = GetDeviceCaps(hDC, HORZRES);
    int height = GetDeviceCaps(hDC, VERTRES);
    appLog.LogPrintf("Actual Screen Settings: %ix%ix%ibpp.\n", width, height, bitsPerPixel);

    ShowWindow(hMainWnd, showCommand);
    if (fullscreen)
        SetWindowPos(hMainWnd, HWND_TOPMOST, 0, 0, screenWidth, screenHeight, SWP_SHOWWINDOW);

    InitLights();
    InitRenderStates();
    viewFrame.SetPosition(Vector3(0, 0, 10));  // the eye, looking along -z at the plane
    // Multitexture: both extensions select the two-unit renderer, also after the
    // user turned it off before a display-mode switch; the combine test is asked
    // only when the first one passed. The entry points belong to this context.
    if (IsExtensionSupported("GL_ARB_multitexture") &&
        IsExtensionSupported("EXT_texture_env_combine")) {
        multitextureAvailable = 1;
        useMultitexture = 1;
    } else {
        multitextureAvailable = 0;
    }
    LoadMultitextureEntryPoints();
    // A new context swaps without waiting; the user's sync goes on in the new one.
    if (syncToDisplay) ApplySwapInterval();
    LoadEmbossTextures();
    RestoreWorkbench(hMainWnd);  // the workbench, when open, on the new window
    ShowStartupNotes(hMainWnd);  // a picture that could not be used, named in the window
    return 1;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    // Reports
    appLog.LogDateTime();
    appLog.LogOsVersion();
    appLog.LogMemoryStatus();

    // Caption and class name
    LoadWindowStrings(instance);

    // Window class and main window
    RegisterMainWindowClass(instance, MAIN_WINDOW_WINDOWED);
    // A program that could not make its window has failed: its status says so.
    if (!CreateMainWindow(instance, showCommand, MAIN_WINDOW_WINDOWED)) return 1;

    // Accelerators
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDC_BUMP));

    // Message loop: every queued message first, then a frame (or sleep while inactive).
    MSG msg = {};
    for (;;) {
        if (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            if (hMainWnd && TranslateAcceleratorA(hMainWnd, accelerators, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else if (IdleStep()) {  // a frame while active; otherwise sleep
            WaitMessage();
        }
    }

    // Release; a program that ends in full screen gives the desktop its own mode back
    ReleaseWindowAndContext();
    if (isFullscreen) ChangeDisplaySettingsA(nullptr, 0);
    appLog.LogPrintf("Application terminated.\n");
    return (int)msg.wParam;
}
