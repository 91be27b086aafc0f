// command_line.h -- the program's arguments. It needs none; --help and --version
// answer and end it before anything else runs.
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

// The controls table as F1 shows it over the scene (platform/panel.h's note text): a title
// line, then a line a control, its input and its action parted by a tab.
std::string ControlsNote();

// Reads the arguments. With none, returns -1: the program starts. Otherwise
// answers and returns the exit status: the help or the version on out and 0
// (1 when out cannot be written), or an unknown argument named on err and 2.
int AnswerCommandLine(int argc, char** argv, FILE* out, FILE* err);
