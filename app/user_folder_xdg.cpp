// user_folder_xdg.cpp -- the per-user folder on Linux, by the desktop's rules for per-user
// data: XDG_DATA_HOME's relievo/, else HOME's .local/share/relievo (user_folder.cpp's
// UserFolderPath). Part of the Linux build (user_folder_windows.cpp is the Windows one).
#include <cstdlib>

#include "app/user_folder.h"

std::string SystemUserFolder() {
    return UserFolderPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

const char* SystemUserFolderUnnamed() { return "neither XDG_DATA_HOME nor HOME names a folder"; }
