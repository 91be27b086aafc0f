// system_reports_test.cpp -- the date, operating-system and memory reports on
// given values, the family rule on every row of its table, and one reading of
// this machine.
#include <sys/resource.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "log/log_file.h"
#include "log/system_reports.h"
#include "tests/unit/log_test_support.h"

namespace {

using log_test::givenMemory;
using log_test::givenTime;
using log_test::givenVersion;

using log_test::ReportTest;

// The time values follow the member order of SYSTEMTIME: year, month, day of the week, day, hour,
// minute, second, milliseconds. In {2001, 3, 1, 5, ...} the 1 is therefore the weekday and the 5
// the day of the month.
struct DateCase {
    const char* name;
    SYSTEMTIME time;
    const char* line;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name when a
// test fails, in place of a dump of the structure's bytes.
void PrintTo(const DateCase& c, std::ostream* out) { *out << c.name; }

// ReportTest already brings ::testing::Test, so only WithParamInterface is added; TestWithParam
// would bring in a second Test base and make the fixture ambiguous.
class DateTimeReport : public ReportTest, public ::testing::WithParamInterface<DateCase> {};

TEST_P(DateTimeReport, PrintsTwoDigitFields) {
    // The given time has to be in place before Run, since the report is made during that call.
    givenTime = GetParam().time;
    Run(&LogFile::LogDateTime);
    // This report has no frame lines, so both outputs must receive the same text, including the
    // space before the line end.
    EXPECT_EQ(written, GetParam().line);
    EXPECT_EQ(printed, GetParam().line);
}

// The years check the reduction to two digits with a leading zero: 2000 gives 00 and 1999 gives
// 99. The last case has 999 milliseconds, which must be dropped; rounding up would move the line
// into the next year.
INSTANTIATE_TEST_SUITE_P(
    Reports, DateTimeReport,
    ::testing::Values(
        DateCase{"March2001", {2001, 3, 1, 5, 9, 7, 4, 0}, "Date: 03/05/01, Time: 09:07:04 \n"},
        DateCase{"Year2000", {2000, 1, 6, 1, 0, 0, 0, 0}, "Date: 01/01/00, Time: 00:00:00 \n"},
        DateCase{"LastSecondOf1999",
                 {1999, 12, 5, 31, 23, 59, 59, 999},
                 "Date: 12/31/99, Time: 23:59:59 \n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every row of the family table, with the cases on its boundaries.
struct FamilyCase {
    const char* name;
    DWORD platform, major, minor, build;
    // A null here means that the rule must return a null pointer, which is different from
    // returning an empty line.
    const char* line;  // nullptr: no line
};
void PrintTo(const FamilyCase& c, std::ostream* out) { *out << c.name; }

class FamilyRule : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(FamilyRule, ChoosesTheLineByPlatformVersionAndBuild) {
    const FamilyCase& c = GetParam();
    // The platform comes first in FamilyCase but fifth in OSVERSIONINFOA, after the build, so the
    // members are passed one by one in the structure's order.
    OSVERSIONINFOA info{148, c.major, c.minor, c.build, c.platform, ""};
    const char* line = OsFamilyLine(info);
    if (c.line) {
        ASSERT_NE(line, nullptr);
        EXPECT_STREQ(line, c.line);
    } else {
        // The streamed operand is evaluated only when the check fails, and then line is not null,
        // so the message shows the unexpected text.
        EXPECT_EQ(line, nullptr) << line;
    }
}

// On platform 1 a version above 4.0 gives the Windows 98 line whatever the build; at 4.0 or below
// the build decides, with 1080 the last that gives plain Windows 95. Version 5.0 shows that the
// minor number alone is not enough, and 3.99 that it must not count when the major is lower. Build
// 0x040003B6 has 0x03B6 = 950 in its low half; compared whole, it would wrongly pass 1080.
INSTANTIATE_TEST_SUITE_P(
    Reports, FamilyRule,
    ::testing::Values(
        FamilyCase{"Win32s", 0, 3, 10, 0, "Win32s on Windows 3.1 detected.\n"},
        FamilyCase{"Windows410", 1, 4, 10, 0, "Windows 98 or later detected.\n"},
        FamilyCase{"Windows410HighBuild", 1, 4, 10, 2222, "Windows 98 or later detected.\n"},
        FamilyCase{"Windows490", 1, 4, 90, 3000, "Windows 98 or later detected.\n"},
        FamilyCase{"Windows50", 1, 5, 0, 0, "Windows 98 or later detected.\n"},
        FamilyCase{"Windows40Build1111", 1, 4, 0, 1111, "Windows 95 OSR2 detected.\n"},
        FamilyCase{"Windows40Build1081", 1, 4, 0, 1081, "Windows 95 OSR2 detected.\n"},
        FamilyCase{"Windows40Build1080", 1, 4, 0, 1080, "Windows 95 detected.\n"},
        FamilyCase{"Windows40Build950", 1, 4, 0, 950, "Windows 95 detected.\n"},
        // Only the low 16 bits of the build count: 0x04000457 is build 1111.
        FamilyCase{"Windows40PackedBuild1111", 1, 4, 0, 0x04000457u, "Windows 95 OSR2 detected.\n"},
        FamilyCase{"Windows40PackedBuild950", 1, 4, 0, 0x040003B6u, "Windows 95 detected.\n"},
        FamilyCase{"Windows399", 1, 3, 99, 2000, "Windows 95 OSR2 detected.\n"},
        FamilyCase{"NT351", 2, 3, 51, 1057, "Windows NT detected.\n"},
        FamilyCase{"NT40", 2, 4, 0, 1381, "Windows NT detected.\n"},
        FamilyCase{"NT100", 2, 10, 0, 19045, "Windows NT detected.\n"},
        FamilyCase{"Platform3", 3, 4, 0, 0, nullptr},
        FamilyCase{"Linux", VER_PLATFORM_LINUX, 6, 1, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Two expected texts are needed because the outputs differ: the frames, the family line and the
// "-none-" placeholder appear in written but not in printed.
struct OsCase {
    const char* name;
    OSVERSIONINFOA version;
    const char* written;
    const char* printed;
};
void PrintTo(const OsCase& c, std::ostream* out) { *out << c.name; }

class OsVersionReport : public ReportTest, public ::testing::WithParamInterface<OsCase> {};

TEST_P(OsVersionReport, WritesTheFramesAndPrintsOnlyTheVersionAndALongInfo) {
    givenVersion = GetParam().version;
    Run(&LogFile::LogOsVersion);
    EXPECT_EQ(written, GetParam().written);
    EXPECT_EQ(printed, GetParam().printed);
}

// Additional info counts as present from two characters on: "A" is written as -none- and not
// printed, while " A" passes because the space counts too. The first case also shows the build cut
// to its low 16 bits, 0x040003B6 becoming 950, in the version line as well as in the family
// choice.
INSTANTIATE_TEST_SUITE_P(
    Reports, OsVersionReport,
    ::testing::Values(
        OsCase{"EmptyInfo",
               {148, 4, 0, 0x040003B6u, 1, ""},
               "\n---OS Version Info---\nVersion: 4.0.950\nAdditional info: -none-\n"
               "Windows 95 detected.\n---End OS Version Info---\n",
               "Version: 4.0.950\n"},
        OsCase{"OneCharacterInfo",
               {148, 4, 10, 1998, 1, "A"},
               "\n---OS Version Info---\nVersion: 4.10.1998\nAdditional info: -none-\n"
               "Windows 98 or later detected.\n---End OS Version Info---\n",
               "Version: 4.10.1998\n"},
        OsCase{"TwoCharacterInfo",
               {148, 4, 0, 1381, 2, " A"},
               "\n---OS Version Info---\nVersion: 4.0.1381\nAdditional info:  A\n"
               "Windows NT detected.\n---End OS Version Info---\n",
               "Version: 4.0.1381\nAdditional info:  A\n"},
        OsCase{"LinuxHasNoFamilyLine",
               {148, 6, 1, 0, VER_PLATFORM_LINUX, "Debian GNU/Linux 12 (bookworm)"},
               "\n---OS Version Info---\nVersion: 6.1.0\n"
               "Additional info: Debian GNU/Linux 12 (bookworm)\n---End OS Version Info---\n",
               "Version: 6.1.0\nAdditional info: Debian GNU/Linux 12 (bookworm)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The amounts are in bytes. Only the printed text is stored, because the test derives the written
// text from it by adding the frame lines.
struct MemoryCase {
    const char* name;
    uint64_t totalPhys, availPhys, totalVirtual, availVirtual;
    const char* printed;
};
void PrintTo(const MemoryCase& c, std::ostream* out) { *out << c.name; }

class MemoryReport : public ReportTest, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(MemoryReport, ShowsPhysicalWithTwoDecimalsAndVirtualRoundedDown) {
    const MemoryCase& c = GetParam();
    // All four members are set for each case, so no figure depends on what the fixture left in
    // givenMemory.
    givenMemory.dwTotalPhys = c.totalPhys;
    givenMemory.dwAvailPhys = c.availPhys;
    givenMemory.dwTotalVirtual = c.totalVirtual;
    givenMemory.dwAvailVirtual = c.availVirtual;
    Run(&LogFile::LogMemoryStatus);
    EXPECT_EQ(printed, c.printed);
    // Unlike the operating-system report, everything between the frames goes to both outputs, and
    // the closing frame is followed by an empty line.
    EXPECT_EQ(written,
              std::string("\n---Memory Stat---\n") + c.printed + "---End Memory Stat---\n\n");
}

// The 64-bit type carries over to the products below: 24 * 1024 * MB is 2^34 + 2^33 bytes, which
// would not fit in 32 bits.
constexpr uint64_t MB = uint64_t(1) << 20;

// The values separate rounding from truncation. 40 MB plus a quarter prints as 40.25, and 2048 MB
// less one byte prints as 2047 because virtual sizes round down. In the second case one extra byte
// leaves 23552.00 unchanged, while 2^47 less 3 MB and one byte gives 134217728 - 3 - 1 =
// 134217724.
INSTANTIATE_TEST_SUITE_P(
    Reports, MemoryReport,
    ::testing::Values(MemoryCase{"SixtyFourMegabytes", 67108864, 40 * MB + MB / 4, 2048 * MB - 1,
                                 2047 * MB,
                                 "Total Physical Memory: 64.00 MB.\n"
                                 "Available Physical Memory:  40.25 MB.\n"
                                 "Total Virtual Memory: 2047 MB.\n"
                                 "Available Virtual Memory:  2047 MB.\n"},
                      // Above 4 GiB a 32-bit count would wrap; the user address space of
                      // x86-64 is 128 TiB.
                      MemoryCase{"TwentyFourGibibytes", 24 * 1024 * MB, 23 * 1024 * MB + 1,
                                 uint64_t(1) << 47, (uint64_t(1) << 47) - 3 * MB - 1,
                                 "Total Physical Memory: 24576.00 MB.\n"
                                 "Available Physical Memory:  23552.00 MB.\n"
                                 "Total Virtual Memory: 134217728 MB.\n"
                                 "Available Virtual Memory:  134217724 MB.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

uint64_t MemTotalKilobytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint64_t value = 0;
    while (meminfo >> key >> value) {
        if (key == "MemTotal:") return value;
        // Skips the unit and the line end; otherwise "kB" would be read as the next key and the
        // number after it would fail to parse, ending the loop.
        meminfo.ignore(256, '\n');
    }
    // Reached when the file cannot be opened or has no such entry; the comparison with the
    // reported total then fails.
    return 0;
}

TEST_F(ReportTest, MemoryOnThisMachineShowsTheRealTotal) {
    // Must come before Run, so that the report shows real figures and not the fixture's given
    // ones.
    UseThisMachine();
    Run(&LogFile::LogMemoryStatus);
    double total = 0, available = 0;
    unsigned virtualTotal = 0, virtualAvailable = 0;
    // All four numbers must have been read before the checks below use them, so a mismatch stops
    // the test and shows the text.
    ASSERT_EQ(std::sscanf(printed.c_str(),
                          "Total Physical Memory: %lf MB.\nAvailable Physical Memory:  %lf MB.\n"
                          "Total Virtual Memory: %u MB.\nAvailable Virtual Memory:  %u MB.\n",
                          &total, &available, &virtualTotal, &virtualAvailable),
              4)
        << printed;
    // MemTotal is in kB; the report rounds to two decimals, so within 0.005 MB.
    EXPECT_NEAR(total, MemTotalKilobytes() / 1024.0, 0.0051);
    EXPECT_GT(available, 0.0);
    EXPECT_LE(available, total);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
#if defined(__x86_64__)
    // The fixed figure holds only without a limit on the address space, because the total follows
    // such a limit. Without one it is 2^47 / 2^20 = 2^27 = 134217728 MB.
    if (limit.rlim_cur == RLIM_INFINITY) {
        EXPECT_EQ(virtualTotal, 134217728u);
    }
#endif
    EXPECT_LT(virtualAvailable, virtualTotal) << "this process occupies some of it";
}

// The process's current address-space size, from /proc/self/status.
uint64_t VmSizeBytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    // Only the key is read here, and the number only once the key matches, because other entries
    // in this file hold text; reading a number from each would put the stream into a failed state.
    while (status >> key) {
        if (key == "VmSize:") {
            uint64_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(1024, '\n');
    }
    return 0;
}

// Runs in a child process: limits the address space to 4 GiB beyond what the
// process occupies (a sanitizer's shadow makes that terabytes) and exits with
// 0 when the virtual figures follow the limit.
[[noreturn]] void ExitWithVirtualMemoryUnderALimit() {
    const uint64_t headroom = uint64_t(4) << 30;
    // The mask clears the low 20 bits, so the cap is a whole number of MiB and the real headroom
    // can be up to one MiB below 4 GiB.
    const rlim_t cap = rlim_t((VmSizeBytes() + headroom) & ~uint64_t(0xFFFFF));
    // Both the soft and the hard limit are lowered. An unprivileged process cannot raise its hard
    // limit again, hence the child process.
    const rlimit limit{cap, cap};
    // Status 2 tells a limit that could not be set from status 1, which means wrong figures.
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::exit(2);
    MEMORYSTATUS status{};
    GlobalMemoryStatus(&status);
    const bool total = status.dwTotalVirtual == cap;
    // What the process maps meanwhile is far less than a gibibyte.
    const bool available =
        status.dwAvailVirtual < headroom && status.dwAvailVirtual > headroom - (uint64_t(1) << 30);
    // The function has to end by exiting, since EXPECT_EXIT treats a plain return as a failure.
    std::exit(total && available ? 0 : 1);
}

TEST(GlobalMemoryStatus, VirtualTotalFollowsTheAddressSpaceLimit) {
    EXPECT_EXIT(ExitWithVirtualMemoryUnderALimit(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ReportTest, OsVersionOnThisMachineShowsTheKernelAndTheDistribution) {
    UseThisMachine();
    Run(&LogFile::LogOsVersion);
    utsname names{};
    ASSERT_EQ(uname(&names), 0);
    unsigned major = 0, minor = 0, build = 0;
    // Parts that the release does not have stay 0, and text after the third number is ignored:
    // "6.1.0-13-amd64" gives 6, 1 and 0.
    std::sscanf(names.release, "%u.%u.%u", &major, &minor, &build);
    const std::string version = "Version: " + std::to_string(major) + "." + std::to_string(minor) +
                                "." + std::to_string(build & 0xFFFF) + "\n";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(printed.rfind(version, 0), 0u) << printed;
    // PRETTY_NAME, as the shell would read the file.
    std::string prettyName;
    // The shell removes the quotes and escapes in the file, which gives an expected value
    // independent of the program's own parsing.
    if (FILE* shell = popen(". /etc/os-release && printf %s \"$PRETTY_NAME\"", "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, shell)) prettyName += buffer;
        pclose(shell);
    }
    // Two characters is the shortest text the report prints, so the exact comparisons below hold
    // only from that length on. An empty name, as after a failed popen, stops here.
    ASSERT_GE(prettyName.size(), 2u) << "this machine names its distribution";
    EXPECT_EQ(printed, version + "Additional info: " + prettyName + "\n");
    EXPECT_EQ(written, "\n---OS Version Info---\n" + printed + "---End OS Version Info---\n")
        << "no Windows family line on Linux";
}

}  // namespace
