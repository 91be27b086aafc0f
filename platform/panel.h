// panel.h -- what the layer adds to the host's services of win32.h: for the workbench, a tool
// panel over a window's frame and why a dropped entry names no file; and notes, short texts
// over the frame that tell the user something.
//
// None has a counterpart among the host's services, so they are declared apart from them.
// The program describes the panel as data, a table of rows as a dialog template lists its controls,
// and the layer draws it with its UI over the frame. The rows point at the program's own
// variables: the layer shows their values as it draws, writes a value the user changes, and
// tells the program by a posted WM_COMMAND, as a control tells its dialog. Before each frame
// that draws the panel the window gets WM_INITPANEL, as it gets WM_INITMENU before a menu
// shows, to bring what the rows show up to date.
#pragma once

#include "platform/win32.h"

// Sent (not posted) to the window before each frame that draws its panel; wParam and lParam
// are 0. It comes from inside SwapBuffers, with the frame drawn: the handler updates variables
// and makes no GL call.
#define WM_INITPANEL 0x0390
// Posted to the window when the user has dragged its panel's left edge to a new width; wParam
// is the width the panel takes now (GetWindowPanelWidth). Outside any frame, so the handler
// may set its viewport.
#define WM_PANELSIZE 0x0391

// WM_COMMAND's high word from a panel row (its low word is the row's id).
#define PN_CLICKED 0  // a button was pressed
#define PN_CHANGED 1  // the row's value was changed (and written)

// The kinds of row, each one line of the panel but for the plot.
enum : UINT {
    PR_HEADING,  // a section's title; a click folds the rows after it up to the next heading
    PR_TEXT,     // label, then the program's text (value: const char*, 0-terminated; may be null)
    PR_FLOAT,    // a slider over a float (value: float*) from minimum to maximum, shown by format
    PR_INT,      // a slider over an int (value: int*) from minimum to maximum, shown by format
    PR_CHECK,    // a check box over an int (value: int*): 0 or 1
    PR_CHOICE,   // radio buttons over an int (value: int*): 0, 1, ... as the labels in choices
    PR_BUTTON,   // a push button
    PR_PLOT,     // a line plot (value: const PANELPLOT*)
};

// Row flags.
#define PRF_INLINE 0x1  // PR_CHOICE: its buttons on one line; PR_BUTTON: beside the one before

struct PANELPLOT {
    const float* values;  // oldest first
    int count;
    float minimum, maximum;  // the vertical scale
    const char* caption;     // drawn over the plot, or null
};

struct PANELROW {
    UINT kind;  // PR_...
    UINT id;    // the command a change or a press posts; 0 posts nothing
    const char* label;
    void* value;             // the program's variable the row shows (see the kinds)
    float minimum, maximum;  // PR_FLOAT and PR_INT
    const char* format;      // PR_FLOAT and PR_INT: printf format of the value ("%.4f")
    const char* choices;     // PR_CHOICE: labels, each ended by a 0, the list by an empty one
    const int* shown;        // null, or the row is left out while the int is 0
    const int* enabled;      // null, or the row is gray and takes nothing while the int is 0
    UINT flags;              // PRF_...
};

struct PANEL {
    const char* title;
    int width;  // pixels at 96 dpi: the panel's width at first, and the narrowest it is dragged
                // to; the panel is as tall as the client area and scrolls when it must
    const PANELROW* rows;
    int rowCount;
    // Null: the panel keeps its width. Else the program's variable that holds the width the
    // user dragged the panel's left edge to (pixels at 96 dpi; 0 until then), from width up to
    // maximumWidth; the layer writes it and posts WM_PANELSIZE.
    int* chosenWidth;
    int maximumWidth;
};

// Shows the panel at the right edge of the window's client area, from just below its menu bar
// down, over the frame; null hides it. The bar's popups open over it. The table and every
// variable it points at must live while it is shown. Clicks and the wheel over the panel go to
// it, not to the window; keys always go to the window. FALSE for a window that is not there.
BOOL SetWindowPanel(HWND window, const PANEL* panel);
const PANEL* GetWindowPanel(HWND window);
// The width in pixels the window's panel takes at the right of its client area now, 0 when it
// shows none: its width (or the one the user chose), at the screen's scale, narrower only where
// the client area would otherwise keep fewer than PANEL_SCENE_KEPT pixels beside it.
int GetWindowPanelWidth(HWND window);
#define PANEL_SCENE_KEPT 120

// Why the drop's entry at the index names no file here ("empty", "not an absolute path", "not
// a file URI", "a file of another machine"), or null when DragQueryFileA gives its path (and
// for an index past the last). Implemented in model/drop.cpp.
const char* DragQueryEntryProblem(HDROP drop, UINT index);

// Notes: texts the layer draws over the window's frame in boxes of their own, when SwapBuffers
// draws the menu bar and the panel, so that the frame's pixels as the program reads them back
// before the swap (a saved picture) never hold them. A note stands in the part of the client
// area the panel leaves; the bar's popups, the panel and a modal dialog open over it. A click
// on a note takes it away (the click goes no further). Each note of a window has an id of the
// program's choosing; the notes of a window go with it.
#define WNF_CENTRED 0x1  // in the middle of the client area; else stacked at its bottom left
// A line of a note's text with a tab in it is a row of a table of two columns: the text
// before the tab in the first (as wide as the widest of them), the text after it wrapped in
// the second. Other lines wrap at the box's width.

// Shows text (copied) as the window's note id, in place of that note's text if it shows: for
// milliseconds from now, or until taken away when 0. Null or "" takes the note away. FALSE
// for a window that is not there.
BOOL SetWindowNote(HWND window, UINT id, const char* text, DWORD milliseconds, UINT flags);
// The note's text while it shows (valid until the note changes); null when it does not: never
// shown, taken away, clicked away, or its time is up.
const char* GetWindowNote(HWND window, UINT id);
