// texts_test.cpp -- every text the program writes or shows, in one table, against the
// program's own output: each log line (as its format, a number or text standing where the
// format has a conversion, the decimals where it gives them), each message box's text,
// caption and icon, the menu's items and their commands, the About box, the strings and the
// captions. The output comes from the program's own code run in this process on a private X
// server with a real context: WinMain whole (start-up, a switch to full screen and back,
// the close), then the paths that only a failure takes (the layer's test hooks make the
// driver refuse a context, its making current or a palette, the display refuse a mode), the
// palette's set-up and release, the reports on given versions, and the texture load's
// timing on a scripted clock.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "app/app.h"
#include "app/workbench.h"
#include "gl/extensions.h"
#include "gl/palette.h"
#include "gl/pixel_format.h"
#include "image/emboss_textures.h"
#include "log/log_file.h"
#include "platform/panel.h"
#include "platform/resources.h"
#include "platform/testing.h"
#include "render/frame.h"
#include "render/picture.h"
#include "res/resource.h"
#include "state/state.h"
#include "state/testing.h"
#include "tests/e2e/harness.h"
#include "tests/support/bmp_writer.h"
#include "tests/unit/display_test_support.h"
#include "tests/unit/pixel_format_test_support.h"

namespace {

// ---------------------------------------------------------------------------
// What the program showed
// ---------------------------------------------------------------------------

using display_test::Box;
using display_test::Mode;
using display_test::RecordBox;
std::vector<Box>& boxes = display_test::Boxes();

std::vector<std::string> captions;  // the main window's captions, as they changed
std::vector<std::string> titles;    // windowTitle, as it changed

void Note(std::vector<std::string>& seen, const std::string& text) {
    if (!text.empty() && (seen.empty() || seen.back() != text)) seen.push_back(text);
}

// The clock of the run: 20 ms a call. After some 120 frames in a window (a few rate updates)
// it asks for full screen, then windowed again, then closes.
DWORD now = 100000;
int step = 0, framesInWindow = 0;
HWND lastWindow = 0;

uint64_t RunClock() {
    now += 20;
    Note(titles, windowTitle);
    if (!hMainWnd) return now;
    char caption[100] = {};
    GetWindowTextA(hMainWnd, caption, sizeof caption);
    Note(captions, caption);
    if (hMainWnd != lastWindow) lastWindow = hMainWnd, framesInWindow = 0;
    if (++framesInWindow != 120) return now;
    if (step < 2) PostMessageA(hMainWnd, WM_COMMAND, ID_FILE_FULLSCREEN, 0);
    if (step == 2) PostMessageA(hMainWnd, WM_CLOSE, 0, 0);
    ++step;
    return now;
}

// The texture load's clock: 1234 ms between its two readings.
DWORD loadTimes[] = {5000, 6234};
int loadReading = 0;
uint64_t LoadClock() { return loadTimes[loadReading++ % 2]; }

OSVERSIONINFOA version;
BOOL GivenVersion(OSVERSIONINFOA* info) {
    *info = version;
    return TRUE;
}

void RunOsReport(DWORD platform, DWORD major, DWORD minor, DWORD build, const char* csd) {
    std::memset(&version, 0, sizeof version);
    version.dwOSVersionInfoSize = sizeof version;
    version.dwPlatformId = platform;
    version.dwMajorVersion = major;
    version.dwMinorVersion = minor;
    version.dwBuildNumber = build;
    std::strcpy(version.szCSDVersion, csd);
    platform_testing::SetVersionHook(GivenVersion);
    appLog.LogOsVersion();
    platform_testing::SetVersionHook(nullptr);
}

// A new main window of the program's class, as the start makes it (0 when creation failed).
int NewMainWindow() {
    RegisterMainWindowClass(hInstance, 0);
    return CreateMainWindow(hInstance, SW_SHOWNORMAL, 0);
}

// The local time of the saved pictures, a second no other run shares.
void LongAgo(SYSTEMTIME* time) {
    *time = {};
    time->wYear = 1984;
    time->wMonth = 2;
    time->wDay = 3;
    time->wHour = 4;
    time->wMinute = 5;
    time->wSecond = 6;
}

// Everything the program writes and shows on the roads the table needs.
class Texts : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of its own: every test of this program makes the log anew at its start
        // in the folder it starts in, and they run side by side. A log file opened there by
        // name starts the file as the program's does; appLog's writes follow it there.
        mkdir("texts", 0755);
        ASSERT_EQ(chdir("texts"), 0);
        LogFile log("Bump.wri");
        ASSERT_TRUE(x_.Start()) << x_.Error();
        setenv("DISPLAY", x_.Name().c_str(), 1);
        ASSERT_TRUE(platform_testing::StartLayer());
        state_testing::ResetAppState();
        platform_testing::SetMessageBoxHook(RecordBox);
        boxes.clear();
    }
    void TearDown() override {
        platform_testing::SetMessageBoxHook(nullptr);
        platform_testing::SetClockHook(nullptr);
        platform_testing::StopLayer();
        state_testing::ResetAppState();
        EXPECT_EQ(chdir(".."), 0);
    }

    // The program's whole run, then the roads of its failures.
    void Run() {
        const HINSTANCE instance = platform_testing::ModuleInstance();
        platform_testing::SetClockHook(RunClock);
        ASSERT_EQ(WinMain(instance, 0, const_cast<char*>(""), SW_SHOWNORMAL), 0);
        ASSERT_EQ(step, 3) << "the run did not go to full screen, back and to its close";
        hInstance = instance;

        // The display refuses: no such mode among the first 50, then each refusal of the change.
        isFullscreen = 0;
        platform_testing::SetScriptedDisplay(nullptr, 0, 0);
        const DEVMODEA other = Mode(640, 480, 16);
        platform_testing::SetScriptedDisplay(&other, 1, DISP_CHANGE_SUCCESSFUL);
        ToggleFullscreen(1280, 1024, 24);
        const DEVMODEA wanted = Mode(1280, 1024, 24);
        for (LONG result : {DISP_CHANGE_RESTART, DISP_CHANGE_BADMODE, DISP_CHANGE_FAILED}) {
            platform_testing::SetScriptedDisplay(&wanted, 1, result);
            ToggleFullscreen(1280, 1024, 24);
        }
        platform_testing::SetScriptedDisplay(nullptr, 0, 0);

        // The window cannot be made: the format refused, then no context, then the context
        // refused; and no format fits the request.
        platform_testing::SetPixelFormatFails(true);
        EXPECT_EQ(NewMainWindow(), 0);
        platform_testing::SetPixelFormatFails(false);
        platform_testing::SetCreateContextFails(true);
        EXPECT_EQ(NewMainWindow(), 0);
        platform_testing::SetCreateContextFails(false);
        platform_testing::SetMakeCurrentFails(true);
        EXPECT_EQ(NewMainWindow(), 0);
        platform_testing::SetMakeCurrentFails(false);
        ReleaseWindowAndContext();
        const PIXELFORMATDESCRIPTOR bitmapOnly = pfd_test::Format(PFD_DRAW_TO_BITMAP);
        platform_testing::SetPixelFormatList(&bitmapOnly, 1);
        NewMainWindow();
        platform_testing::SetPixelFormatList(nullptr, 0);
        ReleaseWindowAndContext();

        // A window that stands, its palette refused and then made, the textures loaded on a
        // scripted clock, and its release with the palette.
        ASSERT_EQ(NewMainWindow(), 1);
        const PIXELFORMATDESCRIPTOR palette = pfd_test::PaletteFormat(3, 0, 3, 3, 2, 6);
        platform_testing::SetCreatePaletteFails(true);
        SetupPalette(palette);
        platform_testing::SetCreatePaletteFails(false);
        SetupPalette(palette);
        platform_testing::SetClockHook(LoadClock);
        LoadEmbossTextures();
        platform_testing::SetClockHook(nullptr);
        RunWorkbench();
        ReleaseWindowAndContext();

        // The reports on given values: every family line and the empty service-pack text; a
        // driver without strings; a format with every flag, colour-index; an extension missing.
        RunOsReport(0, 3, 10, 0, "");
        RunOsReport(1, 4, 0, 950, "A");
        RunOsReport(1, 4, 0, 1111, "");
        RunOsReport(1, 4, 10, 2222, "");
        RunOsReport(2, 5, 1, 2600, "Service Pack 2");
        LogDriverReport(appLog, nullptr, nullptr, nullptr, nullptr);
        PIXELFORMATDESCRIPTOR every = pfd_test::Format(0x60001FFFu, PFD_TYPE_COLORINDEX);
        LogPixelFormatDescription(appLog, every);
        IsExtensionInList(appLog, "GL_EXT_other", "GL_ARB_multitexture");
    }

    // The workbench's lines: a picture saved and one that could not be (every name of its
    // second taken), a height map and a base texture dropped, a file that is neither, and an
    // entry that names no file (a relative path).
    void RunWorkbench() {
        platform_testing::SetLocalTimeHook(LongAgo);
        RequestPicture();
        RenderFrame();
        SYSTEMTIME t;
        LongAgo(&t);
        for (int attempt = 1; attempt <= 100; ++attempt)
            bmp::WriteBytes(PictureFileName(t, attempt), {});
        RequestPicture();
        RenderFrame();
        for (int attempt = 1; attempt <= 100; ++attempt)
            std::remove(PictureFileName(t, attempt).c_str());
        platform_testing::SetLocalTimeHook(nullptr);
        ToggleWorkbench();
        const PANEL& panel = WorkbenchPanel();
        const PANELROW* dropChoice = nullptr;
        for (int i = 0; i < panel.rowCount; ++i)
            if (panel.rows[i].kind == PR_CHOICE && panel.rows[i].flags & PRF_INLINE)
                dropChoice = &panel.rows[i];
        ASSERT_NE(dropChoice, nullptr);
        bmp::File grey;
        grey.info = bmp::InfoHeader(2, 2, 24);
        grey.pixels.assign(size_t(bmp::RowStride(2, 24)) * 2, 90);
        ASSERT_TRUE(bmp::Write("grey.bmp", grey));
        ASSERT_TRUE(bmp::WriteBytes("text.bmp", {'n', 'o', '\n'}));
        for (int target : {0, 1}) {
            *static_cast<int*>(dropChoice->value) = target;
            char folder[4096];
            ASSERT_NE(getcwd(folder, sizeof folder), nullptr);
            const std::string here = std::string(folder) + "/";
            for (const std::string& file :
                 {here + "grey.bmp", here + "text.bmp", std::string("relative.bmp")}) {
                platform_testing::PushDropEvents(hMainWnd, {file});
                MSG msg;
                while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            }
        }
        ToggleWorkbench();
    }

    e2e::XServer x_;
};

// ---------------------------------------------------------------------------
// The table
// ---------------------------------------------------------------------------

// A format of the program's as a pattern: the conversions stand for what they print (text,
// digits, a signed number, one character, a number with as many decimals as given).
std::string Pattern(const std::string& format) {
    std::string pattern;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            if (std::strchr("\\^$.|?*+()[]{}", c)) pattern += '\\';
            pattern += c;
            continue;
        }
        std::string widthAndPrecision;
        while (++i < format.size() && std::strchr("0123456789.", format[i]))
            widthAndPrecision += format[i];
        switch (format[i]) {
        case 's': pattern += "[^\\n]*"; break;
        case 'u': pattern += "[0-9]+"; break;
        case 'd':
        case 'i': pattern += "-?[0-9]+"; break;
        case 'c': pattern += "[^\\n]"; break;
        case 'f': {
            const size_t dot = widthAndPrecision.find('.');
            const int decimals =
                dot == std::string::npos ? 6 : std::stoi(widthAndPrecision.substr(dot + 1));
            pattern += "-?[0-9]+";
            if (decimals > 0) pattern += "\\.[0-9]{" + std::to_string(decimals) + "}";
            break;
        }
        case '%': pattern += "%"; break;
        default: ADD_FAILURE() << "no pattern for " << format;
        }
    }
    return pattern;
}

// A text of the log: a whole line (or lines) from a line's start, or a piece of a line that
// other calls complete.
enum Where { LINE, PIECE };
struct LogText {
    const char* text;
    Where where;
};

const LogText kLog[] = {
    // The log file and the reports
    {"Log File: %s \n", LINE},
    {"Date: %s, Time: %s \n", LINE},
    {"\n---OS Version Info---\n", PIECE},
    {"Version: %u.%u.%u\n", LINE},
    {"Additional info: -none-\n", LINE},
    {"Additional info: %s\n", LINE},
    {"Win32s on Windows 3.1 detected.\n", LINE},
    {"Windows 98 or later detected.\n", LINE},
    {"Windows 95 OSR2 detected.\n", LINE},
    {"Windows 95 detected.\n", LINE},
    {"Windows NT detected.\n", LINE},
    {"---End OS Version Info---\n", LINE},
    {"\n---Memory Stat---\n", PIECE},
    {"Total Physical Memory: %.02f MB.\n", LINE},
    {"Available Physical Memory:  %.02f MB.\n", LINE},
    {"Total Virtual Memory: %u MB.\n", LINE},
    {"Available Virtual Memory:  %u MB.\n", LINE},
    {"---End Memory Stat---\n\n", LINE},
    // Start-up and the main window
    {"Registering Window class..\n", LINE},
    {"Creating Main Window..\n", LINE},
    {"Error creating Main Window.\n", LINE},
    {"Main Window Created successfully, HWND: %u\n", LINE},
    {"Actual Screen Settings: %ix%ix%ibpp.\n", LINE},
    {"Application terminated.\n", LINE},
    // The window procedure
    {"WM_CREATE\n", LINE},
    {"HDC %u retrieved\n", LINE},
    {"WM_SIZE, Recalculating Projection Matrix.\n", LINE},
    {"WM_CLOSE\n", LINE},
    {"WM_DESTROY\n", LINE},
    // Pixel format and context
    {"SetupPFD() Called:\n", LINE},
    {"\n---PFD Description---\n", PIECE},
    {"Colud not get an appropiate Pixel Index. Using the default...\n", LINE},
    {"Pfd: dwFlags: %d, ", LINE},
    {"PFD_DRAW_TO_WINDOW, ", PIECE},
    {"PFD_DRAW_TO_BITMAP, ", PIECE},
    {"PFD_SUPPORT_GDI, ", PIECE},
    {"PFD_SUPPORT_OPENGL, ", PIECE},
    {"PFD_GENERIC_ACCELERATED, ", PIECE},
    {"PFD_GENERIC_FORMAT, ", PIECE},
    {"PFD_NEED_PALETTE, ", PIECE},
    {"PFD_NEED_SYSTEM_PALETTE, ", PIECE},
    {"PFD_DOUBLEBUFFER, ", PIECE},
    {"PFD_STEREO, ", PIECE},
    {"PFD_SWAP_LAYER_BUFFERS, ", PIECE},
    {"PFD_DEPTH_DONTCARE, ", PIECE},
    {"PFD_DOUBLEBUFFER_DONTCARE, ", PIECE},
    {"PFD_SWAP_COPY, ", PIECE},
    {"PFD_SWAP_EXCHANGE, ", PIECE},
    {", \nPixel Type: PFD_TYPE_RGBA\n", PIECE},
    {", \nPixel Type: PFD_TYPE_COLORINDEX\n", PIECE},
    {"Pfd: cAccumAlphaBits: %d \n", LINE},
    {"Pfd: cAccumBits:      %d \n", LINE},
    {"Pfd: cAccumBlueBits:  %d \n", LINE},
    {"Pfd: cAccumGreenBits: %d \n", LINE},
    {"Pfd: cAccumRedBits:   %d \n", LINE},
    {"Pfd: cAlphaBits:      %d \n", LINE},
    {"Pfd: cAlphaShift:     %d \n", LINE},
    {"Pfd: cAuxBuffers:     %d \n", LINE},
    {"Pfd: cBlueBits:       %d \n", LINE},
    {"Pfd: cBlueShift:      %d \n", LINE},
    {"Pfd: cColorBits:      %d \n", LINE},
    {"Pfd: cDepthBits:      %d \n", LINE},
    {"Pfd: cGreenBits:      %d \n", LINE},
    {"Pfd: cGreenShift:     %d \n", LINE},
    {"Pfd: cRedBits:        %d \n", LINE},
    {"Pfd: cRedShift:       %d \n", LINE},
    {"Pfd: cStencilBits:    %d \n", LINE},
    {"Pfd: dwVisibleMask:   %d \n", LINE},
    {"Pfd: iLayerType:      %d \n", LINE},
    {"Pfd: nVersion:        %d \n", LINE},
    {"---End PFD Description---\n\n", LINE},
    {"Couldn't create an HGLRC\n", LINE},
    {"HGLRC created: %u\n", LINE},
    {"Couldn't asociate HGLRC %u with HDC %u\nDeleting HGLRC %u\n", LINE},
    {"HGLRC %u asociated with HDC %u\n", LINE},
    {"\n---OpenGL Driver Info---\n", PIECE},
    {"Vendor: %s \n", LINE},
    {"Renderer: %s \n", LINE},
    {"Version: %s \n", LINE},
    {"Supported Extensions:\n        ", LINE},  // the first name follows, indented
    {"Supported Extensions:\n-none-\n", LINE},
    {"\n        GL_ARB_multitexture", PIECE},  // one name a line
    {"\n---End OpenGL Driver Info---\n\n", PIECE},
    // The palette
    {"Attempting to create a palette...\n", LINE},
    {"Palette created succesfully.\n", LINE},
    {"Could not create Palette.\n", LINE},
    // Extensions
    {"OpenGl GL_ARB_multitexture extension supported\n", LINE},
    {"OpenGl EXT_texture_env_combine extension supported\n", LINE},
    {"OpenGl GL_ARB_multitexture extension not supported\n", LINE},
    // Lights, render states, textures
    {"Initiating lights parameters\n", LINE},
    {"Setting render states\n", LINE},
    {"Loading Textures...\n", LINE},
    {"Time to load textures: %.2f sec.\n", LINE},
    // 1234 ms on the clock: seconds, to two places.
    {"Time to load textures: 1.23 sec.\n", LINE},
    // Display-mode switching
    {"Changing Display Mode..\n", LINE},
    {"Switching back to windowed\n", LINE},
    {"Attempting Fullscreen %ix%ix%ibpp\n", LINE},
    {"Display Change Successfull: %ix%ix%ibpp\n", LINE},
    {"Error attempting to change display settings.\n", LINE},
    // The workbench
    {"Picture saved: %s (%dx%d)\n", LINE},
    {"Picture not saved: %s (%s)\n", LINE},
    {"Height map loaded: %s (%dx%d)\n", LINE},
    {"Base texture loaded: %s (%dx%d)\n", LINE},
    {"Cannot use %s: %s.\n", LINE},  // a picture dropped on the window that is none
    {"Cannot use dropped entry \"%s\": %s.\n", LINE},  // an entry that names no file
    // Release
    {"Restoring..\n", LINE},
    {"Releasing HGLRC.\n", LINE},
    {"HGLRC Deleted: %u\n", LINE},
    {"Palette unselected and deleted.\n", LINE},
    {"HDC Released: %u\n", LINE},
    {"Destroying Window: %u\n", LINE},
};

// The message boxes, each with no owner and its icon.
const Box kBoxes[] = {
    {0, "Error creating window", "Error", MB_OK},
    {0, "Fullscreen 1280x1024x24bpp not supported", "Changing..", MB_OK | MB_ICONERROR},
    {0, "You must manually set 1280x1024x24bpp and restart", "Changing..", MB_OK | MB_ICONWARNING},
    {0, "1280x1024x24bpp not supported", "Changing..", MB_OK | MB_ICONERROR},
    {0, "Hardware failed to change to 1280x1024x24bpp", "Changing..", MB_OK | MB_ICONERROR},
};

TEST_F(Texts, EveryTextOfTheProgramAsItsOwnOutputHasIt) {
    Run();
    if (HasFatalFailure()) return;
    const std::string log = e2e::ReadFile("Bump.wri");

    for (const LogText& t : kLog) {
        const std::string pattern = (t.where == LINE ? "(^|\\n)" : "") + Pattern(t.text);
        EXPECT_TRUE(std::regex_search(log, std::regex(pattern)))
            << "not in the log: \"" << t.text << "\"";
    }
    EXPECT_EQ(log.find('\r'), std::string::npos);

    for (const Box& expected : kBoxes) {
        bool found = false;
        for (const Box& b : boxes)
            found = found || (b.text == expected.text && b.caption == expected.caption &&
                              b.type == expected.type && b.owner == 0);
        EXPECT_TRUE(found) << "no box \"" << expected.text << "\" / \"" << expected.caption << "\"";
    }
    for (const Box& b : boxes) {
        bool known = false;
        for (const Box& expected : kBoxes) known = known || b.text == expected.text;
        EXPECT_TRUE(known) << "a box the program should not show: " << b.text;
    }

    // The captions: the string resource first, then the rate, windowed; the full-screen
    // form was the caption the windowed window came back with.
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front(), "Relievo");
    bool windowedRate = false, fullScreenRate = false;
    for (const std::string& c : captions)
        windowedRate =
            windowedRate || std::regex_match(c, std::regex(Pattern("Relievo [%.0f fps]")));
    for (const std::string& t : titles)
        fullScreenRate = fullScreenRate || std::regex_match(t, std::regex(Pattern("%.0f fps")));
    EXPECT_TRUE(windowedRate);
    EXPECT_TRUE(fullScreenRate);
}

// The menu, by popup, item and command; the About box; the strings the program loads.
TEST(TextsOfTheResources, MenuAboutBoxAndStrings) {
    struct Item {
        const char* popup;
        const char* text;
        UINT command;  // 0: a separator
    };
    const Item kMenu[] = {
        {"&File", "&Fullscreen", 32771},
        {"&File", nullptr, 0},
        {"&File", "E&xit", 105},
        {"&Bump", "Only Height&Map", 32773},
        {"&Bump", "Only Base &Texture", 32774},
        {"&Bump", "&All", 32775},
        {"&Bump", nullptr, 0},
        {"&Bump", "&Use Multitexture", 32776},
        {"&View", "Workbench\tF2", 32777},  // the workbench's
        {"&Help", "&About ...", 104},
    };
    const ResourceModule& r = programResources;
    const MenuResource* menu = nullptr;
    for (int i = 0; i < r.menuCount; ++i)
        if (r.menus[i].id == 109) menu = &r.menus[i];
    ASSERT_NE(menu, nullptr) << "menu 109";
    std::vector<Item> items;
    const char* popup = "";
    for (int i = 0; i < menu->count; ++i) {
        const MenuItemTemplate& m = menu->items[i];
        if (m.flags & MF_POPUP) {
            popup = m.text;
            continue;
        }
        items.push_back({popup, (m.flags & MF_SEPARATOR) ? nullptr : m.text, m.id});
    }
    ASSERT_EQ(items.size(), std::size(kMenu));
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_STREQ(items[i].popup, kMenu[i].popup) << "item " << i;
        EXPECT_STREQ(items[i].text ? items[i].text : "", kMenu[i].text ? kMenu[i].text : "")
            << "item " << i;
        EXPECT_EQ(items[i].command, kMenu[i].command) << "item " << i;
    }
    // The modes are the commands' numbers.
    EXPECT_EQ(int(HeightMapOnly), 32773);
    EXPECT_EQ(int(BaseTextureOnly), 32774);
    EXPECT_EQ(int(All), 32775);

    const DialogTemplate* about = nullptr;
    for (int i = 0; i < r.dialogCount; ++i)
        if (r.dialogs[i].id == 103) about = &r.dialogs[i];
    ASSERT_NE(about, nullptr) << "dialog 103";
    EXPECT_STREQ(about->caption, "About");
    EXPECT_STREQ(about->fontName, "Arial");
    EXPECT_EQ(about->pointSize, 10);
    std::vector<std::string> texts;
    for (int i = 0; i < about->controlCount; ++i)
        if (!(std::strcmp(about->controls[i].controlClass, "STATIC") == 0 &&
              (about->controls[i].style & 0x1F) == SS_ICON) &&
            about->controls[i].text)
            texts.push_back(about->controls[i].text);
    ASSERT_EQ(texts.size(), 5u) << "the name, the author, OK, the note, the contact";
    EXPECT_EQ(texts[0], "Relievo");
    EXPECT_EQ(texts[2], "OK");
    EXPECT_EQ(texts[3],
              "Note: Multitexturing will only be available if the driver also supports "
              "EXT_texture_env_combine");

    auto String = [&](UINT id) -> std::string {
        for (int i = 0; i < r.stringCount; ++i)
            if (r.strings[i].id == id) return r.strings[i].text;
        return "(none)";
    };
    EXPECT_EQ(String(103), "Relievo");
    EXPECT_EQ(String(109), "Tessel");
}

}  // namespace
