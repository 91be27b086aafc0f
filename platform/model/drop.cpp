// drop.cpp -- files dropped on a window: DragAcceptFiles, WM_DROPFILES and its HDROP, and
// what a drop's entries name here. The backend's drop events are sdl/drop.cpp's.
//
//  [x] DragAcceptFiles: a window is a drop target only while it accepts files (the backend
//      follows: dropTargetsChanged); at start no window is one
//  [x] one WM_DROPFILES a drop, posted when the drop is complete, with every entry in it;
//      a drop on a window that does not accept files is dropped
//  [x] entries: a file URI of this machine names its path (percent escapes decoded), a path
//      must be absolute; any other entry comes as offered, with its reason
//  [x] DragQueryFileA: the count, or a path (an entry that names no file: as offered) and its
//      length; DragQueryEntryProblem: why an entry names no file; DragFinish frees them
//  [ ] DragQueryPoint: no drop position; text dropped (not files) is ignored
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/platform_local.h"

namespace platform {

namespace {

using Entries = std::vector<DropEntry>;

// DragQueryFileA's index that asks for the number of files.
constexpr UINT DRAG_QUERY_COUNT = 0xFFFFFFFFu;

struct Drops {
    std::map<HDROP, Entries> byHandle;  // posted, until DragFinish
};
Drops drops;

const char* const DROP_EMPTY = "empty";
const char* const DROP_RELATIVE = "not an absolute path";
const char* const DROP_NOT_FILE_URI = "not a file URI";
const char* const DROP_OTHER_MACHINE = "a file of another machine";
const char* const DROP_ZERO_BYTE = "a path with a zero byte";

DropEntry Refused(const std::string& text, const char* problem) {
    DropEntry entry;
    entry.offered = text;
    entry.problem = problem;
    return entry;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX escapes decoded; a '%' without two hex digits after it stays as it is.
std::string Unescape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The URI's scheme in lower case ("file"), or empty when it has none: letters, digits, '+',
// '-' and '.' after a first letter, up to a ':'.
std::string SchemeOf(const std::string& uri) {
    if (uri.empty() || !std::isalpha(static_cast<unsigned char>(uri[0]))) return "";
    for (size_t i = 0; i < uri.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(uri[i]);
        if (c == ':') {
            std::string scheme = uri.substr(0, i);
            for (char& s : scheme)
                s = static_cast<char>(std::tolower(static_cast<unsigned char>(s)));
            return scheme;
        }
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return "";
    }
    return "";
}

bool ThisMachine(const std::string& host) {
    if (host.empty() || host == "localhost") return true;
    char name[256] = "";
    return gethostname(name, sizeof name - 1) == 0 && host == name;
}

}  // namespace

DropEntry EntryFromUri(const std::string& uri) {
    if (uri.empty()) return Refused(uri, DROP_EMPTY);
    const std::string scheme = SchemeOf(uri);
    if (scheme.empty()) return Refused(uri, uri[0] == '/' ? DROP_NOT_FILE_URI : DROP_RELATIVE);
    if (scheme != "file") return Refused(uri, DROP_NOT_FILE_URI);
    std::string rest = uri.substr(scheme.size() + 1);
    if (rest.compare(0, 2, "//") == 0) {  // an authority: the machine
        const size_t slash = rest.find('/', 2);
        const std::string host = rest.substr(2, slash == std::string::npos ? slash : slash - 2);
        if (!ThisMachine(host)) return Refused(uri, DROP_OTHER_MACHINE);
        rest = slash == std::string::npos ? "" : rest.substr(slash);
    }
    if (rest.empty() || rest[0] != '/') return Refused(uri, DROP_RELATIVE);
    DropEntry entry;
    entry.offered = uri;
    entry.path = Unescape(rest);
    if (entry.path.find('\0') != std::string::npos) return Refused(uri, DROP_ZERO_BYTE);
    return entry;
}

DropEntry EntryFromPath(const std::string& path) {
    if (path.empty()) return Refused(path, DROP_EMPTY);
    if (path[0] != '/') return Refused(path, DROP_RELATIVE);
    DropEntry entry;
    entry.offered = path;
    entry.path = path;
    return entry;
}

std::vector<std::string> UriListEntries(const std::string& list) {
    std::vector<std::string> entries;
    size_t start = 0;
    for (;;) {
        size_t end = list.find('\n', start);
        const bool ended = end != std::string::npos;
        if (!ended) end = list.size();
        const size_t stop = end > start && list[end - 1] == '\r' ? end - 1 : end;
        if (stop == start || list[start] != '#')
            entries.push_back(list.substr(start, stop - start));
        start = end + 1;
        if (!ended || start >= list.size()) return entries;
    }
}

void PostDrop(const Window* window, Entries entries) {
    if (!window || !window->acceptsFiles || entries.empty()) return;
    const HDROP drop = NewHandle();
    drops.byHandle[drop] = std::move(entries);
    PostInputMessage(window->handle, WM_DROPFILES, (WPARAM)drop, 0);
}

void ResetDropRecords() { drops = Drops(); }

}  // namespace platform

using namespace platform;

void DragAcceptFiles(HWND handle, BOOL accept) {
    Window* window = FindWindow(handle);
    if (!window) return;
    window->acceptsFiles = accept != FALSE;
    CurrentBackend().dropTargetsChanged();
}

namespace {

const DropEntry* EntryOf(HDROP drop, UINT index) {
    auto it = drops.byHandle.find(drop);
    if (it == drops.byHandle.end() || index >= it->second.size()) return nullptr;
    return &it->second[index];
}

}  // namespace

UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size) {
    if (index == DRAG_QUERY_COUNT) {
        auto it = drops.byHandle.find(drop);
        return it == drops.byHandle.end() ? 0 : (UINT)it->second.size();
    }
    const DropEntry* entry = EntryOf(drop, index);
    if (!entry) return 0;
    const std::string& path = entry->problem ? entry->offered : entry->path;
    if (buffer && size > 0) {
        const size_t n = path.size() < size - 1 ? path.size() : size - 1;
        std::memcpy(buffer, path.data(), n);
        buffer[n] = '\0';
    }
    return (UINT)path.size();
}

const char* DragQueryEntryProblem(HDROP drop, UINT index) {
    const DropEntry* entry = EntryOf(drop, index);
    return entry ? entry->problem : nullptr;
}

void DragFinish(HDROP drop) { drops.byHandle.erase(drop); }
