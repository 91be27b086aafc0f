// menu_bar.cpp -- the menu bar and its popups as a desktop program's: hot tracking
// under the pointer, the keyboard's menu mode, mnemonics; drawn with ImGui's draw lists.
//
//  [x] the bar: the window's menu model in the menu font, the title under the pointer
//      highlighted; a click opens a title's popup, a click on the open title closes it
//  [x] popups: items, separators, nested popups, check marks and gray items from the
//      model; beside an item the shortcut its text gives after a tab, else the
//      accelerator table's text for its command; the item under the pointer
//      highlighted; with a popup open, the pointer on another title opens that one
//  [x] choosing: a release over an item (so press on the title, drag, release works),
//      Return on the highlighted item, its mnemonic letter (with or without Alt)
//  [x] keyboard mode: F10, or Alt pressed and released alone, highlights the first
//      title; Left and Right move along the bar, Down, Up or Return open, Up and Down
//      move over the items (past separators and gray items), Right and Left open and
//      close nested popups or move to the next title's popup; Escape closes a popup
//      and then leaves the mode; Alt+mnemonic opens a title's popup from anywhere
//  [x] mnemonics underlined while Alt is held and in keyboard mode
//  [x] WM_INITMENU (wParam the menu) when the bar is entered, before anything of it
//      opens; WM_COMMAND posted for the chosen item
//  [x] while the bar is in use it takes every key, character and click; a release
//      goes where its press went; losing the focus closes it
//  [~] no scrolling of popups taller than the window, no menus at the right edge
//      flipping left
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>

#include <SDL.h>
#include <imgui.h>

#include "platform/ui/ui_local.h"

namespace platform {

namespace {

// Sizes in pixels at 96 dpi, drawn at the screen's scale (Px). The bar's rows are BarHeight();
// a title is its text between MENU_TITLE_PAD on each side.
constexpr float MENU_BAR_LEFT = 2.0f;
constexpr float MENU_TITLE_PAD = 7.0f;
constexpr float MENU_ITEM_HEIGHT = 20.0f;
constexpr float MENU_SEPARATOR_HEIGHT = 7.0f;
constexpr float MENU_POPUP_BORDER = 1.0f;
constexpr float MENU_POPUP_PAD_Y = 3.0f;      // white rows above the first item and below the last
constexpr float MENU_HIGHLIGHT_INSET = 3.0f;  // white columns beside an item's highlight
constexpr float MENU_LABEL_LEFT = 12.0f;      // from the popup's outer left edge
constexpr float MENU_LABEL_GAP = 16.0f;       // at least, after a label and after a shortcut
constexpr float MENU_MARK_COLUMN = 22.0f;     // the check mark's column, at the right
constexpr float MENU_RIGHT_PAD = 4.0f;

// A popup is opaque, edge included, whatever the frame has under it.
constexpr ImU32 MENU_POPUP_EDGE = IM_COL32(160, 160, 160, 255);
constexpr ImU32 MENU_POPUP_FACE = IM_COL32(255, 255, 255, 255);

// A size of the menus' at the screen's scale, on whole pixels.
float Px(float pixels) { return ScaledPixels(pixels); }

bool Enabled(const MenuItem& item) { return !(item.flags & (MF_GRAYED | MF_DISABLED)); }
bool Selectable(const MenuItem& item) { return !(item.flags & MF_SEPARATOR) && Enabled(item); }

// The lower-case mnemonic of a menu text, or 0; at (if given) its index in the label.
char Mnemonic(const std::string& text, size_t* at = nullptr) {
    size_t shown = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i, ++shown) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        if (at) *at = shown;
        return (char)std::tolower((unsigned char)text[i + 1]);
    }
    return 0;
}

float TextWidth(ImFont* font, const std::string& text) {
    return font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, text.c_str()).x;
}

// Text drawn on whole pixels, so that glyphs land texel for texel.
ImVec2 Snap(float x, float y) { return ImVec2(std::floor(x), std::floor(y)); }

void PostCommand(HWND window, UINT id) { PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

// A menu text with its mnemonic letter underlined when asked.
void DrawLabel(ImDrawList* list, ImFont* font, ImVec2 at, ImU32 colour, const std::string& text,
               bool underline) {
    const std::string label = MenuLabel(text);
    list->AddText(font, font->FontSize, at, colour, label.c_str());
    size_t index = 0;
    if (!underline || !Mnemonic(text, &index) || index >= label.size()) return;
    const float x0 = at.x + TextWidth(font, label.substr(0, index));
    const float x1 = x0 + TextWidth(font, label.substr(index, 1));
    const float y = at.y + std::round(font->Ascent) + Px(1.0f);
    list->AddRectFilled(ImVec2(x0, y), ImVec2(x1, y + Px(1.0f)), colour);
}

}  // namespace

// ---------------------------------------------------------------------------
// Layout: a pure function of the model, the font and the place
// ---------------------------------------------------------------------------

std::vector<MenuRect> MenuBar::TitleRects(const Menu& bar) const {
    std::vector<MenuRect> rects;
    float x = Px(MENU_BAR_LEFT);
    for (const MenuItem& item : bar.items) {
        float width = TextWidth(MenuFont(), MenuLabel(item.text)) + 2 * Px(MENU_TITLE_PAD);
        rects.push_back({x, 0.0f, std::round(x + width), (float)BarHeight()});
        x = rects.back().x1;
    }
    return rects;
}

void MenuBar::LayOut(PopupLevel& level, float left, float top) const {
    level.rows.clear();
    const Menu* menu = FindMenu(level.menu);
    if (!menu) return;
    const AcceleratorResource* table = FindAcceleratorTable(accelerators_);
    float labels = 0.0f, shortcuts = 0.0f, y = top + Px(MENU_POPUP_BORDER) + Px(MENU_POPUP_PAD_Y);
    for (const MenuItem& item : menu->items) {
        float height =
            (item.flags & MF_SEPARATOR) ? Px(MENU_SEPARATOR_HEIGHT) : Px(MENU_ITEM_HEIGHT);
        level.rows.push_back({left, y, 0.0f, y + height});
        y += height;
        if (item.flags & MF_SEPARATOR) continue;
        labels = std::max(labels, TextWidth(MenuFont(), MenuLabel(ItemLabelText(item.text))));
        if (!(item.flags & MF_POPUP))
            shortcuts = std::max(
                shortcuts, TextWidth(MenuFont(), ItemShortcutText(item.text, table, item.id)));
    }
    float width = Px(MENU_LABEL_LEFT) + labels + Px(MENU_LABEL_GAP) +
                  (shortcuts > 0 ? shortcuts + Px(MENU_LABEL_GAP) : 0.0f) + Px(MENU_MARK_COLUMN) +
                  Px(MENU_RIGHT_PAD) + Px(MENU_POPUP_BORDER);
    level.box = {left, top, left + std::round(width),
                 y + Px(MENU_POPUP_PAD_Y) + Px(MENU_POPUP_BORDER)};
    for (MenuRect& row : level.rows) row.x1 = level.box.x1;
}

// ---------------------------------------------------------------------------
// State changes
// ---------------------------------------------------------------------------

const Menu* MenuBar::Bar() const { return FindMenu(menu_); }

const MenuItem* MenuBar::Item(const PopupLevel& level, int index) const {
    const Menu* menu = FindMenu(level.menu);
    if (!menu || index < 0 || index >= (int)menu->items.size()) return nullptr;
    return &menu->items[index];
}

void MenuBar::Enter() {
    if (mode_ != Mode::Idle) return;
    // The program sets its marks before anything of the bar shows.
    SendMessageA(window_, WM_INITMENU, (WPARAM)menu_, 0);
}

void MenuBar::Leave() {
    mode_ = Mode::Idle;
    title_ = -1;
    popups_.clear();
    byKeyboard_ = false;
}

void MenuBar::Highlight(int title) {
    Enter();
    mode_ = Mode::Keyboard;
    title_ = title;
    popups_.clear();
    byKeyboard_ = true;
}

// The next (step +1) or previous (-1) item of the level that can be chosen, from
// the highlighted one, round the end; -1 when there is none.
int MenuBar::NextItem(const PopupLevel& level, int step) const {
    const Menu* menu = FindMenu(level.menu);
    if (!menu || menu->items.empty()) return -1;
    const int count = (int)menu->items.size();
    int index = level.highlighted;
    for (int tries = 0; tries < count; ++tries) {
        index = index < 0 ? (step > 0 ? 0 : count - 1) : (index + step + count) % count;
        if (Selectable(menu->items[index])) return index;
    }
    return -1;
}

// The next or previous title whose popup can open, round the end; -1 when none.
int MenuBar::NextTitle(int from, int step) const {
    const Menu* bar = Bar();
    if (!bar || bar->items.empty()) return -1;
    const int count = (int)bar->items.size();
    int index = from;
    for (int tries = 0; tries < count; ++tries) {
        index = (index + step + count) % count;
        if (Enabled(bar->items[index])) return index;
    }
    return -1;
}

void MenuBar::OpenTitle(int title, bool byKeyboard) {
    const Menu* bar = Bar();
    if (!bar || title < 0 || title >= (int)bar->items.size()) return;
    const MenuItem& item = bar->items[title];
    if (!Enabled(item)) return;
    if (!(item.flags & MF_POPUP)) {  // a command on the bar itself
        if (!(item.flags & MF_SEPARATOR)) PostCommand(window_, item.id);
        Leave();
        return;
    }
    Enter();
    mode_ = Mode::Open;
    title_ = title;
    byKeyboard_ = byKeyboard;
    popups_.clear();
    PopupLevel level;
    level.menu = item.submenu;
    std::vector<MenuRect> titles = TitleRects(*bar);
    LayOut(level, titles[title].x0, (float)BarHeight());
    popups_.push_back(level);
    if (byKeyboard) popups_.back().highlighted = NextItem(popups_.back(), 1);
}

void MenuBar::OpenNested(size_t depth, int index, bool byKeyboard) {
    popups_.resize(depth + 1);
    PopupLevel& parent = popups_[depth];
    const MenuItem* item = Item(parent, index);
    parent.highlighted = index;
    if (!item || !(item->flags & MF_POPUP) || !Enabled(*item)) return;
    PopupLevel level;
    level.menu = item->submenu;
    level.parentItem = index;
    LayOut(level, parent.box.x1 - 2.0f,
           parent.rows[index].y0 - Px(MENU_POPUP_BORDER) - Px(MENU_POPUP_PAD_Y));
    popups_.push_back(level);
    if (byKeyboard) popups_.back().highlighted = NextItem(popups_.back(), 1);
}

// The item at the index of the level: a command is chosen, a nested popup opens.
void MenuBar::Choose(size_t depth, int index, bool byKeyboard) {
    const MenuItem* item = Item(popups_[depth], index);
    if (!item || !Selectable(*item)) return;
    if (item->flags & MF_POPUP) {
        OpenNested(depth, index, byKeyboard);
        return;
    }
    const UINT id = item->id;
    Leave();
    PostCommand(window_, id);
}

// The title whose mnemonic is the letter, or -1.
int MenuBar::TitleWithMnemonic(char letter) const {
    const Menu* bar = Bar();
    if (!bar || !letter) return -1;
    for (size_t i = 0; i < bar->items.size(); ++i)
        if (Enabled(bar->items[i]) && Mnemonic(bar->items[i].text) == letter) return (int)i;
    return -1;
}

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------

// True when an entry of the table is meant for this key with Alt held, so the
// message loop's translation, not the menu, gets it.
bool MenuBar::AcceleratorWantsAltKey(int key) const {
    const AcceleratorResource* table = FindAcceleratorTable(accelerators_);
    if (!table || key < 0 || key > 0x7F) return false;
    int upper = std::toupper((int)key);
    for (int i = 0; i < table->count; ++i) {
        const ACCEL& entry = table->entries[i];
        if (!(entry.fVirt & FALT)) continue;
        if ((entry.fVirt & FVIRTKEY) ? entry.key == upper
                                     : std::tolower(entry.key) == std::tolower((int)key))
            return true;
    }
    return false;
}

// A key press while the bar is idle: true when it enters the bar.
bool MenuBar::IdleKey(const SDL_Keysym& key) {
    const bool alt = key.mod & KMOD_ALT, ctrl = key.mod & KMOD_CTRL, shift = key.mod & KMOD_SHIFT;
    if (key.sym == SDLK_F10 && !alt && !ctrl && !shift) {
        if (NextTitle(-1, 1) >= 0) Highlight(NextTitle(-1, 1));
        return mode_ != Mode::Idle;
    }
    if (!alt || ctrl || key.sym < 0 || key.sym > 0x7F || AcceleratorWantsAltKey(key.sym))
        return false;
    int title = TitleWithMnemonic((char)std::tolower((int)key.sym));
    if (title < 0) return false;
    OpenTitle(title, true);
    return true;
}

// A key press while the bar is in use; it takes them all.
void MenuBar::ActiveKey(const SDL_Keysym& key) {
    const bool alt = key.mod & KMOD_ALT;
    const char letter = key.sym >= 0 && key.sym <= 0x7F ? (char)std::tolower((int)key.sym) : '\0';
    if (mode_ == Mode::Keyboard) {
        switch (key.sym) {
        case SDLK_ESCAPE:
        case SDLK_F10: Leave(); return;
        case SDLK_LEFT:
        case SDLK_RIGHT: {
            int next = NextTitle(title_, key.sym == SDLK_RIGHT ? 1 : -1);
            if (next >= 0) title_ = next;
            return;
        }
        case SDLK_DOWN:
        case SDLK_UP:
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            OpenTitle(title_, true);
            if (mode_ == Mode::Open && key.sym == SDLK_UP)
                popups_.back().highlighted = NextItem(popups_.back(), -1);
            return;
        default:
            if (TitleWithMnemonic(letter) >= 0) OpenTitle(TitleWithMnemonic(letter), true);
            return;
        }
    }
    // A popup is open: the keys work on the innermost one.
    PopupLevel& level = popups_.back();
    const size_t depth = popups_.size() - 1;
    const MenuItem* highlighted = Item(level, level.highlighted);
    switch (key.sym) {
    case SDLK_ESCAPE:
        if (popups_.size() > 1) popups_.pop_back();
        else if (byKeyboard_) Highlight(title_);
        else Leave();
        return;
    case SDLK_F10: Leave(); return;
    case SDLK_DOWN:
    case SDLK_UP: level.highlighted = NextItem(level, key.sym == SDLK_DOWN ? 1 : -1); return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: Choose(depth, level.highlighted, true); return;
    case SDLK_RIGHT:
        if (highlighted && (highlighted->flags & MF_POPUP) && Enabled(*highlighted))
            OpenNested(depth, level.highlighted, true);
        else if (NextTitle(title_, 1) >= 0) OpenTitle(NextTitle(title_, 1), true);
        return;
    case SDLK_LEFT:
        if (popups_.size() > 1) popups_.pop_back();
        else if (NextTitle(title_, -1) >= 0) OpenTitle(NextTitle(title_, -1), true);
        return;
    default: break;
    }
    if (!letter) return;
    const Menu* menu = FindMenu(level.menu);
    for (size_t i = 0; menu && i < menu->items.size(); ++i) {
        if (Selectable(menu->items[i]) && Mnemonic(menu->items[i].text) == letter) {
            Choose(depth, (int)i, true);
            return;
        }
    }
    if (alt && TitleWithMnemonic(letter) >= 0) OpenTitle(TitleWithMnemonic(letter), true);
}

// Where the pointer is, in window pixels: which title, popup level and item.
struct MenuBar::Hit {
    int title = -1;
    int depth = -1;  // the innermost open popup under the pointer
    int item = -1;
};

MenuBar::Hit MenuBar::HitTest(float x, float y) const {
    Hit hit;
    if (const Menu* bar = Bar()) {
        std::vector<MenuRect> titles = TitleRects(*bar);
        for (size_t i = 0; i < titles.size(); ++i)
            if (titles[i].Contains(x, y)) hit.title = (int)i;
    }
    for (int depth = (int)popups_.size() - 1; depth >= 0 && hit.title < 0; --depth) {
        const PopupLevel& level = popups_[depth];
        if (!level.box.Contains(x, y)) continue;
        hit.depth = depth;
        for (size_t i = 0; i < level.rows.size(); ++i)
            if (level.rows[i].Contains(x, y)) hit.item = (int)i;
        break;
    }
    return hit;
}

void MenuBar::PointerMoved(float x, float y) {
    const Hit hit = HitTest(x, y);
    hot_ = hit.title;
    if (mode_ == Mode::Keyboard && hit.title >= 0) title_ = hit.title;
    if (mode_ != Mode::Open) return;
    if (hit.title >= 0 && hit.title != title_) {
        const Menu* bar = Bar();
        if (bar && Enabled(bar->items[hit.title])) OpenTitle(hit.title, false);
        return;
    }
    if (hit.depth < 0) {
        // Off the popups: the highlight stays only where a nested popup hangs from it.
        PopupLevel& inner = popups_.back();
        const MenuItem* item = Item(inner, inner.highlighted);
        if (!item || !(item->flags & MF_POPUP)) inner.highlighted = -1;
        return;
    }
    const MenuItem* item = Item(popups_[hit.depth], hit.item);
    if (item && Selectable(*item) && (item->flags & MF_POPUP)) {
        if (popups_.size() <= (size_t)hit.depth + 1 ||
            popups_[hit.depth + 1].parentItem != hit.item)
            OpenNested(hit.depth, hit.item, false);
        return;
    }
    popups_.resize(hit.depth + 1);
    popups_.back().highlighted = item && Selectable(*item) ? hit.item : -1;
}

// A button press; true when the bar takes it.
bool MenuBar::ButtonDown(int button, float x, float y) {
    const Hit hit = HitTest(x, y);
    if (hit.title >= 0) {
        if (button == SDL_BUTTON_LEFT) {
            if (mode_ == Mode::Open && hit.title == title_) Leave();
            else OpenTitle(hit.title, false);
        }
        return true;
    }
    if (mode_ == Mode::Idle) return y < BarHeight();
    if (hit.depth < 0) {
        Leave();  // the click that closes the menu goes no further
        return true;
    }
    const MenuItem* item = Item(popups_[hit.depth], hit.item);
    if (item && (item->flags & MF_POPUP) && Selectable(*item))
        OpenNested(hit.depth, hit.item, false);
    return true;
}

void MenuBar::ButtonUp(int button, float x, float y) {
    if (mode_ != Mode::Open || button != SDL_BUTTON_LEFT) return;
    const Hit hit = HitTest(x, y);
    if (hit.depth < 0) return;
    const MenuItem* item = Item(popups_[hit.depth], hit.item);
    if (item && Selectable(*item) && !(item->flags & MF_POPUP)) Choose(hit.depth, hit.item, false);
}

bool MenuBar::HandleEvent(const Window& window, const SDL_Event& event) {
    window_ = window.handle;
    menu_ = window.menu;
    accelerators_ = window.accelerators;
    if (!Bar()) {
        Leave();
        return false;
    }
    switch (event.type) {
    case SDL_MOUSEMOTION:
        pointerY_ = event.motion.y;
        PointerMoved((float)event.motion.x, (float)event.motion.y);
        return Active() || event.motion.y < BarHeight();
    case SDL_MOUSEBUTTONDOWN: {
        altAlone_ = false;
        bool take = ButtonDown(event.button.button, (float)event.button.x, (float)event.button.y);
        if (take) uiButtons_ |= 1u << (event.button.button & 31);
        return take;
    }
    case SDL_MOUSEBUTTONUP: {
        unsigned bit = 1u << (event.button.button & 31);
        bool take = (uiButtons_ & bit) != 0 || Active();
        uiButtons_ &= ~bit;
        if (take) ButtonUp(event.button.button, (float)event.button.x, (float)event.button.y);
        return take;
    }
    case SDL_MOUSEWHEEL: return Active() || (pointerY_ >= 0 && pointerY_ < BarHeight());
    case SDL_KEYDOWN: {
        const SDL_Keycode code = event.key.keysym.sym;
        const bool altKey = code == SDLK_LALT || code == SDLK_RALT;
        if (altKey) {
            if (!event.key.repeat) altAlone_ = true;
        } else {
            altAlone_ = false;
        }
        bool take = Active();
        if (take) {
            if (!altKey) ActiveKey(event.key.keysym);
        } else {
            take = IdleKey(event.key.keysym);
        }
        if (!take) return false;
        uiKeys_.insert(code);
        // The key's character, if the layout gave one, goes with it.
        SDL_Event text;
        if (SDL_PeepEvents(&text, 1, SDL_PEEKEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1 &&
            text.text.windowID == event.key.windowID)
            SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        return true;
    }
    case SDL_KEYUP: {
        const SDL_Keycode code = event.key.keysym.sym;
        // A release goes where its press went.
        bool take = uiKeys_.erase(code) > 0 || Active();
        if ((code == SDLK_LALT || code == SDLK_RALT) && altAlone_) {
            altAlone_ = false;
            // Alt alone enters the bar, or leaves it when it is in use.
            if (Active()) Leave();
            else if (NextTitle(-1, 1) >= 0) Highlight(NextTitle(-1, 1));
        }
        return take;
    }
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING: return Active();
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
            hot_ = -1;
            pointerY_ = -1;
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            Leave();
            altAlone_ = false;
        }
        return false;
    default: return false;
    }
}

void MenuBar::OpenByMouse(const Window& window, int title) {
    window_ = window.handle;
    menu_ = window.menu;
    accelerators_ = window.accelerators;
    OpenTitle(title, false);
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void MenuBar::DrawPopup(const PopupLevel& level, bool underline) const {
    const Menu* menu = FindMenu(level.menu);
    if (!menu) return;
    ImDrawList* list = ImGui::GetForegroundDrawList();
    ImFont* font = MenuFont();
    const ImU32 text = ImGui::GetColorU32(ImGuiCol_Text);
    const ImU32 gray = ImGui::GetColorU32(ImGuiCol_TextDisabled);
    const ImVec2 outer0(level.box.x0, level.box.y0), outer1(level.box.x1, level.box.y1);
    list->AddRectFilled(outer0, outer1, MENU_POPUP_EDGE);
    list->AddRectFilled(ImVec2(outer0.x + Px(MENU_POPUP_BORDER), outer0.y + Px(MENU_POPUP_BORDER)),
                        ImVec2(outer1.x - Px(MENU_POPUP_BORDER), outer1.y - Px(MENU_POPUP_BORDER)),
                        MENU_POPUP_FACE);
    const AcceleratorResource* table = FindAcceleratorTable(accelerators_);
    const float textTop = std::floor((Px(MENU_ITEM_HEIGHT) - font->FontSize) * 0.5f);
    for (size_t i = 0; i < menu->items.size() && i < level.rows.size(); ++i) {
        const MenuItem& item = menu->items[i];
        const MenuRect& row = level.rows[i];
        if (item.flags & MF_SEPARATOR) {
            const float y = std::floor((row.y0 + row.y1) * 0.5f);
            list->AddRectFilled(ImVec2(row.x0 + Px(MENU_HIGHLIGHT_INSET) + Px(1.0f), y),
                                ImVec2(row.x1 - Px(MENU_HIGHLIGHT_INSET) - Px(1.0f), y + Px(1.0f)),
                                ImGui::GetColorU32(ImGuiCol_Separator));
            continue;
        }
        if ((int)i == level.highlighted)
            list->AddRectFilled(
                ImVec2(row.x0 + Px(MENU_POPUP_BORDER) + Px(MENU_HIGHLIGHT_INSET), row.y0),
                ImVec2(row.x1 - Px(MENU_POPUP_BORDER) - Px(MENU_HIGHLIGHT_INSET), row.y1),
                ImGui::GetColorU32(ImGuiCol_HeaderHovered));
        const ImU32 colour = Enabled(item) ? text : gray;
        DrawLabel(list, font, Snap(row.x0 + Px(MENU_LABEL_LEFT), row.y0 + textTop), colour,
                  ItemLabelText(item.text), underline);
        const float markLeft =
            row.x1 - Px(MENU_POPUP_BORDER) - Px(MENU_RIGHT_PAD) - Px(MENU_MARK_COLUMN);
        if (item.flags & MF_POPUP) {  // an arrow toward the nested popup
            const float cx = markLeft + Px(MENU_MARK_COLUMN) * 0.5f, cy = (row.y0 + row.y1) * 0.5f;
            list->AddTriangleFilled(ImVec2(cx - Px(2.0f), cy - Px(4.0f)), ImVec2(cx + Px(2.0f), cy),
                                    ImVec2(cx - Px(2.0f), cy + Px(4.0f)), colour);
            continue;
        }
        const std::string shortcut = ItemShortcutText(item.text, table, item.id);
        if (!shortcut.empty())
            list->AddText(font, font->FontSize,
                          Snap(markLeft - TextWidth(font, shortcut), row.y0 + textTop), colour,
                          shortcut.c_str());
        if (item.flags & MF_CHECKED) {
            const float x = markLeft + Px(6.0f), y = std::floor((row.y0 + row.y1) * 0.5f);
            const ImVec2 mark[] = {ImVec2(x, y), ImVec2(x + Px(3.0f), y + Px(3.0f)),
                                   ImVec2(x + Px(9.0f), y - Px(4.0f))};
            list->AddPolyline(mark, 3, colour, 0, Px(2.0f));
        }
    }
}

bool MenuBar::Draw(const Window& window, float width) {
    window_ = window.handle;
    menu_ = window.menu;
    accelerators_ = window.accelerators;
    const Menu* bar = Bar();
    if (!bar) {
        Leave();
        return false;
    }
    const bool underline = mode_ == Mode::Keyboard || (mode_ == Mode::Open && byKeyboard_) ||
                           (SDL_GetModState() & KMOD_ALT);
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    ImFont* font = MenuFont();
    list->AddRectFilled(ImVec2(0, 0), ImVec2(width, (float)BarHeight()),
                        ImGui::GetColorU32(ImGuiCol_MenuBarBg));
    std::vector<MenuRect> titles = TitleRects(*bar);
    const float textTop = std::floor((BarHeight() - font->FontSize) * 0.5f);
    for (size_t i = 0; i < bar->items.size(); ++i) {
        const MenuItem& item = bar->items[i];
        const MenuRect& r = titles[i];
        const bool current = (int)i == title_ && mode_ != Mode::Idle;
        const bool hot = (int)i == hot_ && Enabled(item);
        if (current || hot)
            list->AddRectFilled(
                ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1),
                ImGui::GetColorU32(mode_ == Mode::Open && current ? ImGuiCol_HeaderActive
                                                                  : ImGuiCol_HeaderHovered));
        DrawLabel(list, font, Snap(r.x0 + Px(MENU_TITLE_PAD), textTop),
                  ImGui::GetColorU32(Enabled(item) ? ImGuiCol_Text : ImGuiCol_TextDisabled),
                  item.text, underline);
    }
    for (const PopupLevel& level : popups_) DrawPopup(level, underline);
    return true;
}

}  // namespace platform
