// conventions_test.cpp -- scripts/check-format and scripts/check-tidy, the checks behind
// make check-format and make check, run on small trees of their own: a scratch git
// repository with the tree's .clang-format, .clang-tidy and the two scripts, and the files
// of each case. The format check names exactly the tracked files clang-format would write
// otherwise and --fix rewrites them; the tidy check fails on a finding in the program's
// folders, not in the tests', and takes a NOLINT.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;  // the exit status, or -1 when the command did not exit
    std::string output;
};

// A shell command's exit status and what it printed on both streams.
Outcome Shell(const std::string& command) {
    Outcome run{-1, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

// A scratch repository laid out as the tree is, with its configuration and scripts.
class ScratchTree : public ::testing::Test {
protected:
    // A folder a test, since CTest runs them side by side in the same folder.
    fs::path root =
        fs::current_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root / "scripts");
        const fs::path source = RELIEVO_SOURCE_DIR;
        for (const char* file : {".clang-format", ".clang-tidy"}) {
            fs::copy_file(source / file, root / file);
        }
        for (const char* script : {"check-format", "check-tidy"}) {
            fs::copy_file(source / "scripts" / script, root / "scripts" / script);
        }
        ASSERT_EQ(Shell("git -C " + root.string() + " init -q").status, 0);
    }

    // Writes a file of the tree; tracked ones are added to git's index.
    void Write(const std::string& name, const std::string& text, bool tracked = true) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
        if (!tracked) return;
        ASSERT_EQ(Shell("git -C " + root.string() + " add " + name).status, 0);
    }
    std::string Read(const std::string& name) {
        std::ifstream in(root / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    Outcome Script(const std::string& script, const std::string& arguments = "") {
        return Shell("bash " + (root / "scripts" / script).string() + " " + arguments);
    }

    // A compile_commands.json in build/ for the given files, compiled from the top of the
    // scratch tree as the real build does.
    void CompileCommands(const std::vector<std::string>& files) {
        std::string json = "[\n";
        for (size_t i = 0; i < files.size(); ++i) {
            json += "{\"directory\": \"" + root.string() + "\", \"file\": \"" +
                    (root / files[i]).string() + "\", \"command\": \"c++ -std=c++17 -I" +
                    root.string() + " -c " + (root / files[i]).string() + "\"}";
            json += i + 1 < files.size() ? ",\n" : "\n";
        }
        Write("build/compile_commands.json", json + "]\n", false);
    }
};

const char kFormatted[] = "int Twice(int x) { return 2 * x; }\n";
const char kUnformatted[] = "int  Twice( int x ){\nreturn 2*x;}\n";

// Only the tracked files that differ are named, each once; an untracked one is not looked at.
TEST_F(ScratchTree, CheckFormatNamesTheTrackedFilesThatDiffer) {
    Write("math/good.h", kFormatted);
    Write("render/bad.cpp", kUnformatted);
    Write("tests/unit/also_bad.h", kUnformatted);
    Write("app/untracked.cpp", kUnformatted, false);
    const Outcome run = Script("check-format");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("  render/bad.cpp\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("  tests/unit/also_bad.h\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("good.h"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("untracked.cpp"), std::string::npos) << run.output;
    // One line a file, though clang-format reports each file's every difference.
    EXPECT_EQ(run.output.find("bad.cpp"), run.output.rfind("bad.cpp")) << run.output;
}

// A clean tree passes, silently; the include order is part of the format.
TEST_F(ScratchTree, CheckFormatPassesACleanTreeAndHoldsTheIncludeOrder) {
    Write("render/frame.cpp",
          "#include \"render/frame.h\"\n\n#include <unistd.h>\n\n#include <cstdio>\n\n"
          "#include <GL/gl.h>\n\n#include \"math/angles.h\"\n");
    Write("render/frame.h", kFormatted);
    Outcome run = Script("check-format");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");

    // The project's header above the libraries' is out of order.
    Write("render/other.cpp",
          "#include <cstdio>\n\n#include \"math/angles.h\"\n\n#include <GL/gl.h>\n");
    run = Script("check-format");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("  render/other.cpp\n"), std::string::npos) << run.output;
}

// --fix rewrites the files in place, after which the check passes.
TEST_F(ScratchTree, CheckFormatFixRewritesTheFiles) {
    Write("gl/bad.cpp", kUnformatted);
    EXPECT_EQ(Script("check-format", "--fix").status, 0);
    EXPECT_EQ(Read("gl/bad.cpp"), "int Twice(int x) { return 2 * x; }\n");
    const Outcome run = Script("check-format");
    EXPECT_EQ(run.status, 0) << run.output;
}

// A copy of a string parameter that is only read: performance-unnecessary-value-param.
const char kCopiedParameter[] =
    "#include <string>\n\nunsigned Length(const std::string s) { return s.size(); }\n";

// A finding in a program folder fails the check and is shown; the same code in a test's
// file is not the check's; a NOLINT beside the line silences it.
TEST_F(ScratchTree, CheckTidyFailsOnTheProgramsFindingsOnly) {
    Write("log/length.cpp", kCopiedParameter);
    Write("tests/unit/length_test.cpp", kCopiedParameter);
    CompileCommands({"log/length.cpp", "tests/unit/length_test.cpp"});
    Outcome run = Script("check-tidy", (root / "build").string());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("log/length.cpp:3:"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("performance-unnecessary-value-param"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("length_test.cpp"), std::string::npos) << run.output;
    // The libraries' hidden warnings are not counted out file by file.
    EXPECT_EQ(run.output.find("warnings generated"), std::string::npos) << run.output;

    Write("log/length.cpp",
          "#include <string>\n\n// NOLINTNEXTLINE(performance-unnecessary-value-param)\n"
          "unsigned Length(const std::string s) { return s.size(); }\n");
    run = Script("check-tidy", (root / "build").string());
    EXPECT_EQ(run.status, 0) << run.output;
}

// Without a configured build there are no compile commands to check with.
TEST_F(ScratchTree, CheckTidyWantsTheBuildsCompileCommands) {
    Write("log/length.cpp", kFormatted);
    const Outcome run = Script("check-tidy", (root / "build").string());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("compile_commands.json"), std::string::npos) << run.output;
}

}  // namespace
