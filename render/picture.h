// picture.h -- a picture of the window (F12): the next frame's client area, as the renderers
// left it before the swap, saved as relievo-YYYYMMDD-HHMMSS.png in the working directory.
#pragma once

#include <string>

#include "platform/win32.h"

// The next frame is saved; one request a frame, however many keys came.
void RequestPicture();
// A picture is asked for and not yet saved.
bool PicturePending();
// Called by RenderFrame just before its swap, with the frame in the back buffer: saves it
// when a picture was asked for, logs the file's name (or why it could not be written) and
// keeps that for LastPictureMessage.
void SavePictureIfRequested();
// "relievo-20240131-235959.png, 600 x 481" after a save, "cannot write ...: Permission denied"
// after a failure; empty before the first.
const char* LastPictureMessage();

// The picture's name for a local time; from the second attempt on (a name taken in the same
// second) "-2", "-3", ... before the extension.
std::string PictureFileName(const SYSTEMTIME& time, int attempt);
