// log_file_test.cpp -- the log file in a scratch directory: its header, the
// literal and formatted writes, a file deleted or never created, the
// debugger output on standard error, shown or not, and the lines a user must see.
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "log/log_file.h"
#include "tests/unit/log_test_support.h"

namespace {

using log_test::ReadFile;
using log_test::StderrCapture;

class LogFileTest : public log_test::ScratchDirectory {};

TEST_F(LogFileTest, StartWritesTheHeaderDirectlyThenTheReports) {
    StderrCapture err;
    LogFile log("Bump.wri");
    EXPECT_STREQ(log.fileName, "Bump.wri");
    EXPECT_EQ(ReadFile("Bump.wri"), kStartFile);
    EXPECT_EQ(err.Take(), kStartPrinted) << "the header line is not printed";
}

TEST_F(LogFileTest, StartOnThisMachineWritesNoCarriageReturn) {
    UseThisMachine();
    LogFile log("Bump.wri");
    log.LogMemoryStatus();
    log.LogPrintf("%s\n", "WM_CREATE");
    log.LogWrite("\n\n");
    const std::string text = ReadFile("Bump.wri");
    EXPECT_EQ(text.rfind("Log File: Bump.wri \n", 0), 0u) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
}

TEST_F(LogFileTest, SecondStartEmptiesTheFile) {
    {
        LogFile first("Bump.wri");
        first.LogPrintf("from the first run\n");
    }
    LogFile second("Bump.wri");
    EXPECT_EQ(ReadFile("Bump.wri"), kStartFile);
}

TEST_F(LogFileTest, LogWriteAppendsLiterallyAndPrintsNothing) {
    LogFile log("Bump.wri");
    StderrCapture err;
    log.LogWrite("100% %s %d\n");
    EXPECT_EQ(ReadFile("Bump.wri"), std::string(kStartFile) + "100% %s %d\n");
    EXPECT_EQ(err.Take(), "");
}

TEST_F(LogFileTest, EmptyLogWriteLeavesTheFileOrCreatesItEmpty) {
    LogFile log("Bump.wri");
    log.LogWrite("");
    EXPECT_EQ(ReadFile("Bump.wri"), kStartFile);
    ASSERT_EQ(unlink("Bump.wri"), 0);
    log.LogWrite("");
    struct stat info {};
    ASSERT_EQ(stat("Bump.wri", &info), 0) << "the empty write creates the missing file";
    EXPECT_EQ(info.st_size, 0);
}

TEST_F(LogFileTest, LogPrintfFormatsToTheFileAndTheDebuggerOutput) {
    LogFile log("Bump.wri");
    StderrCapture err;
    log.LogPrintf("HDC %u retrieved, %i%c %s %.02f\n", 7u, -3, '!', "GL_EXT", 2.5);
    const std::string line = "HDC 7 retrieved, -3! GL_EXT 2.50\n";
    EXPECT_EQ(ReadFile("Bump.wri"), kStartFile + line);
    EXPECT_EQ(err.Take(), line);
}

// The name is at most 19 characters (fileName holds 20 with its end): a name of 19 opens the
// log under that name; one of 20 or more would not fit whole, so the log stays off: no file,
// and the printed lines still reach the debugger output.
struct NameCase {
    const char* name;
    bool logs;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << std::strlen(c.name) << " characters"; }

class LogFileName : public log_test::ScratchDirectory,
                    public ::testing::WithParamInterface<NameCase> {};

TEST_P(LogFileName, NineteenCharactersLogTwentyDoNot) {
    const NameCase& c = GetParam();
    StderrCapture err;
    LogFile log(c.name);
    log.LogPrintf("WM_CLOSE\n");
    const std::string printed = err.Take();
    EXPECT_NE(printed.find("WM_CLOSE\n"), std::string::npos) << "the debugger output has it";
    struct stat info {};
    const bool exists = stat(c.name, &info) == 0;
    EXPECT_EQ(exists, c.logs);
    if (c.logs) {
        EXPECT_STREQ(log.fileName, c.name);
        const std::string text = ReadFile(c.name);
        EXPECT_EQ(text.rfind(std::string("Log File: ") + c.name + " \n", 0), 0u) << text;
        EXPECT_NE(text.find("\nWM_CLOSE\n"), std::string::npos) << text;
    } else {
        EXPECT_STREQ(log.fileName, "");
        // Nor a file under the name cut to what fits.
        EXPECT_NE(stat(std::string(c.name, 19).c_str(), &info), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, LogFileName,
                         ::testing::Values(NameCase{"abcdefghijklmno.wri", true},
                                           NameCase{"abcdefghijklmnop.wri", false},
                                           NameCase{"abcdefghijklmnopqrstuvwxyz.wri", false}),
                         [](const ::testing::TestParamInfo<NameCase>& info) {
                             return "Length" + std::to_string(std::strlen(info.param.name));
                         });

TEST_F(LogFileTest, FileDeletedMidRunIsRecreatedByTheNextLineWithoutHeader) {
    LogFile log("Bump.wri");
    ASSERT_EQ(unlink("Bump.wri"), 0);
    log.LogPrintf("WM_CLOSE\n");
    log.LogWrite("WM_DESTROY\n");
    EXPECT_EQ(ReadFile("Bump.wri"), "WM_CLOSE\nWM_DESTROY\n");
}

TEST_F(LogFileTest, OverLongMessageIsCutAt1023AndLaterLinesStillArrive) {
    LogFile log("Bump.wri");
    StderrCapture err;
    log.LogPrintf("%s", std::string(5000, 'x').c_str());
    log.LogPrintf("next\n");
    const std::string expected = std::string(1023, 'x') + "next\n";
    EXPECT_EQ(ReadFile("Bump.wri"), kStartFile + expected);
    EXPECT_EQ(err.Take(), expected);
}

// Without --verbose and with no debugger attached the terminal stays quiet: the log has every
// line, standard error only the errors a user must see, once each.
TEST_F(LogFileTest, UnshownDebuggerOutputLeavesStandardErrorToTheErrors) {
    ShowDebugOutput(FALSE);
    StderrCapture err;
    LogFile log("Bump.wri");
    log.LogPrintf("WM_CREATE\n");
    log.LogError("Cannot use %s: %s.\n", "bump.bmp", "not found");
    log.LogPrintf("WM_CLOSE\n");
    EXPECT_EQ(ReadFile("Bump.wri"),
              std::string(kStartFile) + "WM_CREATE\nCannot use bump.bmp: not found.\nWM_CLOSE\n");
    EXPECT_EQ(err.Take(), "relievo: Cannot use bump.bmp: not found.\n");
}

// Shown (--verbose), the error line is there once, among the others.
TEST_F(LogFileTest, ShownDebuggerOutputCarriesTheErrorLineOnce) {
    LogFile log("Bump.wri");
    StderrCapture err;
    log.LogPrintf("WM_CREATE\n");
    log.LogError("Picture not saved: %s (%s)\n", "relievo-1.png", "Write Error");
    log.LogPrintf("WM_CLOSE\n");
    EXPECT_EQ(err.Take(),
              "WM_CREATE\nrelievo: Picture not saved: relievo-1.png (Write Error)\nWM_CLOSE\n");
}

// A process with a debugger attached (its parent as its tracer, as a debugger that starts the
// program is) shows the debugger output on standard error without being asked; the same
// process untraced, a moment before, did not. The child reports through its exit status.
TEST_F(LogFileTest, ADebuggerAttachedSeesTheDebuggerOutputUnasked) {
    ShowDebugOutput(FALSE);
    StderrCapture err;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LogFile log("Bump.wri");
        const bool quietBefore = !IsDebuggerPresent();
        log.LogPrintf("before the debugger\n");
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(3);
        const bool seenAfter = IsDebuggerPresent();
        // The answer of the last look holds for a quarter of a second.
        usleep(300 * 1000);
        log.LogPrintf("with the debugger\n");
        _exit(quietBefore && seenAfter ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 3) << "ptrace refused here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "IsDebuggerPresent did not follow the tracer";
    EXPECT_EQ(err.Take(), "with the debugger\n");
    EXPECT_EQ(ReadFile("Bump.wri"),
              std::string(kStartFile) + "before the debugger\nwith the debugger\n");
}

// A text too long for its place keeps its start and its end, "..." between, exactly as long
// as the room; a shorter one stays whole; a UTF-8 character is never cut in two.
TEST(ShortenInMiddle, KeepsTheStartAndTheEndWithinTheRoom) {
    const std::string e = "\xC3\xA9";  // e acute in UTF-8
    const struct {
        std::string text;
        size_t room;
        std::string expected;
    } cases[] = {
        {"/tmp/a.bmp", 10, "/tmp/a.bmp"},
        {"/tmp/a.bmp", 100, "/tmp/a.bmp"},
        {"", 0, ""},
        {"/tmp/ab.bmp", 10, "/tmp...bmp"},
        {"0123456789abcdef", 9, "012...def"},
        {"0123456789abcdef", 8, "012...ef"},
        {"0123456789abcdef", 2, "0...f"},  // never less than a character on each side
        // e is one character of two bytes: it goes whole or not at all.
        {"ab" + e + "cdefgh" + e + "ij", 9, "ab...ij"},
        {"abc" + e + "defgh" + e + "ij", 10, "abc...ij"},
        {"abcd" + e + "fghijklmnop", 12, "abcd...mnop"},
    };
    for (const auto& c : cases) {
        const std::string shortened = ShortenInMiddle(c.text, c.room);
        EXPECT_EQ(shortened, c.expected) << c.text << " in " << c.room;
        EXPECT_LE(shortened.size(), std::max<size_t>(c.room, 5)) << c.text;
    }
    const std::string path = "/" + std::string(5 << 20, 'a') + "/end.bmp";
    const std::string shortened = ShortenInMiddle(path, 1000);
    EXPECT_EQ(shortened.size(), 1000u);
    EXPECT_EQ(shortened.substr(0, 4), "/aaa");
    EXPECT_EQ(shortened.substr(shortened.size() - 8), "/end.bmp");
    EXPECT_NE(shortened.find("a...a"), std::string::npos);
}

// Root may write into a read-only directory, so the name is taken by a
// directory instead: the file cannot be created by anybody. A start that
// cannot create the file says so in one error line naming the folder and the
// reason, and runs no report; the later reports' printed lines still reach the
// debugger output.
TEST_F(LogFileTest, UncreatableLogStaysOffAndPrintsEveryLogPrintfText_ErrorPath) {
    ASSERT_EQ(mkdir("Bump.wri", 0755), 0);
    StderrCapture err;
    LogFile log("Bump.wri");
    log.LogPrintf("Registering Window class..\n");
    log.LogWrite("---End OS Version Info---\n");
    log.LogMemoryStatus();
    EXPECT_EQ(err.Take(), "relievo: cannot write the log Bump.wri in " + directory_.string() +
                              ": Is a directory\n"
                              "Registering Window class..\n"
                              "Total Physical Memory: 64.00 MB.\n"
                              "Available Physical Memory:  0.00 MB.\n"
                              "Total Virtual Memory: 0 MB.\n"
                              "Available Virtual Memory:  0 MB.\n");
    EXPECT_STREQ(log.fileName, "");
    EXPECT_TRUE(std::filesystem::is_directory("Bump.wri"));
    EXPECT_TRUE(std::filesystem::is_empty("Bump.wri"));
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "no file was created beside the directory";
    EXPECT_STREQ(log.Problem(), "Is a directory");
}

// A log that could be written at the start and no longer can (its name taken by a folder, or
// by a link into a folder that is not there) gets one error line, at its first lost write,
// with the reason; the lines after it are dropped without another.
TEST_F(LogFileTest, ALogThatCanNoLongerBeWrittenSaysSoOnce_ErrorPath) {
    const struct {
        const char* name;
        std::function<void()> spoil;
        const char* reason;
    } cases[] = {
        {"a folder", [] { ASSERT_EQ(mkdir("Bump.wri", 0755), 0); }, "Is a directory"},
        {"a link to nowhere", [] { ASSERT_EQ(symlink("gone/Bump.wri", "Bump.wri"), 0); },
         "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogFile log("Bump.wri");
        EXPECT_STREQ(log.Problem(), "");
        ASSERT_EQ(unlink("Bump.wri"), 0);
        c.spoil();
        StderrCapture err;
        log.LogWrite("lost\n");
        log.LogWrite("lost too\n");
        log.LogPrintf("printed\n");
        EXPECT_EQ(err.Take(), "relievo: cannot write the log Bump.wri in " + directory_.string() +
                                  ": " + c.reason + "\nprinted\n");
        EXPECT_STREQ(log.Problem(), c.reason);
        std::filesystem::remove("Bump.wri");
    }
}

// An error line is "relievo: ", the text and a line end, at most as long as a line of the log.
TEST(PrintErrorLine, WritesOneLineOnStandardError) {
    StderrCapture err;
    PrintErrorLine("cannot do %s: %d", "this", 42);
    PrintErrorLine("%s", std::string(5000, 'x').c_str());
    const std::string text = err.Take();
    EXPECT_EQ(text.rfind("relievo: cannot do this: 42\nrelievo: xxx", 0), 0u) << text;
    EXPECT_EQ(text.size(), std::strlen("relievo: cannot do this: 42\n") + LOG_MESSAGE_MAX);
    EXPECT_EQ(text.back(), '\n');
}

}  // namespace
