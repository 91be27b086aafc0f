// notes.cpp -- the program's notes over its window: the start-up pictures it could not use,
// the log it cannot write, the way out of full screen, the controls table (F1).
#include "app/notes.h"

#include "app/command_line.h"
#include "app/workbench.h"
#include "image/emboss_textures.h"
#include "log/log_file.h"
#include "platform/files.h"
#include "platform/panel.h"
#include "state/state.h"

namespace {

// What each start-up picture is to the user, by EmbossPicture.
const char* const PICTURE_ROLES[] = {"the height map", "the colour texture"};

// How long the log's note shows: long enough to be read at the start.
constexpr DWORD LOG_NOTE_MS = 10000;
// The most of a dropped file's name a note shows.
constexpr size_t DROP_NOTE_NAME_MAX = 240;

std::string WorkingFolder() {
    const std::string folder = files::WorkingFolder();
    return folder.empty() ? "(the working folder is not known)" : folder;
}

}  // namespace

void ShowPictureNote(HWND window) {
    std::string text;
    int missing = 0;
    bool named = false;     // one of them a file that --height or --base named
    bool relative = false;  // one of them looked for in the working folder
    for (int which : {PICTURE_BASE_TEXTURE, PICTURE_HEIGHT_MAP}) {
        const StartupPicture& picture = StartupPictureOf(which);
        if (picture.problem.empty() || WorkbenchReplaces(which)) continue;
        text += "Cannot use " + picture.file + " (" + PICTURE_ROLES[which] +
                "): " + picture.problem + ".\n";
        ++missing;
        named = named ||
                picture.file != (which == PICTURE_BASE_TEXTURE ? APP_STATE_START.baseTextureFile
                                                               : APP_STATE_START.heightMapFile);
        relative =
            relative || files::PathFromFolder("folder", picture.file.c_str()) != picture.file;
    }
    if (missing) {
        if (relative) text += "Looked for in the working folder, " + WorkingFolder() + ".\n";
        text +=
            missing > 1 ? "The plane is drawn without them: " : "The plane is drawn without it: ";
        text += named ? "name a BMP, PNG or JPEG picture with --height or --base, or start "
                        "Relievo without them in a folder that holds basetex.bmp and bump.bmp."
                      : "start Relievo in a folder that holds basetex.bmp and bump.bmp.";
    }
    SetWindowNote(window, NOTE_PICTURES, text.c_str(), 0, 0);
}

void ShowStartupNotes(HWND window) {
    ShowPictureNote(window);
    static bool logNoted = false;  // the first window says it; the others need not
    if (!logNoted && *appLog.Problem()) {
        const std::string log = "The log Bump.wri cannot be written in " + WorkingFolder() + ": " +
                                appLog.Problem() + ". Relievo runs without it.";
        SetWindowNote(window, NOTE_LOG, log.c_str(), LOG_NOTE_MS, 0);
    }
    logNoted = true;
}

void ShowDropRefusal(HWND window, const std::string& name, const std::string& reason) {
    if (name.empty()) {
        SetWindowNote(window, NOTE_DROP_REFUSED, nullptr, 0, 0);
        return;
    }
    // A path of any length shortened in its middle, so the note keeps to a few lines.
    const std::string text = "Cannot use " + ShortenInMiddle(name, DROP_NOTE_NAME_MAX) + ": " +
                             reason + ".\nThe pictures stay as they were.";
    SetWindowNote(window, NOTE_DROP_REFUSED, text.c_str(), LOG_NOTE_MS, 0);
}

void ShowFullscreenNote(HWND window) {
    SetWindowNote(window, NOTE_FULLSCREEN, "Escape: back to the window", NOTE_SHORT_MS, 0);
}

void ToggleHelp(HWND window) {
    if (HideHelp(window)) return;
    SetWindowNote(window, NOTE_HELP, ControlsNote().c_str(), 0, WNF_CENTRED);
}

bool HideHelp(HWND window) {
    if (!GetWindowNote(window, NOTE_HELP)) return false;
    SetWindowNote(window, NOTE_HELP, nullptr, 0, 0);
    return true;
}

std::string StartupPicturesText() {
    const StartupPicture& base = StartupPictureOf(PICTURE_BASE_TEXTURE);
    const StartupPicture& height = StartupPictureOf(PICTURE_HEIGHT_MAP);
    std::string loaded, refused;
    // The files' names without their folders (a file an option named may have a long path).
    for (const StartupPicture* picture : {&base, &height}) {
        const std::string name = files::FileNameOf(picture->file.c_str());
        if (picture->problem.empty()) {
            loaded += (loaded.empty() ? "" : " and ") + name;
        } else {
            refused += (refused.empty() ? "" : "; ") + name + ": " + picture->problem;
        }
    }
    if (refused.empty()) return "Pictures: " + loaded;
    return "Pictures: " + (loaded.empty() ? std::string("none") : loaded) + " (" + refused + ")";
}
