// workbench.h -- the emboss workbench: a panel over the main window (F2, View > Workbench) with
// the effect's live parameters, the passes one by one, per-pixel lighting and the
// difference view, the frame times, the user's own pictures dropped on the window, and the
// pictures F12 saved. While it is closed nothing of it runs: the program is the demo alone.
#pragma once

#include "platform/panel.h"

// Opens the panel on the main window or closes it. The window takes dropped pictures either way;
// one dropped while the panel is closed opens it.
void ToggleWorkbench();
// 1 while the panel is open.
int WorkbenchOpen();

// At the end of every main window's creation: the new window is made a drop target, and the
// panel put on it when open; pictures the user loaded are loaded again into its new context.
void RestoreWorkbench(HWND window);

// The window's note (SetWindowNote), open or closed: how to put the demo back while the
// workbench's variables are not the demo's (state.h, WorkbenchStateAtStart); none otherwise.
// After every command, and on every new main window.
void NoteWorkbenchChanges(HWND window);

// The window procedure's share: a command of the panel's rows (true when it was one),
// WM_INITPANEL (the values and texts the rows show, brought up to date), WM_DROPFILES.
bool WorkbenchCommand(WORD id, WORD code);
void UpdateWorkbench();
void DropFiles(HDROP drop);

// Whether a picture of the user's is in the textures in place of the start-up picture (an
// EmbossPicture's value).
bool WorkbenchReplaces(int which);

// The panel's table, for tests that read what it offers.
const PANEL& WorkbenchPanel();
// The last line the panel shows about the user's pictures: what was loaded, or why not.
const char* WorkbenchPictureStatus();
