// picture.cpp -- the frame read back from the back buffer before the swap and written as a PNG.
#include "render/picture.h"

#include <cstdio>
#include <vector>

#include <GL/gl.h>

#include "image/png_file.h"
#include "platform/files.h"
#include "platform/panel.h"
#include "state/state.h"

namespace {

bool requested = false;
std::string message;

// Names already taken in the same second are skipped; past this many the save gives up.
constexpr int PICTURE_NAME_ATTEMPTS = 100;
// How long the window names the file saved (or why it was not), in milliseconds.
constexpr DWORD PICTURE_NOTE_MS = 4000;

}  // namespace

void RequestPicture() { requested = true; }

bool PicturePending() { return requested; }

const char* LastPictureMessage() { return message.c_str(); }

std::string PictureFileName(const SYSTEMTIME& time, int attempt) {
    char name[64];
    std::snprintf(name, sizeof name, "relievo-%04u%02u%02u-%02u%02u%02u", time.wYear, time.wMonth,
                  time.wDay, time.wHour, time.wMinute, time.wSecond);
    std::string file = name;
    if (attempt > 1) file += "-" + std::to_string(attempt);
    return file + ".png";
}

void SavePictureIfRequested() {
    if (!requested) return;
    requested = false;

    // The client area is the viewport the window procedure keeps.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2], height = viewport[3];
    std::vector<unsigned char> rgb(static_cast<size_t>(width > 0 ? width : 0) *
                                   static_cast<size_t>(height > 0 ? height : 0) * 3);
    if (!rgb.empty()) {
        GLint drawBuffer = GL_BACK;
        glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
        glPushAttrib(GL_PIXEL_MODE_BIT);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glReadBuffer(static_cast<GLenum>(drawBuffer));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        glReadPixels(viewport[0], viewport[1], width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        glPopClientAttrib();
        glPopAttrib();
    }

    SYSTEMTIME now;
    GetLocalTime(&now);
    std::string name = PictureFileName(now, 1), error = "every name of this second is taken";
    bool saved = false;
    for (int attempt = 1; attempt <= PICTURE_NAME_ATTEMPTS; ++attempt) {
        const std::string candidate = PictureFileName(now, attempt);
        // A name that is there, a dangling link included, is skipped.
        if (files::NameTaken(candidate.c_str())) continue;
        name = candidate;
        saved = WritePngFile(name.c_str(), width, height, rgb.data(), &error);
        break;
    }
    char text[512], note[600];
    if (saved) {
        std::snprintf(text, sizeof text, "%s, %d x %d", name.c_str(), width, height);
        std::snprintf(note, sizeof note, "Saved %s (%d x %d) in the working folder", name.c_str(),
                      width, height);
        appLog.LogPrintf("Picture saved: %s (%dx%d)\n", name.c_str(), width, height);
    } else {
        std::snprintf(text, sizeof text, "cannot write %s: %s", name.c_str(), error.c_str());
        std::snprintf(note, sizeof note, "Picture not saved: cannot write %s: %s", name.c_str(),
                      error.c_str());
        appLog.LogError("Picture not saved: %s (%s)\n", name.c_str(), error.c_str());
    }
    message = text;
    // Drawn by the overlay from this frame's swap on, after the pixels above were read.
    SetWindowNote(hMainWnd, NOTE_PICTURE_SAVED, note, PICTURE_NOTE_MS, 0);
}
