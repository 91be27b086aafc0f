// layering_test.cpp -- the tree's layers: which folder may include which, the
// boundary that keeps SDL, ImGui and X11 inside platform/ (and each of them inside its own
// part of the layer, none in its model), the program's file calls behind platform/files.h,
// each folder's sources
// compiled in its own libraries only, every header compiled on its own, no test
// hook in the program, the program's constants named one way, and the build's
// own structure (a library,
// the program or a folder that goes missing fails the configure step instead
// of silently dropping what depends on it).
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
}

// Calls line(path, number, text) for every line of every C and C++ source and
// header under the tree's folder; the number of files seen.
int ForEachSourceLine(const std::string& folder,
                      const std::function<void(const fs::path&, int, const std::string&)>& line) {
    const fs::path dir = fs::path(RELIEVO_SOURCE_DIR) / folder;
    if (!fs::exists(dir)) return 0;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h" && ext != ".c") continue;
        ++files;
        std::ifstream in(entry.path());
        std::string text;
        int number = 0;
        while (std::getline(in, text)) line(entry.path(), ++number, text);
    }
    return files;
}

// Only platform/ includes SDL, ImGui, X11 or GLX headers (tests/e2e drives X itself,
// tools/bareprogram is the bare SDL2 program the benchmarks hold the program against, and
// tools/winbench watches both builds' windows on the X screen from outside).
TEST(Boundary, NoFolderButPlatformIncludesSdlImguiOrX11) {
    const std::regex forbidden(
        R"(^\s*#\s*include\s*[<"](SDL|SDL2/|imgui|backends/imgui|X11/|GL/glx))");
    const char* folders[] = {"app",   "state",      "log",      "math",         "view",
                             "image", "render",     "gl",       "res",          "tools",
                             "fuzz",  "tests/unit", "tests/gl", "tests/support"};
    const fs::path bare = fs::path(RELIEVO_SOURCE_DIR) / "tools" / "bareprogram";
    const fs::path winbench = fs::path(RELIEVO_SOURCE_DIR) / "tools" / "winbench";
    int files = 0;
    for (const char* folder : folders) {
        files += ForEachSourceLine(
            folder, [&](const fs::path& path, int number, const std::string& text) {
                if (path.parent_path() == bare || path.parent_path() == winbench) return;
                EXPECT_FALSE(std::regex_search(text, forbidden))
                    << path << ":" << number << ": " << text;
            });
    }
    EXPECT_GT(files, 10) << "the source tree was not found at " << RELIEVO_SOURCE_DIR;
}

// The program's folders reach the system's files, processes and memory only through the seam
// (platform/files.h, platform/memory.h; their POSIX side is platform/posix/, no folder of
// these): no POSIX header, no call of open, stat, mmap, rename, link, unlink, getpid or their
// kin, and no file opened by name through stdio. So every file the program opens keeps the
// seam's rules (a regular file only, never blocking, never replacing), and a second port
// changes the seam's side alone.
TEST(Boundary, TheProgramReachesTheSystemsFilesOnlyThroughTheSeam) {
    const std::regex header(R"(^\s*#\s*include\s*<(unistd|fcntl|dirent|sys/\w+)\.h>)");
    // A call is the name on its own or qualified (std::fopen), never a member's (x.open()).
    const std::regex call(
        R"((^|[^\w.>])(open|openat|creat|close|read|write|pread|pwrite|lseek|stat|lstat|fstat)"
        R"(|fstatat|statx|access|faccessat|mmap|munmap|madvise|rename|renameat|renameat2|link)"
        R"(|linkat|symlink|unlink|unlinkat|mkdir|rmdir|mkfifo|mkstemp|opendir|readdir|truncate)"
        R"(|ftruncate|fsync|dup|dup2|pipe|fcntl|ioctl|getpid|fdopen|fileno|fopen|freopen)"
        R"(|tmpfile|aligned_alloc|posix_memalign|clock_gettime|gettimeofday|getcwd|chdir)\s*\()");
    // remove() of a file takes one argument; the algorithm std::remove takes three.
    const std::regex removeFile(R"((^|[^\w.>])remove\s*\(([^,;()]|\([^()]*\))*\))");
    const std::regex stringOrComment(R"("([^"\\]|\\.)*"|//.*$)");
    auto reachesTheSystem = [&](const std::string& text) {
        const std::string code = std::regex_replace(text, stringOrComment, "");
        return std::regex_search(text, header) || std::regex_search(code, call) ||
               std::regex_search(code, removeFile);
    };
    // The check itself, on lines it must and must not take for a call of the system's.
    const struct {
        const char* line;
        bool reaches;
    } samples[] = {
        {"#include <sys/stat.h>", true},
        {"    const int fd = open(name, O_RDONLY);", true},
        {"FILE* f = std::fopen(path, \"rb\");", true},
        {"(void)::unlink(p);", true},
        {"remove(temporary.c_str());", true},
        {"stream.open(path);", false},
        {"p->read(buffer, n);", false},
        {"std::remove(v.begin(), v.end(), 0);", false},
        {"Log(\"open(\");  // read(", false},
    };
    for (const auto& sample : samples)
        EXPECT_EQ(reachesTheSystem(sample.line), sample.reaches) << sample.line;

    int files = 0;
    for (const char* folder :
         {"app", "gl", "image", "log", "render", "state", "view", "res", "math"}) {
        files += ForEachSourceLine(
            folder, [&](const fs::path& path, int number, const std::string& text) {
                EXPECT_FALSE(reachesTheSystem(text)) << path << ":" << number << ": " << text;
            });
    }
    EXPECT_GT(files, 40) << "the source tree was not found at " << RELIEVO_SOURCE_DIR;
}

// What `nm -C` (with the options) lists for the file: one symbol a line.
std::string Symbols(const std::string& file, const std::string& options = "") {
    char pattern[] = "/tmp/relievo-nm-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) return std::string();
    close(fd);
    const std::string command = std::string("'") + RELIEVO_NM + "' -C " + options + " '" + file +
                                "' >'" + pattern + "' 2>&1";
    const int status = std::system(command.c_str());
    std::string listed = ReadFile(pattern);
    std::remove(pattern);
    return status == 0 ? listed : std::string();
}

// Inside platform/ each part includes only its own libraries: SDL in the backend (sdl/) and
// the UI (ui/), Xlib and GLX in x11/ alone, ImGui in ui/ alone, nothing of any of them in the
// model (model/), which is a library a unit test links alone, nor in the POSIX side of files.h
// and memory.h (posix/), which log/ and image/ link, nor in the Windows port (windows/), which
// has the system's own headers; the contract headers and main.cpp
// include none, the test hooks (testing.cpp) SDL alone, as they build SDL's events.
TEST(Boundary, EachPartOfTheLayerIncludesOnlyItsOwnLibraries) {
    const std::regex sdl(R"(^\s*#\s*include\s*[<"](SDL|SDL2/))");
    const std::regex imgui(R"(^\s*#\s*include\s*[<"](imgui|backends/imgui))");
    const std::regex x11(R"(^\s*#\s*include\s*[<"](X11/|GL/glx))");
    const std::regex gl(R"(^\s*#\s*include\s*[<"]GL/)");
    struct Part {
        const char* folder;  // below platform/; "" for its top
        bool sdl, imgui, x11, gl;
    };
    // clang-format off
    const Part parts[] = {
        {"model", false, false, false, false},
        {"sdl", true, false, false, true},
        {"x11", false, false, true, true},
        {"ui", true, true, false, true},
        {"posix", false, false, false, false},
        {"windows", false, false, false, false},
    };
    // clang-format on
    const fs::path platform = fs::path(RELIEVO_SOURCE_DIR) / "platform";
    int files = 0;
    for (const Part& part : parts) {
        files += ForEachSourceLine(
            std::string("platform/") + part.folder,
            [&](const fs::path& path, int number, const std::string& text) {
                const std::string where = path.string() + ":" + std::to_string(number) + ": ";
                EXPECT_TRUE(part.sdl || !std::regex_search(text, sdl)) << where << text;
                EXPECT_TRUE(part.imgui || !std::regex_search(text, imgui)) << where << text;
                EXPECT_TRUE(part.x11 || !std::regex_search(text, x11)) << where << text;
                EXPECT_TRUE(part.gl || !std::regex_search(text, gl)) << where << text;
            });
    }
    for (const auto& entry : fs::directory_iterator(platform)) {
        const std::string name = entry.path().filename().string();
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        ++files;
        std::ifstream in(entry.path());
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            const bool sdlAllowed = name == "testing.cpp";
            EXPECT_TRUE(sdlAllowed || !std::regex_search(text, sdl)) << name << ":" << number;
            EXPECT_FALSE(std::regex_search(text, imgui)) << name << ":" << number;
            EXPECT_FALSE(std::regex_search(text, x11)) << name << ":" << number;
        }
    }
    EXPECT_GT(files, 30) << "the layer was not found at " << platform;
}

// The model's code names nothing of SDL, ImGui, Xlib or GLX, not even through a declaration
// of its own: its calls into the backend go through its table (Backend, platform_local.h).
TEST(Boundary, TheModelNamesNothingOfTheBackend) {
    const std::regex backend(R"(\b(SDL_\w+|ImGui\w*|glX\w+|X[A-Z][a-z]+[A-Z]\w*)\s*\()");
    const std::regex stringOrComment(R"("([^"\\]|\\.)*"|//.*$)");
    int files = ForEachSourceLine(
        "platform/model", [&](const fs::path& path, int number, const std::string& text) {
            const std::string code = std::regex_replace(text, stringOrComment, "");
            EXPECT_FALSE(std::regex_search(code, backend)) << path << ":" << number << ": " << text;
        });
    EXPECT_GT(files, 8);
}

// The model's library needs no symbol of SDL, ImGui, Xlib or GLX: what `nm -u` lists as
// undefined in its archive names none of them.
TEST(Boundary, TheModelLibraryNeedsNothingOfTheBackend) {
    const std::string undefined = Symbols(RELIEVO_PLATFORM_MODEL, "-u");
    ASSERT_NE(undefined.find("strcasecmp"), std::string::npos)
        << "no undefined symbols read from " << RELIEVO_PLATFORM_MODEL << ":\n"
        << undefined.substr(0, 2000);
    const std::regex backend(R"(\b(SDL_|ImGui|glX|X[A-Z][a-z]+[A-Z]))");
    std::istringstream lines(undefined);
    std::string line;
    while (std::getline(lines, line)) EXPECT_FALSE(std::regex_search(line, backend)) << line;
}

// The folders below app/, each with the folders its files may include besides
// its own: those directly below it, and what they may include in turn. app/
// stands on all of them; nothing below it includes app/ (or tests/, tools/).
const std::map<std::string, std::vector<std::string>> kBelow = {
    {"math", {}},
    {"platform", {}},
    {"res", {"platform"}},  // the layer's resource records
    {"log", {"platform"}},
    {"view", {"math"}},
    {"state", {"log", "math", "view", "platform"}},
    {"image", {"state"}},
    {"gl", {"state", "log", "platform"}},
    {"render", {"state", "gl", "image", "view", "math", "log", "platform"}},
};

std::set<std::string> Reachable(const std::string& folder) {
    std::set<std::string> reached;
    std::vector<std::string> next = {folder};
    while (!next.empty()) {
        const std::string f = next.back();
        next.pop_back();
        if (!reached.insert(f).second) continue;
        for (const std::string& below : kBelow.at(f)) next.push_back(below);
    }
    return reached;
}

TEST(Layers, NoFolderIncludesFromAFolderAboveIt) {
    const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/)");
    int files = 0, appIncludes = 0;
    for (const auto& [folder, below] : kBelow) {
        const std::set<std::string> allowed = Reachable(folder);
        files += ForEachSourceLine(
            folder, [&](const fs::path& path, int number, const std::string& text) {
                std::smatch m;
                if (!std::regex_search(text, m, include)) return;
                if (m[1] == "app") ++appIncludes;
                EXPECT_TRUE(allowed.count(m[1])) << path << ":" << number << ": " << text;
            });
    }
    EXPECT_EQ(appIncludes, 0) << "folders below app/ include app/";
    EXPECT_GT(files, 40) << "the source tree was not found at " << RELIEVO_SOURCE_DIR;
}

// What the tests, the tools and the fuzz target share is the test-support library
// (tests/support/): no test and no fuzz target includes from tools/, and the tools, the fuzz
// target and the library itself take nothing else from tests/.
TEST(Layers, TestsIncludeNothingFromToolsAndToolsOnlyTheTestSupportFromTests) {
    const std::regex fromTools(R"(^\s*#\s*include\s*"tools/)");
    const std::regex fromTestsButSupport(R"(^\s*#\s*include\s*"tests/(?!support/))");
    const struct {
        const char* folder;
        const std::regex& forbidden;
    } rules[] = {
        {"tests", fromTools},
        {"fuzz", fromTools},
        {"tools", fromTestsButSupport},
        {"fuzz", fromTestsButSupport},
        {"tests/support", fromTestsButSupport},
    };
    int files = 0;
    for (const auto& rule : rules) {
        files += ForEachSourceLine(rule.folder,
                                   [&](const fs::path& path, int number, const std::string& text) {
                                       EXPECT_FALSE(std::regex_search(text, rule.forbidden))
                                           << path << ":" << number << ": " << text;
                                   });
    }
    EXPECT_GT(files, 100) << "the source tree was not found at " << RELIEVO_SOURCE_DIR;
}

// A folder's sources are compiled in its own libraries only: a test, tool or
// fuzz target links the library instead of compiling the file a second time; and so are
// the tools': the tests and the fuzz target compile none of them. The one exception is a program
// for the build machine, which cannot link the Windows build's libraries: the resource
// script's writer (a tool), which shows the menu's shortcuts as the Linux menu does.
TEST(Layers, NoListFileCompilesAnotherFoldersProductSources) {
    const std::set<std::pair<std::string, std::string>> hostBuilds = {
        {"res/CMakeLists.txt", "${CMAKE_SOURCE_DIR}/tools/resource_script/resource_script.cpp"},
        {"res/CMakeLists.txt", "${CMAKE_SOURCE_DIR}/platform/ui/menu_text.cpp"},
    };
    const std::regex source(R"(\$\{CMAKE_SOURCE_DIR\}/([a-z_]+)/[^\s)]*\.(cpp|c)\b)");
    const fs::path root(RELIEVO_SOURCE_DIR);
    int lists = 0;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const fs::path& path = it->path();
        const std::string name = path.filename().string();
        if (it->is_directory()) {
            // Version control and build folders hold no list file of ours.
            if (name == ".git" || fs::exists(path / "CMakeCache.txt"))
                it.disable_recursion_pending();
            continue;
        }
        if (name != "CMakeLists.txt" && path.extension() != ".cmake") continue;
        const std::string relative = fs::relative(path, root).string();
        ++lists;
        const std::string text = ReadFile(path);
        for (std::sregex_iterator m(text.begin(), text.end(), source), end; m != end; ++m) {
            const std::string folder = (*m)[1];
            const bool owned = folder == "app" || folder == "tools" || kBelow.count(folder);
            if (hostBuilds.count({relative, m->str()})) continue;
            EXPECT_FALSE(owned && relative.rfind(folder + "/", 0) != 0)
                << relative << " compiles " << m->str();
        }
    }
    EXPECT_GT(lists, 20) << "the source tree was not found at " << RELIEVO_SOURCE_DIR;
}

// The program's constants are named as its conventions ask: upper case with a
// prefix naming their group (VF_ORBIT, TEX_BASE, MENU_BAR_HEIGHT), never kName.
TEST(Naming, TheProgramsConstantsAreUpperCaseWithTheirGroup) {
    const std::regex kPrefixed(R"(\bk[A-Z][A-Za-z0-9]*\b)");
    const std::regex stringOrComment(R"("([^"\\]|\\.)*"|//.*$)");
    const char* folders[] = {"app",   "state",  "log", "math", "view",
                             "image", "render", "gl",  "res",  "platform"};
    int files = 0;
    for (const char* folder : folders) {
        files += ForEachSourceLine(
            folder, [&](const fs::path& path, int number, const std::string& text) {
                const std::string code = std::regex_replace(text, stringOrComment, "");
                EXPECT_FALSE(std::regex_search(code, kPrefixed))
                    << path << ":" << number << ": " << text;
            });
    }
    EXPECT_GT(files, 40) << "the source tree was not found at " << RELIEVO_SOURCE_DIR;
}

// Each header of the program's folders has its translation unit in the header
// check (tests/unit/headers.cmake), which the build compiles: a header that only
// compiles after another one fails the build there.
TEST(Headers, EachOfTheProgramsHeadersHasItsCompileAloneUnit) {
    const fs::path source(RELIEVO_SOURCE_DIR), binary(RELIEVO_BINARY_DIR);
    int headers = 0;
    for (const char* folder :
         {"app", "state", "log", "math", "view", "image", "render", "gl", "res", "platform"}) {
        for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
            if (entry.path().extension() != ".h") continue;
            const fs::path relative = fs::relative(entry.path(), source);
            // The Windows port's headers need the system's own; the Windows build has them.
            if (relative.string().rfind("platform/windows/", 0) == 0) continue;
            ++headers;
            const fs::path unit = binary / "header-check" / (relative.string() + ".cpp");
            EXPECT_TRUE(fs::exists(unit)) << relative;
            const std::string include = "#include \"" + relative.string() + "\"";
            EXPECT_EQ(ReadFile(unit).find(include), ReadFile(unit).find("#include")) << unit;
        }
    }
    EXPECT_GT(headers, 30);
}

// The test hooks are a library of their own that the program does not link: the
// program's symbols hold none of them, while the hook libraries' own do.
TEST(Program, HoldsNoTestHooks) {
    const std::string program = Symbols(RELIEVO_BINARY);
    ASSERT_NE(program.find("MainWindowProc"), std::string::npos)
        << "no symbols read from " << RELIEVO_BINARY << ":\n"
        << program.substr(0, 2000);
    for (const char* hooks : {"platform_testing::", "state_testing::"}) {
        std::istringstream lines(program);
        std::string line;
        while (std::getline(lines, line))
            EXPECT_EQ(line.find(hooks), std::string::npos) << "in the program: " << line;
    }
    EXPECT_NE(Symbols(RELIEVO_PLATFORM_TESTING).find("platform_testing::SetClockHook"),
              std::string::npos);
    EXPECT_NE(Symbols(RELIEVO_STATE_TESTING).find("state_testing::ResetAppState"),
              std::string::npos);
}

// A copy of the source tree in a temporary folder, without build folders
// (any top-level folder holding a CMakeCache.txt) and version control.
class TreeCopy {
public:
    TreeCopy() {
        char pattern[] = "/tmp/relievo-tree-XXXXXX";
        if (!mkdtemp(pattern)) return;
        root_ = pattern;
        const fs::path source(RELIEVO_SOURCE_DIR);
        for (const auto& entry : fs::directory_iterator(source)) {
            const std::string name = entry.path().filename().string();
            if (name == ".git" || fs::exists(entry.path() / "CMakeCache.txt")) continue;
            fs::copy(entry.path(), root_ / name,
                     fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        }
    }
    ~TreeCopy() {
        std::error_code ignored;
        if (!root_.empty()) fs::remove_all(root_, ignored);
    }
    const fs::path& Root() const { return root_; }

    // Configures the copy in a build folder of its own with this build's
    // compilers; the exit status, and cmake's output in *output.
    int Configure(std::string* output) const {
        const fs::path build = root_ / "build";
        const fs::path log = root_ / "configure.log";
        const std::string command = std::string("'") + RELIEVO_CMAKE + "' -S '" + root_.string() +
                                    "' -B '" + build.string() + "' -DCMAKE_C_COMPILER='" +
                                    RELIEVO_C_COMPILER + "' -DCMAKE_CXX_COMPILER='" +
                                    RELIEVO_CXX_COMPILER + "' >'" + log.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        *output = ReadFile(log);
        return status;
    }

private:
    fs::path root_;
};

// Replaces every whole-word occurrence of name in the copy's file by replacement.
void Rename(const fs::path& file, const std::string& name, const std::string& replacement) {
    const std::string text = ReadFile(file);
    const std::string renamed =
        std::regex_replace(text, std::regex("\\b" + name + "\\b"), replacement);
    ASSERT_NE(renamed, text) << name << " is not in " << file;
    WriteFile(file, renamed);
}

TEST(Configure, TheUnchangedTreeConfigures) {
    TreeCopy tree;
    ASSERT_FALSE(tree.Root().empty());
    std::string output;
    EXPECT_EQ(tree.Configure(&output), 0) << output;
}

// Each case renames a target where it is defined (its users keep the old name)
// or takes a folder's list file away; the configure step must fail with an
// error that names what is missing.
TEST(Configure, AMissingTargetOrFolderFailsTheConfigureStep) {
    struct Case {
        const char* file;   // in the tree
        const char* name;   // renamed there; nullptr: the file is removed
        const char* error;  // a pattern of cmake's error
    };
    const Case cases[] = {
        {"state/CMakeLists.txt", "relievo_state", R"(but it\s+links to:\s+relievo_state\b)"},
        {"render/CMakeLists.txt", "relievo_render", R"(but it\s+links to:\s+relievo_render\b)"},
        {"app/CMakeLists.txt", "relievo", R"((No target|install TARGETS given target) "relievo")"},
        {"view/CMakeLists.txt", nullptr, R"(/view\s+does not contain a CMakeLists.txt)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + (c.name ? c.name : "(removed)"));
        TreeCopy tree;
        ASSERT_FALSE(tree.Root().empty());
        if (c.name) {
            Rename(tree.Root() / c.file, c.name, std::string(c.name) + "_renamed");
        } else {
            ASSERT_TRUE(fs::remove(tree.Root() / c.file));
        }
        std::string output;
        EXPECT_NE(tree.Configure(&output), 0) << output;
        EXPECT_TRUE(std::regex_search(output, std::regex(std::string("CMake Error[^]*") + c.error)))
            << output;
    }
}

}  // namespace
