// user_folder.cpp -- the per-user folder of a start from the desktop's menu: found by the
// desktop's rules for per-user data, made and filled with the installed pictures once, entered.
#include "app/user_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/win32.h"

#ifndef RELIEVO_PICTURES_FROM_BIN
#error "RELIEVO_PICTURES_FROM_BIN (the pictures' folder from bin/) is set by app/CMakeLists.txt"
#endif

namespace fs = std::filesystem;

namespace {

// The pictures the program reads at start, which a new folder needs to show the demo.
const char* const PICTURES[] = {"basetex.bmp", "bump.bmp"};

}  // namespace

std::string UserFolderPath(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && xdgDataHome[0] == '/') return (fs::path(xdgDataHome) / "relievo").string();
    if (home && home[0] == '/') return (fs::path(home) / ".local/share/relievo").string();
    return "";
}

std::string InstalledPicturesFolder() {
    char program[4096];
    const DWORD length = GetModuleFileNameA(0, program, sizeof program);
    if (length == 0 || length >= sizeof program) return "";
    return (fs::path(program).parent_path() / RELIEVO_PICTURES_FROM_BIN)
        .lexically_normal()
        .string();
}

bool EnterUserFolder(const std::string& folder, const std::string& pictures, FILE* err) {
    std::error_code error;
    if (folder.empty()) {
        std::fprintf(err, "relievo: no per-user folder: %s; staying in the working folder\n",
                     SystemUserFolderUnnamed());
        return false;
    }
    fs::create_directories(folder, error);
    if (!error) fs::current_path(folder, error);
    if (error) {
        const std::string reason = error.message();
        std::fprintf(err, "relievo: cannot use the per-user folder %s: %s; staying in %s\n",
                     folder.c_str(), reason.c_str(), fs::current_path(error).string().c_str());
        return false;
    }
    for (const char* picture : PICTURES) {
        if (fs::symlink_status(picture, error).type() != fs::file_type::not_found) continue;
        const fs::path from = fs::path(pictures) / picture;
        if (!fs::copy_file(from, picture, error))
            std::fprintf(err, "relievo: cannot copy %s into %s: %s\n", from.string().c_str(),
                         folder.c_str(), error.message().c_str());
    }
    return true;
}
