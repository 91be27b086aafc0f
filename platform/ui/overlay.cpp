// overlay.cpp -- the menu bar, its popups and the modal dialog, drawn with Dear ImGui
// into the program's own frames, and the UI's share of the input.
//
//  [x] the menu bar and its popups (menu_bar.cpp), in Liberation Sans as the About
//      box is, rasterised for whole pixels and drawn texel for texel
//  [x] the screen's scale (ScreenScale): the fonts rasterised at their ems times it (whole
//      pixels but at 1), the style's sizes and the notes' times it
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
//  [x] notes (SetWindowNote): boxes of text over the frame, under the bar's popups, the panel
//      and a dialog, in the part of the client area the panel leaves; timed ones go at the
//      first frame or query after their time; a click on one takes it away
#include <algorithm>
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

#include "platform/note_look.h"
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

// An em at the screen's scale: as it is at 96 dpi, else on whole pixels.
float ScaledEm(float em) { return ScreenScale() == 1.0f ? em : ScaledPixels(em); }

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

// Where a note stood in the last frame, for a click on it.
struct NoteBox {
    UINT id;
    MenuRect rect;
};

struct OverlayWindow {
    HWND handle = 0;
    ImGuiContext* context = nullptr;
    MenuBar menuBar;
    PanelView panel;
    std::vector<NoteBox> noteBoxes;
    unsigned noteButtons = 0;  // mouse buttons whose press took a note away
    bool pointerIn = false;    // the pointer is over the window (or held there by a button)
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
    ui.fonts->menu = AddFont(*ui.fonts, ScaledEm(FONT_MENU_EM));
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
    // Paddings, spacings, borders, the panel's, at the screen's scale.
    if (ScreenScale() != 1.0f) ImGui::GetStyle().ScaleAllSizes(ScreenScale());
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

// ---------------------------------------------------------------------------
// Notes
// ---------------------------------------------------------------------------

// The notes' boxes: dark and opaque with a light border and text, so that they read over
// any stage of the scene.
// The notes' look, the same on both ports (platform/note_look.h).
constexpr ImU32 NoteColour(uint32_t rgb) {
    return IM_COL32((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF);
}
constexpr ImU32 NOTE_FACE = NoteColour(NOTE_FACE_RGB);
constexpr ImU32 NOTE_BORDER = NoteColour(NOTE_BORDER_RGB);
constexpr ImU32 NOTE_TEXT = NoteColour(NOTE_TEXT_RGB);

// The notes whose time is up go.
void ExpireNotes(Window& window) {
    const DWORD now = timeGetTime();
    auto& notes = window.notes;
    notes.erase(std::remove_if(notes.begin(), notes.end(),
                               [now](const WindowNote& note) {
                                   return note.milliseconds != 0 &&
                                          now - note.shownAt >= note.milliseconds;
                               }),
                notes.end());
}

// A note's lines, as laid out: a table row (left, then right from column) or a line of text.
struct NoteLine {
    std::string left, right;
    bool row = false;
    float height = 0.0f;
};

struct NoteLayout {
    std::vector<NoteLine> lines;
    float column = 0.0f;  // where a row's second column starts, from the text's left
    float wrap = 0.0f;    // the text's width limit
    ImVec2 text;          // the text's size
};

ImVec2 TextSize(ImFont* font, const std::string& text, float wrap) {
    if (text.empty()) return ImVec2(0.0f, font->FontSize);
    return font->CalcTextSizeA(font->FontSize, FLT_MAX, wrap, text.c_str(),
                               text.c_str() + text.size());
}

NoteLayout LayOutNote(ImFont* font, const std::string& text, float wrap) {
    NoteLayout layout;
    layout.wrap = wrap;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        NoteLine note;
        const size_t tab = line.find('\t');
        note.row = tab != std::string::npos;
        note.left = note.row ? line.substr(0, tab) : line;
        if (note.row) {
            note.right = line.substr(tab + 1);
            layout.column = std::max(layout.column, TextSize(font, note.left, FLT_MAX).x);
        }
        layout.lines.push_back(note);
        start = end + 1;
        if (end == text.size()) break;
    }
    if (layout.column > 0.0f) layout.column += ScaledPixels(NOTE_COLUMN_GAP);
    // The second column keeps a third of the width at least.
    layout.column = std::min(layout.column, wrap * 2.0f / 3.0f);
    for (NoteLine& line : layout.lines) {
        ImVec2 size = TextSize(font, line.left, line.row ? FLT_MAX : wrap);
        if (line.row) {
            const ImVec2 right = TextSize(font, line.right, wrap - layout.column);
            size = ImVec2(layout.column + right.x, std::max(size.y, right.y));
        }
        line.height = size.y;
        layout.text.x = std::max(layout.text.x, size.x);
        layout.text.y += size.y;
    }
    return layout;
}

void DrawNoteText(ImDrawList& list, ImFont* font, const NoteLayout& layout, ImVec2 at) {
    for (const NoteLine& line : layout.lines) {
        list.AddText(font, font->FontSize, at, NOTE_TEXT, line.left.c_str(),
                     line.left.c_str() + line.left.size(), line.row ? 0.0f : layout.wrap);
        if (line.row)
            list.AddText(font, font->FontSize, ImVec2(at.x + layout.column, at.y), NOTE_TEXT,
                         line.right.c_str(), line.right.c_str() + line.right.size(),
                         layout.wrap - layout.column);
        at.y += line.height;
    }
}

// Inside the ImGui frame, behind every ImGui window: the window's notes, the centred ones in
// the middle of the part of the client area the panel leaves (or of the whole, over the panel,
// when they do not fit there), the others stacked from its bottom left, oldest on top. Whole
// pixels, so the text stays crisp.
void DrawNotes(OverlayWindow& overlay, Window& window, float width, float height) {
    overlay.noteBoxes.clear();
    ExpireNotes(window);
    if (window.notes.empty()) return;
    const float top = (float)MenuBarHeight(window);
    const float right = width - std::min((float)PanelWidth(window), width);
    const float room = right - 2.0f * (ScaledPixels(NOTE_MARGIN) + ScaledPixels(NOTE_PADDING));
    if (room <= 0.0f || height - top <= 2.0f * ScaledPixels(NOTE_MARGIN)) return;
    ImFont* font = MenuFont();
    auto box = [&](ImDrawList& list, const WindowNote& note, const NoteLayout& layout, ImVec2 at) {
        const ImVec2 end(at.x + layout.text.x + 2.0f * ScaledPixels(NOTE_PADDING),
                         at.y + layout.text.y + 2.0f * ScaledPixels(NOTE_PADDING));
        list.AddRectFilled(at, end, NOTE_FACE);
        list.AddRect(at, end, NOTE_BORDER);
        DrawNoteText(list, font, layout,
                     ImVec2(at.x + ScaledPixels(NOTE_PADDING), at.y + ScaledPixels(NOTE_PADDING)));
        overlay.noteBoxes.push_back({note.id, {at.x, at.y, end.x, end.y}});
    };
    ImDrawList& behind = *ImGui::GetBackgroundDrawList();
    std::vector<std::pair<const WindowNote*, NoteLayout>> stacked;
    float stackHeight = 0.0f;
    for (const WindowNote& note : window.notes) {
        const bool centred = (note.flags & WNF_CENTRED) != 0;
        NoteLayout layout = LayOutNote(font, note.text,
                                       std::min(room, centred ? ScaledPixels(CENTRED_TEXT_WIDTH)
                                                              : ScaledPixels(NOTE_TEXT_WIDTH)));
        if (centred) {
            // A table too tall for the part the panel leaves takes the whole width, over the
            // panel (under an open popup or a dialog, which stay over it).
            float across = right;
            ImDrawList* list = &behind;
            const float fits =
                height - top - 2.0f * (ScaledPixels(NOTE_MARGIN) + ScaledPixels(NOTE_PADDING));
            if (layout.text.y > fits && across < width) {
                across = width;
                layout = LayOutNote(font, note.text,
                                    std::min(width - 2.0f * (ScaledPixels(NOTE_MARGIN) +
                                                             ScaledPixels(NOTE_PADDING)),
                                             ScaledPixels(CENTRED_TEXT_WIDTH)));
                if (!overlay.menuBar.PopupOpen() && !ActiveDialog(window.handle))
                    list = ImGui::GetForegroundDrawList();
            }
            const float x =
                std::floor((across - layout.text.x) / 2.0f - ScaledPixels(NOTE_PADDING));
            const float y = std::floor(
                std::max(top + ScaledPixels(NOTE_MARGIN),
                         top + (height - top - layout.text.y) / 2.0f - ScaledPixels(NOTE_PADDING)));
            box(*list, note, layout, ImVec2(x, y));
            continue;
        }
        stackHeight += layout.text.y + 2.0f * ScaledPixels(NOTE_PADDING) +
                       (stacked.empty() ? 0.0f : ScaledPixels(NOTE_SPACING));
        stacked.emplace_back(&note, layout);
    }
    float y = std::floor(height - ScaledPixels(NOTE_MARGIN) - stackHeight);
    for (const auto& [note, layout] : stacked) {
        box(behind, *note, layout, ImVec2(ScaledPixels(NOTE_MARGIN), y));
        y += layout.text.y + 2.0f * ScaledPixels(NOTE_PADDING) + ScaledPixels(NOTE_SPACING);
    }
}

// A press on a note takes it away, and it and its release go no further.
bool NoteHandleEvent(OverlayWindow& overlay, Window& window, const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        for (const NoteBox& box : overlay.noteBoxes) {
            if (!box.rect.Contains((float)event.button.x, (float)event.button.y)) continue;
            SetWindowNote(window.handle, box.id, nullptr, 0, 0);
            overlay.noteBoxes.clear();
            overlay.noteButtons |= 1u << (event.button.button & 31);
            return true;
        }
        return false;
    case SDL_MOUSEBUTTONUP: {
        const unsigned bit = 1u << (event.button.button & 31);
        const bool take = (overlay.noteButtons & bit) != 0;
        overlay.noteButtons &= ~bit;
        return take;
    }
    default: return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared with the dialog and the tests
// ---------------------------------------------------------------------------

ImFont* MenuFont() { return GetFonts().menu; }

ImFont* DialogFont() {
    Fonts& f = GetFonts();
    if (!f.dialog) {
        f.dialog = AddFont(f, ScaledEm(FONT_DIALOG_EM));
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
    // A note may stand over the panel (a tall centred one): it sees a click first.
    return overlay->menuBar.HandleEvent(window, event) ||
           NoteHandleEvent(*overlay, window, event) || overlay->panel.HandleEvent(window, event);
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
        DrawNotes(*overlay, window, (float)width, (float)height);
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

using namespace platform;

BOOL SetWindowNote(HWND handle, UINT id, const char* text, DWORD milliseconds, UINT flags) {
    Window* window = FindWindow(handle);
    if (!window) return FALSE;
    auto& notes = window->notes;
    auto it = std::find_if(notes.begin(), notes.end(),
                           [id](const WindowNote& note) { return note.id == id; });
    if (!text || !*text) {
        if (it != notes.end()) notes.erase(it);
        return TRUE;
    }
    if (it == notes.end()) it = notes.insert(notes.end(), WindowNote{});
    it->id = id;
    it->text = text;
    it->flags = flags;
    it->shownAt = timeGetTime();
    it->milliseconds = milliseconds;
    return TRUE;
}

const char* GetWindowNote(HWND handle, UINT id) {
    Window* window = FindWindow(handle);
    if (!window) return nullptr;
    ExpireNotes(*window);
    for (const WindowNote& note : window->notes)
        if (note.id == id) return note.text.c_str();
    return nullptr;
}
