// extensions.cpp -- the extension test on the driver's extension string, and the two
// multitexture entry points fetched for the current context.
#include "gl/extensions.h"

#include <cstring>

#include "state/state.h"

namespace arb {
PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB = nullptr;
}  // namespace arb

int IsExtensionInList(LogFile& log, const char* extensions, const char* name) {
    log.LogPrintf("OpenGl %s extension ", name);
    if (!extensions) return 0;  // the line stays open; the next text continues it
    // A plain substring search: a name that begins a longer one counts as present.
    if (std::strstr(extensions, name)) {
        log.LogPrintf("supported\n");
        return 1;
    }
    log.LogPrintf("not supported\n");
    return 0;
}

int IsExtensionSupported(const char* name) {
    return IsExtensionInList(appLog, reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)),
                             name);
}

void LoadMultitextureEntryPoints() {
    // Fetched again for every new context; stored as they come, null included.
    arb::glActiveTextureARB = GlEntryPoint<PFNGLACTIVETEXTUREARBPROC>("glActiveTextureARB");
    arb::glMultiTexCoord2fARB = GlEntryPoint<PFNGLMULTITEXCOORD2FARBPROC>("glMultiTexCoord2fARB");
}
