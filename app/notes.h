// notes.h -- what the program tells the user in its window, over the scene (SetWindowNote):
// the start-up pictures it could not use, a log it cannot write, how to leave full screen,
// and F1's table of the controls. F12's note is the picture's own (render/picture.cpp).
#pragma once

#include <string>

#include "platform/win32.h"

// At the end of each main window's creation, the pictures loaded: the pictures' note below;
// and, on the first window only, the log's problem if it has one.
void ShowStartupNotes(HWND window);
// A note naming each start-up picture that could not be used and that no picture of the user's
// replaces, what it is for, why, and the folder it was looked for in; it stays until clicked
// away, the pictures change (again then) or the window goes. None when there is nothing to say.
void ShowPictureNote(HWND window);
// A dropped file (or an entry of a drop that names none, as "dropped entry "...""), named with
// why it cannot be used, for a while; an empty name takes the note away (a picture loaded).
void ShowDropRefusal(HWND window, const std::string& name, const std::string& reason);
// On entering full screen: how to come back, for a few seconds.
void ShowFullscreenNote(HWND window);

// F1: the controls table over the scene, or away again.
void ToggleHelp(HWND window);
// Takes the controls table away; false when it was not shown.
bool HideHelp(HWND window);

// The panel's line about the start-up pictures: "Pictures: basetex.bmp and bump.bmp" when both
// were loaded, else which was and why the other was not.
std::string StartupPicturesText();

// How long a passing note shows, in milliseconds.
constexpr DWORD NOTE_SHORT_MS = 4000;
