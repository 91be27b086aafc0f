// panel.cpp -- the tool panel of panel.h, drawn with ImGui over the frame.
//
//  [x] SetWindowPanel: the program's table of rows, drawn at the right of the client area from
//      below the menu bar down, as tall as the client area (scrolling when the rows need more),
//      in the menu font; the bar's popups and a modal dialog open over it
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
#include <cstring>
#include <string>

#include <SDL.h>
#include <imgui.h>

#include "platform/ui/ui_local.h"

namespace platform {

namespace {

// The share of a row's width the slider takes; its label stands in the rest.
constexpr float PANEL_SLIDER_SHARE = 0.58f;
constexpr float PANEL_PLOT_HEIGHT = 64.0f;

void Post(HWND window, UINT id, WORD code) {
    if (id) PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, code), 0);
}

// The labels of a PR_CHOICE row: "A\0B\0\0".
std::vector<const char*> ChoiceLabels(const char* choices) {
    std::vector<const char*> labels;
    for (const char* p = choices; p && *p; p += std::strlen(p) + 1) labels.push_back(p);
    return labels;
}

// One row; true when it was a heading that is folded now.
bool DrawRow(HWND window, const PANELROW& row, int index, bool previousWasButton) {
    const char* label = row.label ? row.label : "";
    ImGui::PushID(index);
    bool folded = false;
    switch (row.kind) {
    case PR_HEADING:
        folded = !ImGui::CollapsingHeader(label, ImGuiTreeNodeFlags_DefaultOpen);
        break;
    case PR_TEXT: {
        const char* text = static_cast<const char*>(row.value);
        ImGui::TextWrapped("%s%s", label, text ? text : "");
        break;
    }
    case PR_FLOAT:
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * PANEL_SLIDER_SHARE);
        if (row.value &&
            ImGui::SliderFloat(label, static_cast<float*>(row.value), row.minimum, row.maximum,
                               row.format ? row.format : "%.3f",
                               ImGuiSliderFlags_AlwaysClamp | ImGuiSliderFlags_NoInput))
            Post(window, row.id, PN_CHANGED);
        break;
    case PR_INT:
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * PANEL_SLIDER_SHARE);
        if (row.value && ImGui::SliderInt(label, static_cast<int*>(row.value), (int)row.minimum,
                                          (int)row.maximum, row.format ? row.format : "%d",
                                          ImGuiSliderFlags_AlwaysClamp | ImGuiSliderFlags_NoInput))
            Post(window, row.id, PN_CHANGED);
        break;
    case PR_CHECK: {
        int* value = static_cast<int*>(row.value);
        bool checked = value && *value != 0;
        if (value && ImGui::Checkbox(label, &checked)) {
            *value = checked ? 1 : 0;
            Post(window, row.id, PN_CHANGED);
        }
        break;
    }
    case PR_CHOICE: {
        int* value = static_cast<int*>(row.value);
        if (*label) ImGui::TextUnformatted(label);
        const std::vector<const char*> labels = ChoiceLabels(row.choices);
        for (size_t i = 0; value && i < labels.size(); ++i) {
            if (i > 0 && (row.flags & PRF_INLINE)) ImGui::SameLine();
            if (ImGui::RadioButton(labels[i], *value == (int)i) && *value != (int)i) {
                *value = (int)i;
                Post(window, row.id, PN_CHANGED);
            }
        }
        break;
    }
    case PR_BUTTON:
        if (previousWasButton && (row.flags & PRF_INLINE)) ImGui::SameLine();
        if (ImGui::Button(label)) Post(window, row.id, PN_CLICKED);
        break;
    case PR_PLOT:
        if (const PANELPLOT* plot = static_cast<const PANELPLOT*>(row.value)) {
            if (*label) ImGui::TextUnformatted(label);
            ImGui::PlotLines("##plot", plot->values, plot->count, 0, plot->caption, plot->minimum,
                             plot->maximum,
                             ImVec2(ImGui::GetContentRegionAvail().x, PANEL_PLOT_HEIGHT));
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
        return uiButtons_ != 0 || rect_.Contains(pointerX_, pointerY_);
    case SDL_MOUSEBUTTONDOWN: {
        pointerX_ = (float)event.button.x;
        pointerY_ = (float)event.button.y;
        if (!rect_.Contains(pointerX_, pointerY_)) return false;
        uiButtons_ |= 1u << (event.button.button & 31);
        return true;
    }
    case SDL_MOUSEBUTTONUP: {
        const unsigned bit = 1u << (event.button.button & 31);
        const bool take = (uiButtons_ & bit) != 0;
        uiButtons_ &= ~bit;
        return take;
    }
    case SDL_MOUSEWHEEL: return rect_.Contains(pointerX_, pointerY_);
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) uiButtons_ = 0;
        return false;
    default: return false;
    }
}

void PanelView::Draw(Window& window, float width, float height) {
    if (window.panel) SendMessageA(window.handle, WM_INITPANEL, 0, 0);
    const PANEL* panel = window.panel;  // again: the program may have put it away
    const float top = (float)MenuBarHeight(window);
    if (!panel || width <= 0.0f || height <= top) {
        rect_ = MenuRect();
        return;
    }
    const float panelWidth = std::min((float)panel->width, width);
    ImGui::SetNextWindowPos(ImVec2(width - panelWidth, top), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(panelWidth, height - top), ImGuiCond_Always);
    ImGui::PushFont(MenuFont());
    const std::string name = std::string(panel->title ? panel->title : "") + "###panel";
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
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
    ImGui::End();
    ImGui::PopFont();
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
