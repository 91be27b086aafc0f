// harness.h -- end-to-end tests of the real relievo binary on a private X server. A test
// includes this header; each part of the harness has a header and a source of its own:
//
//   server.h        XServer: a fresh Xvfb for one test, so tests run in parallel without
//                   sharing focus or pointer (server.cpp)
//   program.h       Program: the binary (or a command) started in a temporary folder of its
//                   own that holds the pictures from assets/, its environment, exit, log and
//                   standard error (program.cpp); Launched: a server, the program on it and
//                   its main window
//   input.h         real input through XTest (keys, clicks, drags), synthetic keys, files
//                   dropped as a file manager drops them, a window manager's focus and close
//                   requests: Program's members in input.cpp
//   window_watch.h  the program's windows: found by title, their geometry, icon and cursor,
//                   screenshots (Image) and the waits on them (Program's members in
//                   window_watch.cpp); WindowWatch, every window mapped and title set
//   resources.h     Holdings: the X resources, open files and memory the program holds,
//                   sampled again and again (Program's readings of them in resources.cpp)
//   log_lines.h     files read whole, lines split and matched against patterns
//   waits.h         how long the harness waits; SleepMs and WaitUntil
//
//     e2e::Launched run;
//     ASSERT_TRUE(run.Start());  // the server, the program, its window "Relievo"
//     run.relievo.Key("b", {e2e::kAlt});
//     ...
//     run.relievo.Close(run.window);
//     EXPECT_EQ(run.relievo.WaitForExit(), 0);
//     EXPECT_TRUE(e2e::LinesInOrder(run.relievo.ReadLog(), {"WM_CLOSE", "WM_DESTROY"}));
#pragma once

#include "tests/e2e/input.h"
#include "tests/e2e/log_lines.h"
#include "tests/e2e/program.h"
#include "tests/e2e/resources.h"
#include "tests/e2e/server.h"
#include "tests/e2e/waits.h"
#include "tests/e2e/window_watch.h"
