// log_file_test.cpp -- the log file in a scratch directory: its header, the
// literal and formatted writes, a file deleted or never created, and the
// debugger output on standard error.
#include <sys/stat.h>
#include <unistd.h>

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

// Root may write into a read-only directory, so the name is taken by a
// directory instead: the file cannot be created by anybody. A start that
// cannot create the file runs no report; the later reports' printed lines
// still reach the debugger output.
TEST_F(LogFileTest, UncreatableLogStaysOffAndPrintsEveryLogPrintfText_ErrorPath) {
    ASSERT_EQ(mkdir("Bump.wri", 0755), 0);
    StderrCapture err;
    LogFile log("Bump.wri");
    log.LogPrintf("Registering Window class..\n");
    log.LogWrite("---End OS Version Info---\n");
    log.LogMemoryStatus();
    EXPECT_EQ(err.Take(), "Registering Window class..\n"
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
}

}  // namespace
