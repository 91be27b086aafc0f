// input.h -- the words of the input the harness gives the program as a person would: the
// modifier keys' names and what a drop of files came to. Program's members that give it
// (XTest keys, clicks, drags, synthetic keys, file drops, the focus and close requests of a
// window manager) are declared in program.h and defined in input.cpp.
#pragma once

namespace e2e {

// X modifier keys, by keysym name.
constexpr const char* kAlt = "Alt_L";
constexpr const char* kShift = "Shift_L";
constexpr const char* kControl = "Control_L";

// What a drag of files over the window and their drop came to, as the drag source saw it.
struct DropResult {
    bool target = false;     // the window said it takes drops (XdndAware)
    bool accepted = false;   // it answered the drag's position: it would take the files
    bool requested = false;  // it asked for the files (the selection, as text/uri-list)
    bool finished = false;   // it said it was done with the drop (XdndFinished)
    bool success = false;    // ... and that the drop succeeded
};

}  // namespace e2e
