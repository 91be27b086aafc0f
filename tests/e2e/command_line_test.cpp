// command_line_test.cpp -- the real binary answers --help and --version and
// refuses any other argument, all without a display and without writing a file.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/readme_controls.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so callers cannot tell a missing file
// from an empty one.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The default status of -1 stands for a failed directory or fork and for a death by signal, so
// none of these can pass for the 0 or 2 the tests expect.
struct Outcome {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out, err;
    std::vector<std::string> filesLeft;  // what the program left in its working directory
};

// Runs the binary with the arguments in an empty directory of its own, DISPLAY unset.
Outcome RunRelievo(const std::vector<std::string>& arguments) {
    Outcome run;
    std::string base = (fs::temp_directory_path() / "relievo-cli-XXXXXX").string();
    // mkdtemp overwrites the X's in place, hence the writable buffer of a non-const string.
    if (!mkdtemp(base.data())) return run;
    // The captured output goes into root, beside the working directory and not in it; otherwise
    // "out" and "err" would be counted in filesLeft.
    const fs::path root = base, work = root / "run";
    fs::create_directory(work);
    pid_t pid = fork();
    if (pid == 0) {
        // The child leaves by _exit so that it neither runs the test process's exit handlers nor
        // flushes buffers copied from it. 126 marks a failed set-up and 127 a failed execv.
        if (chdir(work.c_str()) != 0) _exit(126);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        int out = open((root / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open((root / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0) _exit(126);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv = {const_cast<char*>(RELIEVO_BINARY)};
        // The pointers borrow the callers' strings, which outlive the execv call; execv's
        // signature needs the const_cast.
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(RELIEVO_BINARY, argv.data());
        _exit(127);
    }
    int status = 0;
    // Waiting comes before the reads below, so the output files are complete by then.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = ReadFile(root / "out");
    run.err = ReadFile(root / "err");
    // Lists the top level only, and must run before remove_all deletes the tree.
    for (const auto& entry : fs::directory_iterator(work))
        run.filesLeft.push_back(entry.path().filename().string());
    fs::remove_all(root);
    return run;
}

// compare clamps the length to the text's end, so a text shorter than the prefix is unequal and
// does not throw.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputWithStatusZero) {
    const std::string version = "Relievo " RELIEVO_VERSION "\n";
    const struct {
        std::vector<std::string> arguments;
        bool help;  // the help, else the version
    } cases[] = {
        {{"--help"}, true},
        {{"-h"}, true},
        {{"--version"}, false},
        {{"--version", "--help"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + (c.arguments.size() > 1 ? " ..." : ""));
        Outcome run = RunRelievo(c.arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.filesLeft.empty()) << "wrote " << run.filesLeft.front();
        if (!c.help) {
            EXPECT_EQ(run.out, version);
            continue;
        }
        EXPECT_TRUE(StartsWith(run.out, "Usage: relievo [--user-folder] [--verbose]")) << run.out;
        EXPECT_NE(run.out.find("\n       relievo --help | --version\n"), std::string::npos)
            << run.out;
        for (const char* part :
             {"emboss bump mapping", "basetex.bmp  read", "bump.bmp     read",
              "Bump.wri     written", "\nControls:\n", "  Escape, File > Fullscreen",
              "\nOptions:\n", "  --user-folder  "})
            EXPECT_NE(run.out.find(part), std::string::npos) << "no \"" << part << "\" in\n"
                                                             << run.out;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
    }
}

TEST(CommandLine, AnyOtherArgumentIsNamedOnStandardErrorWithStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"}, {"-x"}, {"file.bmp"}, {""}, {"--help", "--fullscreen"}, {"--version=2"},
    };
    for (const auto& arguments : cases) {
        const std::string& wrong = arguments.back();
        SCOPED_TRACE("'" + wrong + "'");
        Outcome run = RunRelievo(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(StartsWith(run.err, "relievo: unknown argument '" + wrong + "'\n")) << run.err;
        EXPECT_NE(run.err.find("relievo --help"), std::string::npos) << run.err;
        EXPECT_TRUE(run.filesLeft.empty()) << "wrote " << run.filesLeft.front();
    }
    // --height and --base need their file: at the end, or an empty one, is as wrong.
    const std::vector<std::vector<std::string>> withoutFile = {
        {"--height"}, {"--base"}, {"--height", ""}, {"--vsync", "--base"}};
    for (const auto& arguments : withoutFile) {
        const std::string option = arguments.back().empty() ? "--height" : arguments.back();
        SCOPED_TRACE(option);
        Outcome run = RunRelievo(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(StartsWith(run.err, "relievo: " + option + " needs a picture file\n"))
            << run.err;
        EXPECT_TRUE(run.filesLeft.empty()) << "wrote " << run.filesLeft.front();
    }
}

// An option starts the program as it asks: here, with no display, as far as the window. With
// --verbose standard error has the log's printed lines besides the missing display; without
// it, only the errors.
TEST(CommandLine, VerboseStartsAndShowsTheLogsLinesOnStandardError) {
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "no arguments");
        Outcome run = RunRelievo(verbose ? std::vector<std::string>{"--verbose"}
                                         : std::vector<std::string>{});
        EXPECT_EQ(run.status, 1) << "no window without a display\n" << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("DISPLAY is not set"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Registering Window class..\nCreating Main Window..\n") !=
                      std::string::npos,
                  verbose)
            << run.err;
    }
}

// The rows of a table under --help (the one after the heading "\nControls:\n" or
// "\nOptions:\n"), each an input and its action; an action wrapped over several lines is
// joined with single blanks.
std::vector<std::pair<std::string, std::string>> HelpTable(const std::string& help,
                                                           const std::string& heading) {
    std::vector<std::pair<std::string, std::string>> rows;
    size_t start = help.find(heading);
    if (start == std::string::npos) return rows;
    std::istringstream lines(help.substr(start + heading.size()));
    size_t actionColumn = 0;
    for (std::string line; std::getline(lines, line) && !line.empty();) {
        if (line.compare(0, 2, "  ") != 0) break;
        if (line[2] != ' ') {  // a new row: the input, two blanks or more, the action
            size_t gap = line.find("  ", 2);
            actionColumn = line.find_first_not_of(' ', gap);
            rows.emplace_back(line.substr(2, gap - 2), line.substr(actionColumn));
        } else if (!rows.empty()) {
            rows.back().second += " " + line.substr(line.find_first_not_of(' '));
        }
    }
    return rows;
}

TEST(CommandLine, TheReadmeControlsTableIsTheOneHelpPrints) {
    Outcome run = RunRelievo({"--help"});
    ASSERT_EQ(run.status, 0);
    const auto help = HelpTable(run.out, "\nControls:\n");
    const auto readme = readme::Controls(ReadFile(fs::path(RELIEVO_SOURCE_DIR) / "README.md"));
    ASSERT_GE(help.size(), 10u) << run.out;
    ASSERT_EQ(readme.size(), help.size()) << "README.md's controls table and --help differ in rows";
    for (size_t i = 0; i < help.size(); ++i) {
        EXPECT_EQ(readme[i].first, help[i].first) << "row " << i + 1;
        EXPECT_EQ(readme[i].second, help[i].second) << "row " << i + 1;
    }
}

// The manual page the build makes from --help (packaging/help_to_man.awk): the usual sections,
// and each entry of the help's tables (files, controls, options) as a tagged paragraph whose
// tag is the entry's term, minus signs written as such.
TEST(CommandLine, TheManualPageHoldsEveryEntryOfTheHelp) {
    Outcome run = RunRelievo({"--help"});
    ASSERT_EQ(run.status, 0);
    std::string page;
    if (FILE* pipe = popen("gzip -dc '" RELIEVO_MANUAL "'", "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) page.append(buffer, n);
        EXPECT_EQ(pclose(pipe), 0) << RELIEVO_MANUAL;
    }
    for (const char* section :
         {".TH RELIEVO 6 ", "\n.SH NAME\nrelievo \\- shows emboss bump mapping", "\n.SH SYNOPSIS\n",
          "\n.SH DESCRIPTION\n", "\n.SH FILES\n", "\n.SH CONTROLS\n", "\n.SH OPTIONS\n"})
        EXPECT_NE(page.find(section), std::string::npos) << "no \"" << section << "\" in\n" << page;
    std::istringstream lines(run.out);
    int entries = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] == ' ') continue;
        std::string term = line.substr(2, line.find("  ", 2) - 2), tag;
        for (char c : term) tag += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.find("\n.TP\n.B \"" + tag + "\"\n"), std::string::npos)
            << "no entry for " << term << " in\n"
            << page;
        ++entries;
    }
    EXPECT_GE(entries, 20);
}

TEST(CommandLine, TheReadmeOptionsTableIsTheOneHelpPrints) {
    Outcome run = RunRelievo({"--help"});
    ASSERT_EQ(run.status, 0);
    const auto help = HelpTable(run.out, "\nOptions:\n");
    const auto readme = readme::Table(ReadFile(fs::path(RELIEVO_SOURCE_DIR) / "README.md"),
                                      "| Option | What it does |", false);
    ASSERT_GE(help.size(), 3u) << run.out;
    ASSERT_EQ(readme.size(), help.size()) << "README.md's options table and --help differ in rows";
    for (size_t i = 0; i < help.size(); ++i) {
        EXPECT_EQ(readme[i].first, help[i].first) << "row " << i + 1;
        EXPECT_EQ(readme[i].second, help[i].second) << "row " << i + 1;
    }
}

}  // namespace
