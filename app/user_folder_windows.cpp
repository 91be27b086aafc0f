// user_folder_windows.cpp -- the per-user folder on Windows: Relievo in the folder the shell
// names for the user's local application data (%LOCALAPPDATA%, C:\Users\NAME\AppData\Local),
// where a program keeps what belongs to one user on one machine. Asked of the shell rather
// than read from the variable, which a user or a parent process may have changed. Part of the
// Windows build (user_folder_xdg.cpp is the Linux one).
#include <filesystem>

#include "app/user_folder.h"
#include "platform/win32.h"

// After <windows.h>, which it needs:
#include <shlobj.h>  // SHGetFolderPathA, CSIDL_LOCAL_APPDATA

std::string SystemUserFolder() {
    char folder[MAX_PATH];
    if (SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) !=
            S_OK ||
        !std::filesystem::path(folder).is_absolute())
        return "";
    return (std::filesystem::path(folder) / "Relievo").string();
}

const char* SystemUserFolderUnnamed() {
    return "the system names no local application data folder for the user";
}
