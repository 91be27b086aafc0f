// ui_local.h -- what the UI's files (ui/, drawn with ImGui) share: the fonts, the menu bar,
// the tool panel, the GL state guard, the dialog units, the menu texts, and the modal
// dialog as the overlay sees it. Nothing outside platform/ (and its tests) includes it.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/platform_local.h"

struct ImDrawData;
struct ImFont;
struct SDL_Keysym;

namespace platform {

// ---------------------------------------------------------------------------
// Fonts (overlay.cpp). One atlas serves every window; it is built on the CPU
// at first use, so layout works before any GL context exists.
// ---------------------------------------------------------------------------

// The menu font: Liberation Sans with a 9 pt em at 96 dpi (12 px), which leaves the
// 19-pixel bar three rows above and below its line; ImGui's built-in font when the
// file is not installed.
ImFont* MenuFont();
// The dialog font: Liberation Sans with a 10 pt em at 96 dpi (13.33 px), or
// the built-in font when the file is not installed. Added to the atlas at the first
// call, which must come between ImGui frames (the dialog's layout makes it).
ImFont* DialogFont();

// ---------------------------------------------------------------------------
// The menu bar and its popups (menu_bar.cpp), one a window
// ---------------------------------------------------------------------------

struct MenuRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // window pixels; right and bottom exclusive
    bool Contains(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// An open popup: its menu, where it stands, and the item highlighted in it.
struct PopupLevel {
    HMENU menu = 0;
    int parentItem = -1;  // the item of the level above it hangs from; -1 under a title
    int highlighted = -1;
    MenuRect box;                // the outer edge, border included
    std::vector<MenuRect> rows;  // one an item, separators included
};

// The bar's state: idle (only the title under the pointer shows), keyboard mode (a
// title highlighted, nothing open), or open (a title's popup, and nested ones). Input
// changes it as it comes; Draw shows it.
class MenuBar {
public:
    // The UI's share of the input while no dialog is open: true when the bar takes it.
    bool HandleEvent(const Window& window, const SDL_Event& event);
    // Inside the ImGui frame: the bar across the width and the open popups. False when
    // the window has no menu.
    bool Draw(const Window& window, float width);
    // Opens the title's popup as a click on it does.
    void OpenByMouse(const Window& window, int title);
    bool PopupOpen() const { return mode_ == Mode::Open; }
    // In keyboard mode or open: the bar takes every key and click.
    bool Active() const { return mode_ != Mode::Idle; }

private:
    enum class Mode { Idle, Keyboard, Open };
    struct Hit;

    const Menu* Bar() const;
    const MenuItem* Item(const PopupLevel& level, int index) const;
    std::vector<MenuRect> TitleRects(const Menu& bar) const;
    void LayOut(PopupLevel& level, float left, float top) const;
    Hit HitTest(float x, float y) const;
    int NextItem(const PopupLevel& level, int step) const;
    int NextTitle(int from, int step) const;
    int TitleWithMnemonic(char letter) const;
    bool AcceleratorWantsAltKey(int key) const;

    void Enter();
    void Leave();
    void Highlight(int title);
    void OpenTitle(int title, bool byKeyboard);
    void OpenNested(size_t depth, int index, bool byKeyboard);
    void Choose(size_t depth, int index, bool byKeyboard);

    bool IdleKey(const SDL_Keysym& key);
    void ActiveKey(const SDL_Keysym& key);
    void PointerMoved(float x, float y);
    bool ButtonDown(int button, float x, float y);
    void ButtonUp(int button, float x, float y);
    void DrawPopup(const PopupLevel& level, bool underline) const;

    HWND window_ = 0;
    HMENU menu_ = 0;
    HACCEL accelerators_ = 0;
    Mode mode_ = Mode::Idle;
    int title_ = -1;                  // the highlighted or open title
    bool byKeyboard_ = false;         // entered from the keyboard: Escape goes back to the titles
    std::vector<PopupLevel> popups_;  // outermost first
    int hot_ = -1;                    // the title under the pointer
    int pointerY_ = -1;               // the pointer's last row, for the wheel
    bool altAlone_ = false;           // Alt is down and nothing else came since
    unsigned uiButtons_ = 0;          // mouse buttons whose press went to the bar
    std::set<int> uiKeys_;            // keys whose press went to the bar
};

// ---------------------------------------------------------------------------
// The tool panel (panel.cpp), one a window
// ---------------------------------------------------------------------------

// The panel's share of the input and its place in the last frame. Clicks and the wheel over
// the panel go to it, and a release where its press went; keys never do.
class PanelView {
public:
    // After the bar has had its chance: true when the panel takes the event.
    bool HandleEvent(const Window& window, const SDL_Event& event);
    // Inside the ImGui frame, after the bar: WM_INITPANEL to the window, then the window's
    // panel (if any) at the right of its client area, from the bar down.
    void Draw(Window& window, float width, float height);

private:
    // Whether x is in the strip along the left edge where a press drags it (a panel whose
    // width the user can choose).
    bool OnEdge(const PANEL& panel, float x) const;
    void DragEdgeTo(const Window& window, float x);

    MenuRect rect_;           // where the panel stood in the last frame; empty when hidden
    unsigned uiButtons_ = 0;  // mouse buttons whose press went to the panel
    float pointerX_ = -1.0f, pointerY_ = -1.0f;
    bool dragging_ = false;    // the left button went down on the edge and is held
    float dragOffset_ = 0.0f;  // where on the edge it went down, from the panel's left
};

// The width the window's panel takes at the right of its client area now; 0 without one.
int PanelWidth(const Window& window);

// ---------------------------------------------------------------------------
// GL state (gl_state.cpp)
// ---------------------------------------------------------------------------

// Saves every piece of GL state the overlay may touch (all server attribute
// groups, all client groups, the projection, modelview and unit-0 texture
// matrices) and sets a plain state to draw in: texture unit 0 active for server
// and client, texturing off on the other units, no texture generation, fog,
// alpha test, clip planes, logic op or stipple, every colour channel written,
// default pixel store. The destructor puts everything back.
class GlStateGuard {
public:
    GlStateGuard();
    ~GlStateGuard();
    GlStateGuard(const GlStateGuard&) = delete;
    GlStateGuard& operator=(const GlStateGuard&) = delete;

private:
    float projection_[16];
    float modelview_[16];
    float texture_[16];
    int textureUnits_;
};

// Inside a guard: the next copy from the frame (glCopyTexSubImage2D) reads the
// buffer the frame was drawn into, the back one, or the front one of a window
// that has no back buffer.
void ReadFromFrameBuffer();
// Inside a guard, with a 2D texture bound: storage of width x height texels (contents
// undefined) that DrawTexturedRows gives back texel for texel: nearest filtering, edges
// clamped. For copies of the frame.
void AllocateCopyTexture(int internalFormat, unsigned format, int width, int height);
// Inside a guard: the rows bottom..top (pixels from the bottom) of a drawable of
// width x height, across its whole width, filled with the texels (0, 0)..(sMax, tMax)
// of the 2D texture as they are (GL_REPLACE; no lighting, depth test, blending,
// culling, scissor or stencil). Leaves 2D texturing on.
void DrawTexturedRows(unsigned texture, int width, int height, float bottom, float top, float sMax,
                      float tMax);

// ---------------------------------------------------------------------------
// The bar's image (bar_image.cpp)
// ---------------------------------------------------------------------------

// With the state guarded and unit 0 active, after ImGui::Render: draws the frame's
// lists, or, when they are the lists that drew the bar the last time in this
// context and draw nothing else, puts back the copy of the bar they drew then.
// A frame whose lists draw only the bar leaves its copy for the next one. bar:
// the lists hold the menu bar (which paints every pixel of its rows).
void RenderOverlayLists(HGLRC context, ImDrawData& data, bool bar, int width, int height);
// The context is going: forget the bar's copy made in it.
void BarImageContextDeleted(HGLRC context);

// ---------------------------------------------------------------------------
// Dialog units (dialog.cpp) and menu texts (menu_text.cpp): pure functions, tested on their own
// ---------------------------------------------------------------------------

// The dialog font's base units: the average width of the 52 letters as GDI
// computes it ((extent / 26 + 1) / 2) and the character height, in pixels.
struct DialogBaseUnits {
    int averageCharWidth;
    int charHeight;
};
DialogBaseUnits BaseUnitsFromMetrics(int alphabetExtent, float fontHeight);
// x px = units * averageCharWidth / 4 and y px = units * charHeight / 8,
// rounded to the nearest pixel (halves away from zero).
int DialogUnitsToPixelsX(int units, const DialogBaseUnits& base);
int DialogUnitsToPixelsY(int units, const DialogBaseUnits& base);

// The text shown beside a menu item for an accelerator: "Esc", "Alt+/", "Ctrl+O".
std::string AcceleratorText(const ACCEL& accel);
// The text of the table's first entry for the command; empty when it has none.
std::string AcceleratorTextFor(const ACCEL* entries, int count, UINT command);
// An item's text up to a tab ("Workbench\tF2": "Workbench"), and the shortcut shown beside
// it: the text after the tab, or else the table's text for its command (table may be null).
std::string ItemLabelText(const std::string& text);
std::string ItemShortcutText(const std::string& text, const AcceleratorResource* table,
                             UINT command);
// A menu text as shown: "&" marks the mnemonic and is dropped, "&&" is one "&".
std::string MenuLabel(const std::string& text);

// ---------------------------------------------------------------------------
// The modal dialog (dialog.cpp), as the overlay draws and feeds it
// ---------------------------------------------------------------------------

struct DialogControl {
    std::string controlClass;  // "STATIC" or "BUTTON"
    std::string text;
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect = {};  // pixels, relative to the dialog's client area
    HICON icon = 0;  // SS_ICON
};

struct Dialog {
    HWND handle = 0;
    HWND owner = 0;
    DLGPROC proc = nullptr;
    std::string caption;
    int x = 0, y = 0;  // outer top-left, in the owner window's pixels
    int clientWidth = 0, clientHeight = 0;
    std::vector<DialogControl> controls;
    bool ended = false;
    INT_PTR result = 0;
    int pendingCommand = 0;  // IDOK or IDCANCEL from the UI, sent after the frame
    int framesWanted = 0;    // redraws still owed to the UI (hover, press, release)
    bool placed = false;     // its outer position is known (WM_WINDOWPOSCHANGED sent)
    // The owner's last frame, drawn under the dialog when the dialog redraws alone.
    unsigned int snapshot = 0;  // texture name in snapshotContext; 0 when none
    HGLRC snapshotContext = 0;
    int snapshotWidth = 0, snapshotHeight = 0;
    bool haveSnapshot = false;
    bool redrawing = false;  // the dialog's own redraw, not a frame of the owner
};

// The modal dialog open over the window, or null.
Dialog* ActiveDialog(HWND owner);
// The dialog's own redraw: the snapshot, the bar and the dialog, then the swap.
void RedrawDialog(Dialog& dialog);
// Input for the owner while its dialog is open: every mouse and keyboard event
// goes to the dialog (true); Enter and Escape become commands.
bool DialogHandleEvent(Dialog& dialog, const SDL_Event& event);
// Inside the owner's ImGui frame: the dialog's window and controls.
void DrawDialog(Dialog& dialog);
// Called with the GL state guarded and texture unit 0 active, before the
// frame: keeps the owner's frame as the snapshot, or (for the dialog's own
// redraw) puts the snapshot back into the frame.
void PrepareDialogBackground(Dialog& dialog, int drawableWidth, int drawableHeight);
// The context is going: forget the snapshot made in it.
void DialogContextDeleted(HGLRC context);

// ---------------------------------------------------------------------------
// For the test hooks (platform/testing.cpp; see the seams in platform_local.h)
// ---------------------------------------------------------------------------

// The window's menu bar, its overlay made if need be; null without an on-screen window.
MenuBar* OverlayMenuBar(Window& window);
// The menu bar of the window's overlay when it has one already; null otherwise.
const MenuBar* ExistingOverlayMenuBar(HWND window);
// Seam: false while a test hides the overlay (SwapBuffers then swaps without it); true in
// the program.
extern bool overlayShown;
// Frames whose unchanged menu bar was put back from its copy, since the start.
extern int barCopiesDrawn;
// The texts the last frame of a panel could not show whole on their line at its width: wrapped
// or cut (a text, a label beside its control, the plot's caption).
extern std::vector<std::string> panelTextsCut;

}  // namespace platform
