// files_test.cpp -- platform/files.h's rules on the Windows side (platform/windows/files.cpp),
// run under Wine with the system's own kinds of file: reading and writing open a disk file
// only and never wait (a folder, the NUL device and a pipe with no one at its other end
// refused at once); a file created new replaces nothing, and neither does a rename; the
// system's errors come as the C library's numbers. In a scratch folder of its own.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/files.h"
#include "tests/unit/files_rules.h"

namespace {

namespace fs = std::filesystem;

using files_rules::Contents;
using files_rules::Make;

// A pipe's name of this process's own, its server end open with nobody connected: opening the
// name as a file would connect to it, and a reader that waited for data would wait for ever.
class WaitingPipe {
public:
    WaitingPipe()
        : name_("\\\\.\\pipe\\relievo-files-" + std::to_string(GetCurrentProcessId())),
          handle_(CreateNamedPipeA(name_.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 4, 64, 64, 0,
                                   nullptr)) {}
    ~WaitingPipe() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    bool Open() const { return handle_ != INVALID_HANDLE_VALUE; }
    const char* Name() const { return name_.c_str(); }

private:
    std::string name_;
    HANDLE handle_;
};

// Each test in a new empty folder, the current one while it runs.
class WindowsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        folder_ = fs::temp_directory_path() /
                  ("relievo-files-" + std::to_string(GetCurrentProcessId()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        ASSERT_TRUE(fs::create_directory(folder_));
        fs::current_path(folder_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path previous_, folder_;
};

TEST_F(WindowsFiles, ReadingOpensADiskFileOnlyAndNeverWaits_ErrorPath) {
    Make("picture.bmp", "0123456789");
    Make("plain", "");
    fs::create_directory("folder");
    WaitingPipe pipe;
    ASSERT_TRUE(pipe.Open());
    using files::Refusal;
    files_rules::ExpectReads({
        {"picture.bmp", Refusal::None, 0},
        {"PICTURE.BMP", Refusal::None, 0},  // the system's names know no case
        {"missing.bmp", Refusal::Missing, ENOENT},
        {"missing\\picture.bmp", Refusal::Missing, ENOENT},
        {"folder", Refusal::NotRegular, 0},
        {"NUL", Refusal::NotRegular, 0},
        {pipe.Name(), Refusal::NotRegular, 0},
    });
}

TEST_F(WindowsFiles, WritingEmptiesOrAppendsAndOnlyADiskFile_ErrorPath) {
    files_rules::ExpectWritesAppendOrEmpty();
    EXPECT_TRUE(fs::is_regular_file("created"));
    using files::Start;
    int error = -1;

    fs::create_directory("folder");
    WaitingPipe pipe;
    ASSERT_TRUE(pipe.Open());
    for (const char* name : {"folder", "NUL", pipe.Name(), "missing\\log"}) {
        for (Start start : {Start::Empty, Start::Append}) {
            error = -1;
            files::File file = files::OpenRegularForWriting(name, start, &error);
            EXPECT_FALSE(file.IsOpen()) << name;
            EXPECT_FALSE(file.WriteAll("x", 1)) << "a closed file takes nothing";
        }
    }
    EXPECT_TRUE(fs::is_directory("folder"));
}

TEST_F(WindowsFiles, CreatingNewReplacesNothing_ErrorPath) {
    files_rules::ExpectCreatedNew();
    int error = 0;

    Make("kept.txt", "kept");
    fs::create_directory("folder");
    for (const char* name : {"picture.png", "PICTURE.PNG", "kept.txt", "folder"}) {
        error = 0;
        EXPECT_FALSE(files::CreateNewForWriting(name, &error).IsOpen()) << name;
        EXPECT_EQ(error, EEXIST) << name;
    }
    EXPECT_EQ(Contents("picture.png"), "whole");
    EXPECT_EQ(Contents("kept.txt"), "kept");
    EXPECT_TRUE(fs::is_directory("folder"));
    error = 0;
    EXPECT_FALSE(files::CreateNewForWriting("missing\\picture.png", &error).IsOpen());
    EXPECT_EQ(error, ENOENT);
}

TEST_F(WindowsFiles, RenamingReplacesNothing_ErrorPath) {
    files_rules::ExpectRenamed();
    int error = 0;

    Make("next.part", "next");
    fs::create_directory("folder");
    for (const char* taken : {"picture.png", "Picture.png", "folder"}) {
        error = 0;
        EXPECT_FALSE(files::RenameWithoutReplacing("next.part", taken, &error)) << taken;
        EXPECT_EQ(error, EEXIST) << taken;
    }
    EXPECT_EQ(Contents("picture.png"), "whole");
    EXPECT_EQ(Contents("next.part"), "next");
    error = 0;
    EXPECT_FALSE(files::RenameWithoutReplacing("missing.part", "free.png", &error));
    EXPECT_EQ(error, ENOENT);
}

TEST_F(WindowsFiles, ATakenNameIsAnythingThereAndRemovingTakesFilesOnly) {
    Make("file", "target");
    fs::create_directory("folder");
    const struct {
        const char* name;
        bool taken, removed;
    } cases[] = {
        {"file", true, true},
        {"folder", true, false},
        {"missing", false, false},
        {"missing\\file", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files::NameTaken(c.name), c.taken) << c.name;
        EXPECT_EQ(files::RemoveFile(c.name), c.removed) << c.name;
        EXPECT_EQ(files::NameTaken(c.name), c.taken && !c.removed) << c.name;
    }
    EXPECT_TRUE(fs::is_directory("folder"));
}

TEST_F(WindowsFiles, TheWorkingFolderAndTheProcessNumberAreTheProcesss) {
    EXPECT_EQ(fs::path(files::WorkingFolder()), fs::current_path());
    EXPECT_EQ(files::ProcessNumber(), GetCurrentProcessId());
    EXPECT_EQ(files::ProcessNumber(), files::ProcessNumber());
}

// A path's file name on Windows: past the last folder, whichever slash ends it, or past the
// drive ("C:a.bmp" is a.bmp in the drive's current folder); a dropped file's name comes as
// Wine gives it, on drive Z:.
TEST(WindowsFileNames, FollowTheLastFolderOrTheDrive) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"Z:\\tmp\\drop dir\\my bump.bmp", "my bump.bmp"},
        {"C:a.bmp", "a.bmp"},
        {"pictures/bump.bmp", "bump.bmp"},
        {"pictures\\", ""},
        {"bump.bmp", "bump.bmp"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_STREQ(files::FileNameOf(c.path), c.name) << c.path;
}

TEST_F(WindowsFiles, ARelativeNameTakenFromItsFolderNamesTheFileFromAnother) {
    files_rules::ExpectRelativeNameFoundFromItsFolder();
}

// A path seen from a folder on Windows: a relative one under the folder with a backslash, one
// from a drive's root, a share or a drive's own folder as it is.
TEST(WindowsFileNames, ARelativePathIsTakenFromTheFolder) {
    const struct {
        const char* folder;
        const char* path;
        const char* seen;
    } cases[] = {
        {"C:\\Users\\me", "map.png", "C:\\Users\\me\\map.png"},
        {"C:\\Users\\me\\", "pictures/map.png", "C:\\Users\\me\\pictures/map.png"},
        {"C:\\Users\\me", "D:\\map.png", "D:\\map.png"},
        {"C:\\Users\\me", "C:map.png", "C:map.png"},
        {"C:\\Users\\me", "\\map.png", "\\map.png"},
        {"C:\\Users\\me", "/map.png", "/map.png"},
        {"C:\\Users\\me", "\\\\server\\share\\map.png", "\\\\server\\share\\map.png"},
        {"", "map.png", "map.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files::PathFromFolder(c.folder, c.path), c.seen) << c.folder << " " << c.path;
}

}  // namespace
