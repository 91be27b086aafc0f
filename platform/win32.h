// win32.h -- the Win32-shaped platform contract the program is written against.
//
// Everything the program needs of its host (windows, messages, key state, the
// clock, device contexts, pixel formats, palettes, GL contexts, display modes,
// menus, accelerators, dialogs, message boxes, resources and the system
// queries, dropped files) is declared here and implemented by the layer's Linux port over
// SDL2, Dear ImGui and GLX (platform/model, sdl, x11 and ui; platform_local.h maps them).
// These declarations are our own: only the names and the constant values the program's
// texts and tables rely on follow the host API the program was first written for. What the
// layer adds beyond the host's services is in panel.h.
//
// On Windows the system's own headers are the contract (platform/windows/windows_api.h), and
// everything below the first lines is the Linux port's.
//
// Rules of the layer:
//  - Every handle is a 32-bit unsigned value issued by the layer, never a
//    pointer; HandleValue gives it to print; 0 means none.
//  - Nothing here includes SDL, ImGui or X11; callers never see them.
//  - Everything runs on the one thread that enters WinMain.
#pragma once

#ifdef _WIN32
#include "platform/windows/windows_api.h"
#else

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Basic types
// ---------------------------------------------------------------------------
// Types and macros only.

#define WINAPI
#define CALLBACK
#ifndef APIENTRY  // <GL/gl.h> defines it too, as nothing on Linux
#define APIENTRY
#endif

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef int INT;
typedef int16_t SHORT;
typedef char CHAR;
typedef uint16_t ATOM;
typedef uint32_t COLORREF;
typedef void* LPVOID;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef uintptr_t SIZE_T;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles: 32-bit values issued by the layer; 0 is "none".
typedef uint32_t HANDLE;
typedef HANDLE HWND;
typedef HANDLE HDC;
typedef HANDLE HGLRC;
typedef HANDLE HPALETTE;
typedef HANDLE HGDIOBJ;
typedef HANDLE HMENU;
typedef HANDLE HACCEL;
typedef HANDLE HICON;
typedef HANDLE HCURSOR;
typedef HANDLE HBRUSH;
typedef HANDLE HINSTANCE;
typedef HANDLE HMODULE;

// A handle's value as an unsigned number for the log ("HWND: %llu"), as on Windows where
// handles are pointers.
inline unsigned long long HandleValue(HANDLE handle) { return handle; }

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*PROC)(void);

#define LOWORD(l) ((WORD)(((uintptr_t)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((uintptr_t)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((uintptr_t)(w)) & 0xff))
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | (((DWORD)((WORD)(hi))) << 16)))
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)MAKELONG(lo, hi))
#define MAKEWPARAM(lo, hi) ((WPARAM)(DWORD)MAKELONG(lo, hi))

// A resource named by number travels as a small integer in a string pointer.
#define MAKEINTRESOURCEA(i) ((LPCSTR)((uintptr_t)((WORD)(i))))
#define MAKEINTRESOURCE(i) MAKEINTRESOURCEA(i)
#define IS_INTRESOURCE(p) ((((uintptr_t)(p)) >> 16) == 0)

struct POINT {
    LONG x;
    LONG y;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// ---------------------------------------------------------------------------
// Window classes, windows and messages
// ---------------------------------------------------------------------------
// Implemented in model/window.cpp (classes, windows; their SDL windows: sdl/window.cpp) and
// model/message.cpp (the queue, sending).

struct WNDCLASSEXA {
    UINT cbSize;  // sizeof(WNDCLASSEXA)
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;  // MAKEINTRESOURCE number, or 0 for no menu
    LPCSTR lpszClassName;
    HICON hIconSm;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

// Class styles
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_OWNDC 0x0020

// Window styles
#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_MINIMIZE 0x20000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_CLIPCHILDREN 0x02000000u
#define WS_MAXIMIZE 0x01000000u
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_DLGFRAME 0x00400000u
#define WS_SYSMENU 0x00080000u
#define WS_THICKFRAME 0x00040000u
#define WS_GROUP 0x00020000u
#define WS_TABSTOP 0x00010000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_MAXIMIZEBOX 0x00010000u
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

// Extended window styles
#define WS_EX_TOPMOST 0x00000008u
#define WS_EX_STATICEDGE 0x00020000u

#define CW_USEDEFAULT ((int)0x80000000)

// ShowWindow commands
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// SetWindowPos
#define HWND_TOP ((HWND)0)
#define HWND_TOPMOST ((HWND)0xFFFFFFFFu)
#define HWND_NOTOPMOST ((HWND)0xFFFFFFFEu)
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

// WM_WINDOWPOSCHANGED's lParam points at the window's new place.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

// Messages
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_ACTIVATEAPP 0x001C
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_INITMENU 0x0116
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MOUSEWHEEL 0x020A
#define WM_USER 0x0400

// WM_SIZE wParam
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// WM_MOUSEWHEEL: the wheel's turn in wParam's high word, WHEEL_DELTA a notch, positive away
// from the user; its low word holds the key flags, lParam the pointer on the screen.
#define WHEEL_DELTA 120
#define GET_WHEEL_DELTA_WPARAM(w) ((short)HIWORD(w))

// Mouse-message wParam key flags
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// PeekMessage
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// System colours (background brush is COLOR_WINDOW + 1)
#define COLOR_WINDOW 5

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);

// Sends WM_CREATE to the class's procedure before returning; a result of -1
// fails the call (the window is destroyed and 0 is returned). Then the
// on-screen window is made (if SetPixelFormat has not made it already) and
// WM_SIZE is sent with the client size. The client area is the part of the
// window below the menu bar, when the class has a menu.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
BOOL ShowWindow(HWND window, int command);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL SetWindowTextA(HWND window, LPCSTR text);
int GetWindowTextA(HWND window, LPSTR buffer, int size);
// Sends WM_DESTROY to the window's procedure before returning.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL GetClientRect(HWND window, RECT* rect);
// WM_CLOSE destroys the window; WM_PAINT validates it; everything else is 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues one WM_PAINT for the window (coalesced until it is taken).
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);

// Posted messages come first; then pending SDL events are turned into messages.
BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Posts WM_CHAR (or WM_SYSCHAR with Alt) for keys that produce a character;
// Ctrl+letter gives the control character (Ctrl+O is 0x0F).
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
// Blocks until a message or input event is waiting.
BOOL WaitMessage(void);
void PostQuitMessage(int exitCode);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------------------
// Keyboard, mouse and cursor
// ---------------------------------------------------------------------------
// Implemented in sdl/input.cpp, which also turns SDL's events into the messages.

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A, as their characters.
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F4 0x73
#define VK_F12 0x7B
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA       // ;:
#define VK_OEM_PLUS 0xBB    // =+
#define VK_OEM_COMMA 0xBC   // ,<
#define VK_OEM_MINUS 0xBD   // -_
#define VK_OEM_PERIOD 0xBE  // .>
#define VK_OEM_2 0xBF       // /?
#define VK_OEM_3 0xC0       // `~
#define VK_OEM_4 0xDB       // [{
#define VK_OEM_5 0xDC       // \|
#define VK_OEM_6 0xDD       // ]}
#define VK_OEM_7 0xDE       // '"

// Bit 15 (0x8000) while the key or button is down; bit 0 when it was pressed
// since the previous query of that key (the query clears it). Any non-zero
// result counts as held.
SHORT GetAsyncKeyState(int virtualKey);
// Keeps the display counter; the cursor shows while it is 0 or more.
int ShowCursor(BOOL show);

// ---------------------------------------------------------------------------
// Clock and system queries
// ---------------------------------------------------------------------------
// Implemented in sdl/clock.cpp (the clocks) and model/system_info.cpp (time, version,
// memory, debugger output).

// Milliseconds since the layer started, as 32 bits: it wraps after about
// 49.7 days, so callers subtract as unsigned.
DWORD timeGetTime(void);

// Suspends the calling thread for at least the given milliseconds.
void Sleep(DWORD milliseconds);

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    int64_t QuadPart;
};
// A counter of the system's finest clock, and its ticks a second (fixed for the run; the
// nanosecond clock here): for timing a frame, which the millisecond clock cannot.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
void GetLocalTime(SYSTEMTIME* time);

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2
// The platform id this layer reports: none of the three above.
#define VER_PLATFORM_LINUX 0x4C

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;  // 148
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
// Kernel release as major.minor.build; the distribution's name as szCSDVersion.
BOOL GetVersionExA(OSVERSIONINFOA* info);

// Byte counts are 64-bit here: a machine with more than 4 GiB must not wrap.
struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    uint64_t dwTotalPhys;
    uint64_t dwAvailPhys;
    uint64_t dwTotalPageFile;
    uint64_t dwAvailPageFile;
    uint64_t dwTotalVirtual;
    uint64_t dwAvailVirtual;
};
void GlobalMemoryStatus(MEMORYSTATUS* status);

// The text unchanged to the debugger's output: standard error here, while a debugger is attached
// to the process or the user asked for it (ShowDebugOutput, platform/terminal.h); else nowhere.
void OutputDebugStringA(LPCSTR text);
// TRUE while a debugger is attached to the process (a tracer: TracerPid in /proc/self/status).
BOOL IsDebuggerPresent(void);

// The full path of the program's own file (module 0, the only one here) in name: its length
// without the terminating zero; size when name was too small (the path cut, still ended with
// a zero); 0 when it cannot be had.
DWORD GetModuleFileNameA(HMODULE module, LPSTR name, DWORD size);

// ---------------------------------------------------------------------------
// Resources (tables in res/), looked up by number
// ---------------------------------------------------------------------------
// Implemented in model/resources.cpp, model/menu.cpp (LoadMenuA) and model/accelerator.cpp
// (TranslateAcceleratorA).

#define IDC_ARROW MAKEINTRESOURCEA(32512)

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferSize);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);

// Accelerator flags
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

struct ACCEL {
    BYTE fVirt;  // FVIRTKEY for a virtual key, else the key is a character
    WORD key;
    WORD cmd;
};

// A matching key or character becomes WM_COMMAND (low word the command, high
// word 1) sent to the window; non-zero means the message was consumed.
int TranslateAcceleratorA(HWND window, HACCEL table, MSG* msg);

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------
// Implemented in model/menu.cpp; the overlay (ui/menu_bar.cpp) draws it.

#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_STRING 0x0000
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_POPUP 0x0010
#define MF_SEPARATOR 0x0800
#define MF_END 0x0080  // last item of a popup or of the bar, in a menu template

// Returns the previous check state (MF_CHECKED or MF_UNCHECKED), or -1 when
// the item does not exist.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// Returns the previous enable state, or -1 when the item does not exist.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// The item's MF_CHECKED / MF_GRAYED / MF_SEPARATOR / MF_POPUP bits, or -1.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
HMENU GetMenu(HWND window);

// ---------------------------------------------------------------------------
// Dialogs and message boxes
// ---------------------------------------------------------------------------
// Implemented in ui/dialog.cpp (drawn by the overlay) and sdl/message_box.cpp.

#define IDOK 1
#define IDCANCEL 2

// Dialog and control styles
#define DS_MODALFRAME 0x80
#define DS_SETFONT 0x40
#define SS_LEFT 0x0000
#define SS_ICON 0x0003
#define SS_NOPREFIX 0x0080
#define SS_REALSIZEIMAGE 0x0800
#define SS_SUNKEN 0x1000
#define SS_TYPEMASK 0x001F  // the static control's kind (SS_LEFT, SS_ICON, ...)
#define BS_PUSHBUTTON 0x0000
#define BS_DEFPUSHBUTTON 0x0001
#define BS_TYPEMASK 0x000F  // the button's kind (BS_PUSHBUTTON, BS_DEFPUSHBUTTON, ...)

// Runs the dialog template modally over its owner and returns the value given
// to EndDialog.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);

#define MB_OK 0x00000000u
#define MB_ICONHAND 0x00000010u
#define MB_ICONERROR 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONWARNING 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONINFORMATION 0x00000040u
#define MB_ICONMASK 0x000000F0u  // the icon's bits of the type

// Modal; returns IDOK when dismissed.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// ---------------------------------------------------------------------------
// Device contexts, pixel formats, palettes
// ---------------------------------------------------------------------------
// Implemented in model/window.cpp (GetDC, ReleaseDC), sdl/display.cpp (GetDeviceCaps),
// sdl/pixel_format.cpp with x11/glx_formats.cpp, model/palette.cpp and sdl/wgl.cpp
// (SwapBuffers).

// Each window has its own device context (the class style CS_OWNDC).
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define VREFRESH 116
// HORZRES, VERTRES, BITSPIXEL and VREFRESH (refreshes a second; 0 when the display does not
// say) of the desktop mode.
int GetDeviceCaps(HDC dc, int index);

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;  // 40
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes");

#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0

#define PFD_DOUBLEBUFFER 0x00000001u
#define PFD_STEREO 0x00000002u
#define PFD_DRAW_TO_WINDOW 0x00000004u
#define PFD_DRAW_TO_BITMAP 0x00000008u
#define PFD_SUPPORT_GDI 0x00000010u
#define PFD_SUPPORT_OPENGL 0x00000020u
#define PFD_GENERIC_FORMAT 0x00000040u
#define PFD_NEED_PALETTE 0x00000080u
#define PFD_NEED_SYSTEM_PALETTE 0x00000100u
#define PFD_SWAP_EXCHANGE 0x00000200u
#define PFD_SWAP_COPY 0x00000400u
#define PFD_SWAP_LAYER_BUFFERS 0x00000800u
#define PFD_GENERIC_ACCELERATED 0x00001000u
#define PFD_DEPTH_DONTCARE 0x20000000u
#define PFD_DOUBLEBUFFER_DONTCARE 0x40000000u
#define PFD_STEREO_DONTCARE 0x80000000u

// Formats 1..n are the display's OpenGL framebuffer configurations. 0 when
// nothing fits the request.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request);
// Fills the descriptor from the format's real attributes; returns the number
// of formats, or 0 when the index names none.
int DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* descriptor);
// Fixes the format for the window (once); the window's GL surface uses it. The on-screen
// window is made here with that format, so call it while the window is being created (from
// WM_CREATE); once CreateWindowExA has returned, the window's surface can no longer change.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
int GetPixelFormat(HDC dc);
// Draws the overlay (menu bar, open popup, modal dialog), then shows the back buffer.
BOOL SwapBuffers(HDC dc);

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];  // palNumEntries entries follow
};

HPALETTE CreatePalette(const LOGPALETTE* palette);
// Returns the palette selected before; a device context starts with the stock
// default palette, so that is never 0 for a valid dc and palette.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);
// Palette contents, for tests and the colormap: number of entries copied.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
BOOL DeleteObject(HGDIOBJ object);

// ---------------------------------------------------------------------------
// OpenGL rendering contexts
// ---------------------------------------------------------------------------
// Implemented in sdl/wgl.cpp.

// Creates a context for the dc's window without changing the current one.
HGLRC wglCreateContext(HDC dc);
// (0, 0) releases the current context.
BOOL wglMakeCurrent(HDC dc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);
HGLRC wglGetCurrentContext(void);
HDC wglGetCurrentDC(void);
PROC wglGetProcAddress(LPCSTR name);

// ---------------------------------------------------------------------------
// Display settings
// ---------------------------------------------------------------------------
// Implemented in sdl/display.cpp.

#define CCHDEVICENAME 32
#define CCHFORMNAME 32

#define DM_BITSPERPEL 0x00040000u
#define DM_PELSWIDTH 0x00080000u
#define DM_PELSHEIGHT 0x00100000u
#define DM_DISPLAYFREQUENCY 0x00400000u

#define ENUM_CURRENT_SETTINGS ((DWORD)-1)
#define ENUM_REGISTRY_SETTINGS ((DWORD)-2)

#define CDS_UPDATEREGISTRY 0x00000001u
#define CDS_TEST 0x00000002u
#define CDS_FULLSCREEN 0x00000004u

#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_RESTART 1
#define DISP_CHANGE_FAILED (-1)
#define DISP_CHANGE_BADMODE (-2)

// Prepared by zeroing it and setting dmSize to sizeof(DEVMODEA).
struct DEVMODEA {
    CHAR dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
};

// Display mode index of display 0; 0 when the index names no mode.
BOOL EnumDisplaySettingsA(LPCSTR deviceName, DWORD modeIndex, DEVMODEA* mode);
// With a mode: validates it and makes it the mode of the next full-screen
// popup (WS_POPUP with WS_MAXIMIZE). With no mode: restores the desktop mode.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
// The desktop mode's size in pixels.
int GetSystemMetrics(int index);

// ---------------------------------------------------------------------------
// Dropped files
// ---------------------------------------------------------------------------
// Implemented in model/drop.cpp (the records) and sdl/drop.cpp (SDL's drop events).

// The files of one drop, from WM_DROPFILES's wParam until DragFinish.
typedef HANDLE HDROP;

// Posted to a window that accepts files once a drop on it is complete; wParam the HDROP.
#define WM_DROPFILES 0x0233

// Whether the window takes files dropped on it (from a file manager, by drag and drop). A
// window takes none until it is asked to.
void DragAcceptFiles(HWND window, BOOL accept);
// index 0xFFFFFFFF: the number of files. Otherwise the index's path, into buffer (at most
// size characters with the ending 0); the path's length without the 0, whatever the buffer
// (so a null buffer asks for the length); 0 for an index past the last. A drop holds every
// entry the drag source offered: one that names no file here (an empty one, a relative path,
// a URI of another scheme) comes as it was offered, and DragQueryEntryProblem (panel.h) says
// why.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size);
// The drop's paths are released.
void DragFinish(HDROP drop);

// ---------------------------------------------------------------------------
// The program's entry point, called by the layer's main()
// ---------------------------------------------------------------------------
// Implemented by the program (app/winmain.cpp); the layer's main.cpp calls it.

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                   int showCommand);

#endif  // _WIN32
