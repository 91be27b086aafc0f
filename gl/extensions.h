// extensions.h -- the driver's extension string, and the two multitexture
// entry points the two-unit renderer calls.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/win32.h"

class LogFile;

// Fetched from the driver for each new context by LoadMultitextureEntryPoints;
// null when the driver lacks GL_ARB_multitexture. They live in a namespace so
// they do not collide with the prototypes of the same names in <GL/gl.h>:
// callers write `using arb::glActiveTextureARB;` in the function that calls them.
namespace arb {
extern PFNGLACTIVETEXTUREARBPROC glActiveTextureARB;
extern PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB;
}  // namespace arb

// 1 when the current context's extension string contains name as a substring.
// Logs "OpenGl <name> extension " and then "supported" or "not supported".
int IsExtensionSupported(const char* name);
// The same test on a given extension string, logged to log. A null string
// counts as absent and leaves the line open.
int IsExtensionInList(LogFile& log, const char* extensions, const char* name);

// Needs a current context.
void LoadMultitextureEntryPoints();

// The current context's entry point of that name as the pointer type T, or null. The address
// passes through a pointer to a function of no arguments, which converts to any other: the
// system's PROC returns an INT_PTR on Windows and nothing on Linux.
template <typename T>
T GlEntryPoint(const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
}
