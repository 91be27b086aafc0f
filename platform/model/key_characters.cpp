// key_characters.cpp -- the character a key gives, for TranslateMessage: the layout's
// character when the backend had one, else these tables.
//
//  [x] keys whose character is a control code whatever the layout (Backspace, Tab, Enter, Esc)
//  [x] Ctrl (without Alt) with a letter: its control character (Ctrl+O is 0x0F); with [ \ ]
//      Space, Enter and Backspace their own; with anything else none
//  [x] the layout's character when it is 8-bit; Ctrl+Alt gives only the layout's
//  [x] without one: letters by Shift and Caps Lock, the rest by the US layout
#include "platform/platform_local.h"

namespace platform {

namespace {

// Characters of the US layout for keys that are not letters, without and with Shift;
// used when SDL gave no layout character.
struct CharacterEntry {
    int virtualKey;
    char plain;
    char shifted;
};

// clang-format off
const CharacterEntry usCharacters[] = {
    {'0', '0', ')'},
    {'1', '1', '!'},
    {'2', '2', '@'},
    {'3', '3', '#'},
    {'4', '4', '$'},
    {'5', '5', '%'},
    {'6', '6', '^'},
    {'7', '7', '&'},
    {'8', '8', '*'},
    {'9', '9', '('},
    {VK_SPACE, ' ', ' '},
    {VK_OEM_1, ';', ':'},
    {VK_OEM_PLUS, '=', '+'},
    {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'},
    {VK_OEM_2, '/', '?'},
    {VK_OEM_3, '`', '~'},
    {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},
    {VK_OEM_6, ']', '}'},
    {VK_OEM_7, '\'', '"'},
    {VK_MULTIPLY, '*', '*'},
    {VK_ADD, '+', '+'},
    {VK_SUBTRACT, '-', '-'},
    {VK_DECIMAL, '.', '.'},
    {VK_DIVIDE, '/', '/'},
};
// clang-format on

// Keys whose character is a control code, whatever the layout.
const CharacterEntry controlCharacters[] = {
    {VK_BACK, 0x08, 0x08},
    {VK_TAB, 0x09, 0x09},
    {VK_RETURN, 0x0D, 0x0D},
    {VK_ESCAPE, 0x1B, 0x1B},
};

// With Ctrl (and no Alt): the control characters of the keys that have one.
// clang-format off
const CharacterEntry ctrlCharacters[] = {
    {VK_OEM_4, 0x1B, 0x1B},  // Ctrl+[
    {VK_OEM_5, 0x1C, 0x1C},  // Ctrl+backslash
    {VK_OEM_6, 0x1D, 0x1D},  // Ctrl+]
    {VK_SPACE, ' ', ' '},
    {VK_RETURN, 0x0A, 0x0A},
    {VK_BACK, 0x7F, 0x7F},
};
// clang-format on

const CharacterEntry* FindCharacter(const CharacterEntry* table, size_t count, WPARAM key) {
    for (size_t i = 0; i < count; ++i)
        if ((WPARAM)table[i].virtualKey == key) return &table[i];
    return nullptr;
}

template <size_t N>
const CharacterEntry* FindCharacter(const CharacterEntry (&table)[N], WPARAM key) {
    return FindCharacter(table, N, key);
}

}  // namespace

uint32_t KeyCharacter(WPARAM virtualKey, unsigned modifiers, uint32_t layoutCharacter) {
    bool shift = (modifiers & MOD_SHIFT) != 0;
    bool control = (modifiers & MOD_CONTROL) != 0;
    bool alt = (modifiers & MOD_ALT) != 0;
    if (const CharacterEntry* entry = FindCharacter(controlCharacters, virtualKey))
        if (!control) return (uint8_t)entry->plain;
    if (control && !alt) {
        if (virtualKey >= 'A' && virtualKey <= 'Z') return (uint32_t)(virtualKey - 'A' + 1);
        const CharacterEntry* entry = FindCharacter(ctrlCharacters, virtualKey);
        return entry ? (uint8_t)entry->plain : 0;
    }
    if (layoutCharacter) return layoutCharacter <= 0xFF ? layoutCharacter : 0;
    if (control) return 0;  // Ctrl+Alt gives only what the layout gives
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        bool upper = shift != ((modifiers & MOD_CAPSLOCK) != 0);
        return (uint32_t)(upper ? virtualKey : virtualKey - 'A' + 'a');
    }
    if (const CharacterEntry* entry = FindCharacter(usCharacters, virtualKey))
        return (uint8_t)(shift ? entry->shifted : entry->plain);
    return 0;
}

}  // namespace platform
