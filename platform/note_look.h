// note_look.h -- how a note (panel.h's SetWindowNote) looks, the same on both ports: the
// Linux overlay draws its boxes with it (ui/overlay.cpp), the Windows port paints its note
// windows with it (windows/notes.cpp).
#pragma once

#include <cstdint>

// Colours as 0xRRGGBB: the box's face and border, and its text.
constexpr uint32_t NOTE_FACE_RGB = 0x262B33;
constexpr uint32_t NOTE_BORDER_RGB = 0x8A9BB0;
constexpr uint32_t NOTE_TEXT_RGB = 0xF2F2F2;

// Pixels.
constexpr int NOTE_PADDING = 6;      // inside a box, around its text
constexpr int NOTE_MARGIN = 8;       // between a box and the client area's edge
constexpr int NOTE_SPACING = 4;      // between two stacked boxes
constexpr int NOTE_COLUMN_GAP = 12;  // between a table's two columns
// The widest a box's text runs before it wraps: a stacked note, a centred one.
constexpr int NOTE_TEXT_WIDTH = 520;
constexpr int CENTRED_TEXT_WIDTH = 600;
