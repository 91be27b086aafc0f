// command_line.h -- the program's arguments. It needs none; --help and --version
// answer and end it before anything else runs.
#pragma once

#include <cstdio>

// One line of the controls table that --help prints (and the README repeats).
struct ControlHelp {
    const char* input;
    const char* action;
};
extern const ControlHelp controlHelp[];
extern const int controlHelpCount;

// Reads the arguments. With none, returns -1: the program starts. Otherwise
// answers and returns the exit status: the help or the version on out and 0
// (1 when out cannot be written), or an unknown argument named on err and 2.
int AnswerCommandLine(int argc, char** argv, FILE* out, FILE* err);
