// system_files_test.cpp -- platform/files.h's rules, which every side of the seam keeps: reading
// and writing open a regular file only and never wait (a FIFO, a folder, a device refused); a
// file created new replaces nothing, and neither does a rename; what a taken name is and what
// a removal removes. In a scratch folder of its own; the program links nothing else of the tree
// (relievo_platform_system alone, without SDL).
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/unit/files_rules.h"

namespace {

namespace fs = std::filesystem;

using files_rules::Contents;
using files_rules::Make;

// Each test in a new empty folder, the current one while it runs.
class SystemFiles : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        char pattern[] = "/tmp/relievo-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        fs::current_path(folder_);
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }

    fs::path previous_, folder_;
};

TEST_F(SystemFiles, ReadingOpensARegularFileOnlyAndNeverWaits_ErrorPath) {
    Make("picture.bmp", "0123456789");
    Make("plain", "");
    fs::create_directory("folder");
    ASSERT_EQ(mkfifo("fifo", 0644), 0);  // no writer: a blocking open would wait for ever
    fs::create_symlink("picture.bmp", "link");
    fs::create_symlink("gone.bmp", "dangling");
    const std::string tooLong(300, 'n');
    using files::Refusal;
    files_rules::ExpectReads({
        {"picture.bmp", Refusal::None, 0},
        {"link", Refusal::None, 0},  // followed
        {"missing.bmp", Refusal::Missing, ENOENT},
        {"missing/picture.bmp", Refusal::Missing, ENOENT},
        {"plain/picture.bmp", Refusal::Missing, ENOTDIR},
        {"dangling", Refusal::Missing, ENOENT},
        {"folder", Refusal::NotRegular, 0},
        {"fifo", Refusal::NotRegular, 0},
        {"/dev/null", Refusal::NotRegular, 0},
        {tooLong.c_str(), Refusal::Failed, ENAMETOOLONG},
    });
}

TEST_F(SystemFiles, WritingEmptiesOrAppendsAndOnlyARegularFile_ErrorPath) {
    files_rules::ExpectWritesAppendOrEmpty();
    EXPECT_TRUE(fs::is_regular_file("created"));
    using files::Start;
    int error = -1;

    // Not a regular file: refused whether or not a reader waits on the FIFO, which then gets
    // nothing, and left as it was. The reason is the open's where it failed, 0 where what has
    // the name opened but is no regular file.
    fs::create_directory("folder");
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    const struct {
        const char* name;
        int error;
    } refused[] = {
        {"fifo", ENXIO},  // no reader: the open that does not wait fails
        {"folder", EISDIR},
        {"/dev/null", 0},
        {"missing/log", ENOENT},
    };
    for (const auto& c : refused) {
        for (Start start : {Start::Empty, Start::Append}) {
            error = -1;
            EXPECT_FALSE(files::OpenRegularForWriting(c.name, start, &error).IsOpen()) << c.name;
            EXPECT_EQ(error, c.error) << c.name;
        }
    }
    const int reader = open("fifo", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    error = -1;
    files::File withReader = files::OpenRegularForWriting("fifo", Start::Append, &error);
    EXPECT_FALSE(withReader.IsOpen());
    EXPECT_EQ(error, 0) << "opened, then refused as no regular file";
    EXPECT_FALSE(withReader.WriteAll("x", 1)) << "a closed file takes nothing";
    char byte;
    EXPECT_EQ(read(reader, &byte, 1), 0) << "no writer left, nothing written";
    close(reader);
    EXPECT_EQ(fs::status("fifo").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_directory("folder"));
}

// Standard error takes a line whole, in one write, and the working folder is the one the
// process is in.
TEST_F(SystemFiles, StandardErrorTakesALineWholeAndTheWorkingFolderIsTheProcesss) {
    const int saved = dup(STDERR_FILENO);
    ASSERT_GE(saved, 0);
    const int captured = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(captured, 0);
    ASSERT_EQ(dup2(captured, STDERR_FILENO), STDERR_FILENO);
    const std::string line = "relievo: " + std::string(70000, 'e') + "\n";  // past a pipe's room
    const bool written = files::WriteStandardError(line.data(), line.size());
    dup2(saved, STDERR_FILENO);
    close(saved);
    close(captured);
    EXPECT_TRUE(written);
    EXPECT_EQ(Contents("stderr.txt"), line);

    EXPECT_EQ(files::WorkingFolder(), fs::current_path().string());
    fs::create_directory("gone");
    fs::current_path("gone");
    fs::remove("../gone");
    EXPECT_EQ(files::WorkingFolder(), "") << "a folder removed under the process has no name";
    fs::current_path(folder_);
}

TEST_F(SystemFiles, CreatingNewReplacesNothing_ErrorPath) {
    files_rules::ExpectCreatedNew();
    int error = 0;

    // Whatever has the name stays as it was, a link's target included.
    Make("kept.txt", "kept");
    fs::create_symlink("kept.txt", "link");
    fs::create_symlink("elsewhere.png", "dangling");
    fs::create_directory("folder");
    for (const char* name : {"picture.png", "kept.txt", "link", "dangling", "folder"}) {
        error = 0;
        EXPECT_FALSE(files::CreateNewForWriting(name, &error).IsOpen()) << name;
        EXPECT_EQ(error, EEXIST) << name;
    }
    EXPECT_EQ(Contents("picture.png"), "whole");
    EXPECT_EQ(Contents("kept.txt"), "kept");
    EXPECT_FALSE(fs::exists("elsewhere.png")) << "nothing made through a dangling link";
    error = 0;
    EXPECT_FALSE(files::CreateNewForWriting("missing/picture.png", &error).IsOpen());
    EXPECT_EQ(error, ENOENT);
}

TEST_F(SystemFiles, RenamingReplacesNothing_ErrorPath) {
    files_rules::ExpectRenamed();
    int error = 0;

    Make("next.part", "next");
    fs::create_symlink("elsewhere.png", "dangling");
    for (const char* taken : {"picture.png", "dangling"}) {
        error = 0;
        EXPECT_FALSE(files::RenameWithoutReplacing("next.part", taken, &error)) << taken;
        EXPECT_EQ(error, EEXIST) << taken;
    }
    EXPECT_EQ(Contents("picture.png"), "whole");
    EXPECT_EQ(Contents("next.part"), "next");
    EXPECT_TRUE(fs::is_symlink("dangling"));
    EXPECT_FALSE(fs::exists("elsewhere.png"));
    error = 0;
    EXPECT_FALSE(files::RenameWithoutReplacing("missing.part", "free.png", &error));
    EXPECT_EQ(error, ENOENT);
}

TEST_F(SystemFiles, ATakenNameIsAnythingThereAndRemovingTakesFilesAndLinksOnly) {
    Make("file", "target");
    fs::create_symlink("file", "link");
    fs::create_symlink("gone", "dangling");
    fs::create_directory("folder");
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    const struct {
        const char* name;
        bool taken, removed;
    } cases[] = {
        {"link", true, true},  // the link goes, the file it names stays
        {"dangling", true, true}, {"fifo", true, true},      {"file", true, true},
        {"folder", true, false},  {"missing", false, false}, {"missing/file", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files::NameTaken(c.name), c.taken) << c.name;
        EXPECT_EQ(files::RemoveFile(c.name), c.removed) << c.name;
        EXPECT_EQ(files::NameTaken(c.name), c.taken && !c.removed) << c.name;
        if (std::string(c.name) == "link") {
            EXPECT_EQ(Contents("file"), "target");
        }
    }
    EXPECT_TRUE(fs::is_directory("folder"));
}

// A path's file name: past its last folder; a path without one is its own name, and one that
// ends in a separator names none. A backslash is a character of a name here.
TEST(FileNames, AreWhatFollowsTheLastFolder) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/tmp/drop dir/my bump.bmp", "my bump.bmp"},
        {"bump.bmp", "bump.bmp"},
        {"pictures/", ""},
        {"/", ""},
        {"", ""},
        {"a\\b.bmp", "a\\b.bmp"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(files::FileNameOf(c.path), c.name) << c.path;
        const char* name = files::FileNameOf(c.path);
        EXPECT_TRUE(name >= c.path && name <= c.path + std::strlen(c.path)) << "inside " << c.path;
    }
}

// A path seen from a folder: an absolute one as it is, a relative one under the folder (one
// slash between), and any path as it is where no folder is known.
TEST(FileNames, ARelativePathIsTakenFromTheFolderAndAnAbsoluteOneAsItIs) {
    const struct {
        const char* folder;
        const char* path;
        const char* seen;
    } cases[] = {
        {"/home/me", "map.png", "/home/me/map.png"},
        {"/home/me", "pictures/map.png", "/home/me/pictures/map.png"},
        {"/home/me", "../map.png", "/home/me/../map.png"},
        {"/", "map.png", "/map.png"},
        {"/home/me/", "map.png", "/home/me/map.png"},
        {"/home/me", "/tmp/map.png", "/tmp/map.png"},
        {"", "map.png", "map.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(files::PathFromFolder(c.folder, c.path), c.seen) << c.folder << " " << c.path;
}

TEST_F(SystemFiles, ARelativeNameTakenFromItsFolderNamesTheFileFromAnother) {
    files_rules::ExpectRelativeNameFoundFromItsFolder();
}

TEST_F(SystemFiles, TheProcessNumberIsItsOwnAndStays) {
    const unsigned long ours = files::ProcessNumber();
    EXPECT_EQ(files::ProcessNumber(), ours);
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const unsigned long theirs = files::ProcessNumber();
        _exit(write(channel[1], &theirs, sizeof theirs) == sizeof theirs ? 0 : 1);
    }
    unsigned long theirs = ours;
    EXPECT_EQ(read(channel[0], &theirs, sizeof theirs), ssize_t(sizeof theirs));
    int status = 0;
    waitpid(child, &status, 0);
    close(channel[0]);
    close(channel[1]);
    EXPECT_NE(theirs, ours) << "another process running meanwhile has another number";
}

}  // namespace
