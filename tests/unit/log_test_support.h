// log_test_support.h -- a scratch working directory, a reader for files and a
// capture of standard error (the debugger output), for the log's tests.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "log/log_file.h"
#include "platform/terminal.h"
#include "platform/testing.h"
#include "platform/win32.h"

namespace log_test {

// Given answers to the system queries; a test changes them before the report
// it checks.
inline SYSTEMTIME givenTime;
inline OSVERSIONINFOA givenVersion;
inline MEMORYSTATUS givenMemory;

inline void GivenTimeHook(SYSTEMTIME* time) { *time = givenTime; }
inline BOOL GivenVersionHook(OSVERSIONINFOA* info) {
    *info = givenVersion;
    return TRUE;
}
inline void GivenMemoryHook(MEMORYSTATUS* status) { *status = givenMemory; }

// Each test runs in a new empty directory, the current one while it runs, so
// that the log's relative name "Bump.wri" lands there. The system queries
// answer with the given values below unless a test calls UseThisMachine(). The
// debugger output is shown on standard error, where the tests read it, as --verbose
// shows it; a test of the quiet default turns it off.
class ScratchDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        givenTime = SYSTEMTIME{2001, 3, 1, 5, 9, 7, 4, 0};
        givenVersion = OSVERSIONINFOA{148, 6, 1, 0, VER_PLATFORM_LINUX, "Test Linux 1"};
        givenMemory = MEMORYSTATUS{};
        givenMemory.dwTotalPhys = uint64_t(64) << 20;
        platform_testing::SetLocalTimeHook(GivenTimeHook);
        platform_testing::SetVersionHook(GivenVersionHook);
        platform_testing::SetMemoryStatusHook(GivenMemoryHook);
        ShowDebugOutput(TRUE);
        previous_ = std::filesystem::current_path();
        char pattern[] = "/tmp/relievo-log-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        std::filesystem::current_path(directory_);
    }
    void TearDown() override {
        UseThisMachine();
        ShowDebugOutput(FALSE);
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(directory_);
    }
    static void UseThisMachine() {
        platform_testing::SetLocalTimeHook(nullptr);
        platform_testing::SetVersionHook(nullptr);
        platform_testing::SetMemoryStatusHook(nullptr);
    }

    // What a start writes with the given values: the header line, the date
    // line and the operating-system section; and what of it is printed.
    static constexpr const char* kStartFile =
        "Log File: Bump.wri \n"
        "Date: 03/05/01, Time: 09:07:04 \n"
        "\n---OS Version Info---\n"
        "Version: 6.1.0\n"
        "Additional info: Test Linux 1\n"
        "---End OS Version Info---\n";
    static constexpr const char* kStartPrinted =
        "Date: 03/05/01, Time: 09:07:04 \n"
        "Version: 6.1.0\n"
        "Additional info: Test Linux 1\n";

    std::filesystem::path directory_;

private:
    std::filesystem::path previous_;
};

inline std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Everything written to file descriptor 2 between construction and Take().
class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        saved_ = dup(2);
        file_ = std::tmpfile();
        dup2(fileno(file_), 2);
    }
    ~StderrCapture() {
        Restore();
        std::fclose(file_);
    }

    std::string Take() {
        Restore();
        std::string text;
        std::rewind(file_);
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, file_)) > 0) text.append(chunk, n);
        return text;
    }

private:
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    int saved_ = -1;
    FILE* file_ = nullptr;
};

// A report run on a log started in the scratch directory: what it appended to
// the file and what it printed. The report is a callable taking the log, or a
// member function of LogFile.
class ReportTest : public ScratchDirectory {
protected:
    template <typename Report>
    void Run(Report report) {
        LogFile log("Bump.wri");
        const size_t start = ReadFile("Bump.wri").size();
        StderrCapture err;
        std::invoke(report, log);
        printed = err.Take();
        written = ReadFile("Bump.wri").substr(start);
    }
    std::string written;
    std::string printed;
};

}  // namespace log_test
