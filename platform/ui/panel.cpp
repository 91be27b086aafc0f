// panel.cpp -- the tool panel of panel.h, drawn with ImGui over the frame.
//
//  [x] SetWindowPanel: the program's table of rows, drawn at the right of the client area from
//      below the menu bar down, as tall as the client area (scrolling when the rows need more),
//      in the menu font; the bar's popups and a modal dialog open over it
//  [x] its width: the table's, or the one the user dragged its left edge to (within the
//      table's limits, never leaving the scene fewer than PANEL_SCENE_KEPT pixels), written to
//      the program's variable with WM_PANELSIZE posted; GetWindowPanelWidth
//  [x] WM_INITPANEL sent before each frame of the panel, so its values and texts are current
//  [x] rows: headings that fold their section, texts (wrapped), float and int sliders (within
//      their range, no typed values), check boxes, radio buttons, push buttons, a line plot;
//      a row left out or gray by the program's flags
//  [x] a change writes the program's variable and posts WM_COMMAND (id, PN_CHANGED); a press
//      posts (id, PN_CLICKED)
//  [x] input: clicks and the wheel over the panel, and a release where its press went, go to
//      the panel; the keyboard always goes to the window
//  [~] the right button held over the panel still counts as held for GetAsyncKeyState, as
//      over the menu bar
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <SDL.h>
#include <imgui.h>

#include "platform/ui/ui_local.h"

namespace platform {

std::vector<std::string> panelTextsCut;

namespace {

// The share of a row's width the slider takes; its label stands in the rest.
constexpr float PANEL_SLIDER_SHARE = 0.55f;
constexpr float PANEL_PLOT_HEIGHT = 64.0f;
// The strip along the panel's left edge, inside it, that a press starts a drag of the edge in.
constexpr float PANEL_EDGE_GRIP = 5.0f;

// The panel's width in pixels at 96 dpi: the table's, or the user's within its limits.
int ChosenWidth(const PANEL& panel) {
    if (!panel.chosenWidth || *panel.chosenWidth <= 0) return panel.width;
    return std::clamp(*panel.chosenWidth, panel.width, std::max(panel.width, panel.maximumWidth));
}

// The width the panel takes in a client area of that width.
int PanelWidthIn(const PANEL& panel, int clientWidth) {
    const int wanted = (int)std::lround(ChosenWidth(panel) * ScreenScale());
    return std::max(0, std::min(wanted, clientWidth - PANEL_SCENE_KEPT));
}

void Post(HWND window, UINT id, WORD code) {
    if (id) PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, code), 0);
}

// The labels of a PR_CHOICE row: "A\0B\0\0".
std::vector<const char*> ChoiceLabels(const char* choices) {
    std::vector<const char*> labels;
    for (const char* p = choices; p && *p; p += std::strlen(p) + 1) labels.push_back(p);
    return labels;
}

// Notes the text when it needs more than the width it has on its line.
void NoteFit(const char* text, float needed, float room) {
    if (needed > room + 0.5f) panelTextsCut.push_back(text);
}

// The width a control takes with its label beside it: the box (a check or a radio button,
// square, as high as a frame) or the slider, the spacing, the label.
float WithLabel(float control, const char* label) {
    const ImGuiStyle& style = ImGui::GetStyle();
    return control + (*label ? style.ItemInnerSpacing.x + ImGui::CalcTextSize(label).x : 0.0f);
}

// One row; true when it was a heading that is folded now.
bool DrawRow(HWND window, const PANELROW& row, int index, bool previousWasButton) {
    const char* label = row.label ? row.label : "";
    const float room = ImGui::GetContentRegionAvail().x;
    const float box = ImGui::GetFrameHeight();
    ImGui::PushID(index);
    bool folded = false;
    switch (row.kind) {
    case PR_HEADING:
        folded = !ImGui::CollapsingHeader(label, ImGuiTreeNodeFlags_DefaultOpen);
        break;
    case PR_TEXT: {
        const char* text = static_cast<const char*>(row.value);
        const std::string whole = std::string(label) + (text ? text : "");
        NoteFit(whole.c_str(), ImGui::CalcTextSize(whole.c_str()).x, room);
        ImGui::TextWrapped("%s", whole.c_str());
        break;
    }
    case PR_FLOAT:
        ImGui::SetNextItemWidth(room * PANEL_SLIDER_SHARE);
        NoteFit(label, WithLabel(room * PANEL_SLIDER_SHARE, label), room);
        if (row.value &&
            ImGui::SliderFloat(label, static_cast<float*>(row.value), row.minimum, row.maximum,
                               row.format ? row.format : "%.3f",
                               ImGuiSliderFlags_AlwaysClamp | ImGuiSliderFlags_NoInput))
            Post(window, row.id, PN_CHANGED);
        break;
    case PR_INT:
        ImGui::SetNextItemWidth(room * PANEL_SLIDER_SHARE);
        NoteFit(label, WithLabel(room * PANEL_SLIDER_SHARE, label), room);
        if (row.value && ImGui::SliderInt(label, static_cast<int*>(row.value), (int)row.minimum,
                                          (int)row.maximum, row.format ? row.format : "%d",
                                          ImGuiSliderFlags_AlwaysClamp | ImGuiSliderFlags_NoInput))
            Post(window, row.id, PN_CHANGED);
        break;
    case PR_CHECK: {
        int* value = static_cast<int*>(row.value);
        bool checked = value && *value != 0;
        NoteFit(label, WithLabel(box, label), room);
        if (value && ImGui::Checkbox(label, &checked)) {
            *value = checked ? 1 : 0;
            Post(window, row.id, PN_CHANGED);
        }
        break;
    }
    case PR_CHOICE: {
        int* value = static_cast<int*>(row.value);
        if (*label) {
            NoteFit(label, ImGui::CalcTextSize(label).x, room);
            ImGui::TextUnformatted(label);
        }
        const std::vector<const char*> labels = ChoiceLabels(row.choices);
        std::string line;  // the inline buttons, as one line
        float lineWidth = 0.0f;
        for (size_t i = 0; value && i < labels.size(); ++i) {
            if (i > 0 && (row.flags & PRF_INLINE)) {
                ImGui::SameLine();
                line += "  ";
                lineWidth += ImGui::GetStyle().ItemSpacing.x;
            }
            if (row.flags & PRF_INLINE) {
                line += labels[i];
                lineWidth += WithLabel(box, labels[i]);
            } else {
                NoteFit(labels[i], WithLabel(box, labels[i]), room);
            }
            if (ImGui::RadioButton(labels[i], *value == (int)i) && *value != (int)i) {
                *value = (int)i;
                Post(window, row.id, PN_CHANGED);
            }
        }
        if (row.flags & PRF_INLINE) NoteFit(line.c_str(), lineWidth, room);
        break;
    }
    case PR_BUTTON:
        if (previousWasButton && (row.flags & PRF_INLINE)) ImGui::SameLine();
        NoteFit(label, ImGui::CalcTextSize(label).x + 2.0f * ImGui::GetStyle().FramePadding.x,
                ImGui::GetContentRegionAvail().x);
        if (ImGui::Button(label)) Post(window, row.id, PN_CLICKED);
        break;
    case PR_PLOT:
        if (const PANELPLOT* plot = static_cast<const PANELPLOT*>(row.value)) {
            if (*label) {
                NoteFit(label, ImGui::CalcTextSize(label).x, room);
                ImGui::TextUnformatted(label);
            }
            if (plot->caption)
                NoteFit(plot->caption, ImGui::CalcTextSize(plot->caption).x,
                        room - 2.0f * ImGui::GetStyle().FramePadding.x);
            ImGui::PlotLines("##plot", plot->values, plot->count, 0, plot->caption, plot->minimum,
                             plot->maximum, ImVec2(room, ScaledPixels(PANEL_PLOT_HEIGHT)));
        }
        break;
    default: break;
    }
    ImGui::PopID();
    return folded;
}

}  // namespace

bool PanelView::HandleEvent(const Window& window, const SDL_Event& event) {
    if (!window.panel) {
        rect_ = MenuRect();
        uiButtons_ = 0;
        return false;
    }
    switch (event.type) {
    case SDL_MOUSEMOTION:
        pointerX_ = (float)event.motion.x;
        pointerY_ = (float)event.motion.y;
        if (dragging_) DragEdgeTo(window, pointerX_);
        return uiButtons_ != 0 || rect_.Contains(pointerX_, pointerY_);
    case SDL_MOUSEBUTTONDOWN: {
        pointerX_ = (float)event.button.x;
        pointerY_ = (float)event.button.y;
        if (!rect_.Contains(pointerX_, pointerY_)) return false;
        if (event.button.button == SDL_BUTTON_LEFT && OnEdge(*window.panel, pointerX_)) {
            dragging_ = true;
            dragOffset_ = pointerX_ - rect_.x0;
        }
        uiButtons_ |= 1u << (event.button.button & 31);
        return true;
    }
    case SDL_MOUSEBUTTONUP: {
        const unsigned bit = 1u << (event.button.button & 31);
        const bool take = (uiButtons_ & bit) != 0;
        uiButtons_ &= ~bit;
        if (event.button.button == SDL_BUTTON_LEFT) dragging_ = false;
        return take;
    }
    case SDL_MOUSEWHEEL: return rect_.Contains(pointerX_, pointerY_);
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            uiButtons_ = 0;
            dragging_ = false;
        }
        return false;
    default: return false;
    }
}

bool PanelView::OnEdge(const PANEL& panel, float x) const {
    return panel.chosenWidth && x >= rect_.x0 && x < rect_.x0 + PANEL_EDGE_GRIP * ScreenScale();
}

// The edge follows the pointer, as far as the panel's limits let it; the program hears of
// each new width.
void PanelView::DragEdgeTo(const Window& window, float x) {
    const PANEL* panel = window.panel;
    if (!panel || !panel->chosenWidth) return;
    const int before = PanelWidthIn(*panel, ClientWidth(window));
    const float wanted = (float)ClientWidth(window) - (x - dragOffset_);
    const int maximum = std::max(panel->width, panel->maximumWidth);
    *panel->chosenWidth =
        std::clamp((int)std::lround(wanted / ScreenScale()), panel->width, maximum);
    const int after = PanelWidthIn(*panel, ClientWidth(window));
    if (after != before) PostMessageA(window.handle, WM_PANELSIZE, (WPARAM)after, 0);
}

void PanelView::Draw(Window& window, float width, float height) {
    if (window.panel) SendMessageA(window.handle, WM_INITPANEL, 0, 0);
    const PANEL* panel = window.panel;  // again: the program may have put it away
    const float top = (float)MenuBarHeight(window);
    if (!panel || width <= 0.0f || height <= top) {
        rect_ = MenuRect();
        return;
    }
    const float panelWidth = (float)PanelWidthIn(*panel, (int)width);
    if (panelWidth <= 0.0f) {
        rect_ = MenuRect();
        return;
    }
    ImGui::SetNextWindowPos(ImVec2(width - panelWidth, top), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(panelWidth, height - top), ImGuiCond_Always);
    ImGui::PushFont(MenuFont());
    const std::string name = std::string(panel->title ? panel->title : "") + "###panel";
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    panelTextsCut.clear();
    if (ImGui::Begin(name.c_str(), nullptr, flags)) {
        bool folded = false, previousWasButton = false;
        for (int i = 0; i < panel->rowCount; ++i) {
            const PANELROW& row = panel->rows[i];
            if (row.kind == PR_HEADING) folded = false;
            if (folded || (row.shown && !*row.shown)) continue;
            const bool gray = row.enabled && !*row.enabled;
            if (gray) ImGui::BeginDisabled();
            folded = DrawRow(window.handle, row, i, previousWasButton);
            if (gray) ImGui::EndDisabled();
            previousWasButton = row.kind == PR_BUTTON;
        }
    }
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    rect_ = {at.x, at.y, at.x + size.x, at.y + size.y};
    // The edge that can be dragged shows itself under the pointer and while it is dragged.
    if (dragging_ || (OnEdge(*panel, pointerX_) && rect_.Contains(pointerX_, pointerY_))) {
        ImDrawList* draw = ImGui::GetWindowDrawList();
        draw->PushClipRectFullScreen();
        draw->AddRectFilled(
            at, ImVec2(at.x + 2.0f * ScreenScale(), at.y + size.y),
            ImGui::GetColorU32(dragging_ ? ImGuiCol_SeparatorActive : ImGuiCol_SeparatorHovered));
        draw->PopClipRect();
    }
    ImGui::End();
    ImGui::PopFont();
}

int PanelWidth(const Window& window) {
    return window.panel ? PanelWidthIn(*window.panel, ClientWidth(window)) : 0;
}

}  // namespace platform

using namespace platform;

BOOL SetWindowPanel(HWND handle, const PANEL* panel) {
    Window* window = FindWindow(handle);
    if (!window) return FALSE;
    window->panel = panel;
    return TRUE;
}

const PANEL* GetWindowPanel(HWND handle) {
    const Window* window = FindWindow(handle);
    return window ? window->panel : nullptr;
}

int GetWindowPanelWidth(HWND handle) {
    const Window* window = FindWindow(handle);
    return window ? PanelWidth(*window) : 0;
}
