// notes.cpp -- panel.h's notes on Windows: each note a small window of its own over the main
// window's client area, owned by it.
//
//  [x] a box of its own a note (face, border and text as the Linux overlay draws them), over
//      the client area: stacked at its bottom left, or in its middle with WNF_CENTRED; each a
//      window of its own, so the frame the program reads back never holds it
//  [x] a line with a tab in it is a row of a table of two columns; other lines wrap
//  [x] for some milliseconds, or until taken away; a click takes it away and goes no further;
//      it never takes the activation
//  [x] the notes go with their window (owned windows), and follow it when it moves
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/note_look.h"
#include "platform/panel.h"

namespace {

constexpr char NOTE_CLASS[] = "RelievoNote";
constexpr UINT_PTR NOTE_TIMER = 1;
constexpr UINT NOTE_TIMER_MS = 100;  // expiry and following the window

// The look of the Linux overlay's notes (platform/note_look.h), as GDI colours.
constexpr COLORREF NoteColour(uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
constexpr COLORREF NOTE_FACE = NoteColour(NOTE_FACE_RGB);
constexpr COLORREF NOTE_BORDER = NoteColour(NOTE_BORDER_RGB);
constexpr COLORREF NOTE_TEXT = NoteColour(NOTE_TEXT_RGB);

struct Note {
    UINT id = 0;
    std::string text;
    UINT flags = 0;
    DWORD shownAt = 0, milliseconds = 0;
    HWND box = nullptr;
};

// The notes of each window that has any, in the order they were first shown.
std::map<HWND, std::vector<Note>> windowNotes;

std::wstring Wide(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), &wide[0], length);
    return wide;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

int TextHeight(HDC dc, const std::wstring& text, int width, UINT format, int x, int y, bool paint) {
    RECT rect = {x, y, x + width, y};
    DrawTextW(dc, text.c_str(), -1, &rect, DT_CALCRECT | format);
    if (paint) {
        rect.right = x + width;
        DrawTextW(dc, text.c_str(), -1, &rect, format);
    }
    return rect.bottom - rect.top;
}

// Lays the note's text out within wrap pixels, and draws it at (x, y) when paint: the size the
// text takes.
SIZE LayOut(HDC dc, const std::string& text, int wrap, int x, int y, bool paint) {
    const UINT format = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;
    const std::vector<std::string> lines = Lines(text);
    int column = 0;  // the first column's width, the gap included
    for (const std::string& line : lines) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::wstring left = Wide(line.substr(0, tab));
        SIZE size = {0, 0};
        GetTextExtentPoint32W(dc, left.c_str(), int(left.size()), &size);
        column = std::max(column, int(size.cx));
    }
    if (column > 0) column += NOTE_COLUMN_GAP;
    SIZE used = {0, 0};
    for (const std::string& line : lines) {
        const size_t tab = line.find('\t');
        int height = 0;
        if (tab == std::string::npos) {
            const std::wstring whole = Wide(line.empty() ? " " : line);
            RECT rect = {0, 0, wrap, 0};
            DrawTextW(dc, whole.c_str(), -1, &rect, DT_CALCRECT | format);
            used.cx = std::max(used.cx, rect.right);
            height = TextHeight(dc, whole, wrap, format, x, y + used.cy, paint);
        } else {
            const int second = std::max(1, wrap - column);
            const std::wstring right = Wide(line.substr(tab + 1));
            RECT rect = {0, 0, second, 0};
            DrawTextW(dc, right.c_str(), -1, &rect, DT_CALCRECT | format);
            used.cx = std::max(used.cx, LONG(column) + rect.right);
            height = std::max(
                TextHeight(dc, Wide(line.substr(0, tab)), column, format, x, y + used.cy, paint),
                TextHeight(dc, right, second, format, x + column, y + used.cy, paint));
        }
        used.cy += height;
    }
    return used;
}

HFONT NoteFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

// The owner's client area on the screen.
RECT ClientOnScreen(HWND owner) {
    RECT client = {};
    GetClientRect(owner, &client);
    POINT corner = {0, 0};
    ClientToScreen(owner, &corner);
    OffsetRect(&client, corner.x, corner.y);
    return client;
}

// Places the window's notes' boxes: the centred ones in the middle of the client area, the
// others stacked from its bottom left up, the first shown the highest.
void Place(HWND owner) {
    const auto found = windowNotes.find(owner);
    if (found == windowNotes.end()) return;
    const RECT client = ClientOnScreen(owner);
    const int room = client.right - client.left - 2 * (NOTE_MARGIN + NOTE_PADDING);
    HDC dc = GetDC(owner);
    HGDIOBJ previous = SelectObject(dc, NoteFont());
    std::vector<std::pair<HWND, SIZE>> stacked;
    int stackHeight = 0;
    for (const Note& note : found->second) {
        const bool centred = (note.flags & WNF_CENTRED) != 0;
        const int wrap =
            std::max(1, std::min(room, centred ? CENTRED_TEXT_WIDTH : NOTE_TEXT_WIDTH));
        SIZE size = LayOut(dc, note.text, wrap, 0, 0, false);
        size.cx += 2 * NOTE_PADDING;
        size.cy += 2 * NOTE_PADDING;
        if (centred) {
            const int x = client.left + (client.right - client.left - size.cx) / 2;
            const int y = std::max(int(client.top) + NOTE_MARGIN,
                                   int(client.top + (client.bottom - client.top - size.cy) / 2));
            SetWindowPos(note.box, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            stacked.emplace_back(note.box, size);
            stackHeight += size.cy + (stacked.size() > 1 ? NOTE_SPACING : 0);
        }
    }
    SelectObject(dc, previous);
    ReleaseDC(owner, dc);
    int y = client.bottom - NOTE_MARGIN - stackHeight;
    for (const auto& [box, size] : stacked) {
        SetWindowPos(box, nullptr, client.left + NOTE_MARGIN, y, size.cx, size.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        y += size.cy + NOTE_SPACING;
    }
}

// The notes whose time is up go.
void Expire(HWND owner) {
    const auto found = windowNotes.find(owner);
    if (found == windowNotes.end()) return;
    const DWORD now = GetTickCount();
    std::vector<HWND> gone;
    auto& notes = found->second;
    for (auto it = notes.begin(); it != notes.end();) {
        if (it->milliseconds && now - it->shownAt >= it->milliseconds) {
            gone.push_back(it->box);
            it = notes.erase(it);
        } else {
            ++it;
        }
    }
    for (HWND box : gone) DestroyWindow(box);
    if (!gone.empty()) Place(owner);
}

const Note* NoteOfBox(HWND box, HWND* owner) {
    for (const auto& [window, notes] : windowNotes)
        for (const Note& note : notes)
            if (note.box == box) {
                *owner = window;
                return &note;
            }
    return nullptr;
}

void Paint(HWND box) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(box, &paint);
    HWND owner = nullptr;
    if (const Note* note = NoteOfBox(box, &owner)) {
        RECT rect = {};
        GetClientRect(box, &rect);
        HBRUSH face = CreateSolidBrush(NOTE_FACE);
        FillRect(dc, &rect, face);
        DeleteObject(face);
        HBRUSH border = CreateSolidBrush(NOTE_BORDER);
        FrameRect(dc, &rect, border);
        DeleteObject(border);
        HGDIOBJ previous = SelectObject(dc, NoteFont());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, NOTE_TEXT);
        LayOut(dc, note->text, rect.right - 2 * NOTE_PADDING, NOTE_PADDING, NOTE_PADDING, true);
        SelectObject(dc, previous);
    }
    EndPaint(box, &paint);
}

LRESULT CALLBACK NoteProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_PAINT: Paint(box); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: {
        HWND owner = nullptr;
        if (const Note* note = NoteOfBox(box, &owner))
            SetWindowNote(owner, note->id, nullptr, 0, 0);
        return 0;
    }
    case WM_TIMER: {
        HWND owner = nullptr;
        if (wParam == NOTE_TIMER && NoteOfBox(box, &owner)) {
            Expire(owner);
            if (IsWindow(box)) Place(owner);  // the window may have moved
        }
        return 0;
    }
    case WM_DESTROY: {
        // With its window: the note goes too.
        HWND owner = nullptr;
        if (NoteOfBox(box, &owner)) {
            auto& notes = windowNotes[owner];
            notes.erase(std::remove_if(notes.begin(), notes.end(),
                                       [box](const Note& note) { return note.box == box; }),
                        notes.end());
            if (notes.empty()) windowNotes.erase(owner);
        }
        return 0;
    }
    default: return DefWindowProcA(box, message, wParam, lParam);
    }
}

bool RegisterNoteClass() {
    static bool registered = false;
    if (registered) return true;
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = NoteProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = NOTE_CLASS;
    registered = RegisterClassExA(&windowClass) != 0;
    return registered;
}

}  // namespace

BOOL SetWindowNote(HWND window, UINT id, const char* text, DWORD milliseconds, UINT flags) {
    if (!IsWindow(window)) return FALSE;
    std::vector<Note>& notes = windowNotes[window];
    auto it =
        std::find_if(notes.begin(), notes.end(), [id](const Note& note) { return note.id == id; });
    if (!text || !*text) {
        if (it != notes.end()) {
            HWND box = it->box;
            notes.erase(it);
            DestroyWindow(box);
        }
        if (notes.empty()) windowNotes.erase(window);
        else Place(window);
        return TRUE;
    }
    if (it == notes.end()) {
        if (!RegisterNoteClass()) return FALSE;
        HWND box = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, NOTE_CLASS, "", WS_POPUP, 0,
                                   0, 1, 1, window, nullptr, GetModuleHandleA(nullptr), nullptr);
        if (!box) return FALSE;
        Note note;
        note.box = box;
        it = notes.insert(notes.end(), note);
        SetTimer(box, NOTE_TIMER, NOTE_TIMER_MS, nullptr);
    }
    it->id = id;
    it->text = text;
    it->flags = flags;
    it->shownAt = GetTickCount();
    it->milliseconds = milliseconds;
    HWND box = it->box;
    Place(window);
    ShowWindow(box, SW_SHOWNOACTIVATE);
    InvalidateRect(box, nullptr, TRUE);
    return TRUE;
}

const char* GetWindowNote(HWND window, UINT id) {
    Expire(window);
    const auto found = windowNotes.find(window);
    if (found == windowNotes.end()) return nullptr;
    for (const Note& note : found->second)
        if (note.id == id) return note.text.c_str();
    return nullptr;
}
