// install_deps_test.cpp -- scripts/install-deps on a PATH of stand-ins: dpkg-query says no
// package is installed, id gives the user, apt-get writes down how it was called. The command
// the script prints for a user without root or sudo must be the one it runs as root, since
// that user is told to paste it.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The whole file; empty when there is none.
std::string Contents(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteScript(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/bash\n" << body;
    fs::permissions(path, fs::perms::owner_all);
}

struct Outcome {
    int status;
    std::string err;
};

// The script as the user uid, with the stand-ins alone on its PATH (so no sudo is found).
Outcome RunInstallDeps(const fs::path& bin, int uid, const char* what) {
    WriteScript(bin / "id", "echo " + std::to_string(uid) + "\n");
    const fs::path err = bin.parent_path() / "err";
    const std::string command = "PATH='" + bin.string() +
                                "' /bin/bash '" RELIEVO_SOURCE_DIR "/scripts/install-deps' " +
                                what + " >/dev/null 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Contents(err)};
}

class InstallDeps : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const fs::path root = fs::current_path() / (std::string("install_deps_") + GetParam());
        bin = root / "bin";
        calls = root / "calls";
        fs::remove_all(root);
        fs::create_directories(bin);
        WriteScript(bin / "dpkg-query", "exit 1\n");  // nothing is installed
        WriteScript(bin / "apt-get", "echo \"apt-get $*\" >> '" + calls.string() + "'\n");
    }

    // A folder a list: CTest runs the two cases at once in the program's one scratch folder.
    fs::path bin, calls;
};

TEST_P(InstallDeps, TheCommandPrintedWithoutSudoIsTheOneRunAsRoot) {
    const Outcome user = RunInstallDeps(bin, 1000, GetParam());
    EXPECT_EQ(user.status, 1);
    EXPECT_FALSE(fs::exists(calls)) << "apt-get ran for a user without root or sudo";
    const std::string intro = "run this as root:\n  ";
    const size_t at = user.err.find(intro);
    ASSERT_NE(at, std::string::npos) << user.err;
    std::string printed = user.err.substr(at + intro.size());
    printed = printed.substr(0, printed.find('\n'));

    const Outcome asRoot = RunInstallDeps(bin, 0, GetParam());
    EXPECT_EQ(asRoot.status, 0) << asRoot.err;
    std::istringstream lines(Contents(calls));
    std::string update, install;
    std::getline(lines, update);
    std::getline(lines, install);
    EXPECT_EQ(update, "apt-get update");
    EXPECT_NE(install.find("apt-get install -y --no-install-recommends cmake "), std::string::npos)
        << install;
    EXPECT_EQ(printed, update + " && " + install);
}

INSTANTIATE_TEST_SUITE_P(Lists, InstallDeps, ::testing::Values("program", "all"));

}  // namespace
