// files.h -- the files the program opens, writes, names and removes itself: the log, the
// pictures it reads, F12's pictures. A contract of our own beside win32.h, with a side for each
// system in a file of its own (platform/posix/files.cpp here). Each function's comment gives
// its rules; every side keeps them, so that "a regular file only", "never blocks" and "never
// replaces" mean the same on each. The header names no type of any system's.
//
// Errors are the C library's error numbers (ENOENT, EACCES, EEXIST, ...) on every side, so that
// strerror gives the words the program reports ("Permission denied", "File exists"); a side
// whose system has errors of its own translates them.
//
// It needs nothing of the rest of the layer: log/, image/ and render/ link its library
// (relievo_platform_system) without SDL, and so do the tools and the fuzz target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace files {

// An open file of the system's: closed when the object goes, or handed over to a stdio stream
// (IntoStream). Move-only; an object that holds no file (made empty, moved from, or what a
// refused open gives) is closed.
class File {
public:
    File() = default;
    // A side's own: takes the system's handle of an open file (a descriptor here) over.
    explicit File(intptr_t handle) : handle_(handle) {}
    ~File() { Close(); }
    File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = NO_FILE; }
    File& operator=(File&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = other.handle_;
            other.handle_ = NO_FILE;
        }
        return *this;
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool IsOpen() const { return handle_ != NO_FILE; }
    // The file's size in bytes; -1 when the system cannot say or the object is closed.
    int64_t Size() const;
    // All size bytes written: a write cut short (by a signal, or taking part of the bytes)
    // goes on with the rest. false once a write fails or takes nothing, the rest dropped.
    bool WriteAll(const void* data, size_t size);
    // The file as a stdio stream opened with mode ("rb", "wb"), which owns it from then on
    // (fclose closes it); the object is closed. Null with *error when no stream can be made:
    // the file is then still the object's.
    std::FILE* IntoStream(const char* mode, int* error);
    // Closes the file now; nothing when closed. A failure to close is not reported: whoever
    // needs to know writes through a stream and checks its fclose.
    void Close();

private:
    static constexpr intptr_t NO_FILE = -1;
    intptr_t handle_ = NO_FILE;
};

// Why OpenRegularForReading refused a name.
enum class Refusal {
    None,        // opened
    Missing,     // no file of that name, or a folder on its way missing or not a folder
    NotRegular,  // a folder, a FIFO, a device, a socket: anything but a regular file
    Failed,      // any other reason (no permission, too many open files, ...): see *error
};

// name opened for reading when it is a regular file, the one kind whose size says what reading
// it gives. Never blocks: opening waits for nothing, so a FIFO with no writer (which a plain
// open would wait on for ever) is refused at once, as a device or a folder is. A link is
// followed: what it names is what is checked. A closed File when refused, with *refusal saying
// why (None when opened) and *error the system's reason where the open failed (Missing,
// Failed; 0 otherwise).
File OpenRegularForReading(const char* name, Refusal* refusal, int* error);

// How OpenRegularForWriting starts on what the file holds.
enum class Start {
    Empty,   // emptied
    Append,  // kept: every write goes to the end as it is then, after what others added
};

// name opened for writing when it is a regular file, or created as one when nothing has the
// name (read and write for everyone that the user's file mask leaves). Never blocks and a
// regular file only, as for reading: a FIFO, a device or a folder is refused and left as it
// was. A closed File when refused, with *error the system's reason where the open itself
// failed (EACCES, EISDIR, ENXIO for a FIFO with no reader, ...) and 0 where what has the name
// opened but is no regular file; *error is 0 when opened.
File OpenRegularForWriting(const char* name, Start start, int* error);

// name created new for writing: never what has the name already, whatever it is, a link (a
// dangling one too, which is not followed) included; refused then with EEXIST, and nothing is
// written through it. The check and the creation are one step, so a file another process makes
// meanwhile is not taken over either. Permissions as for OpenRegularForWriting. A closed File
// with *error when refused.
File CreateNewForWriting(const char* name, int* error);

// The finished file under the name from takes the name to (both in one folder: nothing is
// copied), never in place of what has that name already, even something made a moment ago (the
// check and the naming are one step): refused then with EEXIST, and both names keep what they
// name. true once to names the file and from is gone (where a system names it by a second link
// and a removal, a removal that fails leaves from naming it too); false with *error otherwise.
bool RenameWithoutReplacing(const char* from, const char* to, int* error);

// Removes the name: a file, or a link (never what it points to); never a folder. false when
// nothing was removed.
bool RemoveFile(const char* name);

// Whether anything has the name: a file, a folder, a FIFO, a device, a link (a dangling one
// included: it is not followed), so that a file could not be created new under it. false also
// when the system cannot tell (a folder on the way that cannot be searched); creating the file
// then gives the reason.
bool NameTaken(const char* name);

// All size bytes of text to the process's standard error, unbuffered, in one write where the
// system takes them whole (so that lines of several writers do not mix); a write cut short goes
// on with the rest. false once a write fails or takes nothing.
bool WriteStandardError(const char* text, size_t size);

// The process's working folder, as the system names it; empty when it cannot say (a folder
// removed under the process, a name too long).
std::string WorkingFolder();

// path as seen from folder: path itself when it is absolute (or folder is empty), else folder
// and path joined by the system's separator. Nothing is looked up.
std::string PathFromFolder(const std::string& folder, const char* path);

// Where the path's last part begins, past every folder the system would see in it: the file's
// own name ("/tmp/a.bmp": "a.bmp"), empty for a path that ends in a separator.
const char* FileNameOf(const char* path);

// A number of this process's own, the same throughout its run and unlike any other running
// process's: for names of its own beside a user's file.
unsigned long ProcessNumber();

}  // namespace files
