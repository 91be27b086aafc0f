// overlay.cpp -- the menu bar, its popups and the modal dialog, drawn with Dear ImGui
// into the program's own frames, and the UI's share of the input.
//
//  [x] the menu bar: the window's menu model at the top kMenuBarHeight pixels, in
//      ImGui's built-in 13 px font; "&" marks a mnemonic and is not shown
//  [x] popups: items, separators, nested popups, check marks and gray items from the
//      model; the accelerator table's text beside an item (the table the message loop
//      translates with, so menu and keys cannot disagree)
//  [x] WM_INITMENU (wParam the menu) sent when the bar is entered, before the opened
//      popup is drawn; WM_COMMAND posted for the chosen item
//  [x] keyboard: Alt+mnemonic opens a popup (unless an accelerator wants the key), a
//      mnemonic letter chooses an item of the open popup, Escape closes it
//  [~] mnemonics are not underlined (as on the host with keyboard cues hidden); no
//      arrow-key navigation of the menus
//  [x] input: mouse over the bar, and everything while a popup is open, goes to the UI;
//      a release goes where its press went
//  [x] one ImGui context per window; one font atlas for all; the font texture made in
//      each GL context at its first overlay frame and freed with the context
//  [x] the GL state is saved and restored around every overlay frame (GlStateGuard)
//  [x] a bar that ImGui would draw exactly as last time is put back from a copy of its
//      pixels (overlay_bar_image.cpp)
#include <GL/gl.h>
#include <SDL.h>
#include <imgui.h>
#include <stb_truetype.h>

#include <backends/imgui_impl_opengl2.h>
#include <backends/imgui_impl_sdl.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "platform/overlay_local.h"
#include "platform/testing.h"

namespace platform {

namespace {

// ---------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------

// Where distributions install Liberation Sans (Arial's metric twin).
const char* const kDialogFontFiles[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/liberation-sans/LiberationSans-Regular.ttf",
    "/usr/share/fonts/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/TTF/LiberationSans-Regular.ttf",
};

// 10 points at 96 dots per inch: the em of the dialog's font, in pixels.
constexpr float kDialogFontEm = 10.0f * 96.0f / 72.0f;

struct Fonts {
    ImFontAtlas atlas;
    ImFont* menu = nullptr;
    ImFont* dialog = nullptr;
};

std::unique_ptr<Fonts> fonts;

// ImGui sizes a font by its ascent-to-descent height; GDI's point size gives the
// em. The factor between them is the font's own.
float PixelHeightForEm(const std::vector<unsigned char>& ttf, float em) {
    stbtt_fontinfo info;
    int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) return 0.0f;
    float perPixelHeight = stbtt_ScaleForPixelHeight(&info, 1.0f);
    return perPixelHeight > 0.0f ? stbtt_ScaleForMappingEmToPixels(&info, em) / perPixelHeight
                                 : 0.0f;
}

bool ReadFile(const char* path, std::vector<unsigned char>& bytes) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
    return !bytes.empty();
}

Fonts& GetFonts() {
    if (fonts) return *fonts;
    fonts = std::make_unique<Fonts>();
    fonts->menu = fonts->atlas.AddFontDefault();
    for (const char* path : kDialogFontFiles) {
        std::vector<unsigned char> ttf;
        if (!ReadFile(path, ttf)) continue;
        float size = PixelHeightForEm(ttf, kDialogFontEm);
        if (size <= 0.0f) continue;
        fonts->dialog = fonts->atlas.AddFontFromFileTTF(path, size);
        if (fonts->dialog) break;
    }
    if (!fonts->dialog) fonts->dialog = fonts->menu;
    unsigned char* pixels;
    int width, height;
    fonts->atlas.GetTexDataAsRGBA32(&pixels, &width, &height);  // builds the atlas
    return *fonts;
}

// ---------------------------------------------------------------------------
// Per GL context: the font texture
// ---------------------------------------------------------------------------

std::map<HGLRC, GLuint> fontTextures;

// With the state guarded: the current context's copy of the atlas, made on first use.
GLuint FontTextureFor(HGLRC context) {
    GLuint& texture = fontTextures[context];
    if (texture) return texture;
    unsigned char* pixels;
    int width, height;
    GetFonts().atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

// ---------------------------------------------------------------------------
// Per window: the ImGui context and the menu state
// ---------------------------------------------------------------------------

struct OverlayWindow {
    HWND handle = 0;
    ImGuiContext* context = nullptr;
    bool menuActive = false;  // a popup of the bar is open (as of the last frame)
    int openPopup = -1;       // which top-level item's popup is open
    int openRequest = -1;     // top-level item whose popup the next frame opens
    bool closeRequest = false;
    unsigned uiButtons = 0;   // mouse buttons whose press went to the UI
    std::set<SDL_Keycode> uiKeys;  // keys whose press went to the UI
    int mouseY = -1;          // last pointer row seen, for the wheel

    OverlayWindow() = default;
    OverlayWindow(const OverlayWindow&) = delete;
    OverlayWindow& operator=(const OverlayWindow&) = delete;
    // The backends let go (the font textures are ours: nothing is deleted in GL),
    // then the context goes; the one current before stays current.
    ~OverlayWindow() {
        if (!context) return;
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(context);
        ImGui_ImplOpenGL2_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(context);
        ImGui::SetCurrentContext(previous == context ? nullptr : previous);
    }
};

std::map<HWND, std::unique_ptr<OverlayWindow>> overlays;
bool drawing = false;
bool shown = true;  // platform_testing::ShowOverlay

// Makes the context current for the scope and puts back the one before.
class UseContext {
public:
    explicit UseContext(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(context);
    }
    ~UseContext() { ImGui::SetCurrentContext(previous_); }

private:
    ImGuiContext* previous_;
};

// Windows that are gone take their UI with them.
void CollectOverlays() {
    for (auto it = overlays.begin(); it != overlays.end();) {
        if (FindWindow(it->first)) {
            ++it;
            continue;
        }
        it = overlays.erase(it);
    }
}

void SetStyle(ImGuiStyle& style) {
    ImGui::StyleColorsLight(&style);
    style.WindowRounding = 0.0f;
    style.PopupRounding = 0.0f;
    style.FrameRounding = 0.0f;
    style.WindowBorderSize = 1.0f;
    style.PopupBorderSize = 1.0f;
    // A modal dialog leaves its owner as it is (the dimming is drawn after the
    // dialog's own style is gone, so it is switched off here).
    style.Colors[ImGuiCol_ModalWindowDimBg] = ImVec4(0.0f, 0.0f, 0.0f, 0.0f);
    // The bar is the menu font's height plus this padding above and below.
    style.FramePadding.y = (kMenuBarHeight - GetFonts().menu->FontSize) * 0.5f;
}

OverlayWindow* GetOverlay(Window& window) {
    CollectOverlays();
    if (!window.sdl) return nullptr;  // headless: nothing on screen
    auto it = overlays.find(window.handle);
    if (it != overlays.end()) return it->second.get();

    auto overlay = std::make_unique<OverlayWindow>();
    overlay->handle = window.handle;
    UseContext previous(nullptr);
    IMGUI_CHECKVERSION();
    overlay->context = ImGui::CreateContext(&GetFonts().atlas);
    ImGui::SetCurrentContext(overlay->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing is written beside the log
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // the program owns the cursor
    io.FontDefault = GetFonts().menu;
    SetStyle(ImGui::GetStyle());
    ImGui_ImplSDL2_InitForOpenGL(window.sdl, nullptr);
    ImGui_ImplOpenGL2_Init();
    OverlayWindow* result = overlay.get();
    overlays[window.handle] = std::move(overlay);
    return result;
}

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------

// The lower-case mnemonic of a menu text, or 0.
char Mnemonic(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return (char)std::tolower((unsigned char)text[i + 1]);
    }
    return 0;
}

bool Enabled(const MenuItem& item) { return !(item.flags & (MF_GRAYED | MF_DISABLED)); }

void PostCommand(HWND window, UINT id) { PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

void DrawPopupItems(Window& window, HMENU popup) {
    const Menu* menu = FindMenu(popup);
    if (!menu) return;
    const AcceleratorResource* table = FindAcceleratorTable(window.accelerators);
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        ImGui::PushID((int)i);
        std::string label = MenuLabel(item.text);
        if (item.flags & MF_SEPARATOR) {
            ImGui::Separator();
        } else if (item.flags & MF_POPUP) {
            if (ImGui::BeginMenu(label.c_str(), Enabled(item))) {
                DrawPopupItems(window, item.submenu);
                ImGui::EndMenu();
            }
        } else {
            std::string shortcut =
                table ? AcceleratorTextFor(table->entries, table->count, item.id) : std::string();
            if (ImGui::MenuItem(label.c_str(), shortcut.empty() ? nullptr : shortcut.c_str(),
                                (item.flags & MF_CHECKED) != 0, Enabled(item)))
                PostCommand(window.handle, item.id);
        }
        ImGui::PopID();
    }
}

// True when the bar was drawn (the window has a menu).
bool DrawMenuBar(Window& window, OverlayWindow& overlay) {
    if (!FindMenu(window.menu)) return false;
    // A close asked for by a key is carried out inside the open popup below. ImGui may
    // have closed the popup itself since the key came (an item chosen with the mouse, a
    // click elsewhere); the request then has nothing left to close and goes.
    const bool closeRequest = overlay.closeRequest;
    overlay.closeRequest = false;
    if (!ImGui::BeginMainMenuBar()) return false;
    int openPopup = -1;
    for (size_t i = 0;; ++i) {
        const Menu* menu = FindMenu(window.menu);  // again: WM_INITMENU may change it
        if (!menu || i >= menu->items.size()) break;
        MenuItem item = menu->items[i];
        ImGui::PushID((int)i);
        std::string label = MenuLabel(item.text);
        if (item.flags & MF_POPUP) {
            if (overlay.openRequest == (int)i) ImGui::OpenPopup(label.c_str());
            if (ImGui::BeginMenu(label.c_str(), Enabled(item))) {
                if (!overlay.menuActive) {
                    // Entering the bar: the program sets its marks before anything shows.
                    overlay.menuActive = true;
                    SendMessageA(window.handle, WM_INITMENU, (WPARAM)window.menu, 0);
                }
                openPopup = (int)i;
                DrawPopupItems(window, item.submenu);
                if (closeRequest) {
                    ImGui::CloseCurrentPopup();  // with the popups it opened
                    openPopup = -1;
                }
                ImGui::EndMenu();
            }
        } else if (!(item.flags & MF_SEPARATOR)) {
            if (ImGui::MenuItem(label.c_str(), nullptr, (item.flags & MF_CHECKED) != 0,
                                Enabled(item)))
                PostCommand(window.handle, item.id);
        }
        ImGui::PopID();
    }
    overlay.openRequest = -1;
    ImGui::EndMainMenuBar();
    overlay.openPopup = openPopup;
    overlay.menuActive = openPopup >= 0;
    return true;
}

// True when an entry of the table is meant for this key with Alt held, so the
// message loop's translation, not the menu, gets it.
bool AcceleratorWantsAltKey(const Window& window, SDL_Keycode key) {
    const AcceleratorResource* table = FindAcceleratorTable(window.accelerators);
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

// Keys while the bar is idle: Alt+mnemonic opens its popup.
bool HandleIdleKey(const Window& window, OverlayWindow& overlay, const SDL_KeyboardEvent& key) {
    if (!(key.keysym.mod & KMOD_ALT) || (key.keysym.mod & KMOD_CTRL))
        return false;
    SDL_Keycode code = key.keysym.sym;
    if (code < 'a' || code > 'z' || AcceleratorWantsAltKey(window, code)) return false;
    const Menu* menu = FindMenu(window.menu);
    if (!menu) return false;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        if ((menu->items[i].flags & MF_POPUP) && Enabled(menu->items[i]) &&
            Mnemonic(menu->items[i].text) == (char)code) {
            overlay.openRequest = (int)i;
            // The key's character, if the layout gave one, goes with it.
            SDL_Event text;
            if (SDL_PeepEvents(&text, 1, SDL_PEEKEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1 &&
                text.text.windowID == key.windowID)
                SDL_PeepEvents(&text, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
            return true;
        }
    }
    return false;
}

// Keys while a popup is open: all go to the menu. Escape closes it; a mnemonic
// letter chooses an item.
void HandleMenuKey(const Window& window, OverlayWindow& overlay, const SDL_KeyboardEvent& key) {
    SDL_Keycode code = key.keysym.sym;
    if (code == SDLK_ESCAPE) {
        overlay.closeRequest = true;
        return;
    }
    if (code < 'a' || code > 'z') return;
    const Menu* bar = FindMenu(window.menu);
    if (!bar || overlay.openPopup < 0 || overlay.openPopup >= (int)bar->items.size()) return;
    const Menu* popup = FindMenu(bar->items[overlay.openPopup].submenu);
    if (!popup) return;
    for (const MenuItem& item : popup->items) {
        if (!(item.flags & (MF_POPUP | MF_SEPARATOR)) && Enabled(item) &&
            Mnemonic(item.text) == (char)code) {
            PostCommand(window.handle, item.id);
            overlay.closeRequest = true;
            return;
        }
    }
}

// The UI's share of the input while no dialog is open.
bool MenuTakesEvent(Window& window, OverlayWindow& overlay, const SDL_Event& event) {
    if (!FindMenu(window.menu)) return false;
    const int bar = MenuBarHeight(window);
    switch (event.type) {
    case SDL_MOUSEMOTION:
        overlay.mouseY = event.motion.y;
        return overlay.menuActive || event.motion.y < bar;
    case SDL_MOUSEBUTTONDOWN: {
        bool take = overlay.menuActive || event.button.y < bar;
        if (take) overlay.uiButtons |= 1u << (event.button.button & 31);
        return take;
    }
    case SDL_MOUSEBUTTONUP: {
        unsigned bit = 1u << (event.button.button & 31);
        bool take = (overlay.uiButtons & bit) != 0;
        overlay.uiButtons &= ~bit;
        return take;
    }
    case SDL_MOUSEWHEEL:
        return overlay.menuActive || (overlay.mouseY >= 0 && overlay.mouseY < bar);
    case SDL_KEYDOWN: {
        bool take = overlay.menuActive;
        if (take) HandleMenuKey(window, overlay, event.key);
        else take = HandleIdleKey(window, overlay, event.key);
        if (take) overlay.uiKeys.insert(event.key.keysym.sym);
        return take;
    }
    case SDL_KEYUP:
        // A release goes where its press went.
        return overlay.uiKeys.erase(event.key.keysym.sym) > 0 || overlay.menuActive;
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
        return overlay.menuActive;
    default:
        return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared with the dialog and the tests
// ---------------------------------------------------------------------------

ImFont* MenuFont() { return GetFonts().menu; }
ImFont* DialogFont() { return GetFonts().dialog; }

std::string MenuLabel(const std::string& text) {
    std::string label;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            label += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            label += '&';
            ++i;
        }
    }
    return label;
}

namespace {

// Names of the virtual keys a shortcut text may show.
struct KeyName {
    WORD key;
    const char* name;
};
const KeyName kKeyNames[] = {
    {VK_BACK, "Backspace"}, {VK_TAB, "Tab"},      {VK_RETURN, "Enter"}, {VK_PAUSE, "Pause"},
    {VK_ESCAPE, "Esc"},     {VK_SPACE, "Space"},  {VK_PRIOR, "PgUp"},   {VK_NEXT, "PgDn"},
    {VK_END, "End"},        {VK_HOME, "Home"},    {VK_LEFT, "Left"},    {VK_UP, "Up"},
    {VK_RIGHT, "Right"},    {VK_DOWN, "Down"},    {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},
    {VK_MULTIPLY, "Num *"}, {VK_ADD, "Num +"},    {VK_SUBTRACT, "Num -"},
    {VK_DECIMAL, "Num ."},  {VK_DIVIDE, "Num /"}, {VK_OEM_1, ";"},      {VK_OEM_PLUS, "="},
    {VK_OEM_COMMA, ","},    {VK_OEM_MINUS, "-"},  {VK_OEM_PERIOD, "."}, {VK_OEM_2, "/"},
    {VK_OEM_3, "`"},        {VK_OEM_4, "["},      {VK_OEM_5, "\\"},     {VK_OEM_6, "]"},
    {VK_OEM_7, "'"},
};

std::string VirtualKeyName(WORD key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, (char)key);
    if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return "Num " + std::to_string(key - VK_NUMPAD0);
    for (const KeyName& entry : kKeyNames)
        if (entry.key == key) return entry.name;
    return std::string();
}

}  // namespace

std::string AcceleratorText(const ACCEL& accel) {
    std::string prefix;
    if (accel.fVirt & FCONTROL) prefix += "Ctrl+";
    if (accel.fVirt & FALT) prefix += "Alt+";
    if (accel.fVirt & FSHIFT) prefix += "Shift+";
    if (accel.fVirt & FVIRTKEY) {
        std::string name = VirtualKeyName(accel.key);
        return name.empty() ? std::string() : prefix + name;
    }
    // A character: control characters are Ctrl with their letter.
    if (accel.key >= 1 && accel.key <= 26) return "Ctrl+" + prefix + std::string(1, (char)('A' + accel.key - 1));
    if (accel.key >= 0x21 && accel.key < 0x7F) return prefix + std::string(1, (char)accel.key);
    if (accel.key == ' ') return prefix + "Space";
    return std::string();
}

std::string AcceleratorTextFor(const ACCEL* entries, int count, UINT command) {
    for (int i = 0; entries && i < count; ++i) {
        if (entries[i].cmd != command) continue;
        std::string text = AcceleratorText(entries[i]);
        if (!text.empty()) return text;
    }
    return std::string();
}

// ---------------------------------------------------------------------------
// The layer's calls
// ---------------------------------------------------------------------------

bool OverlayHandleEvent(Window& window, const SDL_Event& event) {
    OverlayWindow* overlay = GetOverlay(window);
    if (overlay) {
        UseContext use(overlay->context);
        ImGui_ImplSDL2_ProcessEvent(&event);
    }
    if (Dialog* dialog = ActiveDialog(window.handle)) return DialogHandleEvent(*dialog, event);
    return overlay && MenuTakesEvent(window, *overlay, event);
}

void OverlayDraw(Window& window) {
    if (!shown) return;   // the frame benchmark's frame without it
    if (drawing) return;  // a message sent from inside the frame must not start another
    HGLRC context = wglGetCurrentContext();
    OverlayWindow* overlay = context ? GetOverlay(window) : nullptr;
    if (!overlay) return;
    drawing = true;
    {
        GlStateGuard guard;
        GetFonts().atlas.SetTexID((ImTextureID)(uintptr_t)FontTextureFor(context));
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(window.sdl, &width, &height);
        HWND handle = window.handle;
        if (Dialog* dialog = ActiveDialog(handle)) PrepareDialogBackground(*dialog, width, height);

        UseContext use(overlay->context);
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        const bool bar = DrawMenuBar(window, *overlay);
        if (Dialog* dialog = ActiveDialog(handle)) DrawDialog(*dialog);
        ImGui::Render();
        if (width > 0 && height > 0)
            RenderOverlayLists(context, *ImGui::GetDrawData(), bar, width, height);
    }
    drawing = false;
}

void OverlayContextDeleted(HGLRC context) {
    auto it = fontTextures.find(context);
    if (it != fontTextures.end()) {
        // With the context current its texture is freed now; otherwise it goes
        // with the context.
        if (wglGetCurrentContext() == context) glDeleteTextures(1, &it->second);
        fontTextures.erase(it);
    }
    BarImageContextDeleted(context);
    DialogContextDeleted(context);
}

}  // namespace platform

// ---------------------------------------------------------------------------
// Test hooks
// ---------------------------------------------------------------------------

namespace platform_testing {

void OpenMenuPopup(HWND window, int index) {
    platform::Window* record = platform::FindWindow(window);
    if (!record) return;
    if (platform::OverlayWindow* overlay = platform::GetOverlay(*record))
        overlay->openRequest = index;
}

BOOL IsMenuPopupOpen(HWND window) {
    auto it = platform::overlays.find(window);
    return it != platform::overlays.end() && it->second->menuActive;
}

void ShowOverlay(BOOL show) { platform::shown = show != FALSE; }

BOOL DrawOverlay(HDC dc) {
    platform::Window* window = platform::FindWindowByDC(dc);
    if (!window || !window->sdl || !wglGetCurrentContext()) return FALSE;
    platform::OverlayDraw(*window);
    return TRUE;
}

}  // namespace platform_testing
