// program.cpp -- the relievo process: its folder, its start as a shell would start it, its
// signals and exit, its log and standard error; and Launched.
#include "tests/e2e/program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/e2e/harness_local.h"
#include "tests/e2e/log_lines.h"

namespace e2e {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Launched
// ---------------------------------------------------------------------------

::testing::AssertionResult Launched::Start() {
    if (!x.Start()) return ::testing::AssertionFailure() << x.Error();
    if (!relievo.Start()) return ::testing::AssertionFailure() << "relievo did not start";
    window = relievo.WaitForWindow("Relievo");
    if (!window)
        return ::testing::AssertionFailure() << "no window:\n" << relievo.ReadStandardError();
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------
// Program
// ---------------------------------------------------------------------------

Program::Program(XServer& server) : server_(server) {}

Program::~Program() {
    if (outputPipe_ >= 0) close(outputPipe_);
    if (pid_ > 0 && Running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (root_.empty()) return;
    if (keep_ || getenv("RELIEVO_E2E_KEEP") || ::testing::Test::HasFailure()) {
        fprintf(stderr, "e2e: the run's files stay in %s\n", root_.c_str());
        return;
    }
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

bool Program::Start() {
    std::string base = (fs::temp_directory_path() / "relievo-e2e-XXXXXX").string();
    std::vector<char> name(base.begin(), base.end());
    name.push_back(0);
    if (!mkdtemp(name.data())) return false;
    root_ = name.data();
    directory_ = root_ + "/run";
    fs::create_directory(directory_);
    fs::path assets = fs::path(RELIEVO_SOURCE_DIR) / "assets";
    std::error_code error;
    if (fs::is_directory(assets, error))
        for (const auto& entry : fs::directory_iterator(assets))
            if (entry.path().extension() == ".bmp")
                fs::copy_file(entry.path(), fs::path(directory_) / entry.path().filename(), error);
    if (prepare_) prepare_(directory_);

    std::string out = root_ + "/stdout.txt";
    std::string err = root_ + "/stderr.txt";
    int output[2] = {-1, -1};
    if (outputToPipe_ && pipe2(output, O_CLOEXEC) != 0) return false;
    // The command, made before the fork: the child only execs.
    const std::string program = program_.empty() ? RELIEVO_BINARY : program_;
    std::vector<char*> argv;
#ifdef RELIEVO_E2E_LAUNCHER
    // The Windows build (tests/windows/e2e.cmake): relievo.exe under Wine through the launcher,
    // in the build folder's prefix, its services started afresh on this test's server.
    argv.push_back(const_cast<char*>(RELIEVO_E2E_LAUNCHER));
#endif
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments_)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        if (chdir(directory_.c_str()) != 0) _exit(126);
        setenv("DISPLAY", server_.Name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        for (const auto& variable : environment_)
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
        for (const std::string& name : unset_) unsetenv(name.c_str());
#ifdef RELIEVO_E2E_KEEP_LIBRARIES
        setenv("LD_PRELOAD", RELIEVO_E2E_KEEP_LIBRARIES, 1);
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 0);
        setenv("LSAN_OPTIONS", "suppressions=" RELIEVO_E2E_SUPPRESSIONS, 0);
#endif
        if (outputToPipe_) {
            dup2(output[1], 1);
            dup2(output[1], 2);
        } else {
            int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (o >= 0) dup2(o, 1);
            if (e >= 0) dup2(e, 2);
        }
        // The program starts with standard input, output and error alone, as from a shell:
        // its open files are its own, not whatever the test's runner left open.
        close_range(3, ~0U, 0);
        for (int fd : closed_) close(fd);
        // Nor are the test's signal mask and dispositions the program's (signal() refuses
        // SIGKILL, SIGSTOP and the C library's own, which keep theirs).
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
        for (int s : ignored_) signal(s, SIG_IGN);
        if (fileSizeLimit_ >= 0) {
            const rlimit limit = {rlim_t(fileSizeLimit_), rlim_t(fileSizeLimit_)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
#ifdef RELIEVO_E2E_LAUNCHER
        setenv("WINE_TEST_PREFIX", RELIEVO_E2E_WINE_PREFIX, 1);
        setenv("WINE_FRESH_SERVER", "1", 1);
#endif
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (outputToPipe_) {
        close(output[1]);
        outputPipe_ = output[0];
    }
    return true;
}

bool Program::WaitForSwitchDone(int timeoutMs) {
    timeoutMs = Budget(timeoutMs);
    auto start = Clock::now();
    for (;;) {
        const std::string log = ReadLog();
        const size_t switched = log.rfind("Changing Display Mode..\n");
        if (switched == std::string::npos) return true;
        const size_t loaded = log.rfind("Time to load textures: ");
        if (loaded != std::string::npos && loaded > switched) return true;
        if (Expired(start, timeoutMs) || !Running()) return false;
        SleepMs(5);
    }
}

namespace {

// The signals of a "SigIgn:" or "SigCgt:" line of /proc/<pid>/status, a bit each (bit 0:
// signal 1); false when the process has gone.
bool SignalMask(pid_t pid, const char* key, uint64_t* mask) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
        if (word == key) {
            std::string hex;
            status >> hex;
            *mask = std::strtoull(hex.c_str(), nullptr, 16);
            return true;
        }
        status.ignore(4096, '\n');
    }
    return false;
}

}  // namespace

bool Program::WaitUntilIgnoring(int signal, int timeoutMs) {
    std::error_code error;
    const fs::path binary = fs::canonical(RELIEVO_BINARY, error);
    const auto start = Clock::now();
    while (Running() && !Expired(start, timeoutMs)) {
        // Before the exec the child is the test program's copy, with the test's dispositions.
        std::error_code gone;
        const bool execed =
            fs::read_symlink("/proc/" + std::to_string(pid_) + "/exe", gone) == binary;
        uint64_t ignored = 0;
        if (execed && SignalMask(pid_, "SigIgn:", &ignored) && (ignored >> (signal - 1) & 1))
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

bool Program::Ignores(int signal) const {
    uint64_t ignored = 0;
    return pid_ > 0 && SignalMask(pid_, "SigIgn:", &ignored) && (ignored >> (signal - 1) & 1);
}

bool Program::Running() {
    if (pid_ <= 0) return false;
    int status;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == 0) return true;
    if (done == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid_ = 0;
    }
    return false;
}

int Program::WaitForExit(int timeoutMs) {
    // After a failure the program still gets a moment to end by itself, so that its status
    // and its log's last lines are what it did, not what killing it did.
    if (::testing::Test::HasFailure()) timeoutMs = std::min(timeoutMs, 3000);
    auto start = Clock::now();
    while (Running()) {
        if (Expired(start, timeoutMs)) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
            status_ = -1;
            return -1;
        }
        SleepMs(10);
    }
    return status_;
}

std::string Program::ReadLog() const { return ReadFile(directory_ + "/Bump.wri"); }

std::string Program::ReadStandardError() const { return ReadFile(root_ + "/stderr.txt"); }

}  // namespace e2e
