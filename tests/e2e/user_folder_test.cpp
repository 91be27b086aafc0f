// user_folder_test.cpp -- relievo --user-folder, the desktop menu entry's start: the per-user
// folder under the XDG data home made on the first start in an empty home, the pictures copied
// in and the log written there, the carved plane shown; a user's own picture kept; a folder
// that cannot be had named on standard error, the program going on where it was started.
// Then the .deb itself (as root, or through sudo without a password): installed with dpkg,
// started from its desktop entry's command, removed without a file left behind.
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/relief_shot.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(RELIEVO_SOURCE_DIR) / "assets";

// A scratch folder of the test's own, removed at its end unless the test failed.
struct Scratch {
    Scratch() {
        std::string base = (fs::temp_directory_path() / "relievo-home-XXXXXX").string();
        if (mkdtemp(base.data())) root = base;
    }
    ~Scratch() {
        if (!root.empty() && !::testing::Test::HasFailure()) fs::remove_all(root);
    }
    fs::path root;
};

bool SameBytes(const fs::path& a, const fs::path& b) {
    const std::string left = e2e::ReadFile(a.string()), right = e2e::ReadFile(b.string());
    return !left.empty() && left == right;
}

// The program started by command in an empty home (XDG_DATA_HOME unset), in a working folder
// without pictures: it must show the carved plane from the pictures of its per-user folder,
// ~/.local/share/relievo, and write its log there.
void ShowsTheCarvedPlaneFromAnEmptyHome(const std::string& program,
                                        const std::vector<std::string>& arguments) {
    Scratch scratch;
    ASSERT_FALSE(scratch.root.empty());
    const fs::path home = scratch.root / "home", folder = home / ".local/share/relievo";
    fs::create_directory(home);
    e2e::Launched run;
    e2e::Program& relievo = run.relievo;
    relievo.SetCommand(program, arguments);
    relievo.SetEnvironment("HOME", home.string());
    relievo.UnsetEnvironment("XDG_DATA_HOME");
    relievo.BeforeStart([](const std::string& directory) {
        for (const char* picture : {"basetex.bmp", "bump.bmp"})
            fs::remove(fs::path(directory) / picture);
    });
    ASSERT_TRUE(run.Start());
    relievo.Focus(run.window);
    ASSERT_TRUE(e2e::ShowTheReliefAlone(relievo, run.window))
        << "Bump > Only HeightMap did not open or did not turn the plane grey";
    const e2e::Image shot = relievo.WaitForScreen(run.window, [](const e2e::Image& s) {
        const e2e::ReliefShot r = e2e::MeasureRelief(s);
        return r.meanDistance >= 12 && r.farShare >= 0.30;
    });
    shot.WritePng(relievo.FilePath("relief.png"));
    const e2e::ReliefShot relief = e2e::MeasureRelief(shot);
    EXPECT_GE(relief.meanDistance, 12.0) << "no carving: the pictures were not found";
    EXPECT_GE(relief.farShare, 0.30);
    relievo.Close(run.window);
    EXPECT_EQ(relievo.WaitForExit(), 0) << relievo.ReadStandardError();

    for (const char* picture : {"basetex.bmp", "bump.bmp"})
        EXPECT_TRUE(SameBytes(folder / picture, kAssets / picture)) << folder / picture;
    const std::string log = e2e::ReadFile((folder / "Bump.wri").string());
    EXPECT_TRUE(e2e::LinesInOrder(log, {"Loading Textures...", "Application terminated."})) << log;
    EXPECT_EQ(log.find("Cannot use"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(fs::path(relievo.Directory()) / "Bump.wri"))
        << "the log was written in the working folder";
}

TEST(UserFolder, MadeOnTheFirstStartInAnEmptyHomeWithThePicturesAndTheLog) {
    ShowsTheCarvedPlaneFromAnEmptyHome(RELIEVO_BINARY, {"--user-folder"});
}

// Started with no display, the program makes and enters its folder, writes its log there and
// ends (status 1): each case's folder, pictures and standard error, fast.
TEST(UserFolder, FoundByTheDesktopsRulesAndNeverReplacingTheUsersPictures) {
    const struct {
        const char* name;
        const char* xdgDataHome;  // under the scratch folder when relative to it; null unset
        bool absolute;            // XDG_DATA_HOME given as an absolute path
        bool ownBump;             // a bump.bmp of the user's own in the folder before
        const char* folder;       // where the log must be, under the scratch folder
    } cases[] = {
        {"the home's data folder", nullptr, false, false, "home/.local/share/relievo"},
        {"XDG_DATA_HOME", "data", true, false, "data/relievo"},
        {"a relative XDG_DATA_HOME is ignored", "data", false, false, "home/.local/share/relievo"},
        {"an empty XDG_DATA_HOME is ignored", "", false, false, "home/.local/share/relievo"},
        {"the user's own height map stays", nullptr, false, true, "home/.local/share/relievo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scratch scratch;
        fs::create_directory(scratch.root / "home");
        const fs::path folder = scratch.root / c.folder;
        if (c.ownBump) {
            fs::create_directories(folder);
            fs::copy_file(kAssets / "basetex.bmp", folder / "bump.bmp");
        }
        e2e::XServer x;
        e2e::Program relievo(x);
        relievo.SetCommand(RELIEVO_BINARY, {"--user-folder"});
        relievo.SetEnvironment("HOME", (scratch.root / "home").string());
        if (c.xdgDataHome)
            relievo.SetEnvironment("XDG_DATA_HOME", c.absolute
                                                        ? (scratch.root / c.xdgDataHome).string()
                                                        : std::string(c.xdgDataHome));
        else relievo.UnsetEnvironment("XDG_DATA_HOME");
        relievo.UnsetEnvironment("DISPLAY");
        ASSERT_TRUE(relievo.Start());
        EXPECT_EQ(relievo.WaitForExit(), 1) << relievo.ReadStandardError();
        EXPECT_TRUE(SameBytes(folder / "basetex.bmp", kAssets / "basetex.bmp"));
        EXPECT_TRUE(
            SameBytes(folder / "bump.bmp", kAssets / (c.ownBump ? "basetex.bmp" : "bump.bmp")))
            << "the height map in the folder is not the one expected";
        EXPECT_TRUE(e2e::LinesInOrder(e2e::ReadFile((folder / "Bump.wri").string()),
                                      {"Creating Main Window..", "Error creating Main Window."}));
        EXPECT_EQ(relievo.ReadStandardError().find("relievo: c"), std::string::npos)
            << relievo.ReadStandardError();
    }
}

TEST(UserFolder, AFolderThatCannotBeHadIsNamedAndTheProgramStaysWhereItWasStarted_ErrorPath) {
    Scratch scratch;
    const fs::path notAFolder = scratch.root / "home";
    std::ofstream(notAFolder) << "a file where the home should be\n";
    const struct {
        const char* name;
        bool home;  // HOME set, to a file
        std::string line;
    } cases[] = {
        {"a home that is a file", true,
         "relievo: cannot use the per-user folder " +
             (notAFolder / ".local/share/relievo").string() + ": Not a directory; staying in "},
        {"no home", false,
         "relievo: no per-user folder: neither XDG_DATA_HOME nor HOME names a folder; staying in "
         "the working folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::XServer x;
        e2e::Program relievo(x);
        relievo.SetCommand(RELIEVO_BINARY, {"--user-folder"});
        if (c.home) relievo.SetEnvironment("HOME", notAFolder.string());
        else relievo.UnsetEnvironment("HOME");
        relievo.UnsetEnvironment("XDG_DATA_HOME");
        relievo.UnsetEnvironment("DISPLAY");
        ASSERT_TRUE(relievo.Start());
        EXPECT_EQ(relievo.WaitForExit(), 1);
        const std::string err = relievo.ReadStandardError();
        EXPECT_EQ(err.find(c.line), 0u) << err;
        EXPECT_TRUE(e2e::LinesInOrder(relievo.ReadLog(), {"Creating Main Window.."}))
            << "no log in the working folder";
    }
}

// What runs a command as root here: nothing when the test is root, sudo when it may run
// without a password; null when neither (the package test is then skipped).
const char* AsRoot() {
    if (geteuid() == 0) return "";
    if (std::system("sudo -n true >/dev/null 2>&1") == 0) return "sudo -n ";
    return nullptr;
}

std::string Output(const std::string& command, int* status) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        *status = pclose(pipe);
    } else {
        *status = -1;
    }
    return out;
}

// The package's own files (dpkg -L lists folders too, most of them shared: /usr, /usr/share).
std::vector<std::string> PackageFiles() {
    int status = 0;
    std::vector<std::string> files;
    for (const std::string& line : e2e::SplitLines(Output("dpkg -L relievo 2>/dev/null", &status)))
        if (!line.empty() && !fs::is_directory(line)) files.push_back(line);
    return files;
}

TEST(Package, InstallsStartsFromItsDesktopEntryInAnEmptyHomeAndRemovesEveryFile) {
#ifdef RELIEVO_NO_PACKAGE_TEST
    GTEST_SKIP() << "the sanitizers' build is not the program as it ships: no package of it";
#endif
    const char* sudo = AsRoot();
    if (!sudo) GTEST_SKIP() << "installing a package needs root or sudo without a password";
    // One package test at a time on the machine, whichever build runs it: another's package
    // is not taken for one the machine's user installed.
    const int lock = open("/tmp/relievo-package-test.lock", O_CREAT | O_RDWR, 0666);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    int status = 0;
    if (Output("dpkg-query -W -f='${Status}' relievo 2>/dev/null", &status) ==
        "install ok installed")
        GTEST_SKIP() << "a relievo package is installed on this machine; the test leaves it alone";

    Scratch scratch;
    const std::string pack = "cpack --config '" RELIEVO_BINARY_DIR "/CPackConfig.cmake' -B '" +
                             scratch.root.string() + "' 2>&1";
    const std::string packed = Output(pack, &status);
    ASSERT_EQ(status, 0) << packed;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(scratch.root))
        if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << packed;
    const std::string depends = Output("dpkg-deb -f '" + deb.string() + "' Depends", &status);
    EXPECT_NE(depends.find("libsdl2"), std::string::npos) << depends;

    const std::string installed =
        Output(std::string(sudo) + "dpkg -i '" + deb.string() + "' 2>&1", &status);
    ASSERT_EQ(status, 0) << installed;
    const std::vector<std::string> files = PackageFiles();
    // The desktop entry's command, as the menu runs it.
    std::string exec;
    for (const std::string& line :
         e2e::SplitLines(e2e::ReadFile("/usr/share/applications/relievo.desktop")))
        if (line.rfind("Exec=", 0) == 0) exec = line.substr(5);
    std::vector<std::string> words;
    std::istringstream split(exec);
    for (std::string word; split >> word;) words.push_back(word);
    if (!words.empty()) {
        const std::string program = words.front();
        words.erase(words.begin());
        ShowsTheCarvedPlaneFromAnEmptyHome(program, words);
    } else {
        ADD_FAILURE() << "no Exec line in the installed desktop entry";
    }

    const std::string removed = Output(std::string(sudo) + "dpkg -r relievo 2>&1", &status);
    EXPECT_EQ(status, 0) << removed;
    EXPECT_GE(files.size(), 10u) << "the package listed too few files";
    for (const std::string& file : files) EXPECT_FALSE(fs::exists(file)) << file << " was left";
    EXPECT_FALSE(fs::exists("/usr/share/relievo"));
    for (const char* file :
         {"/usr/bin/relievo", "/usr/share/applications/relievo.desktop",
          "/usr/share/man/man6/relievo.6.gz", "/usr/share/icons/hicolor/48x48/apps/relievo.png",
          "/usr/share/relievo/bump.bmp"})
        EXPECT_NE(std::find(files.begin(), files.end(), file), files.end())
            << file << " was not in the package";
    flock(lock, LOCK_UN);
    close(lock);
}

}  // namespace
