// overlay.cpp -- the menu bar, its popups and the modal dialog, drawn with Dear ImGui
// into the program's own frames, and the UI's share of the input.
//
//  [x] the menu bar and its popups (menu_bar.cpp), in Liberation Sans as the About
//      box is, rasterised for whole pixels and drawn texel for texel
//  [x] the tool panel (panel.cpp), below the bar and under its popups
//  [x] input: mouse over the bar or the panel, and everything while the bar is in use,
//      goes to the UI; a release goes where its press went
//  [x] ImGui sees the pointer where the window's own pointer events put it (see
//      PointerForImGui)
//  [x] one ImGui context per window; one font atlas for all, the menu font alone until the
//      About box first needs its own; the font texture made in each GL context at its first
//      overlay frame (again after the atlas grows) and freed with the context
//  [x] the GL state is saved and restored around every overlay frame (GlStateGuard)
//  [x] a bar that ImGui would draw exactly as last time is put back from a copy of its
//      pixels (bar_image.cpp)
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include <GL/gl.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl2.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_truetype.h>

#include "platform/ui/ui_local.h"

bool platform::overlayShown = true;

namespace platform {

namespace {

// ---------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------

// Where distributions install Liberation Sans (Arial's metric twin).
const char* const FONT_FILES[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/liberation-sans/LiberationSans-Regular.ttf",
    "/usr/share/fonts/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/TTF/LiberationSans-Regular.ttf",
};

// Points at 96 dots per inch: the ems of the menu font and of the dialog's font
// (which the dialog template asks for), in pixels.
constexpr float FONT_MENU_EM = 9.0f * 96.0f / 72.0f;
constexpr float FONT_DIALOG_EM = 10.0f * 96.0f / 72.0f;

// The atlas starts with the menu font alone, the one every frame with a bar needs; the
// dialog's font joins it when the About box first lays itself out, and the atlas is built
// again then. Each build counts, so each context's copy of the atlas follows it.
struct Fonts {
    ImFontAtlas atlas;
    std::vector<unsigned char> ttf;  // Liberation Sans, read once; empty when not installed
    ImFont* menu = nullptr;
    ImFont* dialog = nullptr;   // null until the dialog first needs it
    ImFont* builtIn = nullptr;  // ImGui's own font, added when Liberation Sans is missing
    int builds = 0;
};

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

// The first installed Liberation Sans that stb_truetype can read; empty when none.
std::vector<unsigned char> ReadLiberationSans() {
    for (const char* path : FONT_FILES) {
        std::vector<unsigned char> ttf;
        if (ReadFile(path, ttf) && PixelHeightForEm(ttf, FONT_MENU_EM) > 0.0f) return ttf;
    }
    return {};
}

// Liberation Sans at the em, rasterised once at its size and placed on whole pixels,
// so that each glyph is drawn texel for texel; ImGui's own font when it is missing.
// The atlas must be built again before the next frame.
ImFont* AddFont(Fonts& f, float em) {
    float size = f.ttf.empty() ? 0.0f : PixelHeightForEm(f.ttf, em);
    if (size > 0.0f) {
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;  // the bytes stay in f.ttf for the next font
        config.OversampleH = 1;
        config.OversampleV = 1;
        config.PixelSnapH = true;
        if (ImFont* font =
                f.atlas.AddFontFromMemoryTTF(f.ttf.data(), (int)f.ttf.size(), size, &config))
            return font;
    }
    if (!f.builtIn) f.builtIn = f.atlas.AddFontDefault();
    return f.builtIn;
}

void BuildAtlas(Fonts& f) {
    f.atlas.ClearTexData();
    unsigned char* pixels;
    int width, height;
    f.atlas.GetTexDataAsRGBA32(&pixels, &width, &height);  // builds every font it holds
    ++f.builds;
}

// ---------------------------------------------------------------------------
// Per GL context: the font texture
// ---------------------------------------------------------------------------

struct FontTexture {
    GLuint name = 0;
    int build = 0;  // the atlas's build it holds
};

// ---------------------------------------------------------------------------
// Per window: the ImGui context and the menu state
// ---------------------------------------------------------------------------

struct OverlayWindow {
    HWND handle = 0;
    ImGuiContext* context = nullptr;
    MenuBar menuBar;
    PanelView panel;
    bool pointerIn = false;  // the pointer is over the window (or held there by a button)
    float pointerX = 0.0f, pointerY = 0.0f;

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

// The UI's state, for every window: the fonts, each GL context's copy of their atlas, each
// window's ImGui context and menu state. It goes with its windows and contexts (windows
// collected at the next frame, contexts at wglDeleteContext), not at the layer's stop.
struct Ui {
    std::unique_ptr<Fonts> fonts;
    std::map<HGLRC, FontTexture> fontTextures;
    std::map<HWND, std::unique_ptr<OverlayWindow>> windows;
    bool drawing = false;  // inside OverlayDraw
};
Ui ui;

Fonts& GetFonts() {
    if (ui.fonts) return *ui.fonts;
    ui.fonts = std::make_unique<Fonts>();
    ui.fonts->ttf = ReadLiberationSans();
    ui.fonts->menu = AddFont(*ui.fonts, FONT_MENU_EM);
    BuildAtlas(*ui.fonts);
    return *ui.fonts;
}

// With the state guarded: the current context's copy of the atlas, made on first use and
// made again after the atlas is built again.
GLuint FontTextureFor(HGLRC context) {
    FontTexture& texture = ui.fontTextures[context];
    Fonts& f = GetFonts();
    if (texture.name && texture.build == f.builds) return texture.name;
    unsigned char* pixels;
    int width, height;
    f.atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
    if (!texture.name) glGenTextures(1, &texture.name);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    texture.build = f.builds;
    return texture.name;
}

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
    for (auto it = ui.windows.begin(); it != ui.windows.end();) {
        if (FindWindow(it->first)) {
            ++it;
            continue;
        }
        it = ui.windows.erase(it);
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
}

OverlayWindow* GetOverlay(Window& window) {
    CollectOverlays();
    if (!window.sdl) return nullptr;  // headless: nothing on screen
    auto it = ui.windows.find(window.handle);
    if (it != ui.windows.end()) return it->second.get();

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
    ui.windows[window.handle] = std::move(overlay);
    return result;
}

// ---------------------------------------------------------------------------
// The pointer, as ImGui sees it
// ---------------------------------------------------------------------------

// ImGui's SDL backend (1.86) takes the pointer each frame from SDL_GetGlobalMouseState
// less the window's place. On X11 SDL caches that global position and asks the server
// again only after an XInput2 raw event, which only input devices send: a pointer
// warped by a program, or moved on a server that sends no raw motion (Xwayland), leaves
// it at the last raw button event, the last click. The window's own motion events
// always come; the overlay keeps the position they give and hands it to ImGui.
void TrackPointer(OverlayWindow& overlay, const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        overlay.pointerIn = true;
        overlay.pointerX = (float)event.motion.x;
        overlay.pointerY = (float)event.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        overlay.pointerIn = true;
        overlay.pointerX = (float)event.button.x;
        overlay.pointerY = (float)event.button.y;
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) overlay.pointerIn = false;
        break;
    default: break;
    }
}

// After the backend's NewFrame: the pointer from the window's events, or none.
void PointerForImGui(const OverlayWindow& overlay) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos =
        overlay.pointerIn ? ImVec2(overlay.pointerX, overlay.pointerY) : ImVec2(-FLT_MAX, -FLT_MAX);
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared with the dialog and the tests
// ---------------------------------------------------------------------------

ImFont* MenuFont() { return GetFonts().menu; }

ImFont* DialogFont() {
    Fonts& f = GetFonts();
    if (!f.dialog) {
        f.dialog = AddFont(f, FONT_DIALOG_EM);
        BuildAtlas(f);
    }
    return f.dialog;
}

// ---------------------------------------------------------------------------
// The layer's calls
// ---------------------------------------------------------------------------

bool OverlayHandleEvent(Window& window, const SDL_Event& event) {
    OverlayWindow* overlay = GetOverlay(window);
    if (overlay) {
        UseContext use(overlay->context);
        ImGui_ImplSDL2_ProcessEvent(&event);
        TrackPointer(*overlay, event);
    }
    if (Dialog* dialog = ActiveDialog(window.handle)) return DialogHandleEvent(*dialog, event);
    if (!overlay) return false;
    return overlay->menuBar.HandleEvent(window, event) || overlay->panel.HandleEvent(window, event);
}

void OverlayDraw(Window& window) {
    if (!overlayShown) return;  // the frame benchmark's frame without it
    if (ui.drawing) return;     // a message sent from inside the frame must not start another
    HGLRC context = wglGetCurrentContext();
    OverlayWindow* overlay = context ? GetOverlay(window) : nullptr;
    if (!overlay) return;
    ui.drawing = true;
    {
        GlStateGuard guard;
        GetFonts().atlas.SetTexID((ImTextureID)(uintptr_t)FontTextureFor(context));
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(window.sdl, &width, &height);
        HWND handle = window.handle;
        if (Dialog* dialog = ActiveDialog(handle)) PrepareDialogBackground(*dialog, width, height);

        UseContext use(overlay->context);
        ImGui_ImplSDL2_NewFrame();
        PointerForImGui(*overlay);
        ImGui::NewFrame();
        const bool bar = overlay->menuBar.Draw(window, (float)width);
        overlay->panel.Draw(window, (float)width, (float)height);
        if (Dialog* dialog = ActiveDialog(handle)) DrawDialog(*dialog);
        ImGui::Render();
        if (width > 0 && height > 0)
            RenderOverlayLists(context, *ImGui::GetDrawData(), bar, width, height);
    }
    ui.drawing = false;
}

MenuBar* OverlayMenuBar(Window& window) {
    OverlayWindow* overlay = GetOverlay(window);
    return overlay ? &overlay->menuBar : nullptr;
}

const MenuBar* ExistingOverlayMenuBar(HWND window) {
    auto it = ui.windows.find(window);
    return it != ui.windows.end() ? &it->second->menuBar : nullptr;
}

void OverlayContextDeleted(HGLRC context) {
    auto it = ui.fontTextures.find(context);
    if (it != ui.fontTextures.end()) {
        // With the context current its texture is freed now; otherwise it goes
        // with the context.
        if (wglGetCurrentContext() == context) glDeleteTextures(1, &it->second.name);
        ui.fontTextures.erase(it);
    }
    BarImageContextDeleted(context);
    DialogContextDeleted(context);
}

}  // namespace platform
