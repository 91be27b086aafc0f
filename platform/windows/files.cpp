// files.cpp -- platform/files.h on Windows: CreateFileA and the file's handle, checked with
// GetFileType and GetFileInformationByHandle; CREATE_NEW for a file made new, MoveFileExA
// without MOVEFILE_REPLACE_EXISTING for a name that must not replace another. The system's
// errors are given as the C library's numbers.
//
//  [x] a regular file only, for reading and writing: a disk file that is not a folder, checked
//      on the handle the open gave (a pipe, a console, a device or a folder is refused)
//  [x] never blocks: nothing here waits on an open (a pipe with no server fails at once)
//  [x] create new: CREATE_NEW on the name itself, never through a link (a dangling one
//      included), in one step
//  [x] rename without replacing: MoveFileExA refuses a name that is taken, in one step
//  [x] handles are not inherited by programs started meanwhile
//  [x] others may read, write and remove the files meanwhile, as on POSIX
//  [x] standard error through its handle, which a program of the Windows subsystem may lack
//  [x] the working folder as GetCurrentDirectoryA names it
#include "platform/files.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include <io.h>

#include "platform/win32.h"

namespace files {

namespace {

// The system's errors the program can meet with its files, as the C library's numbers.
struct ErrorNumber {
    DWORD system;
    int number;
};
// clang-format off
const ErrorNumber ERROR_NUMBERS[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},      {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_NAME, ENOENT},        {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},       {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_ACCESS_DENIED, EACCES},       {ERROR_SHARING_VIOLATION, EACCES},
    {ERROR_LOCK_VIOLATION, EACCES},      {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_FILE_EXISTS, EEXIST},         {ERROR_ALREADY_EXISTS, EEXIST},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE}, {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},         {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_NOT_SAME_DEVICE, EXDEV},      {ERROR_INVALID_HANDLE, EBADF},
};
// clang-format on

// The C library's number for the system's last error; EIO for one the table lacks.
int LastErrorNumber() {
    const DWORD error = GetLastError();
    for (const ErrorNumber& entry : ERROR_NUMBERS)
        if (entry.system == error) return entry.number;
    return EIO;
}

HANDLE AsHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
intptr_t AsNumber(HANDLE handle) { return reinterpret_cast<intptr_t>(handle); }

// Readers, writers and removers of the same file are let be, as POSIX lets them.
constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A folder opens only with backup semantics; it is opened so, to be told from a file that
// cannot be read.
HANDLE Open(const char* name, DWORD access, DWORD disposition) {
    return CreateFileA(name, access, SHARE_ALL, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// All size bytes to the handle, in parts WriteFile takes (at most 4 GiB less a byte a call);
// false once a write fails or takes nothing.
bool WriteAllTo(HANDLE handle, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const DWORD part = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(handle, bytes, part, &written, nullptr) || written == 0) return false;
        bytes += written;
        size -= written;
    }
    return true;
}

// A disk file that is not a folder.
bool IsRegular(HANDLE handle) {
    if (GetFileType(handle) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION information;
    return GetFileInformationByHandle(handle, &information) &&
           !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

int64_t File::Size() const {
    LARGE_INTEGER size;
    if (!IsOpen() || !GetFileSizeEx(AsHandle(handle_), &size)) return -1;
    return static_cast<int64_t>(size.QuadPart);
}

bool File::WriteAll(const void* data, size_t size) {
    return IsOpen() && WriteAllTo(AsHandle(handle_), data, size);
}

std::FILE* File::IntoStream(const char* mode, int* error) {
    if (!IsOpen()) {
        *error = EBADF;
        return nullptr;
    }
    // The stream takes a second handle of the file, so that when no stream can be made the
    // object still has its own.
    HANDLE copy = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), AsHandle(handle_), GetCurrentProcess(), &copy, 0,
                         FALSE, DUPLICATE_SAME_ACCESS)) {
        *error = LastErrorNumber();
        return nullptr;
    }
    const int flags = (std::strchr(mode, 'r') && !std::strchr(mode, '+') ? _O_RDONLY : 0) |
                      (std::strchr(mode, 'a') ? _O_APPEND : 0) | _O_BINARY;
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(copy), flags);
    if (fd < 0) {
        *error = errno;
        CloseHandle(copy);
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, mode);
    if (!stream) {
        *error = errno;
        _close(fd);  // and the copy with it
        return nullptr;
    }
    Close();
    return stream;
}

void File::Close() {
    if (!IsOpen()) return;
    CloseHandle(AsHandle(handle_));
    handle_ = NO_FILE;
}

File OpenRegularForReading(const char* name, Refusal* refusal, int* error) {
    *error = 0;
    const HANDLE handle = Open(name, GENERIC_READ, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE) {
        *error = LastErrorNumber();
        *refusal = (*error == ENOENT || *error == ENOTDIR) ? Refusal::Missing : Refusal::Failed;
        return File();
    }
    if (!IsRegular(handle)) {
        CloseHandle(handle);
        *refusal = Refusal::NotRegular;
        return File();
    }
    *refusal = Refusal::None;
    return File(AsNumber(handle));
}

File OpenRegularForWriting(const char* name, Start start, int* error) {
    // Data appended only: every write goes to the end of the file as it is then.
    const DWORD access = start == Start::Empty ? GENERIC_WRITE : FILE_APPEND_DATA;
    const HANDLE handle = Open(name, access, OPEN_ALWAYS);
    *error = handle == INVALID_HANDLE_VALUE ? LastErrorNumber() : 0;
    if (handle == INVALID_HANDLE_VALUE) return File();
    if (!IsRegular(handle)) {
        CloseHandle(handle);
        return File();
    }
    // Emptied only once it is known to be a regular file.
    if (start == Start::Empty && !SetEndOfFile(handle)) {
        *error = LastErrorNumber();
        CloseHandle(handle);
        return File();
    }
    return File(AsNumber(handle));
}

File CreateNewForWriting(const char* name, int* error) {
    // On the name itself: a link there, dangling or not, is a name taken.
    const HANDLE handle =
        CreateFileA(name, GENERIC_WRITE, SHARE_ALL, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        *error = LastErrorNumber();
        return File();
    }
    return File(AsNumber(handle));
}

bool RenameWithoutReplacing(const char* from, const char* to, int* error) {
    // Without MOVEFILE_REPLACE_EXISTING a taken name is refused; without
    // MOVEFILE_COPY_ALLOWED nothing is copied.
    if (MoveFileExA(from, to, 0)) return true;
    *error = LastErrorNumber();
    return false;
}

bool RemoveFile(const char* name) { return DeleteFileA(name) != 0; }

bool NameTaken(const char* name) {
    // The attributes of the name itself: a link is not followed.
    return GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES;
}

bool WriteStandardError(const char* text, size_t size) {
    // A program of the Windows subsystem may have no standard error at all.
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && WriteAllTo(handle, text, size);
}

const char* FileNameOf(const char* path) {
    // Both slashes separate folders, and a drive's colon ends it ("C:a.bmp").
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '\\' || *c == '/' || *c == ':') name = c + 1;
    return name;
}

std::string PathFromFolder(const std::string& folder, const char* path) {
    // Either slash starts a path from a drive's root (or a share's), and a drive letter's
    // colon names the drive: neither is taken from the folder.
    const bool fromRoot = path[0] == '\\' || path[0] == '/';
    const bool drive = path[0] && path[1] == ':';
    if (folder.empty() || fromRoot || drive) return path;
    const char last = folder.back();
    return folder + (last == '\\' || last == '/' ? "" : "\\") + path;
}

std::string WorkingFolder() {
    char folder[MAX_PATH + 1];
    const DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
    return length > 0 && length < sizeof folder ? std::string(folder, length) : std::string();
}

unsigned long ProcessNumber() { return static_cast<unsigned long>(GetCurrentProcessId()); }

}  // namespace files
