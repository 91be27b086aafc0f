// files.cpp -- platform/files.h on POSIX: descriptors opened with O_NONBLOCK and checked with
// fstat, O_EXCL for a file made new, renameat2's RENAME_NOREPLACE (or a hard link) for a name
// that must not replace another.
//
//  [x] a regular file only, for reading and writing: fstat of what the open gave
//  [x] never blocks: O_NONBLOCK (a FIFO opens at once, or fails, and is then refused)
//  [x] create new: O_CREAT | O_EXCL, which refuses a link, dangling or not
//  [x] rename without replacing: RENAME_NOREPLACE; link() and unlink() where the file system
//      takes no such rename
//  [x] descriptors are not inherited by programs started meanwhile (O_CLOEXEC)
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace files {

namespace {

// The descriptor when it is a regular file's; else it is closed and -1.
int KeepIfRegular(int fd) {
    struct stat status;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) return fd;
    close(fd);
    return -1;
}

// All size bytes to the descriptor: a write cut short (by a signal, or taking part of them)
// goes on with the rest; false once a write fails or takes nothing.
bool WriteAllTo(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace

int64_t File::Size() const {
    struct stat status;
    if (!IsOpen() || fstat(static_cast<int>(handle_), &status) != 0) return -1;
    return static_cast<int64_t>(status.st_size);
}

bool File::WriteAll(const void* data, size_t size) {
    return IsOpen() && WriteAllTo(static_cast<int>(handle_), data, size);
}

std::FILE* File::IntoStream(const char* mode, int* error) {
    std::FILE* stream = IsOpen() ? fdopen(static_cast<int>(handle_), mode) : nullptr;
    if (!stream) {
        *error = IsOpen() ? errno : EBADF;
        return nullptr;
    }
    handle_ = NO_FILE;
    return stream;
}

void File::Close() {
    if (!IsOpen()) return;
    close(static_cast<int>(handle_));
    handle_ = NO_FILE;
}

File OpenRegularForReading(const char* name, Refusal* refusal, int* error) {
    *error = 0;
    const int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        *refusal = (errno == ENOENT || errno == ENOTDIR) ? Refusal::Missing : Refusal::Failed;
        return File();
    }
    if (KeepIfRegular(fd) < 0) {
        *refusal = Refusal::NotRegular;
        return File();
    }
    *refusal = Refusal::None;
    return File(fd);
}

File OpenRegularForWriting(const char* name, Start start, int* error) {
    const int flags = start == Start::Empty ? O_TRUNC : O_APPEND;
    const int fd = open(name, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | flags, 0666);
    *error = fd < 0 ? errno : 0;
    if (fd < 0) return File();
    return File(KeepIfRegular(fd));
}

File CreateNewForWriting(const char* name, int* error) {
    const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = errno;
        return File();
    }
    return File(fd);
}

bool RenameWithoutReplacing(const char* from, const char* to, int* error) {
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
    if (errno == EINVAL || errno == ENOSYS) {
        // No such rename here: a second name, which link() never gives in place of another,
        // and the first one removed.
        if (link(from, to) == 0) {
            unlink(from);
            return true;
        }
    }
    *error = errno;
    return false;
}

bool RemoveFile(const char* name) { return unlink(name) == 0; }

bool NameTaken(const char* name) {
    struct stat status;
    return lstat(name, &status) == 0;
}

bool WriteStandardError(const char* text, size_t size) {
    return WriteAllTo(STDERR_FILENO, text, size);
}

const char* FileNameOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

std::string PathFromFolder(const std::string& folder, const char* path) {
    if (folder.empty() || path[0] == '/') return path;
    return folder + (folder.back() == '/' ? "" : "/") + path;
}

std::string WorkingFolder() {
    char folder[4096];
    return getcwd(folder, sizeof folder) ? folder : "";
}

unsigned long ProcessNumber() { return static_cast<unsigned long>(getpid()); }

}  // namespace files
