// files_rules.h -- the checks of platform/files.h's rules that hold alike on each side of the
// seam, for the tests of each (system_files_test.cpp here, tests/windows/files_test.cpp under
// Wine), which make the system's own kinds of file around them. In the current folder.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"

namespace files_rules {

inline std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void Make(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A name opened for reading, and how: refused (why, and the system's reason) or opened.
struct ReadCase {
    const char* name;
    files::Refusal refusal;
    int error;
};

// Each name opened for reading or refused as its case says; each one opened holds the ten
// bytes "0123456789", read whole through the stream the file becomes.
inline void ExpectReads(const std::vector<ReadCase>& cases) {
    using files::Refusal;
    for (const ReadCase& c : cases) {
        Refusal refusal = Refusal::Failed;
        int error = -1;
        files::File file = files::OpenRegularForReading(c.name, &refusal, &error);
        EXPECT_EQ(refusal, c.refusal) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(file.IsOpen(), c.refusal == Refusal::None) << c.name;
        if (!file.IsOpen()) continue;
        EXPECT_EQ(file.Size(), 10) << c.name;
        std::FILE* stream = file.IntoStream("rb", &error);
        ASSERT_NE(stream, nullptr) << c.name;
        EXPECT_FALSE(file.IsOpen()) << "the stream has it";
        char read[16] = {};
        EXPECT_EQ(std::fread(read, 1, sizeof read, stream), 10u) << c.name;
        EXPECT_STREQ(read, "0123456789");
        std::fclose(stream);
    }
}

// A regular file opened for writing keeps what it holds and appends after what others add
// meanwhile, or is emptied; a name nothing has is created as a regular file.
inline void ExpectWritesAppendOrEmpty() {
    using files::Start;
    int error = -1;
    Make("log", "old ");
    {
        files::File file = files::OpenRegularForWriting("log", Start::Append, &error);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_EQ(error, 0);
        EXPECT_TRUE(file.WriteAll("and ", 4));
        // Another writer adds meanwhile: the next write still goes to the end.
        std::ofstream("log", std::ios::app) << "theirs ";
        const std::string large(1 << 20, 'x');
        EXPECT_TRUE(file.WriteAll(large.data(), large.size()));
    }
    EXPECT_EQ(Contents("log"), "old and theirs " + std::string(1 << 20, 'x'));
    {
        files::File file = files::OpenRegularForWriting("log", Start::Empty, &error);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_TRUE(file.WriteAll("new\n", 4));
    }
    EXPECT_EQ(Contents("log"), "new\n");
    EXPECT_TRUE(files::OpenRegularForWriting("created", Start::Append, &error).IsOpen());
    std::ifstream created("created");
    EXPECT_TRUE(created.good());
}

// picture.png created new and written whole through the stream it becomes.
inline void ExpectCreatedNew() {
    int error = 0;
    files::File file = files::CreateNewForWriting("picture.png", &error);
    ASSERT_TRUE(file.IsOpen()) << std::strerror(error);
    std::FILE* stream = file.IntoStream("wb", &error);
    ASSERT_NE(stream, nullptr);
    EXPECT_GE(std::fputs("whole", stream), 0);
    EXPECT_EQ(std::fclose(stream), 0);
    EXPECT_EQ(Contents("picture.png"), "whole");
}

// whole.part, finished, renamed picture.png: the one name left.
inline void ExpectRenamed() {
    int error = 0;
    Make("whole.part", "whole");
    ASSERT_TRUE(files::RenameWithoutReplacing("whole.part", "picture.png", &error))
        << std::strerror(error);
    EXPECT_FALSE(std::ifstream("whole.part").good());
    EXPECT_EQ(Contents("picture.png"), "whole");
}

// A relative name taken from the working folder (as --height and --base take theirs before the
// program enters the per-user folder) still names the file from another folder; a path that is
// whole already, or one with no folder to take it from, stays as it is.
inline void ExpectRelativeNameFoundFromItsFolder() {
    Make("mine.png", "0123456789");
    const std::string whole = files::PathFromFolder(files::WorkingFolder(), "mine.png");
    EXPECT_EQ(files::PathFromFolder("elsewhere", whole.c_str()), whole);
    EXPECT_EQ(files::PathFromFolder("", "mine.png"), "mine.png");
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::create_directory("elsewhere");
    std::filesystem::current_path("elsewhere");
    ExpectReads({{whole.c_str(), files::Refusal::None, 0}});
    ExpectReads({{"mine.png", files::Refusal::Missing, ENOENT}});
    std::filesystem::current_path(started);
}

}  // namespace files_rules
