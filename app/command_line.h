// command_line.h -- the program's arguments. It needs none; the options change how it starts,
// and --help and --version answer and end it before anything else runs.
#pragma once

#include <cstdio>
#include <string>

// One line of the controls table that --help prints, F1 shows and the README repeats.
struct ControlHelp {
    const char* input;
    const char* action;
};
extern const ControlHelp controlHelp[];
extern const int controlHelpCount;
// The options' lines, in the same form (the README's options table repeats them).
extern const ControlHelp optionHelp[];
extern const int optionHelpCount;
// The lines of the options whose work differs by port: where the per-user folder is, and where
// the log's lines go (option_help_linux.cpp, option_help_windows.cpp).
extern const char USER_FOLDER_HELP[];
extern const char VERBOSE_HELP[];

// The controls table as F1 shows it over the scene (platform/panel.h's note text): a title
// line, then a line a control, its input and its action parted by a tab.
std::string ControlsNote();

// What the options ask of the start. Plain values, read before any static object is built.
struct StartOptions {
    int userFolder;           // --user-folder: run in the per-user folder (app/user_folder.h)
    int verbose;              // --verbose: the log's lines on standard error too
    int vsync;                // --vsync: each swap waits for the display's refresh
    const char* heightMap;    // --height FILE: in place of bump.bmp; null without it
    const char* baseTexture;  // --base FILE: in place of basetex.bmp; null without it
};

// Reads the arguments. With none, or options alone, returns -1: the program starts, with
// *options as they ask (their files argv's own strings). Otherwise answers and returns the exit
// status: the help or the version on out and 0 (1 when out cannot be written), or an unknown
// argument, or an option without its file, named on err and 2.
int AnswerCommandLine(int argc, char** argv, FILE* out, FILE* err, StartOptions* options);
