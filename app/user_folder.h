// user_folder.h -- the per-user folder a start from the desktop's menu runs in (--user-folder):
// on Linux $XDG_DATA_HOME/relievo, or ~/.local/share/relievo; on Windows Relievo in the user's
// local application data folder (%LOCALAPPDATA%\Relievo); made on the first start, with the
// installed pictures copied in.
#pragma once

#include <cstdio>
#include <string>

// This system's per-user folder: on Linux UserFolderPath of XDG_DATA_HOME and HOME
// (user_folder_xdg.cpp), on Windows Relievo in the folder the shell names for the user's local
// application data (user_folder_windows.cpp); empty when the system names none.
std::string SystemUserFolder();
// What names the per-user folder on this system, for the line that says nothing does
// ("neither XDG_DATA_HOME nor HOME names a folder").
const char* SystemUserFolderUnnamed();

// The per-user folder for these variables' values (null when unset): XDG_DATA_HOME's relievo/
// when it is an absolute path (a relative one is ignored, as the desktop's rules say), else
// HOME's .local/share/relievo; empty when neither gives one.
std::string UserFolderPath(const char* xdgDataHome, const char* home);

// Makes the per-user folder the working folder, so that the pictures are read from it and the
// log and F12's pictures written there: makes it when missing, and copies each picture it
// lacks from pictures (the installed ones; a picture already there, the user's own, is never
// replaced). A folder that cannot be had or entered gets one line on err, naming it and the
// reason, and the program stays in the folder it was started in (false); a picture that cannot
// be copied gets one line too, and the program goes on in the folder without it.
bool EnterUserFolder(const std::string& folder, const std::string& pictures, FILE* err);

// The installed pictures' folder: on Linux share/relievo beside the program's bin/ folder, on
// Windows the program's own folder (as its package unpacks).
std::string InstalledPicturesFolder();
