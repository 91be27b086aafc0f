// dialog.cpp -- modal dialogs from the resource templates, drawn by the overlay over
// the owner window's last frame.
//
//  [x] DialogBoxParamA: the template laid out in dialog units (the dialog font's average
//      character width / 4 and height / 8), WM_INITDIALOG, placement at the template's
//      position in the owner's client area and WM_WINDOWPOSCHANGED, a modal loop that
//      returns the value given to EndDialog
//  [x] the loop draws no frames of the program: it redraws the dialog over a snapshot of
//      the owner's last frame when the dialog needs it, and still dispatches paint
//      requests to the owner (whose frames then refresh the snapshot)
//  [x] input reaches only the dialog: OK (the default button, the only tab stop),
//      Enter and Space give IDOK; Escape, Alt+F4 and the caption's close box IDCANCEL;
//      a close request for the owner (its window manager's) reaches the owner, and the
//      owner destroyed ends the dialog
//  [x] controls: static texts (left-aligned, word-wrapped, clipped, "&" mnemonics
//      unless SS_NOPREFIX), WS_EX_STATICEDGE, SS_ICON with SS_SUNKEN at the icon's
//      real size, push buttons with the default frame; the caption can be dragged
//  [x] a quit message ends the dialog and is posted again for the loop outside
//  [~] one modal dialog per owner; no child-window handles for the controls, so
//      GetDlgItem-style access is not offered; InvalidateRect on the dialog's handle is
//      not seen (the dialog redraws whenever it changes)
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include <GL/gl.h>
#include <SDL.h>
#include <imgui.h>

#include "platform/ui/ui_local.h"

namespace platform {

namespace {

std::vector<std::unique_ptr<Dialog>> dialogs;

// GDI's sample for the average character width.
const char DIALOG_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The system colours the dialog is drawn in.
const ImU32 DIALOG_FACE = IM_COL32(240, 240, 240, 255);
const ImU32 DIALOG_TEXT = IM_COL32(0, 0, 0, 255);
const ImU32 DIALOG_SHADOW = IM_COL32(160, 160, 160, 255);
const ImU32 DIALOG_HIGHLIGHT = IM_COL32(255, 255, 255, 255);
const ImU32 DIALOG_BUTTON_FACE = IM_COL32(225, 225, 225, 255);
const ImU32 DIALOG_BUTTON_HOT = IM_COL32(229, 241, 251, 255);
const ImU32 DIALOG_BUTTON_PRESSED = IM_COL32(204, 228, 247, 255);
const ImU32 DIALOG_BUTTON_FRAME = IM_COL32(173, 173, 173, 255);
const ImU32 DIALOG_DEFAULT_FRAME = IM_COL32(0, 120, 215, 255);
const ImU32 DIALOG_CAPTION = IM_COL32(209, 209, 209, 255);

constexpr int DIALOG_FRAME = 1;                 // the dialog's border, in pixels
constexpr float DIALOG_CAPTION_PADDING = 3.0f;  // above and below the caption text

DialogBaseUnits BaseUnits() {
    ImFont* font = DialogFont();
    int extent = (int)font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, DIALOG_ALPHABET).x;
    return BaseUnitsFromMetrics(extent, font->FontSize);
}

// The caption bar's height: the font's line and the padding, whole pixels.
float CaptionHeight() {
    return std::round(DialogFont()->FontSize + 2.0f * ScaledPixels(DIALOG_CAPTION_PADDING));
}

// One name for every dialog of the owner (there is one at a time): ImGui keeps each window
// it has seen, with its draw lists, for the life of the context, so a name of its own for
// each dialog (its handle) kept every About box ever opened.
std::string WindowName(const Dialog& dialog) { return dialog.caption + "###dialog"; }

Dialog* FindDialog(HWND handle) {
    for (auto& dialog : dialogs)
        if (dialog->handle == handle) return dialog.get();
    return nullptr;
}

std::unique_ptr<Dialog> LayOut(const DialogTemplate& layout, HINSTANCE instance, HWND owner,
                               const Window& ownerWindow, DLGPROC proc) {
    DialogBaseUnits base = BaseUnits();
    auto dialog = std::make_unique<Dialog>();
    dialog->handle = NewHandle();
    dialog->owner = owner;
    dialog->proc = proc;
    dialog->caption = layout.caption ? layout.caption : "";
    dialog->clientWidth = DialogUnitsToPixelsX(layout.cx, base);
    dialog->clientHeight = DialogUnitsToPixelsY(layout.cy, base);
    // The template places the dialog relative to the owner's client area.
    dialog->x = DialogUnitsToPixelsX(layout.x, base);
    dialog->y = MenuBarHeight(ownerWindow) + DialogUnitsToPixelsY(layout.y, base);
    for (int i = 0; i < layout.controlCount; ++i) {
        const DialogControlTemplate& source = layout.controls[i];
        DialogControl control;
        control.controlClass = source.controlClass ? source.controlClass : "";
        control.text = source.text ? source.text : "";
        control.id = source.id;
        control.style = source.style;
        control.exStyle = source.exStyle;
        control.rect.left = DialogUnitsToPixelsX(source.x, base);
        control.rect.top = DialogUnitsToPixelsY(source.y, base);
        control.rect.right = DialogUnitsToPixelsX(source.x + source.cx, base);
        control.rect.bottom = DialogUnitsToPixelsY(source.y + source.cy, base);
        if (control.controlClass == "STATIC" && (source.style & SS_TYPEMASK) == SS_ICON) {
            control.icon = LoadIconA(instance, MAKEINTRESOURCEA(source.iconId));
            // An icon control takes its image's size, inside its sunken edge.
            if (const IconImage* image = FindIconImage(control.icon, 32)) {
                int edge = (source.style & SS_SUNKEN) ? 1 : 0;
                control.rect.right = control.rect.left + image->width + 2 * edge;
                control.rect.bottom = control.rect.top + image->height + 2 * edge;
            }
        }
        dialog->controls.push_back(control);
    }
    return dialog;
}

void Send(Dialog& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (dialog.proc) dialog.proc(dialog.handle, message, wParam, lParam);
}

void SendPosition(Dialog& dialog) {
    WINDOWPOS position = {};
    position.hwnd = dialog.handle;
    position.x = dialog.x;
    position.y = dialog.y;
    position.cx = dialog.clientWidth + 2 * DIALOG_FRAME;
    position.cy = (int)CaptionHeight() + dialog.clientHeight + DIALOG_FRAME;
    position.flags = SWP_NOZORDER;
    Send(dialog, WM_WINDOWPOSCHANGED, 0, (LPARAM)&position);
    dialog.placed = true;
}

void FreeSnapshot(Dialog& dialog) {
    if (dialog.snapshot && wglGetCurrentContext() == dialog.snapshotContext)
        glDeleteTextures(1, &dialog.snapshot);
    dialog.snapshot = 0;
    dialog.snapshotContext = 0;
    dialog.haveSnapshot = false;
}

// Until EndDialog: messages first (paints of the owner among them), then the
// commands the UI gave, then any redraw the dialog is owed; else wait.
void RunModalLoop(Dialog& dialog) {
    while (!dialog.ended) {
        if (!IsWindow(dialog.owner)) {
            dialog.ended = true;
            dialog.result = 0;
            break;
        }
        MSG msg;
        if (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage((int)msg.wParam);  // for the loop outside
                dialog.ended = true;
                dialog.result = 0;
                break;
            }
            if (msg.hwnd == dialog.handle) {
                Send(dialog, msg.message, msg.wParam, msg.lParam);
            } else {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            continue;
        }
        if (dialog.pendingCommand) {
            int command = dialog.pendingCommand;
            dialog.pendingCommand = 0;
            Send(dialog, WM_COMMAND, MAKEWPARAM(command, 0), 0);  // BN_CLICKED
            continue;
        }
        if (!dialog.placed) {
            SendPosition(dialog);  // it was dragged to a new place
            continue;
        }
        if (dialog.framesWanted > 0) {
            --dialog.framesWanted;
            RedrawDialog(dialog);
            continue;
        }
        WaitMessage();
    }
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

ImVec2 Offset(ImVec2 origin, LONG x, LONG y) { return ImVec2(origin.x + x, origin.y + y); }

// A one-pixel edge: top and left in one colour, bottom and right in the other.
void DrawEdge(ImDrawList* list, ImVec2 min, ImVec2 max, ImU32 topLeft, ImU32 bottomRight) {
    list->AddRectFilled(min, ImVec2(max.x, min.y + 1), topLeft);
    list->AddRectFilled(min, ImVec2(min.x + 1, max.y), topLeft);
    list->AddRectFilled(ImVec2(min.x, max.y - 1), max, bottomRight);
    list->AddRectFilled(ImVec2(max.x - 1, min.y), max, bottomRight);
}

void DrawIcon(ImDrawList* list, const DialogControl& control, ImVec2 min, ImVec2 max) {
    int edge = (control.style & SS_SUNKEN) ? 1 : 0;
    if (edge) DrawEdge(list, min, max, DIALOG_SHADOW, DIALOG_HIGHLIGHT);
    const IconImage* image = FindIconImage(control.icon, 32);
    if (!image) return;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            int i = y * image->width + x;
            if (image->mask[i]) continue;
            uint32_t rgb = image->palette[image->pixels[i] & 15];
            ImVec2 p(min.x + edge + x, min.y + edge + y);
            list->AddRectFilled(p, ImVec2(p.x + 1, p.y + 1),
                                IM_COL32((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255));
        }
    }
}

void DrawText(ImDrawList* list, const DialogControl& control, ImVec2 min, ImVec2 max) {
    if (control.exStyle & WS_EX_STATICEDGE) {
        DrawEdge(list, min, max, DIALOG_SHADOW, DIALOG_HIGHLIGHT);
        min = ImVec2(min.x + 1, min.y + 1);
        max = ImVec2(max.x - 1, max.y - 1);
    }
    std::string text = (control.style & SS_NOPREFIX) ? control.text : MenuLabel(control.text);
    ImFont* font = DialogFont();
    ImVec4 clip(min.x, min.y, max.x, max.y);
    list->AddText(font, font->FontSize, min, DIALOG_TEXT, text.c_str(), nullptr, max.x - min.x,
                  &clip);
}

// Returns true when the button was clicked.
bool DrawButton(const DialogControl& control, ImVec2 min, ImVec2 max) {
    ImGui::SetCursorScreenPos(min);
    ImGui::PushID(control.id);
    bool clicked =
        ImGui::Button(MenuLabel(control.text).c_str(), ImVec2(max.x - min.x, max.y - min.y));
    ImGui::PopID();
    ImDrawList* list = ImGui::GetWindowDrawList();
    if ((control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        // The default button: a two-pixel accent frame.
        list->AddRect(min, max, DIALOG_DEFAULT_FRAME, 0.0f, 0, 1.0f);
        list->AddRect(ImVec2(min.x + 1, min.y + 1), ImVec2(max.x - 1, max.y - 1),
                      DIALOG_DEFAULT_FRAME, 0.0f, 0, 1.0f);
    }
    return clicked;
}

}  // namespace

// ---------------------------------------------------------------------------
// Dialog units
// ---------------------------------------------------------------------------

DialogBaseUnits BaseUnitsFromMetrics(int alphabetExtent, float fontHeight) {
    DialogBaseUnits base;
    base.averageCharWidth = (alphabetExtent / 26 + 1) / 2;
    base.charHeight = (int)std::lround(fontHeight);
    return base;
}

// units * base / divisor, to the nearest integer with halves away from zero.
static int ScaleRounded(int units, int base, int divisor) {
    long long product = (long long)units * base;
    long long half = divisor / 2;
    return (int)(product >= 0 ? (product + half) / divisor : -((-product + half) / divisor));
}

int DialogUnitsToPixelsX(int units, const DialogBaseUnits& base) {
    return ScaleRounded(units, base.averageCharWidth, 4);
}

int DialogUnitsToPixelsY(int units, const DialogBaseUnits& base) {
    return ScaleRounded(units, base.charHeight, 8);
}

// ---------------------------------------------------------------------------
// What the overlay calls
// ---------------------------------------------------------------------------

Dialog* ActiveDialog(HWND owner) {
    for (auto& dialog : dialogs)
        if (dialog->owner == owner && !dialog->ended) return dialog.get();
    return nullptr;
}

void RedrawDialog(Dialog& dialog) {
    Window* owner = FindWindow(dialog.owner);
    if (!owner || !owner->sdl) return;
    dialog.redrawing = true;
    SwapBuffers(owner->dc);
    dialog.redrawing = false;
}

bool DialogHandleEvent(Dialog& dialog, const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: {
        SDL_Keycode key = event.key.keysym.sym;
        int command = 0;
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE) command = IDOK;
        if (key == SDLK_ESCAPE) command = IDCANCEL;
        if (key == SDLK_F4 && (event.key.keysym.mod & KMOD_ALT)) command = IDCANCEL;
        if (command && !dialog.pendingCommand) dialog.pendingCommand = command;
        dialog.framesWanted = std::max(dialog.framesWanted, 2);
        return true;
    }
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING: return true;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
        // ImGui settles a press or release over the next two frames.
        dialog.framesWanted = std::max(dialog.framesWanted, 2);
        return true;
    case SDL_WINDOWEVENT:
        // The owner's window events are its own: a close request reaches it, and its close
        // handshake destroys it, which ends the dialog (RunModalLoop).
    default: return false;
    }
}

void PrepareDialogBackground(Dialog& dialog, int width, int height) {
    if (width <= 0 || height <= 0) return;
    HGLRC context = wglGetCurrentContext();
    // A redraw takes the frame as it stands when there is no snapshot of this
    // size yet (before the owner's first paint, or after a resize).
    bool capture = !dialog.redrawing || !dialog.haveSnapshot || width != dialog.snapshotWidth ||
                   height != dialog.snapshotHeight;
    if (capture) {
        // The frame in the back buffer: the owner's own drawing (or, for a
        // redraw before the owner painted, what the driver kept there).
        if (dialog.snapshotContext != context) {
            FreeSnapshot(dialog);
            dialog.snapshotContext = context;
        }
        if (!dialog.snapshot) glGenTextures(1, &dialog.snapshot);
        glBindTexture(GL_TEXTURE_2D, dialog.snapshot);
        if (width != dialog.snapshotWidth || height != dialog.snapshotHeight) {
            AllocateCopyTexture(GL_RGB8, GL_RGB, width, height);
            dialog.snapshotWidth = width;
            dialog.snapshotHeight = height;
        }
        ReadFromFrameBuffer();
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
        dialog.haveSnapshot = true;
        if (!dialog.redrawing) return;  // the owner's frame is already there
    }
    // The dialog's own redraw: the snapshot covers the whole frame first.
    DrawTexturedRows(dialog.snapshot, width, height, 0.0f, (float)height, 1.0f, 1.0f);
    glDisable(GL_TEXTURE_2D);
}

void DrawDialog(Dialog& dialog) {
    const float caption = CaptionHeight();
    ImFont* font = DialogFont();
    ImGui::PushFont(font);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(ScaledPixels(6.0f), (caption - font->FontSize) * 0.5f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, (float)DIALOG_FRAME);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_PopupBg, DIALOG_FACE);
    ImGui::PushStyleColor(ImGuiCol_Text, DIALOG_TEXT);
    ImGui::PushStyleColor(ImGuiCol_TitleBg, DIALOG_CAPTION);
    ImGui::PushStyleColor(ImGuiCol_TitleBgActive, DIALOG_CAPTION);
    ImGui::PushStyleColor(ImGuiCol_Button, DIALOG_BUTTON_FACE);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, DIALOG_BUTTON_HOT);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, DIALOG_BUTTON_PRESSED);
    ImGui::PushStyleColor(ImGuiCol_Border, DIALOG_BUTTON_FRAME);

    // A modal popup: the bar behind it takes no clicks while it is open.
    std::string name = WindowName(dialog);
    if (!ImGui::IsPopupOpen(name.c_str())) ImGui::OpenPopup(name.c_str());
    ImGui::SetNextWindowPos(ImVec2((float)dialog.x, (float)dialog.y), ImGuiCond_Appearing);
    ImGui::SetNextWindowSize(ImVec2((float)(dialog.clientWidth + 2 * DIALOG_FRAME),
                                    caption + dialog.clientHeight + DIALOG_FRAME),
                             ImGuiCond_Always);
    bool open = true;
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoScrollbar |
                                   ImGuiWindowFlags_NoScrollWithMouse;
    if (ImGui::BeginPopupModal(name.c_str(), &open, flags)) {
        ImVec2 position = ImGui::GetWindowPos();
        if ((int)position.x != dialog.x || (int)position.y != dialog.y) {
            dialog.x = (int)position.x;
            dialog.y = (int)position.y;
            dialog.placed = false;  // the loop tells the dialog where it went
        }
        ImVec2 origin(position.x + DIALOG_FRAME, position.y + caption);
        ImDrawList* list = ImGui::GetWindowDrawList();
        for (const DialogControl& control : dialog.controls) {
            ImVec2 min = Offset(origin, control.rect.left, control.rect.top);
            ImVec2 max = Offset(origin, control.rect.right, control.rect.bottom);
            if (control.controlClass == "BUTTON") {
                if (DrawButton(control, min, max) && !dialog.pendingCommand)
                    dialog.pendingCommand = control.id;
            } else if ((control.style & SS_TYPEMASK) == SS_ICON) {
                DrawIcon(list, control, min, max);
            } else {
                DrawText(list, control, min, max);
            }
        }
        ImGui::EndPopup();
    }
    if (!open && !dialog.pendingCommand) dialog.pendingCommand = IDCANCEL;  // the close box

    ImGui::PopStyleColor(8);
    ImGui::PopStyleVar(4);
    ImGui::PopFont();
}

void DialogContextDeleted(HGLRC context) {
    for (auto& dialog : dialogs) {
        if (dialog->snapshotContext != context) continue;
        FreeSnapshot(*dialog);
        dialog->snapshotWidth = dialog->snapshotHeight = 0;
    }
}

}  // namespace platform

using namespace platform;

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM initParam) {
    const DialogTemplate* layout = FindDialogTemplate(templateName);
    Window* ownerWindow = FindWindow(owner);
    if (!layout || !proc || !ownerWindow || ActiveDialog(owner)) return -1;

    dialogs.push_back(LayOut(*layout, instance, owner, *ownerWindow, proc));
    Dialog& dialog = *dialogs.back();
    Send(dialog, WM_INITDIALOG, 0, initParam);
    if (!dialog.ended) SendPosition(dialog);
    // The owner paints once more, and that frame becomes what the dialog covers.
    InvalidateRect(owner, nullptr, FALSE);
    dialog.framesWanted = 2;
    RunModalLoop(dialog);

    INT_PTR result = dialog.result;
    FreeSnapshot(dialog);
    for (auto it = dialogs.begin(); it != dialogs.end(); ++it) {
        if (it->get() == &dialog) {
            dialogs.erase(it);
            break;
        }
    }
    InvalidateRect(owner, nullptr, FALSE);  // what the dialog covered is drawn again
    return result;
}

BOOL EndDialog(HWND handle, INT_PTR result) {
    Dialog* dialog = FindDialog(handle);
    if (!dialog || dialog->ended) return FALSE;
    dialog->ended = true;
    dialog->result = result;
    return TRUE;
}
