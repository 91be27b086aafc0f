// notes_test.cpp -- what the program's notes say, on its own main window and a real Mesa
// context: each start-up picture that cannot be used is named with the reason and the folder it
// was looked for in, and the panel's picture line says what was really loaded; F1's table is
// the README's controls table row for row, and F1 or Escape takes it away, Escape without
// switching the display; entering full screen says how to come back.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/workbench.h"
#include "platform/panel.h"
#include "platform/testing.h"
#include "res/resource.h"
#include "state/state.h"
#include "state/testing.h"
#include "tests/e2e/readme_controls.h"
#include "tests/support/png.h"

namespace {

namespace pt = platform_testing;
namespace fs = std::filesystem;

// The program's main window, as WinMain makes it, in a folder of the test's own that holds the
// start-up pictures a case puts there; its messages pumped as WinMain's loop pumps them,
// accelerators first.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::current_path() / ("notes." + std::to_string(getpid()));
        fs::create_directories(folder_);
        fs::current_path(folder_);
        ASSERT_TRUE(pt::StartLayer()) << "the gl tests need an X server";
        state_testing::ResetAppState();
    }
    void TearDown() override {
        if (isFullscreen) ToggleFullscreen(0, 0, 0);
        ReleaseWindowAndContext();
        pt::StopLayer();
        fs::current_path(folder_.parent_path());
        fs::remove_all(folder_);
    }
    // The demo's picture of that name into the folder.
    static void CopyPicture(const char* name) {
        fs::copy_file(std::string(RELIEVO_SOURCE_DIR) + "/assets/" + name, name);
    }
    void Create() {
        const HINSTANCE instance = pt::ModuleInstance();
        LoadWindowStrings(instance);
        RegisterMainWindowClass(instance, MAIN_WINDOW_WINDOWED);
        ASSERT_TRUE(CreateMainWindow(instance, SW_SHOWNORMAL, MAIN_WINDOW_WINDOWED));
        accelerators_ = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDC_BUMP));
        Pump();
    }
    void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
            if (hMainWnd && TranslateAcceleratorA(hMainWnd, accelerators_, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    void Press(const char* key) {
        ASSERT_TRUE(pt::PushKeyEvent(hMainWnd, key, true, 0));
        ASSERT_TRUE(pt::PushKeyEvent(hMainWnd, key, false, 0));
        Pump();
    }
    static std::string Note(UINT id) {
        const char* text = GetWindowNote(hMainWnd, id);
        return text ? text : "";
    }

    fs::path folder_;
    HACCEL accelerators_ = 0;
};

struct PicturesCase {
    const char* name;
    std::vector<const char*> present;  // the demo's pictures in the folder
    bool notBmp;                       // bump.bmp there, but a text file
    std::vector<std::string> noted;    // what the note says, each somewhere in it
    std::string panel;                 // the panel's picture line
    // The height map --height names, made in the folder: "png" a flat grey PNG, "text" a text
    // file; its name given relative (kept as given) or, with "absolute", as the whole path.
    const char* height = nullptr;
    const char* heightKind = nullptr;
    bool absolute = false;
};
void PrintTo(const PicturesCase& c, std::ostream* out) { *out << c.name; }

class StartupPictures : public MainWindow, public ::testing::WithParamInterface<PicturesCase> {};

// The note names each picture that could not be used (the demo's, or the file --height
// named), what it is for and why, and the working folder where it was looked for; with both
// pictures there is none. The panel's line names what was loaded.
TEST_P(StartupPictures, AreNamedInTheWindowWithWhyAndWhereAndInThePanel) {
    const PicturesCase& c = GetParam();
    for (const char* name : c.present) CopyPicture(name);
    if (c.notBmp) std::ofstream("bump.bmp") << "notes, not a picture\n";
    const std::string height = c.height && c.absolute ? (folder_ / c.height).string()
                               : c.height             ? c.height
                                                      : "";
    if (c.height && std::string(c.heightKind) == "text") {
        std::ofstream(c.height) << "notes, not a picture\n";
    } else if (c.height && std::string(c.heightKind) == "png") {
        const std::vector<unsigned char> grey(8 * 8 * 3, 100);
        ASSERT_TRUE(png_io::WritePng(c.height, 8, 8, grey.data()));
    }
    if (c.height) heightMapFile = height.c_str();
    Create();
    const std::string note = Note(NOTE_PICTURES);
    if (c.noted.empty()) {
        EXPECT_EQ(GetWindowNote(hMainWnd, NOTE_PICTURES), nullptr) << note;
    } else {
        for (const std::string& part : c.noted)
            EXPECT_NE(note.find(part), std::string::npos) << "no \"" << part << "\" in\n" << note;
        // A file named by its whole path was looked for nowhere else.
        const bool looked = note.find("Looked for in the working folder, " + folder_.string() +
                                      ".") != std::string::npos;
        EXPECT_EQ(looked, !c.absolute) << note;
    }
    EXPECT_EQ(WorkbenchPictureStatus(), c.panel);
    // The note stays: it is the plane's state, not a passing message.
    ASSERT_TRUE(pt::PushWindowEvent(hMainWnd, pt::WindowAction::Exposed));
    Pump();
    EXPECT_EQ(Note(NOTE_PICTURES), note);
}

const PicturesCase picturesCases[] = {
    {"BothThere", {"basetex.bmp", "bump.bmp"}, false, {}, "Pictures: basetex.bmp and bump.bmp"},
    {"HeightMapMissing",
     {"basetex.bmp"},
     false,
     {"Cannot use bump.bmp (the height map): not found.", "drawn without it"},
     "Pictures: basetex.bmp (bump.bmp: not found)"},
    {"BaseTextureMissing",
     {"bump.bmp"},
     false,
     {"Cannot use basetex.bmp (the colour texture): not found."},
     "Pictures: bump.bmp (basetex.bmp: not found)"},
    {"BothMissing",
     {},
     false,
     {"Cannot use basetex.bmp (the colour texture): not found.\n"
      "Cannot use bump.bmp (the height map): not found.",
      "drawn without them"},
     "Pictures: none (basetex.bmp: not found; bump.bmp: not found)"},
    {"HeightMapNoBmp",
     {"basetex.bmp"},
     true,
     {"Cannot use bump.bmp (the height map): not a BMP, PNG or JPEG file."},
     "Pictures: basetex.bmp (bump.bmp: not a BMP, PNG or JPEG file)"},
    // --height: the file named is the one read, named, and loaded in the panel's words.
    {"NamedPngHeightMap",
     {"basetex.bmp"},
     false,
     {},
     "Pictures: basetex.bmp and flat.png",
     "flat.png",
     "png",
     true},
    {"NamedHeightMapNoPicture",
     {"basetex.bmp", "bump.bmp"},
     false,
     {"Cannot use mine.png (the height map): not a BMP, PNG or JPEG file.",
      "drawn without it: name a BMP, PNG or JPEG picture with --height or --base"},
     "Pictures: basetex.bmp (mine.png: not a BMP, PNG or JPEG file)",
     "mine.png",
     "text"},
    {"NamedHeightMapMissingByItsWholePath",
     {"basetex.bmp", "bump.bmp"},
     false,
     {"(the height map): not found.", "/gone.png (the height map)"},
     "Pictures: basetex.bmp (gone.png: not found)",
     "gone.png",
     "none",
     true},
};
INSTANTIATE_TEST_SUITE_P(Notes, StartupPictures, ::testing::ValuesIn(picturesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A height map dropped on the workbench in place of a missing bump.bmp takes the note's line
// about it away; "Restore pictures" reads bump.bmp again, still missing, and names it again.
TEST_F(MainWindow, APictureDroppedInPlaceOfAMissingOneTakesItsNoteAway) {
    CopyPicture("basetex.bmp");
    Create();
    ASSERT_NE(Note(NOTE_PICTURES).find("bump.bmp"), std::string::npos);
    fs::copy_file(std::string(RELIEVO_SOURCE_DIR) + "/assets/bump.bmp", "mine.bmp");
    ToggleWorkbench();
    ASSERT_TRUE(pt::PushDropEvents(hMainWnd, {(folder_ / "mine.bmp").string()}));
    Pump();
    EXPECT_EQ(GetWindowNote(hMainWnd, NOTE_PICTURES), nullptr) << Note(NOTE_PICTURES);
    const PANEL& panel = WorkbenchPanel();
    for (int i = 0; i < panel.rowCount; ++i)
        if (panel.rows[i].kind == PR_BUTTON &&
            std::string(panel.rows[i].label) == "Restore pictures")
            SendMessageA(hMainWnd, WM_COMMAND, MAKEWPARAM(panel.rows[i].id, PN_CLICKED), 0);
    EXPECT_NE(Note(NOTE_PICTURES).find("Cannot use bump.bmp (the height map): not found."),
              std::string::npos)
        << Note(NOTE_PICTURES);
    EXPECT_EQ(WorkbenchPictureStatus(), std::string("Pictures: basetex.bmp (bump.bmp: not found)"));
    ToggleWorkbench();
}

// F1's table, row by row: a title line, then each control's input and action parted by a tab.
std::vector<std::pair<std::string, std::string>> TableRows(const std::string& note,
                                                           std::string* title) {
    std::vector<std::pair<std::string, std::string>> rows;
    std::istringstream lines(note);
    std::getline(lines, *title);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        const size_t tab = line.find('\t');
        rows.emplace_back(line.substr(0, tab),
                          tab == std::string::npos ? "" : line.substr(tab + 1));
    }
    return rows;
}

// F1 shows the README's controls table (which --help prints too: command_line_test), centred;
// F1 again takes it away. Shown again, Escape takes it away and does not switch the display;
// the next Escape does.
TEST_F(MainWindow, F1ShowsTheReadmesControlsTableUntilF1OrEscape) {
    CopyPicture("basetex.bmp");
    CopyPicture("bump.bmp");
    Create();
    EXPECT_EQ(GetWindowNote(hMainWnd, NOTE_HELP), nullptr);
    Press("F1");
    std::string title;
    const auto shown = TableRows(Note(NOTE_HELP), &title);
    std::ifstream file(std::string(RELIEVO_SOURCE_DIR) + "/README.md");
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const auto readme = readme::Controls(text);
    ASSERT_GE(readme.size(), 10u);
    EXPECT_NE(title.find("F1 or Escape"), std::string::npos) << title;
    ASSERT_EQ(shown.size(), readme.size()) << Note(NOTE_HELP);
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].first, readme[i].first) << "row " << i + 1;
        EXPECT_EQ(shown[i].second, readme[i].second) << "row " << i + 1;
    }
    Press("F1");
    EXPECT_EQ(GetWindowNote(hMainWnd, NOTE_HELP), nullptr) << "a second F1";

    Press("F1");
    ASSERT_NE(GetWindowNote(hMainWnd, NOTE_HELP), nullptr);
    const HWND windowed = hMainWnd;
    Press("Escape");
    EXPECT_EQ(GetWindowNote(hMainWnd, NOTE_HELP), nullptr) << "Escape";
    EXPECT_EQ(isFullscreen, 0) << "the Escape that took the table away switched too";
    EXPECT_EQ(hMainWnd, windowed);

    Press("Escape");
    EXPECT_EQ(isFullscreen, 1) << "Escape with no table";
    ASSERT_NE(hMainWnd, windowed);
    EXPECT_EQ(Note(NOTE_FULLSCREEN), "Escape: back to the window");
}

// Scripted milliseconds for the layer's clock.
uint64_t scriptedNow = 1000;
uint64_t ScriptedClock() { return scriptedNow; }

// F12's note names the file it saved, and goes after four seconds.
TEST_F(MainWindow, F12NamesTheSavedFileForFourSeconds) {
    CopyPicture("basetex.bmp");
    CopyPicture("bump.bmp");
    pt::SetClockHook(ScriptedClock);
    Create();
    Press("F12");
    SendMessageA(hMainWnd, WM_PAINT, 0, 0);  // a frame, which saves the picture
    const std::string saved = Note(NOTE_PICTURE_SAVED);
    EXPECT_EQ(saved.rfind("Saved relievo-", 0), 0u) << saved;
    EXPECT_NE(saved.find(".png (600 x 481) in the working folder"), std::string::npos) << saved;
    scriptedNow += 3999;
    EXPECT_EQ(Note(NOTE_PICTURE_SAVED), saved);
    scriptedNow += 1;
    EXPECT_EQ(GetWindowNote(hMainWnd, NOTE_PICTURE_SAVED), nullptr);
    pt::SetClockHook(nullptr);
}

// A fixed local time, so that the test knows the names F12 tries.
void FixedTime(SYSTEMTIME* time) { *time = SYSTEMTIME{2027, 1, 0, 3, 7, 8, 9, 0}; }

// F12 that cannot save says why in its note: here every name of the second is taken (the
// first and -2 to -100), so nothing is written and nothing is overwritten.
TEST_F(MainWindow, F12ThatCannotSaveSaysWhyInItsNote_ErrorPath) {
    CopyPicture("basetex.bmp");
    CopyPicture("bump.bmp");
    Create();
    pt::SetLocalTimeHook(FixedTime);
    std::ofstream("relievo-20270103-070809.png") << "taken";
    for (int attempt = 2; attempt <= 100; ++attempt)
        std::ofstream("relievo-20270103-070809-" + std::to_string(attempt) + ".png") << "taken";
    Press("F12");
    SendMessageA(hMainWnd, WM_PAINT, 0, 0);
    pt::SetLocalTimeHook(nullptr);
    EXPECT_EQ(Note(NOTE_PICTURE_SAVED),
              "Picture not saved: cannot write relievo-20270103-070809.png: every name of this "
              "second is taken");
}

}  // namespace
