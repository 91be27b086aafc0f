// menu_text.cpp -- the texts a menu shows: an item's label without its mnemonic marks, and
// the shortcut beside it, from the item's own text or the accelerator table.
//
//  [x] "&" marks the mnemonic and is dropped, "&&" is one "&"
//  [x] an item's text up to a tab is its label, the rest its shortcut text
//  [x] without one, the table's first entry for the command: Ctrl+, Alt+, Shift+ and the
//      key's name ("Esc", "F2", "Num +", "/"); a character entry's control code as Ctrl with
//      its letter
//  [ ] a key outside the table of names gives no text
#include <string>

#include "platform/ui/ui_local.h"

namespace platform {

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
// clang-format off
const KeyName SHORTCUT_KEY_NAMES[] = {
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
// clang-format on

std::string VirtualKeyName(WORD key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, (char)key);
    if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)
        return "Num " + std::to_string(key - VK_NUMPAD0);
    for (const KeyName& entry : SHORTCUT_KEY_NAMES)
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
    if (accel.key >= 1 && accel.key <= 26)
        return "Ctrl+" + prefix + std::string(1, (char)('A' + accel.key - 1));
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

std::string ItemLabelText(const std::string& text) { return text.substr(0, text.find('\t')); }

std::string ItemShortcutText(const std::string& text, const AcceleratorResource* table,
                             UINT command) {
    const size_t tab = text.find('\t');
    if (tab != std::string::npos) return text.substr(tab + 1);
    return table ? AcceleratorTextFor(table->entries, table->count, command) : std::string();
}

}  // namespace platform
