// command_line_first.h -- what both ports' first constructor does with the arguments (their
// command_line_first*.cpp differ only in where the C runtime hands argc and argv over).
// Part of the relievo executable only.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/command_line.h"
#include "app/user_folder.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "state/state.h"

// Answers --help, --version and a wrong argument (and ends the process), or applies the
// options: the pictures named, the per-user folder before the log is made, in the folder it is then
// made in; the debugger output's echo before the log's first line, which the log's construction
// writes. The per-user folder is each system's own (app/user_folder.h).
inline void AnswerCommandLineAndApplyOptions(int argc, char** argv) {
    StartOptions options;
    int status = AnswerCommandLine(argc, argv, stdout, stderr, &options);
    if (status >= 0) std::_Exit(status);
    // The pictures named are the user's files where the program was started: a relative name
    // is taken from that folder before the per-user folder becomes the working one.
    static std::string heightMap, baseTexture;
    const std::string started = options.userFolder ? files::WorkingFolder() : std::string();
    if (options.heightMap) {
        heightMap = files::PathFromFolder(started, options.heightMap);
        heightMapFile = heightMap.c_str();
    }
    if (options.baseTexture) {
        baseTexture = files::PathFromFolder(started, options.baseTexture);
        baseTextureFile = baseTexture.c_str();
    }
    if (options.userFolder) EnterUserFolder(SystemUserFolder(), InstalledPicturesFolder(), stderr);
    ShowDebugOutput(options.verbose ? TRUE : FALSE);
    syncToDisplay = options.vsync;
}
