// panel.cpp -- panel.h on Windows: the workbench's rows as the system's own controls, in a tool
// window beside the main window, and the drop entries' problems.
//
//  [x] one tool window a window that shows a panel, owned by it (it goes with it), beside its
//      right edge, or at the screen's right edge over it where there is no room (full screen);
//      it never takes the activation, so keys, menus and accelerators stay the main window's
//  [x] the rows as controls: a heading a button that folds its section, a slider a trackbar
//      under its label and value, a check box, radio buttons (on one line for PRF_INLINE), push
//      buttons (beside the one before for PRF_INLINE), a text a static that wraps, the plot
//      drawn with GDI
//  [x] a change writes the program's variable and posts WM_COMMAND (the row's id, PN_CHANGED
//      or PN_CLICKED) to the main window
//  [x] WM_INITPANEL is sent to the main window before each refresh (ten a second), and the
//      controls then show the variables; rows left out (shown) or grayed (enabled) follow
//  [ ] the window is as tall as its rows and does not scroll
//  [~] GetWindowPanelWidth is 0: the panel is beside the client area, not in it; its width is
//      the table's (PANEL::chosenWidth is not offered: no edge to drag)
//  [x] DragQueryEntryProblem: the shell hands over only files' paths, so no entry has one
#include "platform/panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <commctrl.h>

namespace {

constexpr char PANEL_CLASS[] = "RelievoPanel";
constexpr UINT_PTR PANEL_TIMER = 1;
constexpr UINT PANEL_REFRESH_MS = 100;
// Posted to the tool window once a control is done with the mouse: the main window takes the
// activation back.
constexpr UINT WM_RETURN_ACTIVATION = WM_APP + 1;

// Layout, in pixels.
constexpr int PANEL_MARGIN = 8;
constexpr int LINE_HEIGHT = 16;
constexpr int CHECK_HEIGHT = 18;
constexpr int BUTTON_HEIGHT = 22;
constexpr int TRACKBAR_HEIGHT = 24;
constexpr int HEADING_HEIGHT = 20;
constexpr int PLOT_HEIGHT = 64;
constexpr int ROW_GAP = 4;
constexpr int VALUE_WIDTH = 80;
// A float slider's trackbar steps from its minimum to its maximum.
constexpr int FLOAT_STEPS = 1000;

// The controls of one row: label (a static, or the heading's button), the control (trackbar,
// check box, push button, the text's static, the plot), the value's static, and a choice's
// radio buttons.
struct RowControls {
    HWND label = nullptr, control = nullptr, value = nullptr;
    std::vector<HWND> choices;
    std::string text;  // what the text's or the value's static shows now
    int lines = 1;     // a text's lines at the panel's width
};

struct ToolWindow {
    HWND owner = nullptr, window = nullptr;
    const PANEL* panel = nullptr;
    std::vector<RowControls> rows;
    std::vector<bool> folded;   // by row: a heading's section is folded
    std::vector<bool> laidOut;  // by row: shown at the last layout
    HFONT font = nullptr;
};

// The tool window of each window that shows a panel.
std::map<HWND, ToolWindow> toolWindows;
// Which sections of each panel are folded, kept for the next window that shows it (the display
// switch makes a new main window).
std::map<const PANEL*, std::vector<bool>> foldedSections;

ToolWindow* ToolOf(HWND window) {
    for (auto& entry : toolWindows)
        if (entry.second.window == window) return &entry.second;
    return nullptr;
}

// The program's texts are UTF-8 ("60 \xC2\xB0/s"); the system's wide calls show them.
std::wstring Wide(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), &wide[0], length);
    return wide;
}

void SetText(HWND control, const std::string& text) { SetWindowTextW(control, Wide(text).c_str()); }

HWND Control(HWND parent, const char* className, const std::string& text, DWORD style, HFONT font) {
    HWND control = CreateWindowExA(0, className, "", WS_CHILD | style, 0, 0, 0, 0, parent, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetText(control, text);
    return control;
}

std::vector<std::string> ChoiceLabels(const char* choices) {
    std::vector<std::string> labels;
    for (const char* label = choices; label && *label; label += labels.back().size() + 1)
        labels.emplace_back(label);
    return labels;
}

std::string ValueText(const PANELROW& row) {
    char text[64] = "";
    if (row.kind == PR_FLOAT)
        std::snprintf(text, sizeof text, row.format, double(*static_cast<float*>(row.value)));
    else std::snprintf(text, sizeof text, row.format, *static_cast<int*>(row.value));
    return text;
}

std::string RowText(const PANELROW& row) {
    const char* text = static_cast<const char*>(row.value);
    return std::string(row.label ? row.label : "") + (text ? text : "");
}

std::string HeadingText(const PANELROW& row, bool folded) {
    return std::string(folded ? "+  " : "-  ") + row.label;
}

int Width(const ToolWindow& tool) { return tool.panel->width - 2 * PANEL_MARGIN; }

// The lines the text takes at the panel's width in its font.
int LinesOf(const ToolWindow& tool, const std::string& text) {
    HDC dc = GetDC(tool.window);
    HGDIOBJ previous = SelectObject(dc, tool.font);
    RECT rect = {0, 0, Width(tool), 0};
    DrawTextW(dc, Wide(text).c_str(), -1, &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, previous);
    ReleaseDC(tool.window, dc);
    return std::max(1, int((rect.bottom - rect.top + LINE_HEIGHT - 1) / LINE_HEIGHT));
}

int TextWidth(const ToolWindow& tool, const std::string& text) {
    HDC dc = GetDC(tool.window);
    HGDIOBJ previous = SelectObject(dc, tool.font);
    SIZE size = {0, 0};
    const std::wstring wide = Wide(text);
    GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(tool.window, dc);
    return size.cx;
}

void MakeControls(ToolWindow& tool) {
    const PANEL& panel = *tool.panel;
    tool.rows.assign(size_t(panel.rowCount), RowControls());
    std::vector<bool>& folded = foldedSections[tool.panel];
    if (folded.size() != size_t(panel.rowCount)) folded.assign(size_t(panel.rowCount), false);
    tool.folded = folded;
    tool.laidOut.assign(size_t(panel.rowCount), false);
    for (int i = 0; i < panel.rowCount; ++i) {
        const PANELROW& row = panel.rows[i];
        RowControls& controls = tool.rows[size_t(i)];
        const char* label = row.label ? row.label : "";
        switch (row.kind) {
        case PR_HEADING:
            controls.label =
                Control(tool.window, "BUTTON", HeadingText(row, tool.folded[size_t(i)]),
                        BS_PUSHBUTTON | BS_LEFT | BS_FLAT, tool.font);
            break;
        case PR_TEXT:
            controls.text = RowText(row);
            controls.control =
                Control(tool.window, "STATIC", controls.text, SS_LEFT | SS_NOPREFIX, tool.font);
            break;
        case PR_FLOAT:
        case PR_INT: {
            controls.label =
                Control(tool.window, "STATIC", label, SS_LEFT | SS_NOPREFIX, tool.font);
            controls.value = Control(tool.window, "STATIC", "", SS_RIGHT | SS_NOPREFIX, tool.font);
            controls.control =
                Control(tool.window, TRACKBAR_CLASSA, "", TBS_HORZ | TBS_NOTICKS, tool.font);
            const bool isFloat = row.kind == PR_FLOAT;
            SendMessageA(controls.control, TBM_SETRANGEMIN, FALSE,
                         isFloat ? 0 : LPARAM(row.minimum));
            SendMessageA(controls.control, TBM_SETRANGEMAX, TRUE,
                         isFloat ? FLOAT_STEPS : LPARAM(row.maximum));
            break;
        }
        case PR_CHECK:
            controls.control = Control(tool.window, "BUTTON", label, BS_AUTOCHECKBOX, tool.font);
            break;
        case PR_CHOICE: {
            if (*label)
                controls.label =
                    Control(tool.window, "STATIC", label, SS_LEFT | SS_NOPREFIX, tool.font);
            bool first = true;
            for (const std::string& choice : ChoiceLabels(row.choices)) {
                controls.choices.push_back(Control(tool.window, "BUTTON", choice,
                                                   BS_AUTORADIOBUTTON | (first ? WS_GROUP : 0),
                                                   tool.font));
                first = false;
            }
            break;
        }
        case PR_BUTTON:
            controls.control = Control(tool.window, "BUTTON", label, BS_PUSHBUTTON, tool.font);
            break;
        case PR_PLOT:
            controls.control = Control(tool.window, "STATIC", "", SS_OWNERDRAW, tool.font);
            break;
        default: break;
        }
    }
}

bool Shown(const PANELROW& row) { return !row.shown || *row.shown; }

// Which rows show: those whose shown int is not 0, outside a folded heading's section.
std::vector<bool> ShownRows(const ToolWindow& tool) {
    std::vector<bool> shown(tool.rows.size(), false);
    bool folded = false;
    for (size_t i = 0; i < tool.rows.size(); ++i) {
        const PANELROW& row = tool.panel->rows[i];
        if (row.kind == PR_HEADING) folded = tool.folded[i];
        shown[i] = (row.kind == PR_HEADING || !folded) && Shown(row);
    }
    return shown;
}

void Place(HWND control, int x, int y, int width, int height, bool shown) {
    if (!control) return;
    SetWindowPos(control, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
}

// Places every row's controls top-down, hides those left out, and sizes and places the tool
// window beside its owner.
void Layout(ToolWindow& tool) {
    const std::vector<bool> shown = ShownRows(tool);
    const int width = Width(tool);
    int y = PANEL_MARGIN;
    int buttonRight = PANEL_MARGIN, buttonTop = y;
    for (size_t i = 0; i < tool.rows.size(); ++i) {
        const PANELROW& row = tool.panel->rows[i];
        RowControls& c = tool.rows[i];
        const bool on = shown[i];
        const int x = PANEL_MARGIN;
        switch (row.kind) {
        case PR_HEADING:
            Place(c.label, x - 4, y, width + 8, HEADING_HEIGHT, on);
            if (on) y += HEADING_HEIGHT + ROW_GAP;
            break;
        case PR_TEXT:
            c.lines = LinesOf(tool, c.text);
            Place(c.control, x, y, width, c.lines * LINE_HEIGHT, on);
            if (on) y += c.lines * LINE_HEIGHT + ROW_GAP;
            break;
        case PR_FLOAT:
        case PR_INT:
            Place(c.label, x, y, width - VALUE_WIDTH, LINE_HEIGHT, on);
            Place(c.value, x + width - VALUE_WIDTH, y, VALUE_WIDTH, LINE_HEIGHT, on);
            Place(c.control, x - 4, y + LINE_HEIGHT, width + 8, TRACKBAR_HEIGHT, on);
            if (on) y += LINE_HEIGHT + TRACKBAR_HEIGHT + ROW_GAP;
            break;
        case PR_CHECK:
            Place(c.control, x, y, width, CHECK_HEIGHT, on);
            if (on) y += CHECK_HEIGHT + ROW_GAP;
            break;
        case PR_CHOICE: {
            if (c.label) {
                const int lines = LinesOf(tool, row.label);
                Place(c.label, x, y, width, lines * LINE_HEIGHT, on);
                if (on) y += lines * LINE_HEIGHT;
            }
            int left = x;
            for (size_t k = 0; k < c.choices.size(); ++k) {
                if (row.flags & PRF_INLINE) {
                    const int choiceWidth = TextWidth(tool, ChoiceLabels(row.choices)[k]) + 24;
                    Place(c.choices[k], left, y, choiceWidth, CHECK_HEIGHT, on);
                    left += choiceWidth + 8;
                } else {
                    Place(c.choices[k], x, y, width, CHECK_HEIGHT, on);
                    if (on) y += CHECK_HEIGHT;
                }
            }
            if (on && (row.flags & PRF_INLINE)) y += CHECK_HEIGHT;
            if (on) y += ROW_GAP;
            break;
        }
        case PR_BUTTON: {
            const int buttonWidth = TextWidth(tool, row.label) + 24;
            const bool beside = (row.flags & PRF_INLINE) && i > 0 &&
                                tool.panel->rows[i - 1].kind == PR_BUTTON && shown[i - 1];
            const int left = beside ? buttonRight + 6 : x;
            const int top = beside ? buttonTop : y;
            Place(c.control, left, top, buttonWidth, BUTTON_HEIGHT, on);
            if (on) {
                buttonRight = left + buttonWidth;
                buttonTop = top;
                if (!beside) y += BUTTON_HEIGHT + ROW_GAP;
            }
            break;
        }
        case PR_PLOT:
            Place(c.control, x, y, width, PLOT_HEIGHT, on);
            if (on) y += PLOT_HEIGHT + ROW_GAP;
            break;
        default: break;
        }
    }
    tool.laidOut = shown;

    // The window: the client area as tall as the rows, beside the owner's right edge, or at
    // the screen's right edge where the owner leaves no room there.
    RECT frame = {0, 0, tool.panel->width, y + PANEL_MARGIN};
    AdjustWindowRectEx(&frame, GetWindowLongA(tool.window, GWL_STYLE), FALSE,
                       GetWindowLongA(tool.window, GWL_EXSTYLE));
    RECT owner = {};
    GetWindowRect(tool.owner, &owner);
    const int frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
    int left = owner.right;
    if (left + frameWidth > GetSystemMetrics(SM_CXSCREEN))
        left = GetSystemMetrics(SM_CXSCREEN) - frameWidth;
    SetWindowPos(tool.window, nullptr, left, owner.top, frameWidth, frameHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The controls show the program's variables, after the owner brought them up to date.
void Refresh(ToolWindow& tool) {
    SendMessageA(tool.owner, WM_INITPANEL, 0, 0);
    bool relayout = ShownRows(tool) != tool.laidOut;
    for (size_t i = 0; i < tool.rows.size(); ++i) {
        const PANELROW& row = tool.panel->rows[i];
        RowControls& c = tool.rows[i];
        const BOOL enabled = !row.enabled || *row.enabled;
        for (HWND control : {c.label, c.control, c.value})
            if (control && row.kind != PR_HEADING) EnableWindow(control, enabled);
        for (HWND choice : c.choices) EnableWindow(choice, enabled);
        switch (row.kind) {
        case PR_TEXT: {
            const std::string text = RowText(row);
            if (text == c.text) break;
            c.text = text;
            SetText(c.control, text);
            relayout = relayout || LinesOf(tool, text) != c.lines;
            break;
        }
        case PR_FLOAT:
        case PR_INT: {
            const std::string text = ValueText(row);
            if (text != c.text) {
                c.text = text;
                SetText(c.value, text);
            }
            if (GetCapture() == c.control) break;  // the user is dragging it
            const LPARAM position =
                row.kind == PR_FLOAT
                    ? LPARAM(std::lround((*static_cast<float*>(row.value) - row.minimum) /
                                         (row.maximum - row.minimum) * FLOAT_STEPS))
                    : LPARAM(*static_cast<int*>(row.value));
            if (SendMessageA(c.control, TBM_GETPOS, 0, 0) != position)
                SendMessageA(c.control, TBM_SETPOS, TRUE, position);
            break;
        }
        case PR_CHECK:
            SendMessageA(c.control, BM_SETCHECK,
                         *static_cast<int*>(row.value) ? BST_CHECKED : BST_UNCHECKED, 0);
            break;
        case PR_CHOICE:
            for (size_t k = 0; k < c.choices.size(); ++k)
                SendMessageA(c.choices[k], BM_SETCHECK,
                             *static_cast<int*>(row.value) == int(k) ? BST_CHECKED : BST_UNCHECKED,
                             0);
            break;
        case PR_PLOT: InvalidateRect(c.control, nullptr, FALSE); break;
        default: break;
        }
    }
    if (relayout) Layout(tool);
}

void Changed(const ToolWindow& tool, const PANELROW& row, WORD code) {
    if (row.id) PostMessageA(tool.owner, WM_COMMAND, MAKEWPARAM(row.id, code), 0);
}

// A control's notification: the row's variable written and the owner told.
void OnControl(ToolWindow& tool, HWND control, bool trackbar) {
    for (size_t i = 0; i < tool.rows.size(); ++i) {
        const PANELROW& row = tool.panel->rows[i];
        RowControls& c = tool.rows[i];
        if (row.kind == PR_HEADING && control == c.label) {
            tool.folded[i] = !tool.folded[i];
            foldedSections[tool.panel] = tool.folded;
            SetText(c.label, HeadingText(row, tool.folded[i]));
            Layout(tool);
            return;
        }
        if (trackbar && control == c.control && (row.kind == PR_FLOAT || row.kind == PR_INT)) {
            const LRESULT position = SendMessageA(control, TBM_GETPOS, 0, 0);
            if (row.kind == PR_FLOAT) {
                float& value = *static_cast<float*>(row.value);
                const float chosen =
                    row.minimum + (row.maximum - row.minimum) * float(position) / FLOAT_STEPS;
                if (chosen == value) return;
                value = chosen;
            } else {
                int& value = *static_cast<int*>(row.value);
                if (value == int(position)) return;
                value = int(position);
            }
            Changed(tool, row, PN_CHANGED);
            return;
        }
        if (trackbar) continue;
        if (control == c.control && row.kind == PR_CHECK) {
            *static_cast<int*>(row.value) =
                SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
            Changed(tool, row, PN_CHANGED);
            return;
        }
        if (control == c.control && row.kind == PR_BUTTON) {
            Changed(tool, row, PN_CLICKED);
            return;
        }
        for (size_t k = 0; k < c.choices.size(); ++k) {
            if (control != c.choices[k]) continue;
            if (*static_cast<int*>(row.value) != int(k)) {
                *static_cast<int*>(row.value) = int(k);
                Changed(tool, row, PN_CHANGED);
            }
            return;
        }
    }
}

// The plot: its values as a line from the oldest on the left, on its vertical scale, with its
// caption over it.
void DrawPlot(const ToolWindow& tool, const DRAWITEMSTRUCT& item) {
    const PANELPLOT* plot = nullptr;
    for (size_t i = 0; i < tool.rows.size(); ++i)
        if (tool.rows[i].control == item.hwndItem)
            plot = static_cast<const PANELPLOT*>(tool.panel->rows[i].value);
    const RECT& r = item.rcItem;
    HDC dc = item.hDC;
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (!plot) return;
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (plot->count > 1 && plot->maximum > plot->minimum) {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(96, 208, 96));
        HGDIOBJ previous = SelectObject(dc, pen);
        for (int k = 0; k < plot->count; ++k) {
            float share = (plot->values[k] - plot->minimum) / (plot->maximum - plot->minimum);
            share = share < 0 ? 0 : share > 1 ? 1 : share;
            const int x = r.left + int(float(k) * float(width - 1) / float(plot->count - 1));
            const int y = r.bottom - 1 - int(share * float(height - 1));
            if (k == 0) MoveToEx(dc, x, y, nullptr);
            else LineTo(dc, x, y);
        }
        SelectObject(dc, previous);
        DeleteObject(pen);
    }
    if (plot->caption) {
        HGDIOBJ previous = SelectObject(dc, tool.font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        RECT text = {r.left + 4, r.top + 2, r.right - 4, r.bottom};
        DrawTextW(dc, Wide(plot->caption).c_str(), -1, &text,
                  DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
        SelectObject(dc, previous);
    }
}

LRESULT CALLBACK ToolWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ToolWindow* tool = ToolOf(window);
    switch (message) {
    // Clicks work the controls but never activate the window: the keys stay the owner's.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) PostMessageA(window, WM_RETURN_ACTIVATION, 0, 0);
        break;
    case WM_RETURN_ACTIVATION:
        if (tool && GetCapture() == nullptr) SetActiveWindow(tool->owner);
        return 0;
    case WM_TIMER:
        if (tool && wParam == PANEL_TIMER) Refresh(*tool);
        return 0;
    case WM_COMMAND:
        if (tool && HIWORD(wParam) == BN_CLICKED) {
            OnControl(*tool, reinterpret_cast<HWND>(lParam), false);
            PostMessageA(window, WM_RETURN_ACTIVATION, 0, 0);
        }
        return 0;
    case WM_HSCROLL:
        if (tool && lParam) {
            OnControl(*tool, reinterpret_cast<HWND>(lParam), true);
            if (LOWORD(wParam) == TB_ENDTRACK) PostMessageA(window, WM_RETURN_ACTIVATION, 0, 0);
        }
        return 0;
    case WM_DRAWITEM:
        if (tool) DrawPlot(*tool, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_CLOSE: return 0;  // closed from the owner (F2, View > Workbench)
    case WM_DESTROY:
        // With its owner, or by SetWindowPanel: the record goes.
        for (auto entry = toolWindows.begin(); entry != toolWindows.end(); ++entry) {
            if (entry->second.window != window) continue;
            toolWindows.erase(entry);
            break;
        }
        return 0;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterToolClass() {
    static bool registered = false;
    if (registered) return true;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ToolWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = PANEL_CLASS;
    registered = RegisterClassExA(&windowClass) != 0;
    return registered;
}

void Close(HWND owner) {
    const auto found = toolWindows.find(owner);
    if (found == toolWindows.end()) return;
    HWND window = found->second.window;
    KillTimer(window, PANEL_TIMER);
    DestroyWindow(window);  // its WM_DESTROY erases the record
    toolWindows.erase(owner);
}

}  // namespace

BOOL SetWindowPanel(HWND window, const PANEL* panel) {
    if (!IsWindow(window)) return FALSE;
    const auto found = toolWindows.find(window);
    if (found != toolWindows.end() && found->second.panel == panel) return TRUE;
    Close(window);
    if (!panel) return TRUE;
    if (!RegisterToolClass()) return FALSE;
    ToolWindow& tool = toolWindows[window];
    tool.owner = window;
    tool.panel = panel;
    tool.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    tool.window = CreateWindowExA(WS_EX_TOOLWINDOW, PANEL_CLASS, panel->title,
                                  WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN, 0, 0, panel->width, 100,
                                  window, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!tool.window) {
        toolWindows.erase(window);
        return FALSE;
    }
    MakeControls(tool);
    Refresh(tool);
    Layout(tool);
    ShowWindow(tool.window, SW_SHOWNOACTIVATE);
    SetTimer(tool.window, PANEL_TIMER, PANEL_REFRESH_MS, nullptr);
    return TRUE;
}

const PANEL* GetWindowPanel(HWND window) {
    const auto found = toolWindows.find(window);
    return found == toolWindows.end() ? nullptr : found->second.panel;
}

// The panel stands beside the main window, in a window of its own: it takes none of the client
// area, so the scene keeps all of it.
int GetWindowPanelWidth(HWND) { return 0; }

const char* DragQueryEntryProblem(HDROP, UINT) { return nullptr; }
